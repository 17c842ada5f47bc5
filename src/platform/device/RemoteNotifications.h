#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace platform::device {

// What a subscription to the OS's remote notifications asks for.
struct RemoteNotificationSubscribeOptions {
    QStringList notificationStyles;
};

// The OS's remote notifications: the notification styles it offers, a subscription with the
// preferred ones, then a device token and each notification that arrives. A system without
// them offers no styles and never sends anything.
class RemoteNotifications : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(RemoteNotifications)

public:
    static inline const QString STYLE_ALERT = QStringLiteral("alert");
    static inline const QString STYLE_BADGE = QStringLiteral("badge");
    static inline const QString STYLE_SOUND = QStringLiteral("sound");

    explicit RemoteNotifications(QObject* parent = nullptr) : QObject(parent) {}

    virtual QStringList supportedNotificationStyles() const = 0;
    virtual void subscribe(const RemoteNotificationSubscribeOptions& options) = 0;

signals:
    void token(const QString& deviceToken);
    // payload holds the notification's entries; "aps" in its text form.
    void notification(const QVariantMap& payload);
    void status(const QString& code, const QString& level);
};

} // namespace platform::device
