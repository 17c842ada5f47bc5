#include "TokenRequest.h"

#include "catalogue/CatalogueApi.h"
#include "catalogue/TokenResponse.h"
#include "platform/core/UncaughtError.h"
#include "platform/net/HttpRequest.h"
#include "shell/Config.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace catalogue {

TokenRequest::TokenRequest(shell::Config& config, QObject* parent)
    : QObject(parent), m_config(config), m_request(new platform::net::HttpRequest(this))
{
    connect(m_request, &platform::net::HttpRequest::result, this, &TokenRequest::tokenResult);
    connect(m_request, &platform::net::HttpRequest::fault, this, &TokenRequest::tokenFailed);
}

TokenRequest::~TokenRequest() = default;

void TokenRequest::getToken(std::function<void()> continuation)
{
    m_afterGetToken = std::move(continuation);
    CatalogueApi::prepareTokenRequest(*m_request, shell::Config::SITE_URL(),
                                      shell::Config::API_KEY());
    m_request->send();
}

void TokenRequest::cancel()
{
    m_request->cancel();
    m_afterGetToken = nullptr;
}

bool TokenRequest::renewRefusedToken(const QString& replyText, std::function<void()> again)
{
    if (!CatalogueApi::refusesToken(replyText)) {
        tokenTaken();
        return false;
    }
    if (m_renewed || hasWaitingContinuation()) {
        return false;
    }
    m_config.setApiToken(std::nullopt);
    getToken([this, again = std::move(again)] {
        m_renewed = true;
        again();
    });
    return true;
}

void TokenRequest::tokenResult(const QString& text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError) {
        platform::core::UncaughtError uncaught;
        uncaught.type = QStringLiteral("SyntaxError");
        uncaught.message =
            QStringLiteral("The token reply is not JSON: %1").arg(error.errorString());
        uncaught.where = QStringLiteral("tokenResult");
        m_afterGetToken = nullptr;
        platform::core::reportUncaughtError(uncaught);
        // No token came: the caller takes its failure path rather than wait for ever.
        emit tokenFault(uncaught.message);
        return;
    }
    // The reply is read as its record reads it, so a number is a token here as well.
    const std::optional<QString> token = TokenResponse::fromJson(document.object())->token();
    if (token) {
        m_config.setApiToken(token);
    }
    emit tokenReceived(token);
    // Taken out first: the continuation may ask for a new token itself.
    const std::function<void()> continuation = std::exchange(m_afterGetToken, nullptr);
    if (continuation) {
        continuation();
    }
}

void TokenRequest::tokenFailed(const QString& message)
{
    m_afterGetToken = nullptr;
    emit tokenFault(message);
}

} // namespace catalogue
