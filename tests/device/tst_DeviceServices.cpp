/*
 * Exercises the desktop device services one at a time: network status, the DeviceServices holder,
 * the analytics log, local notifications, and the remote notification and push classes that report
 * no support. The analytics tests write to a temporary directory and mostly read the file back
 * through readLines(), so they judge what reached the disk. The notification tests pass in their
 * own clock value instead of waiting. DeviceServices and Runtime hold state shared by the whole
 * process, which cleanup() puts back after each test.
 */
#include "DeviceFakes.h"

#include "platform/device/DesktopAnalytics.h"
#include "platform/device/DesktopLocalNotifications.h"
#include "platform/device/DesktopNetworkStatus.h"
#include "platform/device/DesktopPushClient.h"
#include "platform/device/DesktopRemoteNotifications.h"
#include "platform/device/DeviceServices.h"
#include "platform/device/Runtime.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

#include <cstdio>
#include <unistd.h>

using namespace platform::device;
using device_fakes::FakeNetworkStatus;
using device_fakes::RecordingAnalytics;

namespace {

QList<QJsonObject> readLines(const QString& path)
{
    QList<QJsonObject> lines;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // A file that cannot be opened gives an empty list, so the caller's size check fails
        // instead of this helper.
        return lines;
    }
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.isEmpty()) {
            continue;
        }
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(line, &error);
        if (error.error != QJsonParseError::NoError || !document.isObject()) {
            // A line that is not a JSON object still takes its place in the list, under the key
            // "unreadable". The count stays equal to the non-empty lines of the file, and a test
            // can tell a broken line from a missing one.
            lines.append(QJsonObject{{"unreadable", QString::fromUtf8(line)}});
        } else {
            lines.append(document.object());
        }
    }
    return lines;
}

// Runs f with standard error going to a file; returns what was written there.
template <typename F> QByteArray capturedStderr(F f)
{
    QTemporaryFile sink;
    if (!sink.open()) {
        return {};
    }
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(sink.handle(), STDERR_FILENO);
    f();
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    sink.seek(0);
    return sink.readAll();
}

// The code identifies the notification: scheduling again under the same code replaces the pending
// one, and cancel() looks it up by code. Tests that need several pending at once must pass
// different codes.
LocalNotification reminder(const QDateTime& fireDate, const QString& code = "001")
{
    LocalNotification notification;
    notification.code = code;
    notification.title = "Quillomere";
    notification.body = "Time to draw.";
    notification.tickerText = notification.body;
    notification.actionLabel = "Let's draw";
    notification.fireDate = fireDate;
    notification.badge = 1;
    notification.actionData = {{"sampleKey", "sampleValue"}};
    return notification;
}

} // namespace

class tst_DeviceServices final : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        // Without this, a fake service or a storage path under a deleted temporary directory would
        // carry over into the next test.
        DeviceServices::reset();
        Runtime::instance().clearOverrides();
    }

    void networkOverrideWinsOverTheSystem()
    {
        FakeNetworkStatus status;
        QSignalSpy changes(&status, &NetworkStatus::connectivityChange);
        QVERIFY(status.isConnected());

        status.setOverride(false);
        QVERIFY(!status.isConnected());
        QCOMPARE(changes.count(), 1);
        // takeFirst() also empties the spy, so the counts below start again from 0.
        QCOMPARE(changes.takeFirst().at(0).toBool(), false);

        // While overridden, what the system says is not heard.
        status.setSystemConnected(false);
        // The system goes to false and back to true while overridden. Leaving it at true matters
        // for the later step that lifts the override.
        status.setSystemConnected(true);
        QVERIFY(!status.isConnected());
        QCOMPARE(changes.count(), 0);

        // Setting the same answer again is no change.
        status.setOverride(false);
        QCOMPARE(changes.count(), 0);

        // An empty override hands the answer back to the system, whose last word was true. The
        // visible answer turns from false to true, so this counts as one change although the
        // system itself reports nothing new here.
        status.setOverride(std::nullopt);
        QVERIFY(status.isConnected());
        QCOMPARE(changes.count(), 1);

        status.setSystemConnected(false);
        QVERIFY(!status.isConnected());
        QCOMPARE(changes.count(), 2);
    }

    void desktopNetworkStatusTakesAnOverride()
    {
        DesktopNetworkStatus status;
        // Both values are tried because the real network state of the machine is unknown; one of
        // the two must differ from it.
        status.setOverride(false);
        QVERIFY(!status.isConnected());
        status.setOverride(true);
        QVERIFY(status.isConnected());
    }

    void servicesCanBeReplacedAndReset()
    {
        auto fake = std::make_unique<FakeNetworkStatus>();
        fake->setSystemConnected(false);
        // The plain pointer is taken before the move, since ownership passes to DeviceServices. It
        // serves to show that the very same object is handed back.
        NetworkStatus* held = fake.get();
        DeviceServices::setNetworkStatus(std::move(fake));
        QCOMPARE(&DeviceServices::networkStatus(), held);
        QVERIFY(!DeviceServices::networkStatus().isConnected());

        auto analytics = std::make_unique<RecordingAnalytics>();
        RecordingAnalytics* recorder = analytics.get();
        DeviceServices::setAnalytics(std::move(analytics));
        DeviceServices::analytics().logEvent("inited");
        QCOMPARE(recorder->entries.size(), 1);

        DeviceServices::reset();
        // qobject_cast gives null for an object of another class, so these checks prove that the
        // desktop classes are back in place of the fakes.
        QVERIFY(qobject_cast<DesktopNetworkStatus*>(&DeviceServices::networkStatus()));
        QVERIFY(qobject_cast<DesktopAnalytics*>(&DeviceServices::analytics()));
        QVERIFY(qobject_cast<DesktopLocalNotifications*>(&DeviceServices::localNotifications()));
    }

    void analyticsLinesAreWrittenAsJson()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // An instance made without a path puts its log in the Runtime storage directory, so this
        // has to be set first to keep the test's lines in the temporary directory.
        Runtime::instance().setStorageDir(dir.path());
        DesktopAnalytics analytics;
        QCOMPARE(analytics.filePath(), dir.filePath(DesktopAnalytics::FILE_NAME));

        analytics.startSession("ABCDEFGHIJ0123456789");
        analytics.logEvent("inited");
        analytics.logEvent("SELECTED_CATEGORY", {{"id", "-1"}});
        analytics.logTimedEvent("TIMED_PLAY_TUTORIAL", {{"id", "42"}});
        analytics.endTimedEvent("TIMED_PLAY_TUTORIAL", {{"id", "42"}});
        // The quotes and the line break are the point of this message. Written unescaped, the
        // break would split the record in two, giving 7 lines instead of 6, with unreadable ones
        // among them.
        analytics.logError("error1009", "tutorialId=null message=TypeError \"quoted\"\nline two");

        const QList<QJsonObject> lines = readLines(analytics.filePath());
        QCOMPARE(lines.size(), 6);
        for (const QJsonObject& line : lines) {
            QVERIFY2(!line.contains("unreadable"), "every line must be one JSON object");
            QVERIFY(!line.value("time").toString().isEmpty());
        }
        QCOMPARE(lines[0].value("kind").toString(), "session");
        QCOMPARE(lines[1].value("kind").toString(), "event");
        QCOMPARE(lines[1].value("name").toString(), "inited");
        // toObject() gives an empty object for a missing value too, so this holds whether "params"
        // is left out or written as {}.
        QCOMPARE(lines[1].value("params").toObject(), QJsonObject());
        QCOMPARE(lines[2].value("params").toObject().value("id").toString(), "-1");
        QCOMPARE(lines[3].value("kind").toString(), "timedEvent");
        QCOMPARE(lines[4].value("kind").toString(), "endTimedEvent");
        // The duration depends on the machine's speed, so its presence is checked and not its
        // value.
        QVERIFY(lines[4].contains("durationMs"));
        QCOMPARE(lines[5].value("kind").toString(), "error");
        QCOMPARE(lines[5].value("id").toString(), "error1009");
        QCOMPARE(lines[5].value("message").toString(),
                 "tutorialId=null message=TypeError \"quoted\"\nline two");

        // The search runs over the raw bytes and not the parsed lines, so the key given to
        // startSession() would be found in any field.
        QFile file(analytics.filePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY2(!file.readAll().contains("ABCDEFGHIJ0123456789"),
                 "the application key must never be written");
    }

    void analyticsAppendsAcrossInstances()
    {
        QTemporaryDir dir;
        // The "nested" directory does not exist yet, so the first write has to create it.
        const QString path = dir.filePath("nested/log.jsonl");
        // Each temporary instance is destroyed at the end of its statement. The second one
        // therefore meets a file that already holds a line, and must add to it rather than
        // truncate it.
        DesktopAnalytics(path).logEvent("first");
        DesktopAnalytics(path).logEvent("second");
        const QList<QJsonObject> lines = readLines(path);
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[1].value("name").toString(), "second");
    }

    void analyticsErrorsMaskSecrets()
    {
        QTemporaryDir dir;
        DesktopAnalytics analytics(dir.filePath("log.jsonl"));
        // A masked value ends at "&" or at a space: "0123abcd" becomes *** while "&x=1" stays, and
        // "feed" becomes *** while "beef" stays. The "token" in "token.php" is left alone because
        // no "=" follows it.
        analytics.logError("error2032", "load failed: token.php?key=0123abcd&x=1 token=feed beef");
        // value(0) gives an empty object when no line was written, so the failure shows as a text
        // mismatch and not as an index out of range.
        const QString message =
            readLines(analytics.filePath()).value(0).value("message").toString();
        QCOMPARE(message, "load failed: token.php?key=***&x=1 token=*** beef");
    }

    void analyticsThatCannotWriteGoesOn()
    {
        QTemporaryDir dir;
        // A plain file stands where the log's directory would have to be. Opening the log then
        // fails whatever rights the user running the test has.
        QFile blocker(dir.filePath("blocker"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        DesktopAnalytics analytics(dir.filePath("blocker/log.jsonl"));
        // The expected warning must be announced before the call that causes it, and the test
        // fails if it does not come. The text holds the bare file name, without its directory.
        QTest::ignoreMessage(QtWarningMsg, "Analytics: cannot write log.jsonl");
        analytics.logEvent("inited");
    }

    void reminderScheduledTwiceLeavesOnePending()
    {
        DesktopLocalNotifications notifications;
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const QDateTime firstWeek = now.addMSecs(604800000);
        const QDateTime secondWeek = firstWeek.addSecs(3600);

        notifications.schedule(reminder(firstWeek));
        // Same code "001" with a date one hour later: the new entry replaces the old one, so one
        // is pending and it carries the second date.
        notifications.schedule(reminder(secondWeek));
        QCOMPARE(notifications.pending().size(), 1);
        QCOMPARE(notifications.pending().first().fireDate, secondWeek);
        QCOMPARE(notifications.pending().first().actionData.value("sampleKey").toString(),
                 "sampleValue");

        notifications.cancel("002"); // not pending: nothing happens
        QCOMPARE(notifications.pending().size(), 1);
        notifications.cancel("001");
        QVERIFY(notifications.pending().isEmpty());
        // Cancelling a code that is already gone is allowed and changes nothing.
        notifications.cancel("001");
        QVERIFY(notifications.pending().isEmpty());
    }

    void dueNotificationsAreDeliveredInOrder()
    {
        DesktopLocalNotifications notifications;
        QSignalSpy delivered(&notifications, &LocalNotifications::notificationDelivered);
        const QDateTime now = QDateTime::currentDateTimeUtc();
        // The order of scheduling is deliberately not the order of the dates. pending() must come
        // back sorted by fireDate: soon, middle, late.
        notifications.schedule(reminder(now.addDays(7), "late"));
        notifications.schedule(reminder(now.addDays(1), "soon"));
        notifications.schedule(reminder(now.addDays(3), "middle"));
        QCOMPARE(notifications.pending().first().code, "soon");
        QCOMPARE(notifications.pending().last().code, "late");

        // The time is passed in, so nothing has to wait. With day 4 as the present, days 1 and 3
        // are due and go out earliest first, while day 7 stays pending.
        notifications.deliverDue(now.addDays(4));
        QCOMPARE(delivered.count(), 2);
        QCOMPARE(delivered.at(0).at(0).value<LocalNotification>().code, "soon");
        QCOMPARE(delivered.at(1).at(0).value<LocalNotification>().code, "middle");
        QCOMPARE(notifications.pending().size(), 1);

        notifications.cancelAll();
        QVERIFY(notifications.pending().isEmpty());
    }

    void desktopHasNoRemoteNotifications()
    {
        DesktopRemoteNotifications remote;
        QSignalSpy tokens(&remote, &RemoteNotifications::token);
        QVERIFY(remote.supportedNotificationStyles().isEmpty());
        remote.subscribe({{RemoteNotifications::STYLE_ALERT}});
        // Gives a queued token signal the chance to arrive; without it a count of 0 would prove
        // little.
        QCoreApplication::processEvents();
        QCOMPARE(tokens.count(), 0);
    }

    void desktopHasNoPushClient()
    {
        DesktopPushClient client;
        QSignalSpy tokens(&client, &PushClient::tokenGranted);
        QVERIFY(!client.isSupported());
        client.deviceReady();
        client.registerForPush();
        QCoreApplication::processEvents();
        QCOMPARE(tokens.count(), 0);
        // The client that DeviceServices hands out by default must give the same answer as the one
        // built here.
        QVERIFY(!DeviceServices::pushClient().isSupported());
    }
};

QTEST_MAIN(tst_DeviceServices)
#include "tst_DeviceServices.moc"
