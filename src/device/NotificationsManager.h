#pragma once

#include "platform/device/RemoteNotifications.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace services {

class GCM;

// Push registration on demand (the settings dialog's device-token control starts it). Where
// the OS's remote notifications offer styles (iOS) it subscribes with alert, badge and sound,
// registers each device token with the push service and shows the alert of each notification
// that arrives; otherwise, where the cloud-messaging bridge is supported (Android), it starts
// the bridge with the push service's keys, keeps the push id it reports and shows the alert of
// a notification the user opened. Elsewhere (the desktop) it does nothing at all.
//
// The token registration is "PUT https://PUSH_HOST/api/device_tokens/TOKEN" with the key pair
// in use as Basic credentials, sent only for a token of hexadecimal digits, only over https to
// the configured host, following no redirect; a TLS error ends it unsent. Its outcome changes
// nothing. Alerts are shown as plain text.
class NotificationsManager final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NotificationsManager)

public:
    static inline const QString DEVICE_TOKENS_PATH = QStringLiteral("/api/device_tokens/");
    static inline const QString ALERT_KEY = QStringLiteral("alert");
    static inline const QString APS_KEY = QStringLiteral("aps");
    static inline const QString GCM_ALERT_KEY = QStringLiteral("com.urbanairship.push.ALERT");

    ~NotificationsManager() override;

    // The one instance; the first call starts the registration.
    static NotificationsManager& getInstance();
    // Drops the instance (tests). A bridge's status events reach only its first instance, so
    // on the Android road a later instance no longer hears them.
    static void resetInstance();

    // The push service's settings (assets/deployment.ini).
    static QString UA_DEV_KEY();
    static QString UA_DEV_SECRET();
    static bool UA_IN_PRODUCTION();
    static QString UA_PROD_KEY();
    static QString UA_PROD_SECRET();
    static QString GCM_SENDER();
    static QString PUSH_HOST();

    // The last device token the OS reported (iOS) and the last push id the bridge reported
    // (Android); none until then.
    const std::optional<QString>& deviceToken() const { return m_deviceToken; }
    const std::optional<QString>& apid() const { return m_apid; }
    void setAPID(const QString& apid);
    const QStringList& preferredStyles() const { return m_preferredStyles; }
    const platform::device::RemoteNotificationSubscribeOptions& subscribeOptions() const
    {
        return m_subscribeOptions;
    }

    // The "key = value" lines of a notification's "aps" text: keys trimmed and without double
    // quotes, values as they stand but without double quotes and semicolons; a line without
    // " = " is skipped, and a value is cut at a second " = ".
    static QHash<QString, QString> parsePayload(const QString& text);

    // Only a non-empty run of hexadecimal digits goes into the registration's path.
    static bool isRegistrableToken(const QString& token);

signals:
    // A device-token registration ended, whatever its outcome (or was not sent).
    void registrationFinished();

private:
    NotificationsManager();
    void init();
    void tokenHandler(const QString& token);
    void notificationHandler(const QVariantMap& payload);
    void statusHandler(const QString& code, const QString& level);
    void gcmStatusHandler(const QString& code, const QString& level);
    void registerDeviceToken(const QString& token);

    QPointer<platform::device::RemoteNotifications> remoteNotifier;
    GCM* gcm = nullptr;
    std::optional<QString> m_deviceToken;
    std::optional<QString> m_apid;
    QStringList m_preferredStyles;
    platform::device::RemoteNotificationSubscribeOptions m_subscribeOptions;
};

} // namespace services
