/*
 * Checks in which order start-up calls the device services, and how going to the background and
 * coming back drive the weekly reminder. Logging fakes append a line to the shared g_log whenever
 * the application calls on them, so the order of the lines is the order of the calls. init()
 * empties the log and installs a fresh notification fake, while the start-up test installs the
 * remaining fakes before it makes the application object. The later tests read the pending list,
 * or the calls recorded by a fake extension, instead of the log.
 */
#include "ScreenFixture.h"

#include "app/Kyv_TutorialMobile.h"
#include "browse/FilterUtil.h"
#include "device/Apptentive.h"
#include "device/PushNotificationsManager.h"
#include "platform/device/LocalNotifications.h"
#include "platform/device/PushClient.h"
#include "platform/net/NetworkAccess.h"
#include "shell/WeeklyReminder.h"

#include <QMainWindow>
#include <QNetworkAccessManager>

using namespace screenfixture;
using platform::device::DeviceServices;
using platform::device::LocalNotification;
using platform::device::Runtime;
using shell::Kyv_TutorialMobile;

namespace {

// What the start-up asked of the device services, in the order it asked.
QStringList g_log;

// Sessions and plain events are logged. Timed events and errors are accepted without a line, so
// they would not disturb the expected order.
class LoggedAnalytics final : public platform::device::Analytics {
public:
    bool isAvailable() const override { return true; }
    void startSession(const QString&) override { g_log << "analytics session"; }
    void logEvent(const QString& name, const QVariantMap&) override { g_log << "event " + name; }
    void logTimedEvent(const QString&, const QVariantMap&) override {}
    void endTimedEvent(const QString&, const QVariantMap&) override {}
    void logError(const QString&, const QString&) override {}
};

class LoggedPushClient final : public platform::device::PushClient {
public:
    bool isSupported() const override { return true; }
    void deviceReady() override { g_log << "push device ready"; }
    void registerForPush() override { g_log << "push register"; }
};

// A phone's local notifications: a pending list, one per code.
class LoggedLocalNotifications final : public platform::device::LocalNotifications {
public:
    // The question itself is logged and marks the moment start-up reaches the notifications.
    // Asking twice during start-up would add a second line and fail the order check.
    bool isSupported() const override
    {
        g_log << "local notifications";
        return true;
    }
    void schedule(const LocalNotification& notification) override
    {
        // Dropping the same code first keeps one entry per code: scheduling "002" twice leaves
        // one, with the later date.
        cancel(notification.code);
        list << notification;
    }
    void cancel(const QString& code) override
    {
        list.removeIf([&](const LocalNotification& n) { return n.code == code; });
    }
    void cancelAll() override { list.clear(); }
    QList<LocalNotification> pending() const override { return list; }

    QList<LocalNotification> list;
};

class LoggedNetworkStatus final : public platform::device::NetworkStatus {
protected:
    // The base class asks this hook for the state of the system. Answering true keeps the result
    // independent of the test machine's network.
    bool systemConnected() const override
    {
        g_log << "network status";
        return true;
    }
};

// Logs each request the app sends, and sends it nowhere that answers.
class LoggedNetworkAccess final : public QNetworkAccessManager {
protected:
    // QNetworkAccessManager sends get, post and its other requests through this one virtual, so a
    // single override sees them all. Only the path is logged, which leaves host and query out of
    // the expected text.
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request,
                                 QIODevice* body) override
    {
        g_log << "request " + request.url().path();
        // The base class still makes a real reply object, so the caller gets its failure in the
        // ordinary way.
        return QNetworkAccessManager::createRequest(operation, request, body);
    }
};

} // namespace

// The application object's services: the start-up order, the weekly reminder that the app's
// lifecycle drives, and the feedback service's members.
class tst_ApplicationServices : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        g_log.clear();
        // Nothing answers here: the keyword list's fetch fails, as it may.
        m_state = std::make_unique<AppState>(QStringLiteral("http://127.0.0.1:9"));
        shell::DeploymentSettings settings = shell::Config::deployment();
        settings.EXCLUDED_KEYWORDS_URL = QStringLiteral("http://127.0.0.1:9/excluded-keywords.xml");
        shell::Config::setDeployment(settings);
        auto notifications = std::make_unique<LoggedLocalNotifications>();
        // The pointer is taken before the move, as the unique_ptr is empty afterwards.
        m_notifications = notifications.get();
        DeviceServices::setLocalNotifications(std::move(notifications));
        // The manager is a singleton; starting without one makes each row go through "push device
        // ready" and "push register" again.
        services::PushNotificationsManager::resetInstance();
    }

    void cleanup()
    {
        // The manager set by the start-up test is a local of that test, so the shared pointer to
        // it is taken back here. The followed window on the next line is a local too.
        platform::net::NetworkAccess::setManager(nullptr);
        Runtime::instance().followWindowState(nullptr);
        Runtime::instance().clearOverrides();
        services::PushNotificationsManager::resetInstance();
        browse::FilterUtil::setInstance(nullptr);
        m_state.reset();
    }

    void completionStartsTheServicesInOrder_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<bool>("fetchesKeywords");
        QTest::newRow("iOS") << "IOS 7.1" << true;
        QTest::newRow("Android") << "AND 4.4" << false;
        QTest::newRow("desktop") << Runtime::desktopPlatformVersion() << false;
    }

    void completionStartsTheServicesInOrder()
    {
        QFETCH(QString, platform);
        QFETCH(bool, fetchesKeywords);
        Runtime::instance().setPlatformVersion(platform);
        DeviceServices::setAnalytics(std::make_unique<LoggedAnalytics>());
        DeviceServices::setPushClient(std::make_unique<LoggedPushClient>());
        DeviceServices::setNetworkStatus(std::make_unique<LoggedNetworkStatus>());
        // Declared before the application object, so it is destroyed after it and outlives the
        // requests the application makes.
        LoggedNetworkAccess network;
        platform::net::NetworkAccess::setManager(&network);
        // A first launch: the favourites store's first load stores the built-in favourites.
        QTemporaryDir fresh;
        platform::store::PersistentStore store(fresh.filePath(QStringLiteral("store.sqlite")));
        platform::store::PersistentStore::setShared(&store);
        // Dropping the instance makes the next getInstance() start on the fresh store set just
        // above, not on the fixture's.
        browse::FavoritesManager::setInstance(nullptr);
        Kyv_TutorialMobile app;
        bool dispatcherBeforeFavourites = false;
        bool favouritesLogged = false;
        // The store has no logging fake, so its first written row stands for it; later rows add
        // nothing, however many favourites are built in. The dispatcher is looked at inside the
        // hook because after completion it exists in any case, which would say nothing about the
        // order.
        store.setRowWrittenHook([&](qsizetype) {
            if (!favouritesLogged) {
                favouritesLogged = true;
                dispatcherBeforeFavourites = app.hasDispatcher();
                g_log << "favourites store";
            }
        });

        app.applicationCompleteHandler();

        QStringList expected{"analytics session", "event inited",        "push device ready",
                             "push register",     "local notifications", "favourites store",
                             "network status"};
        if (fetchesKeywords) {
            expected << "request /excluded-keywords.xml";
        }
        // Joined into one string, a failure shows both sequences whole, and a missing, extra or
        // swapped step fails alike.
        QCOMPARE(g_log.join(" | "), expected.join(" | "));
        QVERIFY(dispatcherBeforeFavourites);
        // The store is a local of this test, so the manager that used it goes first and the shared
        // pointer returns to the fixture's store before the local one is destroyed.
        browse::FavoritesManager::setInstance(nullptr);
        platform::store::PersistentStore::setShared(m_state->store.get());
    }

    void theWeeklyReminderFollowsTheLifecycle()
    {
        Kyv_TutorialMobile app;
        Runtime& runtime = Runtime::instance();
        // Before completion there is no notification manager: nothing is scheduled.
        runtime.dispatchDeactivate();
        QVERIFY(m_notifications->list.isEmpty());

        app.applicationCompleteHandler();
        runtime.dispatchActivate();
        // The exact moment of scheduling is unknown, so the call is bracketed by two clock
        // readings: the fire date has to lie between the first plus 7 days and the second plus 7
        // days.
        const QDateTime before = QDateTime::currentDateTimeUtc();
        runtime.dispatchDeactivate();
        const QDateTime after = QDateTime::currentDateTimeUtc();
        QCOMPARE(m_notifications->list.size(), 1);
        // A copy, since the activation below empties the list.
        const LocalNotification reminder = m_notifications->list.first();
        QCOMPARE(reminder.code, shell::WeeklyReminder::REMINDER_NOTIFICATION_CODE);
        QVERIFY(reminder.fireDate >= before.addDays(7) && reminder.fireDate <= after.addDays(7));

        runtime.dispatchActivate();
        QVERIFY(m_notifications->list.isEmpty());
    }

    void theDesktopWindowOffScreenIsTheBackground()
    {
        QMainWindow window;
        // The window owns the application object as its parent and central widget, so it is not
        // deleted here.
        auto* app = new Kyv_TutorialMobile(&window);
        window.setCentralWidget(app);
        window.resize(480, 320);
        Runtime& runtime = Runtime::instance();
        // Puts the runtime in the background first, so that showing the window counts as a change.
        // Nothing is scheduled, as completion has not run yet.
        runtime.dispatchDeactivate();
        runtime.followWindowState(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        app->applicationCompleteHandler();
        QVERIFY(m_notifications->list.isEmpty());

        window.showMinimized();
        // Minimising and restoring pass through the window system and may arrive later, hence the
        // waiting checks. hide() and show() take effect within the call, so plain checks do.
        QTRY_COMPARE(m_notifications->list.size(), 1);
        window.showNormal();
        QTRY_VERIFY(m_notifications->list.isEmpty());
        window.hide();
        QCOMPARE(m_notifications->list.size(), 1);
        window.show();
        QVERIFY(m_notifications->list.isEmpty());
    }

    // The feedback bridge relays to its first instance only, so one application object serves
    // the whole check: on the desktop first, then with a phone's supported bridge.
    void theFeedbackMembersStartTheServiceAndAskForRatings()
    {
        Kyv_TutorialMobile app;
        app.apptentiveInit();
        app.apptentiveShowRating();
        QVERIFY(services::Apptentive::context() == nullptr);

        device_fakes::FakeNativeExtension* side = nullptr;
        // Both are needed before the next init: a registry that has the extension, and a platform
        // version that is not the desktop's.
        DeviceServices::setExtensions(
            device_fakes::registryWithFake(services::Apptentive::EXTENSION_ID, &side));
        Runtime::instance().setPlatformVersion(QStringLiteral("IOS 7.1"));
        app.apptentiveInit();
        app.apptentiveInit();
        app.apptentiveInit();
        app.apptentiveShowRating();
        QVERIFY(side != nullptr);
        // Four member calls were made and three reached the native side. Until it answers, the
        // service does not count as started.
        QCOMPARE(side->calls.size(), 3);
        QVERIFY(!app.apptentiveInited());

        side->sendStatus(QStringLiteral("init"), QStringLiteral("ok"));
        // The status is handled through the event loop, so the flag turns true only after a wait.
        QTRY_VERIFY(app.apptentiveInited());
        // Counting starts afresh: once started, another init sends nothing and the rating request
        // is the single call.
        side->calls.clear();
        app.apptentiveInit();
        app.apptentiveShowRating();
        QCOMPARE(side->calls.size(), 1);
        QCOMPARE(side->calls.first().name, QStringLiteral("showRating"));
    }

private:
    std::unique_ptr<AppState> m_state;
    // Borrowed: DeviceServices owns the fake. init() sets the pointer anew for each test.
    LoggedLocalNotifications* m_notifications = nullptr;
};

QTEST_MAIN(tst_ApplicationServices)
#include "tst_ApplicationServices.moc"
