/*
 * Turns call arguments into URLs and form variables and loads them into request objects the caller
 * owns; it sends nothing and keeps no state between calls. The variables of every API call start
 * with the method and token, followed by the entries of that call. The prepare functions then set
 * a request's URL, verb and variables, and refusesToken works on the reply text that comes back.
 */
#include "CatalogueApi.h"

#include "platform/net/HttpRequest.h"
#include "shell/Config.h"
#include "shell/FilterParameters.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace catalogue {

namespace {

using platform::net::FormVariables;

const QString kMethod = QStringLiteral("method");
const QString kToken = QStringLiteral("token");

FormVariables methodAndToken(const QString& method, const std::optional<QString>& token)
{
    return {{kMethod, method}, {kToken, token.value_or(QString())}};
}

} // namespace

CatalogueApi::Filters CatalogueApi::Filters::of(const shell::Config& config)
{
    // The three texts are copied now, so a later change in config does not reach a Filters value
    // already taken.
    return {config.sortBy(), config.level(), config.createdBy()};
}

QUrl CatalogueApi::endpoint(const QString& siteRoot, const QString& name)
{
    QString root = siteRoot;
    // Roots ending in "site", "site/" and "site//" all give "site/api.php"; an empty root gives
    // "/api.php".
    while (root.endsWith(QLatin1Char('/'))) {
        root.chop(1);
    }
    return QUrl(root + QLatin1Char('/') + name);
}

FormVariables CatalogueApi::tokenParameters(const QString& apiKey)
{
    return {{QStringLiteral("key"), apiKey}};
}

FormVariables CatalogueApi::categoriesParameters(const std::optional<QString>& token)
{
    return methodAndToken(GET_CATEGORIES, token);
}

FormVariables CatalogueApi::tutorialPageParameters(const std::optional<QString>& token,
                                                   const std::optional<QString>& categoryId,
                                                   int page, const Filters& filters)
{
    FormVariables variables = methodAndToken(GET_TUTORIALS_BY_CATEGORY, token);
    // The id "7" with page 2 gives method, token, cat_id=7, page=2 before the filters are added;
    // the id "-1" gives method, token, page=2.
    if (categoryId && !categoryId->isEmpty() && *categoryId != ALL_CATEGORY_ID) {
        variables.append({QStringLiteral("cat_id"), *categoryId});
    }
    variables.append({QStringLiteral("page"), QString::number(page)});
    shell::addFilterParameters(variables, filters.sortBy, filters.level, filters.createdBy);
    return variables;
}

FormVariables CatalogueApi::searchParameters(const std::optional<QString>& token, int page,
                                             const QString& keyword, const Filters& filters)
{
    FormVariables variables = methodAndToken(SEARCH_TUTORIALS, token);
    variables.append({QStringLiteral("page"), QString::number(page)});
    // Unlike cat_id, the keyword is sent even when it is empty.
    variables.append({QStringLiteral("keyword"), keyword});
    shell::addFilterParameters(variables, filters.sortBy, filters.level, filters.createdBy);
    return variables;
}

FormVariables CatalogueApi::nextTutorialsParameters(const std::optional<QString>& token)
{
    FormVariables variables = methodAndToken(GET_TUTORIALS_BY_CATEGORY, token);
    variables.append({QStringLiteral("page"), QStringLiteral("1")});
    return variables;
}

FormVariables CatalogueApi::tutorialDetailsParameters(const std::optional<QString>& token,
                                                      const QString& videoId)
{
    FormVariables variables = methodAndToken(GET_TUTORIAL_DETAILS, token);
    variables.append({QStringLiteral("videoId"), videoId});
    return variables;
}

void CatalogueApi::prepareTokenRequest(platform::net::HttpRequest& request, const QString& siteRoot,
                                       const QString& apiKey)
{
    request.setUrl(tokenUrl(siteRoot));
    // The verb is set here and in prepareApiRequest, so a request object used for both kinds of
    // call does not carry over the wrong one.
    request.setMethod(platform::net::HttpRequest::Method::Post);
    request.setVariables(tokenParameters(apiKey));
}

void CatalogueApi::prepareApiRequest(platform::net::HttpRequest& request, const QString& siteRoot,
                                     const FormVariables& parameters)
{
    request.setUrl(apiUrl(siteRoot));
    request.setMethod(platform::net::HttpRequest::Method::Get);
    request.setVariables(parameters);
}

bool CatalogueApi::refusesToken(const QString& replyText)
{
    // Text that is not JSON, or an output that is no object, falls through Qt's empty defaults to
    // an empty string, so the answer is false and no parse error is reported.
    const QJsonValue output =
        QJsonDocument::fromJson(replyText.toUtf8()).object().value(QStringLiteral("output"));
    // The word may stand anywhere in error_id and in any case; an error_id that is no string
    // counts as empty.
    return output.toObject()
        .value(QStringLiteral("error_id"))
        .toString()
        .contains(QStringLiteral("token"), Qt::CaseInsensitive);
}

} // namespace catalogue
