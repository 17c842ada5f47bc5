#pragma once

#include "platform/device/LocalNotification.h"

#include <QList>
#include <QObject>

namespace platform::device {

// The local-notification manager: notifications scheduled and cancelled by their code, at
// most one pending per code, and the user's choice of a delivered notification as an event.
class LocalNotifications : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(LocalNotifications)

public:
    explicit LocalNotifications(QObject* parent = nullptr) : QObject(parent) {}

    virtual bool isSupported() const = 0;
    // Replaces a pending notification with the same code.
    virtual void schedule(const LocalNotification& notification) = 0;
    virtual void cancel(const QString& code) = 0;
    virtual void cancelAll() = 0;
    // Pending notifications, earliest fire date first.
    virtual QList<LocalNotification> pending() const = 0;

signals:
    // The user chose a delivered notification (or its action).
    void notificationAction(const QString& code, const QVariantMap& actionData);
    // A notification reached its fire date and left the pending list.
    void notificationDelivered(const platform::device::LocalNotification& notification);
};

} // namespace platform::device

Q_DECLARE_METATYPE(platform::device::LocalNotification)
