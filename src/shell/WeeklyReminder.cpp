/*
 * Schedules and cancels one reminder under a fixed code. createNotificationManager() has to run
 * first, since the two app-state handlers do nothing until it has stored the manager. The time
 * comes from m_clock, which a caller can replace to get a fixed moment.
 */
#include "shell/WeeklyReminder.h"

#include "platform/device/DeviceServices.h"
#include "platform/device/LocalNotifications.h"

namespace shell {

using platform::device::DeviceServices;
using platform::device::LocalNotification;
using platform::device::LocalNotifications;

WeeklyReminder::WeeklyReminder(QObject* parent, Clock clock)
    : QObject(parent), m_clock(std::move(clock))
{
    if (!m_clock) {
        m_clock = [] { return QDateTime::currentDateTimeUtc(); };
    }
}

WeeklyReminder::~WeeklyReminder() = default;

void WeeklyReminder::createNotificationManager()
{
    LocalNotifications& notifications = DeviceServices::localNotifications();
    // The second test also keeps a repeated call from connecting the handler twice.
    if (!notifications.isSupported() || m_notificationManager) {
        return;
    }
    m_notificationManager = &notifications;
    connect(m_notificationManager, &LocalNotifications::notificationAction, this,
            &WeeklyReminder::notificationActionHandler);
}

void WeeklyReminder::activateHandler()
{
    if (m_notificationManager) {
        m_notificationManager->cancel(REMINDER_NOTIFICATION_CODE);
    }
}

void WeeklyReminder::createReminderNotification()
{
    if (!m_notificationManager || !m_notificationManager->isSupported()) {
        return;
    }
    // Cancelled first, so going to the background twice leaves no earlier reminder beside the new
    // one.
    m_notificationManager->cancel(REMINDER_NOTIFICATION_CODE);
    m_notificationManager->schedule(reminderAt(m_clock()));
}

LocalNotification WeeklyReminder::reminderAt(const QDateTime& now)
{
    LocalNotification reminder;
    reminder.code = REMINDER_NOTIFICATION_CODE;
    reminder.title = TITLE;
    reminder.body = BODY;
    reminder.tickerText = BODY;
    reminder.actionLabel = ACTION_LABEL;
    // The delay is 604,800,000 ms: from 1 March 10:00 UTC to 8 March 10:00 UTC.
    reminder.fireDate = now.addMSecs(FIRE_DELAY_MS);
    reminder.badge = BADGE;
    reminder.actionData = {{ACTION_DATA_KEY, ACTION_DATA_VALUE}};
    return reminder;
}

// Choosing the reminder has brought the app to the front; that is all it is for.
void WeeklyReminder::notificationActionHandler(const QString&, const QVariantMap&) {}

} // namespace shell
