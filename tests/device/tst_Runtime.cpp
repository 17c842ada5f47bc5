#include "platform/device/Runtime.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

using namespace platform::device;

class tst_Runtime final : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        Runtime& runtime = Runtime::instance();
        runtime.clearOverrides();
        runtime.setMainWindow(nullptr);
        qunsetenv("TUTORIALS_APP_DIR");
        qunsetenv("TUTORIALS_DATA_DIR");
    }

    void sizeOption_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QStringList>("rest");
        const QString link = QStringLiteral("com.quillomere.tutorials://1001");
        QTest::newRow("none") << QStringList{link} << QSize() << QStringList{link};
        QTest::newRow("times sign")
            << QStringList{"--size", "480×800", link} << QSize(480, 800) << QStringList{link};
        QTest::newRow("letter x, after the link")
            << QStringList{link, "--size", "1024x768"} << QSize(1024, 768) << QStringList{link};
        QTest::newRow("joined") << QStringList{"--size=1280x800"} << QSize(1280, 800)
                                << QStringList{};
        QTest::newRow("not a size")
            << QStringList{"--size", "big", link} << QSize() << QStringList{link};
        QTest::newRow("zero wide") << QStringList{"--size=0x800"} << QSize() << QStringList{};
        QTest::newRow("no value") << QStringList{"--size"} << QSize() << QStringList{};
    }

    void sizeOption()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QSize, size);
        QFETCH(QStringList, rest);
        QCOMPARE(Runtime::sizeOption(arguments).value_or(QSize()), size);
        QCOMPARE(Runtime::withoutSizeOption(arguments), rest);
    }

    void desktopPlatformStringNamesNoMobileSystem()
    {
        const QString platform = Runtime::instance().platformVersion();
        QVERIFY2(platform.startsWith("Desktop"), qPrintable(platform));
        for (const char* tag : {"IOS", "AND", "QNX"}) {
            QVERIFY2(!platform.contains(QLatin1String(tag)), qPrintable(platform));
        }
        QVERIFY(!Runtime::instance().osName().isEmpty());
    }

    void overridesWinUntilCleared()
    {
        Runtime& runtime = Runtime::instance();
        const QString desktop = runtime.platformVersion();
        runtime.setPlatformVersion("IOS 7,0,0,1");
        runtime.setOsName("iPhone OS 7.0.4 iPhone5,1");
        runtime.setOsVersion("7.0.4");
        runtime.setScreenSize(QSize(640, 1136));
        runtime.setScreenDpi(326);
        QCOMPARE(runtime.platformVersion(), "IOS 7,0,0,1");
        QCOMPARE(runtime.osName().split(' ').value(2), "7.0.4");
        QCOMPARE(runtime.osVersion(), "7.0.4");
        QCOMPARE(runtime.screenSize(), QSize(640, 1136));
        QCOMPARE(runtime.screenResolution(), 1136);
        QCOMPARE(runtime.screenDpi(), 326.0);
        QCOMPARE(runtime.orientation(), Runtime::Orientation::Portrait);

        runtime.clearOverrides();
        QCOMPARE(runtime.platformVersion(), desktop);
        QVERIFY(!runtime.screenSize().isEmpty());
        QVERIFY(runtime.screenDpi() > 0);
    }

    void foldersFollowTheEnvironmentAndOverrides()
    {
        QTemporaryDir appDir;
        QTemporaryDir dataDir;
        qputenv("TUTORIALS_APP_DIR", appDir.path().toLocal8Bit());
        const QString storage = QDir(dataDir.path()).filePath("store");
        qputenv("TUTORIALS_DATA_DIR", storage.toLocal8Bit());
        Runtime& runtime = Runtime::instance();
        QCOMPARE(runtime.applicationDir(), QDir(appDir.path()).absolutePath());
        QCOMPARE(runtime.applicationFile("assets/brush.xml"),
                 QDir(appDir.path()).filePath("assets/brush.xml"));
        QCOMPARE(runtime.storageDir(), storage);
        QVERIFY2(QDir(storage).exists(), "the data folder is made on first use");

        runtime.setApplicationDir("/opt/elsewhere");
        runtime.setStorageDir(dataDir.path());
        QCOMPARE(runtime.applicationDir(), "/opt/elsewhere");
        QCOMPARE(runtime.storageDir(), dataDir.path());
    }

    void applicationDirIsTheSourceTreeWhenRunFromTheBuild()
    {
        // A program in the build folder has no assets/ beside it: the source tree's count.
        QTemporaryDir tree;
        QVERIFY(QDir(tree.path()).mkdir("assets"));
        const QByteArray saved = qgetenv("TUTORIALS_SOURCE_DIR");
        qputenv("TUTORIALS_SOURCE_DIR", tree.path().toLocal8Bit());
        const QString dir = Runtime::instance().applicationDir();
        qputenv("TUTORIALS_SOURCE_DIR", saved);
        QCOMPARE(dir, QDir(tree.path()).canonicalPath());
    }

    void orientationFollowsTheMainWindow()
    {
        Runtime& runtime = Runtime::instance();
        QWidget window;
        window.resize(800, 480);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        runtime.setMainWindow(&window);
        QSignalSpy changes(&runtime, &Runtime::orientationChange);
        QCOMPARE(runtime.orientation(), Runtime::Orientation::Landscape);

        window.resize(480, 800);
        QCOMPARE(runtime.orientation(), Runtime::Orientation::Portrait);
        QTRY_COMPARE(changes.count(), 1);
        QCOMPARE(changes.first().at(0).value<Runtime::Orientation>(),
                 Runtime::Orientation::Portrait);
        window.resize(480, 900);
        QCoreApplication::processEvents();
        QCOMPARE(changes.count(), 1);

        runtime.setOrientation(Runtime::Orientation::Landscape);
        QCOMPARE(runtime.orientation(), Runtime::Orientation::Landscape);
        QCOMPARE(changes.count(), 2);
    }

    void aspectRatioRequestsAreKeptAndAnnounced()
    {
        Runtime& runtime = Runtime::instance();
        QSignalSpy ratio(&runtime, &Runtime::aspectRatioChange);
        QSignalSpy upright(&runtime, &Runtime::defaultOrientationRequested);
        runtime.setAspectRatio(Runtime::AspectRatio::Portrait);
        QCOMPARE(runtime.aspectRatio(), Runtime::AspectRatio::Portrait);
        runtime.setAspectRatio(Runtime::AspectRatio::Landscape);
        QCOMPARE(ratio.count(), 2);
        QCOMPARE(ratio.last().at(0).value<Runtime::AspectRatio>(), Runtime::AspectRatio::Landscape);
        runtime.setOrientationToDefault();
        QCOMPARE(upright.count(), 1);
    }

    void fullScreenStateIsTracked()
    {
        Runtime& runtime = Runtime::instance();
        QSignalSpy changes(&runtime, &Runtime::fullScreenChange);
        runtime.setFullScreen(true);
        QVERIFY(runtime.isFullScreen());
        runtime.setFullScreen(true);
        QCOMPARE(changes.count(), 1);
        runtime.setFullScreen(false);
        QVERIFY(!runtime.isFullScreen());
        QCOMPARE(changes.count(), 2);
    }

    void fullScreenReachesTheMainWindow()
    {
        Runtime& runtime = Runtime::instance();
        QWidget window;
        runtime.setMainWindow(&window);
        runtime.setFullScreen(true);
        QVERIFY(window.windowState().testFlag(Qt::WindowFullScreen));
        QVERIFY2(!window.isVisible(), "a hidden window is not shown by the request");

        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        runtime.setFullScreen(false);
        QTRY_VERIFY(!window.isFullScreen());
        QVERIFY(!runtime.isFullScreen());

        // The window's own changes are followed too.
        window.showFullScreen();
        QTRY_VERIFY(runtime.isFullScreen());
        window.showNormal();
        QTRY_VERIFY(!runtime.isFullScreen());
    }

    void lifecycleMomentsAreSignalled()
    {
        Runtime& runtime = Runtime::instance();
        QStringList order;
        QObject receiver;
        connect(&runtime, &Runtime::preinitialize, &receiver, [&] { order << "preinitialize"; });
        connect(&runtime, &Runtime::applicationComplete, &receiver, [&] { order << "complete"; });
        connect(&runtime, &Runtime::activate, &receiver, [&] { order << "activate"; });
        connect(&runtime, &Runtime::deactivate, &receiver, [&] { order << "deactivate"; });
        runtime.dispatchPreinitialize();
        runtime.dispatchApplicationComplete();
        runtime.dispatchActivate();
        QVERIFY(runtime.isActive());
        runtime.dispatchDeactivate();
        QVERIFY(!runtime.isActive());
        QCOMPARE(order, (QStringList{"preinitialize", "complete", "activate", "deactivate"}));
    }

    void theWindowOffScreenIsTheBackground()
    {
        Runtime& runtime = Runtime::instance();
        runtime.dispatchDeactivate();
        QStringList order;
        QObject receiver;
        connect(&runtime, &Runtime::activate, &receiver, [&] { order << "activate"; });
        connect(&runtime, &Runtime::deactivate, &receiver, [&] { order << "deactivate"; });
        QWidget window;
        window.resize(320, 240);
        runtime.followWindowState(&window);
        QVERIFY(order.isEmpty()); // not on screen yet

        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(order, QStringList{"activate"});
        window.showMinimized();
        QTRY_COMPARE(order, (QStringList{"activate", "deactivate"}));
        window.showNormal();
        QTRY_COMPARE(order, (QStringList{"activate", "deactivate", "activate"}));
        window.hide();
        QCOMPARE(order.last(), QStringLiteral("deactivate"));
        window.hide();
        window.show();
        QCOMPARE(order,
                 (QStringList{"activate", "deactivate", "activate", "deactivate", "activate"}));
        QVERIFY(runtime.isActive());
        runtime.followWindowState(nullptr);
        window.hide();
        QVERIFY(runtime.isActive()); // no longer followed
    }

    void invokeCarriesTheArgumentsAndCanBeRepeated()
    {
        Runtime& runtime = Runtime::instance();
        QSignalSpy invoked(&runtime, &Runtime::invoke);
        // The test program runs without arguments of its own beyond the program name.
        QCOMPARE(runtime.invokeArguments(), QCoreApplication::arguments().mid(1));

        runtime.setInvokeArguments({"com.quillomere.tutorials://12345/"});
        runtime.dispatchInvoke();
        runtime.dispatchInvoke();
        runtime.dispatchInvoke({"second"});
        QCOMPARE(invoked.count(), 3);
        QCOMPARE(invoked.at(0).at(0).toStringList(),
                 QStringList{"com.quillomere.tutorials://12345/"});
        QCOMPARE(invoked.at(1).at(0).toStringList(), invoked.at(0).at(0).toStringList());
        QCOMPARE(invoked.at(2).at(0).toStringList(), QStringList{"second"});
    }
};

QTEST_MAIN(tst_Runtime)
#include "tst_Runtime.moc"
