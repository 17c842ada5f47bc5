/*
 * Checks the notifications manager with a cloud-messaging extension present: what it hands the
 * bridge at the start and how it answers the statuses that come back. initTestCase prepares the
 * window, the fake extension and the settings before it creates the manager, because creating it
 * sends the init call that the first test inspects. Later statuses replace the push id or raise an
 * alert, and cleanup closes the alert so that the next test starts without one.
 */
#include "PushFixture.h"

#include "device/GCM.h"
#include "platform/ui/PopUpManager.h"

#include <QTest>

using device_fakes::FakeNativeExtension;
using platform::device::DeviceServices;
using platform::device::ExtensionRegistry;
using services::GCM;
using services::NotificationsManager;

namespace {

FakeNativeExtension* g_gcmSide = nullptr;

} // namespace

// The Android road: no remote-notification styles, a cloud-messaging bridge. The bridge's
// status events reach only the first GCM instance of the process, so one manager serves every
// test that sends statuses; the last test makes a new one.
class tst_PushAndroid final : public QObject {
    Q_OBJECT

private:
    QWidget m_application;

private slots:
    void initTestCase()
    {
        m_application.resize(480, 320);
        platform::ui::PopUpManager::setTopLevelApplication(&m_application);
        // shownAlert asks isVisible, which for a child widget in Qt also needs its parents to be
        // shown.
        m_application.show();
        DeviceServices::setExtensions(
            device_fakes::registryWithFake(GCM::EXTENSION_ID, &g_gcmSide));
        usePushSettings(QStringLiteral("push.example.invalid"));
        NotificationsManager::getInstance();
        QVERIFY(g_gcmSide != nullptr);
    }

    void cleanup() { shell::AlertDialog::closeDialog(); }

    void theBridgeStartsWithTheSenderAndBothPairs()
    {
        QCOMPARE(g_gcmSide->calls.size(), 1);
        QCOMPARE(g_gcmSide->calls.first().name, QStringLiteral("init"));
        // Both key pairs are sent whatever the mode. The flag between them, at index 3, is the
        // production setting.
        QCOMPARE(g_gcmSide->calls.first().arguments,
                 (QVariantList{"123456789012", "devKey_____0123456789a", "devSecret__0123456789a",
                               true, "prodKey____0123456789a", "prodSecret_0123456789a"}));
        NotificationsManager& manager = NotificationsManager::getInstance();
        QVERIFY(!manager.apid());
        QVERIFY(!manager.deviceToken());
        QVERIFY(manager.preferredStyles().isEmpty());
    }

    void theReportedPushIdIsKept()
    {
        NotificationsManager& manager = NotificationsManager::getInstance();
        g_gcmSide->sendStatus(GCM::CODE_APID, QStringLiteral("APA91-first"));
        // The status may arrive through the event loop, so the value is polled. The second id must
        // replace the first.
        QTRY_COMPARE(manager.apid(), std::optional<QString>("APA91-first"));
        g_gcmSide->sendStatus(GCM::CODE_APID, QStringLiteral("APA91-second"));
        QTRY_COMPARE(manager.apid(), std::optional<QString>("APA91-second"));
        QVERIFY(!shownAlert());
    }

    void anOpenedNotificationShowsItsAlert_data()
    {
        // In the alert column, no value means that no alert is on screen, while an empty text
        // means an alert with nothing in it. A JSON object without the alert entry gives the
        // latter; text that is not a JSON object gives the former.
        QTest::addColumn<QString>("level");
        QTest::addColumn<std::optional<QString>>("alert");
        QTest::newRow("an alert with markup")
            << R"({"com.urbanairship.push.ALERT": "Draw <i>now</i>", "x": 1})"
            << std::optional<QString>("Draw <i>now</i>");
        QTest::newRow("no alert entry") << R"({"title": "t"})" << std::optional<QString>("");
        QTest::newRow("a number") << R"({"com.urbanairship.push.ALERT": 7})"
                                  << std::optional<QString>("7");
        QTest::newRow("not JSON") << "alert=hi" << std::optional<QString>();
        QTest::newRow("a JSON array")
            << R"(["com.urbanairship.push.ALERT"])" << std::optional<QString>();
    }

    void anOpenedNotificationShowsItsAlert()
    {
        QFETCH(QString, level);
        QFETCH(std::optional<QString>, alert);
        NotificationsManager& manager = NotificationsManager::getInstance();
        const std::optional<QString> apid = manager.apid();
        g_gcmSide->sendStatus(GCM::CODE_NOTIF_OPENED, level);
        // A fixed wait instead of polling, because some rows expect that nothing happens.
        QTest::qWait(20);
        QCOMPARE(shownAlert(), alert);
        QCOMPARE(manager.apid(), apid);
    }

    void otherCodesChangeNothing()
    {
        NotificationsManager& manager = NotificationsManager::getInstance();
        const std::optional<QString> apid = manager.apid();
        // The level is a valid JSON object, so an empty alert would appear here if the code were
        // not looked at.
        g_gcmSide->sendStatus(QStringLiteral("registered"), QStringLiteral("{}"));
        QTest::qWait(20);
        QCOMPARE(manager.apid(), apid);
        QVERIFY(!shownAlert());
    }

    // Last: the manager made here no longer hears the bridge's statuses.
    void outOfProductionTheBridgeIsToldSo()
    {
        NotificationsManager::resetInstance();
        usePushSettings(QStringLiteral("push.example.invalid"), false);
        // Cleared after the old manager is gone and before the new one is made, so the single
        // record belongs to the new one.
        g_gcmSide->calls.clear();
        NotificationsManager::getInstance();
        QCOMPARE(g_gcmSide->calls.size(), 1);
        QCOMPARE(g_gcmSide->calls.first().arguments.at(3), QVariant(false));
        // The development key keeps its place at index 1, so the mode changes the flag and not the
        // order of the pairs.
        QCOMPARE(g_gcmSide->calls.first().arguments.at(1), QVariant("devKey_____0123456789a"));
    }
};

QTEST_MAIN(tst_PushAndroid)
#include "tst_PushAndroid.moc"
