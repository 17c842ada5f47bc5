#include "platform/net/HttpCall.h"

#include "platform/core/UncaughtError.h"
#include "platform/net/NetworkAccess.h"
#include "platform/net/UrlPolicy.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace platform::net {

namespace {

constexpr int maxRedirects = 10;

bool isSuccessStatus(const QVariant& status)
{
    // No status at all only happens for non-HTTP replies, which are never started.
    return status.isValid() && status.toInt() >= 200 && status.toInt() < 300;
}

} // namespace

HttpCall::HttpCall(QNetworkRequest request, QByteArray verb, QByteArray body, Options options,
                   QObject* parent)
    : QObject(parent), m_request(std::move(request)), m_verb(std::move(verb)),
      m_body(std::move(body)), m_options(options), m_currentUrl(m_request.url())
{
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, [this] {
        fail(QStringLiteral("No reply within %1 ms").arg(m_options.timeout.count()));
    });
}

HttpCall::~HttpCall()
{
    releaseReply();
}

void HttpCall::start()
{
    if (!isFetchableUrl(m_request.url())) {
        const QString scheme = m_request.url().scheme();
        const QString reason =
            scheme.isEmpty() ? QStringLiteral("Refused a URL that is not absolute http or https")
                             : QStringLiteral("Refused the URL scheme \"%1\"").arg(scheme);
        // Queued, so that a caller never sees the outcome inside its own start.
        QMetaObject::invokeMethod(
            this, [this, reason] { fail(reason); }, Qt::QueuedConnection);
        return;
    }

    m_request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                           QNetworkRequest::UserVerifiedRedirectPolicy);
    m_request.setMaximumRedirectsAllowed(maxRedirects);

    QNetworkAccessManager* manager = NetworkAccess::manager();
    if (m_verb == "GET")
        m_reply = manager->get(m_request);
    else
        m_reply = manager->sendCustomRequest(m_request, m_verb, m_body);

    connect(m_reply, &QNetworkReply::redirected, this, &HttpCall::onRedirected);
    connect(m_reply, &QNetworkReply::downloadProgress, this, &HttpCall::onProgress);
    connect(m_reply, &QNetworkReply::finished, this, &HttpCall::onFinished);
    if (m_options.timeout.count() > 0)
        m_deadline.start(m_options.timeout);
}

void HttpCall::abort()
{
    m_done = true;
    m_deadline.stop();
    releaseReply();
}

void HttpCall::onRedirected(const QUrl& target)
{
    const QUrl resolved = m_currentUrl.resolved(target);
    const bool downgrade =
        m_currentUrl.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 &&
        resolved.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) == 0;
    if (!isFetchableUrl(resolved)) {
        fail(QStringLiteral("Refused a redirect to the URL scheme \"%1\"").arg(resolved.scheme()));
        return;
    }
    if (downgrade) {
        fail(QStringLiteral("Refused a redirect from https to http"));
        return;
    }
    m_currentUrl = resolved;
    if (m_reply)
        emit m_reply->redirectAllowed();
}

void HttpCall::onProgress(qint64 received, qint64 total)
{
    if (received > m_options.maxReplyBytes || total > m_options.maxReplyBytes)
        fail(QStringLiteral("Reply larger than %1 bytes").arg(m_options.maxReplyBytes));
}

void HttpCall::onFinished()
{
    if (m_done || !m_reply)
        return;
    const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && !isSuccessStatus(status)) {
        const QString phrase =
            m_reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        fail(QStringLiteral("Server replied %1 %2").arg(status.toInt()).arg(phrase).trimmed());
        return;
    }
    if (m_reply->error() != QNetworkReply::NoError) {
        fail(m_reply->errorString());
        return;
    }
    if (!status.isValid()) {
        fail(QStringLiteral("No HTTP reply"));
        return;
    }
    const QByteArray body = m_reply->readAll();
    m_done = true;
    m_deadline.stop();
    releaseReply();
    emit succeeded(body);
}

void HttpCall::fail(const QString& reason)
{
    if (m_done)
        return;
    m_done = true;
    m_deadline.stop();
    releaseReply();
    emit failed(describe(reason));
}

void HttpCall::releaseReply()
{
    if (!m_reply)
        return;
    QNetworkReply* reply = m_reply;
    m_reply = nullptr;
    disconnect(reply, nullptr, this, nullptr);
    reply->abort();
    // Never deleted synchronously: this may run inside the reply's own signal.
    reply->deleteLater();
}

QString HttpCall::describe(const QString& reason) const
{
    return core::scrubSecrets(
        QStringLiteral("%1 (%2 %3)")
            .arg(reason, QString::fromLatin1(m_verb), m_currentUrl.toString(QUrl::RemoveUserInfo)));
}

} // namespace platform::net
