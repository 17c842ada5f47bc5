/*
 * Turns each service method into an HTTP request described by a table row, and the reply into a
 * typed record. A method passes its operation name and arguments to send(), which finds the row,
 * pairs names with values and returns a token before the reply is handled. When the reply comes,
 * convertReply() parses it by the row's result type and the token emits either result or fault.
 * The token is then scheduled for deletion, so callers must not keep it after that.
 */
#include "_Super_Quillomere.h"

#include "catalogue/AsyncToken.h"
#include "catalogue/CatalogueApi.h"
#include "platform/net/HttpRequest.h"
#include "shell/Config.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace catalogue {

namespace {

const QString kGet = QStringLiteral("GET");

} // namespace

_Super_Quillomere::_Super_Quillomere(QObject* parent) : QObject(parent)
{
    // Operation URLs are appended directly to this, so the slash belongs here.
    m_rootURL = shell::Config::SITE_URL() + QLatin1Char('/');
    const QString& api = CatalogueApi::API_ENDPOINT;
    // Argument names are matched to values by position, so each row must list them in the order
    // its method passes them. That order differs between rows: getCategories starts with `method`,
    // getTutorialsByCategory with `token`. The names go out exactly as spelled here, `most_viewd`
    // included. The result type decides how `output` is read: ApiResponse takes a list, Api a
    // single record.
    m_operations = {
        {QStringLiteral("getToken"),
         CatalogueApi::TOKEN_ENDPOINT,
         kGet,
         {},
         ResultType::TokenResponse},
        {QStringLiteral("getCategories"),
         api,
         kGet,
         {QStringLiteral("method"), QStringLiteral("token")},
         ResultType::ApiResponse},
        {QStringLiteral("searchTutorial"),
         api,
         kGet,
         {QStringLiteral("method"), QStringLiteral("most_viewd"), QStringLiteral("page"),
          QStringLiteral("keyword"), QStringLiteral("token")},
         ResultType::ApiResponse},
        {QStringLiteral("getTutorialsByCategory"),
         api,
         kGet,
         {QStringLiteral("token"), QStringLiteral("method"), QStringLiteral("cat_id")},
         ResultType::ApiResponse},
        {QStringLiteral("testError"),
         api,
         kGet,
         {QStringLiteral("token"), QStringLiteral("method"), QStringLiteral("cat_id")},
         ResultType::Api},
        {QStringLiteral("getTutorial"),
         api,
         kGet,
         {QStringLiteral("method"), QStringLiteral("videoId"), QStringLiteral("token")},
         ResultType::Api},
    };
    // Runs last, so the root and the operation table are already filled when the hook is called.
    preInitializeService();
}

_Super_Quillomere::~_Super_Quillomere() = default;

AsyncToken* _Super_Quillomere::getToken()
{
    return send(QStringLiteral("getToken"), {});
}

AsyncToken* _Super_Quillomere::getCategories(const QString& method, const QString& token)
{
    return send(QStringLiteral("getCategories"), {method, token});
}

AsyncToken* _Super_Quillomere::searchTutorial(const QString& method, const QString& most_viewd,
                                              const QString& page, const QString& keyword,
                                              const QString& token)
{
    return send(QStringLiteral("searchTutorial"), {method, most_viewd, page, keyword, token});
}

AsyncToken* _Super_Quillomere::getTutorialsByCategory(const QString& token, const QString& method,
                                                      const QString& cat_id)
{
    return send(QStringLiteral("getTutorialsByCategory"), {token, method, cat_id});
}

AsyncToken* _Super_Quillomere::testError(const QString& token, const QString& method,
                                         const QString& cat_id)
{
    return send(QStringLiteral("testError"), {token, method, cat_id});
}

AsyncToken* _Super_Quillomere::getTutorial(const QString& method, const QString& videoId,
                                           const QString& token)
{
    return send(QStringLiteral("getTutorial"), {method, videoId, token});
}

// Shared path of all operations. The caller gets the token back and connects to its signals to
// learn the outcome.
AsyncToken* _Super_Quillomere::send(const QString& operationName, const QStringList& arguments)
{
    const auto operation =
        std::find_if(m_operations.cbegin(), m_operations.cend(),
                     [&](const Operation& candidate) { return candidate.name == operationName; });
    // Names come only from the methods above, so a miss means that a method and the table
    // disagree.
    Q_ASSERT(operation != m_operations.cend());

    auto* token = new AsyncToken(operationName, this);
    auto* request = new platform::net::HttpRequest(token);
    request->setUrl(QUrl(m_rootURL + operation->url));
    // Anything other than exactly "GET" is sent as a POST; the comparison is case-sensitive.
    request->setMethod(operation->method == kGet ? platform::net::HttpRequest::Method::Get
                                                 : platform::net::HttpRequest::Method::Post);
    platform::net::FormVariables variables;
    for (qsizetype i = 0; i < operation->argumentNames.size(); ++i) {
        // For getCategories("list", "abc") this gives method=list and token=abc. Were a value
        // missing, value() would yield an empty string, and the name would still be sent.
        variables.append({operation->argumentNames.at(i), arguments.value(i)});
    }
    request->setVariables(variables);

    // Copied so that the reply handler does not depend on the table row.
    const ResultType type = operation->resultType;
    // Both handlers are connected before send(), so no outcome can be missed. The token is their
    // context object: once it is destroyed, neither of them runs.
    connect(request, &platform::net::HttpRequest::result, token,
            [token, type](const QString& text) {
                const auto converted = convertReply(type, text);
                if (converted) {
                    emit token->result(converted.value());
                } else {
                    emit token->fault(converted.error());
                }
                // Deletion waits for the event loop, so slots called directly by the signal can
                // still use the token.
                token->deleteLater();
            });
    connect(request, &platform::net::HttpRequest::fault, token, [token](const QString& message) {
        emit token->fault(message);
        token->deleteLater();
    });
    request->send();
    return token;
}

// Fills just the member of ServiceResult that belongs to the requested type; the others keep their
// defaults. It uses no client state, so it can be called without a request.
platform::core::Result<ServiceResult> _Super_Quillomere::convertReply(ResultType type,
                                                                      const QString& text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError) {
        return platform::core::Error{
            QStringLiteral("The reply is not JSON: %1").arg(error.errorString())};
    }
    // Valid JSON can still be an array: `[1]` passes the parse check and is refused here.
    if (!document.isObject()) {
        return platform::core::Error{QStringLiteral("The reply is not a JSON object")};
    }
    const QJsonObject object = document.object();
    ServiceResult result;
    switch (type) {
    case ResultType::TokenResponse:
        result.tokenResponse = TokenResponse::fromJson(object);
        break;
    case ResultType::Api:
        result.api = Api::fromJson(object);
        break;
    case ResultType::ApiResponse: {
        auto response = ApiResponse::fromJson(object);
        // Of the three types, only the list reply can be refused for its content; its error text
        // is passed on unchanged.
        if (!response) {
            return platform::core::Error{response.error()};
        }
        result.apiResponse = response.value();
        break;
    }
    }
    return result;
}

} // namespace catalogue
