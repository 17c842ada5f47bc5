/*
 * Drives the application object through QtTest and checks what its construction, its start-up and
 * its handlers leave behind. Each test makes its own Kyv_TutorialMobile inside the function,
 * mostly calls applicationCompleteHandler() next, and then reads the outcome from the object
 * itself or from the fakes that the AppState fixture holds. Much of the state sits in process-wide
 * singletons (Config, Runtime, DeviceServices, the alias table), so a test has to set them before
 * the step that reads them. The _data functions supply rows, and the function of the same name
 * runs once for each row.
 */
#include "ScreenFixture.h"

#include "app/AppPictures.h"
#include "app/DynamicSplashScreenImage.h"
#include "app/Kyv_TutorialMobile.h"
#include "shell/DebugHelper.h"

#include "platform/amf3/ClassAliases.h"
#include "platform/core/UncaughtError.h"
#include "platform/device/ExtensionRegistry.h"
#include "platform/device/LocalNotifications.h"
#include "browse/SearchView.h"
#include "browse/SideMenuView.h"
#include "catalogue/CallResponder.h"
#include "catalogue/Quillomere.h"
#include "platform/net/ContentCache.h"
#include "platform/net/HttpRequest.h"
#include "platform/ui/ViewNavigator.h"

#include <QLabel>
#include <QPushButton>

using namespace screenfixture;
using shell::Kyv_TutorialMobile;

// The application object's first part: class names, deep-link parsing, the uncaught-error
// handler and the status-bar offsets.
class tst_Application : public QObject {
    Q_OBJECT

private slots:
    // QtTest finds this pair by name and runs it around each test function and each data row, so
    // two rows of one table never share an AppState.
    void init();
    void cleanup();

    void registersTheRecordClassNamesWhenMade();
    void deepLinkVideoId_data();
    void deepLinkVideoId();
    void reservedStoreKeysOpenNothing();
    void completionStartsAnalyticsAndTheStores();
    void storeBuildReportsUncaughtErrorsToAnalytics();
    void otherBuildsShowUncaughtErrorsAndLogThem();
    void statusBarOffsets_data();
    void statusBarOffsets();
    void launchImageByResolution_data();
    void launchImageByResolution();
    void picturesAreCurrent();
    void shareButtonUsesTheShareSheetOrTheShareIntent();
    void debugButtonReadsTheBuiltInFavorites();
    void membersNothingCalls();

private:
    // Holds a value only between init() and cleanup(). Application objects are locals of the
    // tests, so they are destroyed before this state is released.
    std::unique_ptr<AppState> m_state;
};

void tst_Application::init()
{
    // A loopback address keeps requests on this machine. The tests therefore look at what was
    // asked for, such as pendingCount(), and not at replies.
    m_state = std::make_unique<AppState>(QStringLiteral("http://127.0.0.1:9"));
}

void tst_Application::cleanup()
{
    // Rows set a platform version, an OS name, a density or an application folder on the runtime,
    // which outlives them. QtTest calls cleanup() after a failed check too, so the next row starts
    // without them.
    platform::device::Runtime::instance().clearOverrides();
    m_state.reset();
}

void tst_Application::registersTheRecordClassNamesWhenMade()
{
    auto& aliases = platform::amf3::ClassAliases::shared();
    // The table is shared by the whole process. Emptying it first means that what the checks find
    // was registered by the constructor on the next line.
    aliases.clear();
    Kyv_TutorialMobile app;
    QCOMPARE(aliases.classNameFor("output"), catalogue::Output::className());
    QVERIFY(aliases.hasAlias("Ascript.TypeTool"));
    QVERIFY(aliases.hasAlias("Ascript.TypeDrawAll"));
    // Goes from alias to class name and back, so the two directions of the table have to agree and
    // not merely both hold something.
    QCOMPARE(aliases.aliasFor(aliases.classNameFor("Ascript.TypeTool")),
             QString("Ascript.TypeTool"));
}

void tst_Application::deepLinkVideoId_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("videoId"); // null: nothing opens

    // The rows fix one rule: the id is whatever follows the first scheme in the first argument,
    // verbatim. Text before the scheme is skipped, while a slash or a query after it stays part of
    // the id.
    QTest::newRow("id") << QStringList{"com.quillomere.tutorials://1001"} << "1001";
    QTest::newRow("text before") << QStringList{"x:com.quillomere.tutorials://1001"} << "1001";
    QTest::newRow("trailing slash kept")
        << QStringList{"com.quillomere.tutorials://1001/"} << "1001/";
    QTest::newRow("query kept") << QStringList{"com.quillomere.tutorials://12?a=b&c"} << "12?a=b&c";
    // Cutting at the last scheme would give "8"; cutting at the first gives "7" and everything
    // behind it, the second scheme included.
    QTest::newRow("first occurrence")
        << QStringList{"com.quillomere.tutorials://7com.quillomere.tutorials://8"}
        << "7com.quillomere.tutorials://8";
    // An empty remainder counts as no id at all, not as an id of length zero.
    QTest::newRow("no id") << QStringList{"com.quillomere.tutorials://"} << QString();
    QTest::newRow("no scheme") << QStringList{"http://example.org/1001"} << QString();
    // The scheme is looked for in the first argument alone, so a link that arrives second opens
    // nothing.
    QTest::newRow("scheme only in second argument")
        << QStringList{"--x", "com.quillomere.tutorials://1"} << QString();
    QTest::newRow("no arguments") << QStringList{} << QString();
}

void tst_Application::deepLinkVideoId()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, videoId);
    const auto id = Kyv_TutorialMobile::deepLinkVideoId(arguments);
    // isNull() and not isEmpty(): a parser that returned an empty string instead of no value has
    // to fail here.
    if (videoId.isNull()) {
        QVERIFY(!id.has_value());
    } else {
        // The expected value is wrapped in an optional, so a missing id fails the comparison
        // instead of being dereferenced.
        QCOMPARE(id, std::optional<QString>(videoId));
    }
}

void tst_Application::reservedStoreKeysOpenNothing()
{
    Kyv_TutorialMobile app;
    // With a token already held, the details request is made within invokeHandler() itself, and
    // the count can be read straight after the call.
    shell::Config::getInstance().setApiToken(QStringLiteral("t"));
    app.invokeHandler({"com.quillomere.tutorials://favorites"});
    app.invokeHandler({"com.quillomere.tutorials://firstTimeUser"});
    QCOMPARE(app.getTutorialDetailsService().pendingCount(), 0);
    // The counter-check: an ordinary id moves the count from 0 to 1, which shows that the 0 above
    // came from the two reserved words and not from a handler that ignores every link.
    app.invokeHandler({"com.quillomere.tutorials://1001"});
    QCOMPARE(app.getTutorialDetailsService().pendingCount(), 1);
}

void tst_Application::completionStartsAnalyticsAndTheStores()
{
    Kyv_TutorialMobile app;
    // The dispatcher does not exist after construction; completion makes it. Code that needs it
    // has to run later than applicationCompleteHandler().
    QVERIFY(!app.hasDispatcher());
    app.applicationCompleteHandler();
    QVERIFY(app.isComplete());
    QVERIFY(app.hasDispatcher());
    QVERIFY(app.isOnline());
    // Exactly two entries, and in this order: the session has to be open before the first event is
    // logged.
    QCOMPARE(m_state->analytics->entries.size(), 2);
    QCOMPARE(m_state->analytics->entries.at(0).kind, QString("session"));
    QCOMPARE(m_state->analytics->entries.at(1).name, QString("inited"));
    QVERIFY(browse::FavoritesManager::getInstance().favorites().has_value());

    // Without the service the start is skipped.
    Kyv_TutorialMobile second;
    // Both application objects report to the same fake, so the first one's two entries have to go
    // before an empty list can say anything about the second.
    m_state->analytics->entries.clear();
    m_state->analytics->available = false;
    second.applicationCompleteHandler();
    QVERIFY(m_state->analytics->entries.isEmpty());
}

void tst_Application::storeBuildReportsUncaughtErrorsToAnalytics()
{
    Kyv_TutorialMobile app;
    app.applicationCompleteHandler();
    platform::core::UncaughtError error;
    error.type = QStringLiteral("TypeError");
    error.message = QStringLiteral("boom");
    error.errorId = 1009;
    // The call names no application object. The error reaches the one above through the handler it
    // has installed.
    platform::core::reportUncaughtError(error);
    const auto& entry = m_state->analytics->entries.last();
    QCOMPARE(entry.kind, QString("error"));
    // The entry's name is the word "error" with the error's number joined on: 1009 gives
    // "error1009".
    QCOMPARE(entry.name, QString("error1009"));
    const QString message = entry.params.value("message").toString();
    // With no current tutorial the prefix is still written, with the word null in place of the id,
    // so the message keeps one shape. After the id is set below, the same error gives
    // "tutorialId=1001 message=".
    QVERIFY2(message.startsWith("tutorialId=null message="), qPrintable(message));
    QVERIFY(message.contains("boom"));

    shell::Config::getInstance().setCurrentTutorialId(QStringLiteral("1001"));
    platform::core::reportUncaughtError(error);
    // The last entry is looked up again, because the second report adds to the list and the
    // reference taken earlier may no longer hold.
    QVERIFY(m_state->analytics->entries.last().params.value("message").toString().startsWith(
        "tutorialId=1001 message="));
    // In a store build neither of the two reports may show the user an alert.
    QVERIFY(m_state->alertMessage().isEmpty());
}

void tst_Application::otherBuildsShowUncaughtErrorsAndLogThem()
{
    // setDeployment() takes a whole settings object, so a copy of the current one is changed in a
    // single flag and the other fields stay as they were.
    shell::DeploymentSettings settings = shell::Config::deployment();
    settings.isStoreBuild = false;
    shell::Config::setDeployment(settings);
    Kyv_TutorialMobile app;
    app.show();
    app.applicationCompleteHandler();
    shell::DebugHelper* log = shell::DebugHelper::getInstance();
    // The helper is a singleton whose log may already hold text. Comparing with the earlier text
    // plus one dump proves that the error was added once and nothing else was.
    const QString before = log->debugText();
    platform::core::UncaughtError error;
    error.type = QStringLiteral("RangeError");
    error.message = QStringLiteral("out of range");
    platform::core::reportUncaughtError(error);
    QCOMPARE(log->debugText(), before + error.dump());
    QCOMPARE(m_state->alertMessage(), error.dump());
    // Completion may have logged a session and an event, so the list need not be empty; what it
    // must not hold is an entry of kind "error".
    for (const auto& entry : m_state->analytics->entries) {
        QVERIFY(entry.kind != "error");
    }
    settings.isStoreBuild = true;
    shell::Config::setDeployment(settings);
}

void tst_Application::statusBarOffsets_data()
{
    QTest::addColumn<QString>("platformVersion");
    QTest::addColumn<QString>("osName");
    QTest::addColumn<int>("height");
    QTest::addColumn<double>("padding");

    // Padding is 0 on the desktop and on iOS 6. On iOS 7 the height decides, with the edge at 960:
    // 959 gives 20 and 960 gives 40.
    QTest::newRow("desktop") << "Desktop Linux 6.1"
                             << "Debian GNU/Linux 12" << 960 << 0.0;
    QTest::newRow("iOS 6") << "IOS 6,1,0"
                           << "iPhone OS 6.1" << 960 << 0.0;
    QTest::newRow("iOS 7 tall") << "IOS 7,0,0"
                                << "iPhone OS 7.0" << 960 << 40.0;
    QTest::newRow("iOS 7 short") << "IOS 7,0,0"
                                 << "iPhone OS 7.0" << 959 << 20.0;
    QTest::newRow("iOS 7.1.2") << "IOS 7,1,2"
                               << "iPhone OS 7.1.2" << 640 << 20.0;
}

void tst_Application::statusBarOffsets()
{
    QFETCH(QString, platformVersion);
    QFETCH(QString, osName);
    QFETCH(int, height);
    QFETCH(double, padding);

    auto& runtime = platform::device::Runtime::instance();
    // The overrides come before the application object, so that its construction and its
    // completion see the same platform.
    runtime.setPlatformVersion(platformVersion);
    runtime.setOsName(osName);
    // A fixed density keeps the expected padding from depending on the screen of the machine that
    // runs the test.
    runtime.setScreenDpi(160);
    Kyv_TutorialMobile app;
    // The size has to be set before completion, since the height takes part in choosing the
    // padding.
    app.resize(640, height);
    app.applicationCompleteHandler();
    QCOMPARE(app.actionBarPaddingTop(), padding);
    // y() is an integer. The paddings in the table are whole numbers, so the conversion loses
    // nothing.
    QCOMPARE(app.mainNav()->y(), int(padding));
    QCOMPARE(app.sideNav()->y(), int(padding));
    // Hiding the bar moves the content to the top, and showing it brings the same offset back: 40,
    // 0, 40 in the tall iOS 7 row. Rows with padding 0 cannot tell the difference, so the iOS 7
    // rows carry this check.
    app.hideStatusBar();
    QCOMPARE(app.mainNav()->y(), 0);
    app.showStatusBar();
    QCOMPARE(app.mainNav()->y(), int(padding));
}

void tst_Application::launchImageByResolution_data()
{
    QTest::addColumn<int>("resolution");
    QTest::addColumn<QString>("field");
    QTest::newRow("1136") << 1136 << "default568hSource";
    QTest::newRow("1096") << 1096 << "default568hSourceTrimmed";
    QTest::newRow("1004") << 1004 << "defaultPortraitSourceTrimmed";
    QTest::newRow("960") << 960 << "default2xSource";
    QTest::newRow("920") << 920 << "default2xSourceTrimmed";
    // The match is exact, not by range: 1135, one short of 1136, gets the default picture, and so
    // does 1024.
    QTest::newRow("1135") << 1135 << "defaultSource";
    QTest::newRow("1024") << 1024 << "defaultSource";
}

void tst_Application::launchImageByResolution()
{
    QFETCH(int, resolution);
    QFETCH(QString, field);
    const shell::DynamicSplashScreenImage chooser;
    // Rows name a member and this table turns the name into its value. value() gives an empty
    // string for an unknown name, so a row for another member needs an entry here.
    const QHash<QString, QString> fields{
        {"defaultSource", chooser.defaultSource},
        {"default2xSource", chooser.default2xSource},
        {"default2xSourceTrimmed", chooser.default2xSourceTrimmed},
        {"default568hSource", chooser.default568hSource},
        {"default568hSourceTrimmed", chooser.default568hSourceTrimmed},
        {"defaultPortraitSourceTrimmed", chooser.defaultPortraitSourceTrimmed}};
    QCOMPARE(QSet<QString>(fields.keyBegin(), fields.keyEnd()).size(), 6);
    QCOMPARE(chooser.getImageClass("portrait", 326, resolution), fields.value(field));
    // The aspect ratio and the density take no part.
    QCOMPARE(chooser.getImageClass("landscape", 160, resolution), fields.value(field));
}

void tst_Application::picturesAreCurrent()
{
    // Each stored picture has to equal, pixel for pixel, what the drawing code makes now. After a
    // change to the drawing the stored files must be written again, or this fails.
    for (const QString& path : shell::AppPictures::paths()) {
        QImage committed(platform::device::Runtime::instance().applicationFile(path));
        QVERIFY2(!committed.isNull(), qPrintable(path));
        committed.setDevicePixelRatio(1); // "@2x" in a name reads as a density
        // Images in different pixel formats do not compare equal, and a file may load in another
        // one, so the loaded picture is converted first.
        QCOMPARE(committed.convertToFormat(QImage::Format_ARGB32), shell::AppPictures::draw(path));
    }
    // Every icon the side menu names is there.
    QCOMPARE(shell::AppPictures::iconNames().size(), 11);
    for (const auto& [path, size] : shell::DynamicSplashScreenImage::images()) {
        // A missing file loads as a null image of size 0 by 0, so this comparison catches it as
        // well as a wrong size.
        QCOMPARE(QImage(platform::device::Runtime::instance().applicationFile(path)).size(), size);
    }
}

void tst_Application::shareButtonUsesTheShareSheetOrTheShareIntent()
{
    using platform::device::DeviceServices;
    const QString message = "some test message here. --> " + shell::Config::SITE_URL();
    // Borrowed pointers: the factories below fill them when a native side is made, and ownership
    // passes on with the returned object. While one is null, its factory has not run.
    device_fakes::FakeNativeExtension* sheet = nullptr;
    device_fakes::FakeNativeExtension* intent = nullptr;
    auto both = std::make_unique<platform::device::ExtensionRegistry>();
    both->registerNativeSide("com.quillomere.ane.whatsappshare", [&sheet] {
        auto side = std::make_unique<device_fakes::FakeNativeExtension>();
        sheet = side.get();
        return side;
    });
    both->registerNativeSide("com.quillomere.ane.shareintent", [&intent] {
        auto side = std::make_unique<device_fakes::FakeNativeExtension>();
        intent = side.get();
        return side;
    });
    DeviceServices::setExtensions(std::move(both));
    {
        // The block ends this application object's life before the extensions it used are replaced
        // below.
        Kyv_TutorialMobile app;
        // isVisibleTo() asks whether the button would show if the application did, so the window
        // need not be opened. The handlers are called directly, although both buttons are hidden.
        QVERIFY(!app.shareImage()->isVisibleTo(&app));
        QVERIFY(!app.debugButton()->isVisibleTo(&app));
        app.shareImage_clickHandler();
        app.shareImage_clickHandler();
        QVERIFY(sheet);
        QStringList calls;
        for (const auto& call : sheet->calls) {
            calls << call.name;
        }
        // The sheet is prepared once, then opened at every press.
        QCOMPARE(calls, QStringList({"init", "openShareSheet", "openShareSheet"}));
        QCOMPARE(sheet->calls.last().arguments, QVariantList{message});
        // The intent side may never have been made, or made and left alone; either is right while
        // the share sheet is there.
        QVERIFY(!intent || intent->calls.isEmpty());
    }

    auto intentOnly = std::make_unique<platform::device::ExtensionRegistry>();
    // Reset so that the later check proves that the factory of this second registry ran, and not
    // the one from the first half.
    intent = nullptr;
    intentOnly->registerNativeSide("com.quillomere.ane.shareintent", [&intent] {
        auto side = std::make_unique<device_fakes::FakeNativeExtension>();
        intent = side.get();
        return side;
    });
    DeviceServices::setExtensions(std::move(intentOnly));
    Kyv_TutorialMobile app;
    app.shareImage_clickHandler();
    QVERIFY(intent);
    QCOMPARE(intent->calls.size(), 1);
    QCOMPARE(intent->calls.first().name, QString("shareText"));
    QCOMPARE(intent->calls.first().arguments, QVariantList{message});
    DeviceServices::setExtensions(platform::device::ExtensionRegistry::desktop());
}

void tst_Application::debugButtonReadsTheBuiltInFavorites()
{
    auto& runtime = platform::device::Runtime::instance();
    Kyv_TutorialMobile app;
    // With the usual application folder the file is found. This shows that the failure below comes
    // from the empty folder.
    QVERIFY(app.testLoadFavorites());
    QTemporaryDir empty;
    runtime.setApplicationDir(empty.path());
    QVERIFY(!app.testLoadFavorites());
    app.debug(); // the file is missing: nothing happens
    QVERIFY(m_state->alertMessage().isEmpty());
}

void tst_Application::membersNothingCalls()
{
    shell::Config::getInstance().setApiToken(QStringLiteral("t"));
    Kyv_TutorialMobile app;
    app.applicationCompleteHandler();

    // The fixed tutorial: its details are asked for.
    app.fixedTutorial_clickHandler();
    QCOMPARE(app.getTutorialDetailsService().pendingCount(), 1);
    const auto variables = app.getTutorialDetailsService().variables();
    // Only this pair is looked for; the position and the number of the other variables are left
    // open.
    QVERIFY(std::find(variables.begin(), variables.end(),
                      std::pair<QString, QString>("videoId", "120044")) != variables.end());

    // The file tests write an object and read it back.
    QVERIFY(!app.testOpenObject().has_value());
    QVERIFY(app.testSaveObject());
    const auto object = app.testOpenObject();
    QVERIFY(object.has_value());
    QCOMPARE((*object)["test"].toString(), QString("testSaveObject"));

    // The notification manager's clean-up drops what is pending.
    auto& notifications = platform::device::DeviceServices::localNotifications();
    if (notifications.isSupported()) {
        platform::device::LocalNotification pending;
        pending.code = "002";
        // A day ahead, so the notification cannot come due between scheduling and the checks.
        pending.fireDate = QDateTime::currentDateTime().addDays(1);
        notifications.schedule(pending);
        QVERIFY(!notifications.pending().isEmpty());
        app.localNotifications_cleanup();
        QVERIFY(notifications.pending().isEmpty());
    }

    // The image cache the layouts load through, and the catalogue screen's own service client
    // and token responder, which it keeps beside the request it uses.
    QCOMPARE(&app.contentCache(), &platform::net::ContentCache::instance());
    // The view is the QObject parent of its client, so the client is deleted along with the view.
    // The side menu has a client of its own.
    QCOMPARE(app.searchView()->quilloMere().parent(), app.searchView());
    QVERIFY(&app.searchView()->quilloMere() != &app.sideMenuView()->quilloMere());
    // The root was given without a closing slash in init() and comes back with one.
    QCOMPARE(app.searchView()->quilloMere().rootURL(), QStringLiteral("http://127.0.0.1:9/"));
    QCOMPARE(app.searchView()->getTokenResult().parent(), app.searchView());
}

QTEST_MAIN(tst_Application)
#include "tst_Application.moc"
