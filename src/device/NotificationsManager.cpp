/*
 * Chooses one of two push roads when the single instance is built, then reacts to the signals of
 * that road. On the remote-notification road a token goes through tokenHandler to
 * registerDeviceToken, which sends one HTTP request, and a payload goes through parsePayload to an
 * alert. On the GCM road one status handler receives both opened notifications and the push id,
 * told apart by their code. The keys and the host are read from the deployment settings when they
 * are needed, not stored here.
 */
#include "device/NotificationsManager.h"

#include "device/GCM.h"
#include "platform/device/DeviceServices.h"
#include "platform/device/RemoteNotifications.h"
#include "platform/net/NetworkAccess.h"
#include "shell/AlertDialog.h"
#include "shell/Config.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QTimer>

#include <memory>

namespace services {

using platform::device::RemoteNotifications;

namespace {

// Qt aborts a transfer that makes no progress for this long, here 30 seconds, and still emits
// finished, so registrationFinished follows a stalled request too.
constexpr int kRegistrationTimeoutMs = 30000;

std::unique_ptr<NotificationsManager>& instanceSlot()
{
    static std::unique_ptr<NotificationsManager> instance;
    return instance;
}

const shell::DeploymentSettings& settings()
{
    return shell::Config::deployment();
}

// "https://HOST/api/device_tokens/TOKEN" when the host setting is a plain host name or address
// with an optional port; otherwise none, and nothing is sent.
std::optional<QUrl> registrationUrl(const QString& host, const QString& token)
{
    static const QRegularExpression plainHost(
        QStringLiteral("\\A[A-Za-z0-9](?:[A-Za-z0-9.-]*[A-Za-z0-9])?(?::[0-9]{1,5})?\\z"));
    if (!plainHost.match(host).hasMatch()) {
        return std::nullopt;
    }
    const QUrl url(QStringLiteral("https://") + host + NotificationsManager::DEVICE_TOKENS_PATH +
                       token,
                   QUrl::StrictMode);
    // Catches what the pattern lets through: the port 99999 has five digits but is out of range,
    // so QUrl reports the address as invalid.
    if (!url.isValid() || url.host().isEmpty()) {
        return std::nullopt;
    }
    return url;
}

} // namespace

NotificationsManager::NotificationsManager()
    : remoteNotifier(&platform::device::DeviceServices::remoteNotifications())
{
    // Runs inside the constructor, so the first getInstance call does not return until the signals
    // are connected and the subscription or GCM start has been requested.
    init();
}

NotificationsManager::~NotificationsManager() = default;

NotificationsManager& NotificationsManager::getInstance()
{
    std::unique_ptr<NotificationsManager>& slot = instanceSlot();
    if (!slot) {
        slot.reset(new NotificationsManager);
    }
    return *slot;
}

void NotificationsManager::resetInstance()
{
    instanceSlot().reset();
}

QString NotificationsManager::UA_DEV_KEY()
{
    return settings().UA_DEV_KEY;
}

QString NotificationsManager::UA_DEV_SECRET()
{
    return settings().UA_DEV_SECRET;
}

bool NotificationsManager::UA_IN_PRODUCTION()
{
    return settings().UA_IN_PRODUCTION;
}

QString NotificationsManager::UA_PROD_KEY()
{
    return settings().UA_PROD_KEY;
}

QString NotificationsManager::UA_PROD_SECRET()
{
    return settings().UA_PROD_SECRET;
}

QString NotificationsManager::GCM_SENDER()
{
    return settings().GCM_SENDER;
}

QString NotificationsManager::PUSH_HOST()
{
    return settings().PUSH_HOST;
}

void NotificationsManager::init()
{
    // An empty style list counts as no remote notifications and leaves the choice to the GCM test
    // below, so at most one road is started.
    if (remoteNotifier && !remoteNotifier->supportedNotificationStyles().isEmpty()) {
        m_preferredStyles = {RemoteNotifications::STYLE_ALERT, RemoteNotifications::STYLE_BADGE,
                             RemoteNotifications::STYLE_SOUND};
        m_subscribeOptions.notificationStyles = m_preferredStyles;
        connect(remoteNotifier, &RemoteNotifications::token, this,
                &NotificationsManager::tokenHandler);
        connect(remoteNotifier, &RemoteNotifications::notification, this,
                &NotificationsManager::notificationHandler);
        connect(remoteNotifier, &RemoteNotifications::status, this,
                &NotificationsManager::statusHandler);
        // Comes after the three connections, so a token or notification delivered during the call
        // already has its handler.
        remoteNotifier->subscribe(m_subscribeOptions);
    } else if (GCM::isSupported()) {
        // The manager is the parent and deletes this object. It must exist before GCM::init, since
        // the first instance opens the context and relays the status events.
        gcm = new GCM(this);
        connect(gcm, &GCM::status, this, &NotificationsManager::gcmStatusHandler);
        GCM::init(GCM_SENDER(), UA_DEV_KEY(), UA_DEV_SECRET(), UA_IN_PRODUCTION(), UA_PROD_KEY(),
                  UA_PROD_SECRET());
    }
}

void NotificationsManager::setAPID(const QString& apid)
{
    m_apid = apid;
}

void NotificationsManager::tokenHandler(const QString& token)
{
    // Kept even when the token is not hexadecimal: deviceToken() then returns it although
    // registerDeviceToken sends nothing.
    m_deviceToken = token;
    registerDeviceToken(token);
}

void NotificationsManager::notificationHandler(const QVariantMap& payload)
{
    // A notification without "aps" carries nothing to show.
    if (!payload.contains(APS_KEY)) {
        return;
    }
    const QHash<QString, QString> parsed = parsePayload(payload.value(APS_KEY).toString());
    shell::AlertDialog::showDialog(parsed.value(ALERT_KEY));
}

void NotificationsManager::statusHandler(const QString&, const QString&) {}

void NotificationsManager::gcmStatusHandler(const QString& code, const QString& level)
{
    if (code == GCM::CODE_NOTIF_OPENED) {
        // The opened notification's entries as a JSON object; anything else shows nothing.
        const QJsonDocument document = QJsonDocument::fromJson(level.toUtf8());
        if (!document.isObject()) {
            return;
        }
        const QJsonValue alert = document.object().value(GCM_ALERT_KEY);
        // A string is shown as it stands. A number such as 5 becomes "5" by way of QVariant, while
        // an object or a missing entry gives an empty text.
        shell::AlertDialog::showDialog(alert.isString() ? alert.toString()
                                                        : alert.toVariant().toString());
    } else if (code == GCM::CODE_APID) {
        setAPID(level);
    }
}

QHash<QString, QString> NotificationsManager::parsePayload(const QString& text)
{
    static const QString separator = QStringLiteral(" = ");
    QHash<QString, QString> parsed;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (!line.contains(separator)) {
            continue;
        }
        // Worked example: the line '  alert = "Hi there";' splits into '  alert' and '"Hi
        // there";', which become the key 'alert' and the value 'Hi there'. The test above
        // guarantees at least two pieces, so at(1) exists.
        const QStringList pieces = line.split(separator);
        QString key = pieces.at(0).trimmed();
        key.remove(QLatin1Char('"'));
        QString value = pieces.at(1);
        value.remove(QLatin1Char('"'));
        value.remove(QLatin1Char(';'));
        // When a key occurs twice, the later line replaces the earlier one.
        parsed.insert(key, value);
    }
    return parsed;
}

bool NotificationsManager::isRegistrableToken(const QString& token)
{
    // The \z anchor, unlike $, also rejects a trailing newline: "0aF3" passes, "0aF3\n" and an
    // empty text do not.
    static const QRegularExpression hexDigits(QStringLiteral("\\A[0-9A-Fa-f]+\\z"));
    return hexDigits.match(token).hasMatch();
}

void NotificationsManager::registerDeviceToken(const QString& token)
{
    const std::optional<QUrl> url =
        isRegistrableToken(token) ? registrationUrl(PUSH_HOST(), token) : std::nullopt;
    if (!url) {
        // Emitted from the event loop and not from inside this call, as with a real request, so a
        // caller that connects right after getInstance() still hears it. The timer is dropped if
        // the manager is destroyed first.
        QTimer::singleShot(0, this, &NotificationsManager::registrationFinished);
        return;
    }
    const bool production = UA_IN_PRODUCTION();
    const QString key = production ? UA_PROD_KEY() : UA_DEV_KEY();
    const QString secret = production ? UA_PROD_SECRET() : UA_DEV_SECRET();

    QNetworkRequest request(*url);
    // The credentials belong to this host alone: no redirect is followed with them.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(kRegistrationTimeoutMs);
    // Basic credentials are the key and secret joined by a colon, then encoded: key "k" and secret
    // "s" give "k:s", sent as "azpz".
    request.setRawHeader("Authorization",
                         "Basic " + (key + QLatin1Char(':') + secret).toUtf8().toBase64());
    // The token travels in the path and the PUT has no body, so its length is stated as zero.
    request.setHeader(QNetworkRequest::ContentLengthHeader, 0);
    QNetworkReply* reply = platform::net::NetworkAccess::manager()->put(request, QByteArray());
    // Its status, an I/O error and its completion are all the same to the app; a TLS error is
    // never ignored, so the request then ends unsent.
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        // Deleted later because the reply is still emitting its own signal at this point.
        reply->deleteLater();
        emit registrationFinished();
    });
}

} // namespace services
