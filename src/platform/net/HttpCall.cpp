#include "platform/net/HttpCall.h"

#include "platform/core/UncaughtError.h"
#include "platform/net/NetworkAccess.h"
#include "platform/net/UrlPolicy.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <utility>

namespace platform::net {

namespace {

constexpr int maxRedirects = 10;
// What Qt may hold of a reply before it is taken out; the socket waits while it is full.
constexpr qint64 readBufferBytes = 256 * 1024;
constexpr qint64 receiveBlockBytes = 1024 * 1024;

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
    m_visited = {m_currentUrl};
    send();
    if (m_options.timeout.count() > 0)
        m_deadline.start(m_options.timeout);
}

void HttpCall::send()
{
    // Redirects are followed here, one request per hop, so that every hop is checked and a
    // chain ends with a reply or a message that says why not.
    QNetworkRequest request = m_request;
    request.setUrl(m_currentUrl);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    QNetworkAccessManager* manager = NetworkAccess::manager();
    if (m_verb == "GET")
        m_reply = manager->get(request);
    else
        m_reply = manager->sendCustomRequest(request, m_verb, m_body);

    m_reply->setReadBufferSize(readBufferBytes);
    // Qt hands the bound to its network thread only once that thread holds the request, which
    // for a request with a body (a POST) comes later; told too early, it reads a chunked body
    // as fast as it comes. So it is told again as the request goes out.
    QNetworkReply* reply = m_reply;
    const auto boundAgain = [reply] { reply->setReadBufferSize(readBufferBytes); };
    connect(m_reply, &QNetworkReply::socketStartedConnecting, this, boundAgain);
    connect(m_reply, &QNetworkReply::requestSent, this, boundAgain);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &HttpCall::onMetaData);
    connect(m_reply, &QNetworkReply::readyRead, this, &HttpCall::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &HttpCall::onFinished);
}

void HttpCall::abort()
{
    m_done = true;
    m_deadline.stop();
    dropReceived();
    releaseReply();
}

std::optional<QUrl> HttpCall::redirectTarget() const
{
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray location = m_reply->rawHeader(QByteArrayLiteral("Location"));
    if (status < 300 || status >= 400 || location.isEmpty())
        return std::nullopt;
    return m_currentUrl.resolved(QUrl::fromEncoded(location));
}

void HttpCall::followRedirect(const QUrl& target)
{
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool downgrade =
        m_currentUrl.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 &&
        target.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) == 0;
    if (!isFetchableUrl(target)) {
        fail(QStringLiteral("Refused a redirect to the URL scheme \"%1\"").arg(target.scheme()));
        return;
    }
    if (downgrade) {
        fail(QStringLiteral("Refused a redirect from https to http"));
        return;
    }
    if (m_visited.contains(target)) {
        fail(QStringLiteral("Redirect loop back to %1").arg(target.toString(QUrl::RemoveUserInfo)));
        return;
    }
    if (m_visited.size() > maxRedirects) {
        fail(QStringLiteral("Too many redirects (more than %1)").arg(maxRedirects));
        return;
    }
    // As browsers do: 303, and 301 or 302 after a POST, go on with a GET; 307 and 308 repeat
    // the request as it was.
    if (status == 303 || ((status == 301 || status == 302) && m_verb == "POST")) {
        m_verb = "GET";
        m_body.clear();
        m_request.setHeader(QNetworkRequest::ContentTypeHeader, QVariant());
    }
    releaseReply();
    dropReceived();
    m_visited.append(target);
    m_currentUrl = target;
    send();
}

void HttpCall::onMetaData()
{
    if (m_done || !m_reply)
        return;
    m_reply->setReadBufferSize(readBufferBytes);
    if (redirectTarget())
        return;
    bool known = false;
    const qint64 announced =
        m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
    if (known && announced > m_options.maxReplyBytes) {
        fail(QStringLiteral("Reply of %1 bytes announced, over the limit of %2 bytes")
                 .arg(announced)
                 .arg(m_options.maxReplyBytes));
        return;
    }
    if (known && announced > 0 && m_received.isEmpty()) {
        // Room for the whole body, read into in place: the end of the reply has nothing to
        // join. Only address space until the bytes arrive.
        m_received.append(QByteArray());
        m_received.back().reserve(announced);
    }
}

void HttpCall::onReadyRead()
{
    if (m_done || !m_reply)
        return;
    if (redirectTarget()) {
        m_reply->readAll(); // a redirect's own body is of no use
        return;
    }
    takeBody();
}

bool HttpCall::takeBody()
{
    const qint64 available = m_reply->bytesAvailable();
    if (available <= 0)
        return true;
    if (m_receivedBytes + available > m_options.maxReplyBytes) {
        fail(
            QStringLiteral("Reply larger than the limit of %1 bytes").arg(m_options.maxReplyBytes));
        return false;
    }
    // Kept in blocks of a fixed size (or the one block made for an announced length), read
    // into in place: a buffer grown as it goes holds old and new copies at each step, and the
    // pieces Qt hands out may be far larger inside than they hold, so either costs several
    // times the reply at its peak.
    qint64 left = available;
    while (left > 0) {
        if (m_received.isEmpty() || m_received.back().size() >= m_received.back().capacity()) {
            m_received.append(QByteArray());
            m_received.back().reserve(receiveBlockBytes);
        }
        QByteArray& block = m_received.back();
        const qsizetype at = block.size();
        const qint64 room = std::min<qint64>(left, block.capacity() - at);
        block.resize(at + room); // within its capacity: nothing moves
        const qint64 got = m_reply->read(block.data() + at, room);
        block.resize(at + std::max<qint64>(got, 0));
        if (got <= 0)
            break;
        left -= got;
        m_receivedBytes += got;
    }
    return true;
}

void HttpCall::onFinished()
{
    if (m_done || !m_reply)
        return;
    if (const std::optional<QUrl> target = redirectTarget()) {
        followRedirect(*target);
        return;
    }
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
    if (!takeBody())
        return;
    // Qt can end a reply whose connection was reset as if it were whole.
    bool known = false;
    const qint64 announced =
        m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
    if (known && m_receivedBytes < announced) {
        fail(QStringLiteral("Reply cut short after %1 of %2 bytes")
                 .arg(m_receivedBytes)
                 .arg(announced));
        return;
    }
    const ReplyBody body(std::exchange(m_received, {}));
    dropReceived();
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
    dropReceived();
    releaseReply();
    emit failed(describe(reason));
}

void HttpCall::dropReceived()
{
    m_received.clear();
    m_received.squeeze();
    m_receivedBytes = 0;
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
