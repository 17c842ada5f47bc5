#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

namespace platform::device {
class PushClient;
}

namespace services {

// The push registration made at every launch: the push-messaging client is told that the
// device is ready and asked to register it. Its answers (a token, a refusal, a notification)
// are heard and change nothing. Where the client has no native side (the desktop) nothing is
// sent anywhere.
class PushNotificationsManager final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PushNotificationsManager)

public:
    ~PushNotificationsManager() override;

    // The one instance; the first call registers, later calls send nothing.
    static PushNotificationsManager& getInstance();
    // Drops the instance (tests), so that the next getInstance registers again.
    static void resetInstance();

private:
    PushNotificationsManager();
    void onToken(const QString& token);
    void onError(const QString& reason);
    void onPushReceived(const QVariantMap& payload);

    QPointer<platform::device::PushClient> m_pushClient;
};

} // namespace services
