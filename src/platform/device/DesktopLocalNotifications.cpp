/*
 * Keeps pending notifications sorted by fire date and runs one single-shot timer for the earliest.
 * Changes to the list go through rearm(), which sets the timer again; its timeout calls
 * deliverDue(), which takes out what is due, shows it and emits notificationDelivered. A click on
 * a tray message comes back as notificationAction.
 */
#include "platform/device/DesktopLocalNotifications.h"

#include <QApplication>
#include <QGuiApplication>
#include <QSystemTrayIcon>

#include <algorithm>
#include <limits>

namespace platform::device {

namespace {

// QTimer takes an int of milliseconds; a far fire date is approached in steps.
constexpr qint64 kLongestWaitMs = std::numeric_limits<int>::max() / 2;

bool trayMessagesAvailable()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr &&
           QSystemTrayIcon::isSystemTrayAvailable() && QSystemTrayIcon::supportsMessages();
}

} // namespace

DesktopLocalNotifications::DesktopLocalNotifications(QObject* parent) : LocalNotifications(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::VeryCoarseTimer);
    connect(&m_timer, &QTimer::timeout, this,
            [this] { deliverDue(QDateTime::currentDateTimeUtc()); });
}

DesktopLocalNotifications::~DesktopLocalNotifications()
{
    // The tray icon has no parent, so it is deleted here; if it is already gone, the QPointer is
    // null and the delete does nothing.
    delete m_tray.data();
}

void DesktopLocalNotifications::schedule(const LocalNotification& notification)
{
    // A code is pending at most once: scheduling it again replaces the earlier entry. upper_bound
    // then places the new one after those with the same fire date, so equal dates are delivered in
    // the order they were scheduled.
    m_pending.removeIf([&](const LocalNotification& n) { return n.code == notification.code; });
    const auto later = std::upper_bound(m_pending.begin(), m_pending.end(), notification,
                                        [](const LocalNotification& a, const LocalNotification& b) {
                                            return a.fireDate < b.fireDate;
                                        });
    m_pending.insert(later, notification);
    rearm();
}

void DesktopLocalNotifications::cancel(const QString& code)
{
    if (m_pending.removeIf([&](const LocalNotification& n) { return n.code == code; }) > 0) {
        rearm();
    }
}

void DesktopLocalNotifications::cancelAll()
{
    m_pending.clear();
    rearm();
}

void DesktopLocalNotifications::deliverDue(const QDateTime& now)
{
    QList<LocalNotification> due;
    while (!m_pending.isEmpty() && m_pending.first().fireDate <= now) {
        due.append(m_pending.takeFirst());
    }
    // The due entries are already out of the list and the timer is set before any signal goes out,
    // so a slot may call schedule() or cancel() without disturbing the loop below. Cancelling a
    // code already taken into due has no effect.
    rearm();
    for (const LocalNotification& notification : due) {
        show(notification);
        emit notificationDelivered(notification);
    }
}

void DesktopLocalNotifications::rearm()
{
    m_timer.stop();
    if (m_pending.isEmpty()) {
        return;
    }
    const qint64 wait = QDateTime::currentDateTimeUtc().msecsTo(m_pending.first().fireDate);
    // A past date gives a wait of 0 and fires on a coming turn of the event loop. A date 30 days
    // off is cut to about 12.4 days; that timeout finds nothing due and rearms for the rest.
    m_timer.start(static_cast<int>(std::clamp<qint64>(wait, 0, kLongestWaitMs)));
}

void DesktopLocalNotifications::show(const LocalNotification& notification)
{
    if (!trayMessagesAvailable()) {
        return;
    }
    if (m_tray == nullptr) {
        m_tray = new QSystemTrayIcon(QGuiApplication::windowIcon());
        // The lambda reads the two fields at the time of the click, so it reports the notification
        // shown last.
        connect(m_tray, &QSystemTrayIcon::messageClicked, this,
                [this] { emit notificationAction(m_shownCode, m_shownData); });
    }
    m_shownCode = notification.code;
    m_shownData = notification.actionData;
    // QSystemTrayIcon shows a message only while the icon is visible, so this comes before
    // showMessage().
    m_tray->show();
    const QString title =
        notification.title.isEmpty() ? notification.tickerText : notification.title;
    m_tray->showMessage(title, notification.body, QGuiApplication::windowIcon());
}

} // namespace platform::device
