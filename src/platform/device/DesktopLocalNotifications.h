#pragma once

#include "platform/device/LocalNotifications.h"

#include <QPointer>
#include <QTimer>

class QSystemTrayIcon;

namespace platform::device {

// Local notifications of a desktop session: kept in a pending list while the app runs and,
// at their fire date, shown through the desktop's notification service when one runs
// (a tray message); without one they are delivered silently.
class DesktopLocalNotifications final : public LocalNotifications {
    Q_OBJECT

public:
    explicit DesktopLocalNotifications(QObject* parent = nullptr);
    ~DesktopLocalNotifications() override;

    bool isSupported() const override { return true; }
    void schedule(const LocalNotification& notification) override;
    void cancel(const QString& code) override;
    void cancelAll() override;
    QList<LocalNotification> pending() const override { return m_pending; }

    // Delivers every notification whose fire date is not after now; the timer calls it with
    // the current time, tests with a chosen one.
    void deliverDue(const QDateTime& now);

private:
    void rearm();
    void show(const LocalNotification& notification);

    QList<LocalNotification> m_pending;
    QTimer m_timer;
    QPointer<QSystemTrayIcon> m_tray;
    QString m_shownCode;
    QVariantMap m_shownData;
};

} // namespace platform::device
