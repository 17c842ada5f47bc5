#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace platform::device {

// Push messaging as the system offers it: the OS's remote notifications (notification styles,
// a subscription, a device token) and the push client (device ready, register). A system
// without them answers isSupported() false and offers no styles.
class RemoteNotifications : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(RemoteNotifications)

public:
    static inline const QString STYLE_ALERT = QStringLiteral("alert");
    static inline const QString STYLE_BADGE = QStringLiteral("badge");
    static inline const QString STYLE_SOUND = QStringLiteral("sound");

    explicit RemoteNotifications(QObject* parent = nullptr) : QObject(parent) {}

    virtual bool isSupported() const = 0;
    virtual QStringList supportedNotificationStyles() const = 0;
    virtual void subscribe(const QStringList& preferredStyles) = 0;
    virtual void deviceReady() = 0;
    virtual void registerForPush() = 0;

signals:
    void token(const QString& deviceToken);
    void permissionRefused(const QString& reason);
    // payload holds the notification's entries; "aps" in its text form.
    void notification(const QVariantMap& payload);
    void status(const QString& code, const QString& level);
};

} // namespace platform::device
