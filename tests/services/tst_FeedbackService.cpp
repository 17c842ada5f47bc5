/*
 * Drives the feedback service against a fake native extension and checks which calls reach the
 * bridge and which status text counts as a start. The slots share one service, one fake and the
 * process-wide Runtime and DeviceServices settings, so each builds on what the one before it left:
 * desktop, start attempts, started state, Android. Outgoing calls are read from the fake's record,
 * and statuses are sent back through the same fake.
 */
#include "DeviceFakes.h"

#include "device/Apptentive.h"
#include "device/FeedbackService.h"
#include "platform/device/DeviceServices.h"
#include "platform/device/ExtensionRegistry.h"
#include "platform/device/Runtime.h"
#include "shell/Config.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using device_fakes::FakeNativeExtension;
using platform::device::DeviceServices;
using platform::device::ExtensionRegistry;
using platform::device::Runtime;
using services::Apptentive;
using services::FeedbackService;

namespace {

// Set by registryWithFake through its address. The tests read it only after the second slot has
// checked that it is not null.
FakeNativeExtension* g_side = nullptr;

QStringList callNames()
{
    QStringList names;
    for (const FakeNativeExtension::Call& call : g_side->calls) {
        names << call.name;
    }
    return names;
}

} // namespace

// The feedback bridge's status events reach only the first bridge instance of the process, so
// the tests run in order on one service: the desktop first, then a phone's supported bridge.
class tst_FeedbackService final : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_data;
    std::unique_ptr<FeedbackService> m_service;

private slots:
    void initTestCase()
    {
        QVERIFY(m_data.isValid());
        Runtime::instance().setStorageDir(m_data.path());
    }

    void onTheDesktopNothingStartsAndNoRatingIsAsked()
    {
        // The null context shows that no bridge was made here, which leaves the first bridge
        // instance of the process to the next test.
        DeviceServices::setExtensions(ExtensionRegistry::desktop());
        FeedbackService desktop;
        desktop.apptentiveInit();
        desktop.apptentiveShowRating();
        QVERIFY(!desktop.apptentiveInited());
        QVERIFY(desktop.apptentive() == nullptr);
        QVERIFY(Apptentive::context() == nullptr);
    }

    void everyCallBeforeTheStartTriesAgainWithThisSystemsKeyAndId()
    {
        DeviceServices::setExtensions(
            device_fakes::registryWithFake(Apptentive::EXTENSION_ID, &g_side));
        // The iOS key and id expected below follow from this version text, so it is set before the
        // first call.
        Runtime::instance().setPlatformVersion(QStringLiteral("IOS 7.1"));
        m_service = std::make_unique<FeedbackService>();

        // Five calls leave three records: neither rating request reaches the bridge as showRating,
        // and a repeated init is sent again as long as no start has been reported.
        m_service->apptentiveShowRating();
        m_service->apptentiveInit();
        m_service->apptentiveInit();
        m_service->apptentiveInit();
        m_service->apptentiveShowRating();

        QVERIFY(g_side != nullptr);
        QCOMPARE(callNames(), (QStringList{"apptentiveInit", "apptentiveInit", "apptentiveInit"}));
        QCOMPARE(
            g_side->calls.first().arguments,
            (QVariantList{shell::Config::APPTENTIVE_API_KEY_IOS(), shell::Config::APP_ID_IOS()}));
        QVERIFY(!m_service->apptentiveInited());
    }

    void onlyAnInitStatusWhoseLevelHoldsOkStartsTheService()
    {
        QSignalSpy started(m_service.get(), &FeedbackService::started);
        // Each pair misses in one respect: the code must be exactly init, and the level must hold
        // a lower-case ok, so "OK" does not count.
        const QList<std::pair<QString, QString>> notYet{{"init", "failed"},
                                                        {"init", "OK"},
                                                        {"init", ""},
                                                        {"rating", "ok"},
                                                        {"initialise", "ok"}};
        for (const auto& [code, level] : notYet) {
            g_side->sendStatus(code, level);
            // Gives the status time to arrive, since a check made too early would pass for the
            // wrong reason.
            QTest::qWait(10);
            QVERIFY2(!m_service->apptentiveInited(), qPrintable(code + " / " + level));
        }
        m_service->apptentiveShowRating();
        QCOMPARE(callNames().count("showRating"), 0);

        g_side->sendStatus(QStringLiteral("init"), QStringLiteral("service started: ok (v4)"));
        QTRY_VERIFY(m_service->apptentiveInited());
        // The spy has listened since before the rejected statuses, so a count of one also shows
        // that none of them emitted the signal.
        QCOMPARE(started.count(), 1);
    }

    void afterTheStartOnlyRatingsAreAsked()
    {
        // Drops the earlier init records, so the list below proves that init after the start sends
        // nothing.
        g_side->calls.clear();
        m_service->apptentiveInit();
        m_service->apptentiveShowRating();
        m_service->apptentiveShowRating();
        QCOMPARE(callNames(), (QStringList{"showRating", "showRating"}));
    }

    void theAndroidKeyAndIdOnAndroid()
    {
        g_side->calls.clear();
        Runtime::instance().setPlatformVersion(QStringLiteral("AND 4.4"));
        // A new service has its own started state, so its init goes out although m_service has
        // already started.
        FeedbackService android;
        android.apptentiveInit();
        QCOMPARE(g_side->calls.size(), 1);
        QCOMPARE(
            g_side->calls.first().arguments,
            (QVariantList{shell::Config::APPTENTIVE_API_KEY_ANDROID(), QStringLiteral("1234")}));
    }
};

QTEST_MAIN(tst_FeedbackService)
#include "tst_FeedbackService.moc"
