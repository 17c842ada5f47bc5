/*
 * Checks that a reminder is scheduled a week ahead when the app goes to the background and is
 * cancelled when it comes back. Before each test, init() installs a new desktop notification
 * service and builds the reminder over a clock that reads m_now, so a test moves time by assigning
 * that field. createNotificationManager() has to be called first: until then the other two calls
 * do nothing.
 */
#include "platform/device/DesktopLocalNotifications.h"
#include "platform/device/DeviceServices.h"
#include "platform/device/LocalNotification.h"
#include "shell/WeeklyReminder.h"

#include <QTest>

using platform::device::DesktopLocalNotifications;
using platform::device::DeviceServices;
using platform::device::LocalNotification;
using platform::device::LocalNotifications;
using shell::WeeklyReminder;

namespace {

// Local notifications of a platform that has none.
class NoLocalNotifications final : public LocalNotifications {
public:
    bool isSupported() const override { return false; }
    // The scheduling and cancelling calls share one counter, so a count of zero shows that none of
    // them was made.
    void schedule(const LocalNotification&) override { ++calls; }
    void cancel(const QString&) override { ++calls; }
    void cancelAll() override { ++calls; }
    QList<LocalNotification> pending() const override { return {}; }
    int calls = 0;
};

// In UTC a day has 24 hours throughout, so adding seven days and adding their milliseconds give
// the same moment.
const QDateTime kMonday(QDate(2024, 3, 4), QTime(9, 30), Qt::UTC);

} // namespace

class tst_WeeklyReminder final : public QObject {
    Q_OBJECT

private:
    // Read by the reminder's clock at the time of each call, not copied when the reminder is
    // built.
    QDateTime m_now = kMonday;
    std::unique_ptr<WeeklyReminder> m_reminder;

    // Looked up anew each time, because a test may replace the service after init().
    LocalNotifications& notifications() { return DeviceServices::localNotifications(); }

private slots:
    void init()
    {
        m_now = kMonday;
        DeviceServices::setLocalNotifications(std::make_unique<DesktopLocalNotifications>());
        m_reminder = std::make_unique<WeeklyReminder>(nullptr, [this] { return m_now; });
    }

    void cleanup()
    {
        // The reminder can hold a pointer to the service that reset() drops, so it goes first.
        m_reminder.reset();
        DeviceServices::reset();
    }

    void goingToTheBackgroundSchedulesTheReminderAWeekAhead()
    {
        m_reminder->createNotificationManager();
        QCOMPARE(m_reminder->notificationManager(), &notifications());
        m_reminder->createReminderNotification();

        QCOMPARE(notifications().pending().size(), 1);
        const LocalNotification reminder = notifications().pending().first();
        QCOMPARE(reminder.code, QStringLiteral("001"));
        QCOMPARE(reminder.title, QStringLiteral("Quillomere"));
        const QString text = QStringLiteral("Hey, looks like you didn't draw for a week, we have "
                                            "new drawing tutorials, check them out.");
        QCOMPARE(reminder.body, text);
        QCOMPARE(reminder.tickerText, text);
        QCOMPARE(reminder.actionLabel, QStringLiteral("Let's draw"));
        QCOMPARE(reminder.badge, 1);
        QCOMPARE(reminder.actionData, (QVariantMap{{"sampleKey", "sampleValue"}}));
        // 7 * 24 * 3600 * 1000 = 604800000 milliseconds, which makes it due on 11 March at 9:30.
        QCOMPARE(reminder.fireDate, kMonday.addMSecs(604800000));
    }

    void comingBackCancelsIt()
    {
        m_reminder->createNotificationManager();
        m_reminder->createReminderNotification();
        LocalNotification other = WeeklyReminder::reminderAt(kMonday);
        // reminderAt() gives the usual code "001". With a code of its own this one must survive,
        // which shows that coming back cancels by code and does not clear the list.
        other.code = QStringLiteral("002");
        notifications().schedule(other);

        m_reminder->activateHandler();
        QCOMPARE(notifications().pending().size(), 1);
        QCOMPARE(notifications().pending().first().code, QStringLiteral("002"));
    }

    // A second schedule with the same code replaces the first. The clock moves from 9:30 to 12:30,
    // and the one reminder left is due at 12:30 a week later.
    void twoDeactivationsLeaveOneReminderDueAWeekAfterTheSecond()
    {
        m_reminder->createNotificationManager();
        m_reminder->createReminderNotification();
        m_now = kMonday.addSecs(3 * 3600);
        m_reminder->createReminderNotification();
        QCOMPARE(notifications().pending().size(), 1);
        QCOMPARE(notifications().pending().first().fireDate, m_now.addDays(7));
    }

    void nothingHappensBeforeTheManagerIsMade()
    {
        m_reminder->createReminderNotification();
        m_reminder->activateHandler();
        QVERIFY(notifications().pending().isEmpty());
        QVERIFY(m_reminder->notificationManager() == nullptr);
    }

    void nothingHappensWithoutLocalNotifications()
    {
        auto none = std::make_unique<NoLocalNotifications>();
        // DeviceServices takes the object over below; this pointer stays good until cleanup()
        // resets the services.
        NoLocalNotifications* platform = none.get();
        DeviceServices::setLocalNotifications(std::move(none));
        m_reminder->createNotificationManager();
        m_reminder->createReminderNotification();
        m_reminder->activateHandler();
        QVERIFY(m_reminder->notificationManager() == nullptr);
        QCOMPARE(platform->calls, 0);
    }

    void theDesktopDeliversItWhenItFalls()
    {
        m_reminder->createNotificationManager();
        m_reminder->createReminderNotification();
        // The cast holds because init() installed this very type.
        auto& desktop = static_cast<DesktopLocalNotifications&>(notifications());
        // Six days on it is not yet due and stays pending. At exactly seven days it is delivered,
        // so the due moment itself counts.
        desktop.deliverDue(kMonday.addDays(6));
        QCOMPARE(desktop.pending().size(), 1);
        desktop.deliverDue(kMonday.addDays(7));
        QVERIFY(desktop.pending().isEmpty());
    }
};

QTEST_MAIN(tst_WeeklyReminder)
#include "tst_WeeklyReminder.moc"
