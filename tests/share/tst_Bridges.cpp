/*
 * Checks that the static calls of five device bridges reach the native side of the right
 * extension, and that status events come back through one instance. A registry of fakes is
 * installed first; its factories note each fake they build in two file-wide tables, and the tests
 * read those to find the recorded calls. The table-driven test takes an operation as text, runs
 * the matching static call and compares what the fake recorded. Context state is shared between
 * tests, so slot order matters: WhatsAppShare must have no instance until its own test builds one.
 */
#include "DeviceFakes.h"

#include "device/ANESocial.h"
#include "device/Apptentive.h"
#include "device/GCM.h"
#include "device/ShareIntent.h"
#include "device/WhatsAppShare.h"
#include "platform/device/DeviceServices.h"
#include "platform/device/ExtensionContext.h"
#include "platform/device/ExtensionRegistry.h"

#include <QCoreApplication>
#include <QHash>
#include <QSignalSpy>
#include <QTest>

using device_fakes::FakeNativeExtension;
using platform::device::DeviceServices;
using platform::device::ExtensionRegistry;
using namespace services;

namespace {

// Serves both as the list of factories to register and as the list of sides that must stay silent
// while another one is called, so a new bridge's id belongs here.
const QStringList kAllIds{"com.quillomere.ane.apptentive", "com.quillomere.ane.whatsappshare",
                          "com.quillomere.ane.social", "com.quillomere.ane.shareintent",
                          "com.quillomere.ane.gcm"};

// The fake native side made for each extension id, and how many were made.
QHash<QString, FakeNativeExtension*> g_sides;
QHash<QString, int> g_made;

// Registering stores a factory and builds no fake yet. Each lambda copies its id, because it runs
// long after the loop variable is gone.
std::unique_ptr<ExtensionRegistry> fakeRegistry()
{
    auto registry = std::make_unique<ExtensionRegistry>();
    for (const QString& id : kAllIds) {
        registry->registerNativeSide(id, [id] {
            auto side = std::make_unique<FakeNativeExtension>();
            // The raw pointer is noted before ownership leaves with the return. The table owns
            // nothing, and a second fake for the same id would replace the entry and raise the
            // count to 2.
            g_sides[id] = side.get();
            ++g_made[id];
            return side;
        });
    }
    return registry;
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and several tests here depend on
// that.
class tst_Bridges final : public QObject {
    Q_OBJECT

private:
    // These instances live for the whole run, so each is the first of its class and stays the one
    // that relays status events.
    std::unique_ptr<Apptentive> m_apptentive;
    std::unique_ptr<ANESocial> m_social;
    std::unique_ptr<ShareIntent> m_shareIntent;
    std::unique_ptr<GCM> m_gcm;

private slots:
    void initTestCase()
    {
        // The fakes must be in place before any bridge is constructed, so that the contexts are
        // opened on them.
        DeviceServices::setExtensions(fakeRegistry());
        // WhatsAppShare is left unconstructed: a call comes before its first instance.
        m_apptentive = std::make_unique<Apptentive>();
        m_social = std::make_unique<ANESocial>();
        m_shareIntent = std::make_unique<ShareIntent>();
        m_gcm = std::make_unique<GCM>();
    }

    // Runs before each test and each data row. Only the recorded calls are cleared: the fakes and
    // their contexts live on, and the counts in g_made keep adding up over the whole run.
    void init()
    {
        for (FakeNativeExtension* side : std::as_const(g_sides)) {
            side->calls.clear();
        }
    }

    // The operation column selects a branch in the test below, so its text must match there
    // exactly. The other columns give the extension, the call name and the arguments expected on
    // the native side.
    void eachOperationSendsItsCallWithItsArgumentsInOrder_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("extensionId");
        QTest::addColumn<QString>("callName");
        QTest::addColumn<QVariantList>("arguments");

        const QString feedback = Apptentive::EXTENSION_ID;
        QTest::newRow("Apptentive.init")
            << "Apptentive.init" << feedback << "apptentiveInit" << QVariantList{"key", "app id"};
        QTest::newRow("Apptentive.showRating")
            << "Apptentive.showRating" << feedback << "showRating" << QVariantList{};
        QTest::newRow("Apptentive.logSignificantEvent")
            << "Apptentive.logSignificantEvent" << feedback << "logSignificantEvent"
            << QVariantList{};
        QTest::newRow("Apptentive.showFeedback")
            << "Apptentive.showFeedback" << feedback << "showFeedback" << QVariantList{};
        QTest::newRow("Apptentive.showSurvey")
            << "Apptentive.showSurvey" << feedback << "showSurvey" << QVariantList{};
        QTest::newRow("WhatsAppShare.init")
            << "WhatsAppShare.init" << WhatsAppShare::EXTENSION_ID << "init" << QVariantList{};
        QTest::newRow("WhatsAppShare.openShareSheet")
            << "WhatsAppShare.openShareSheet" << WhatsAppShare::EXTENSION_ID << "openShareSheet"
            << QVariantList{"look & see"};
        QTest::newRow("ANESocial.facebookShare")
            << "ANESocial.facebookShare" << ANESocial::extensionID << "facebookShare"
            << QVariantList{"text"};
        QTest::newRow("ANESocial.twitterShare")
            << "ANESocial.twitterShare" << ANESocial::extensionID << "twitterShare"
            << QVariantList{"text"};
        QTest::newRow("ANESocial.mailShare") << "ANESocial.mailShare" << ANESocial::extensionID
                                             << "mailShare" << QVariantList{"subject", "body"};
        QTest::newRow("ANESocial.messageShare")
            << "ANESocial.messageShare" << ANESocial::extensionID << "messageShare"
            << QVariantList{"text"};
        QTest::newRow("ShareIntent.shareText")
            << "ShareIntent.shareText" << ShareIntent::extensionID << "shareText"
            << QVariantList{"link"};
        QTest::newRow("GCM.init, all six")
            << "GCM.init" << GCM::EXTENSION_ID << "init"
            << QVariantList{"123456789012", "dk", "ds", true, "pk", "ps"};
        // Called with three arguments, init must still send six: the missing ones arrive as false
        // and two empty strings. The operation is spelled init3 to select the shorter call, while
        // the call name stays init.
        QTest::newRow("GCM.init, defaults")
            << "GCM.init3" << GCM::EXTENSION_ID << "init"
            << QVariantList{"123456789012", "dk", "ds", false, QString(), QString()};
    }

    void eachOperationSendsItsCallWithItsArgumentsInOrder()
    {
        QFETCH(QString, operation);
        QFETCH(QString, extensionId);
        QFETCH(QString, callName);
        QFETCH(QVariantList, arguments);

        if (operation == "Apptentive.init") {
            Apptentive::init("key", "app id");
        } else if (operation == "Apptentive.showRating") {
            Apptentive::showRating();
        } else if (operation == "Apptentive.logSignificantEvent") {
            Apptentive::logSignificantEvent();
        } else if (operation == "Apptentive.showFeedback") {
            Apptentive::showFeedback();
        } else if (operation == "Apptentive.showSurvey") {
            Apptentive::showSurvey();
        } else if (operation == "WhatsAppShare.init") {
            WhatsAppShare::init();
        } else if (operation == "WhatsAppShare.openShareSheet") {
            WhatsAppShare::openShareSheet("look & see");
        } else if (operation == "ANESocial.facebookShare") {
            ANESocial::facebookShare("text");
        } else if (operation == "ANESocial.twitterShare") {
            ANESocial::twitterShare("text");
        } else if (operation == "ANESocial.mailShare") {
            ANESocial::mailShare("subject", "body");
        } else if (operation == "ANESocial.messageShare") {
            ANESocial::messageShare("text");
        } else if (operation == "ShareIntent.shareText") {
            ShareIntent::shareText("link");
        } else if (operation == "GCM.init") {
            GCM::init("123456789012", "dk", "ds", true, "pk", "ps");
        } else if (operation == "GCM.init3") {
            GCM::init("123456789012", "dk", "ds");
        } else {
            // A row whose operation has no branch fails here rather than at the call count below.
            QFAIL("unknown operation");
        }

        // An id whose fake was not built gives a null pointer, which the next check catches before
        // it is used.
        FakeNativeExtension* side = g_sides.value(extensionId);
        QVERIFY(side);
        // The size is checked first, since first() needs a list that is not empty.
        QCOMPARE(side->calls.size(), 1);
        QCOMPARE(side->calls.first().name, callName);
        QCOMPARE(side->calls.first().arguments, arguments);
        // A call must not reach a second extension. Sides not built yet are skipped, as
        // WhatsAppShare's may be while the Apptentive rows run.
        for (const QString& other : kAllIds) {
            if (other != extensionId && g_sides.value(other)) {
                QCOMPARE(g_sides.value(other)->calls.size(), 0);
            }
        }
    }

    void onlyTheFirstInstanceRelaysStatusEvents()
    {
        platform::device::ExtensionContext* context = ANESocial::context();
        QVERIFY(context);
        // A second instance must share the open context: the pointer stays the same and the
        // factory count stays at 1.
        ANESocial second;
        QCOMPARE(ANESocial::context(), context);
        QCOMPARE(g_made.value(ANESocial::extensionID), 1);

        QSignalSpy first(m_social.get(), &ANESocial::status);
        QSignalSpy later(&second, &ANESocial::status);
        g_sides.value(ANESocial::extensionID)->sendStatus("mail", "presented");
        // A code unknown to the bridge must pass through unchanged as well.
        g_sides.value(ANESocial::extensionID)->sendStatus("vendor", "anything");
        QTRY_COMPARE(first.size(), 2);
        QCOMPARE(first.at(0), QVariantList({"mail", "presented"}));
        QCOMPARE(first.at(1), QVariantList({"vendor", "anything"}));
        // Gives a late event for the second instance a chance to arrive before its count is
        // checked; without this, zero could just mean too early.
        QCoreApplication::processEvents();
        QCOMPARE(later.size(), 0);
    }

    void aCallBeforeAnyInstanceOpensTheContextAndTheFirstInstanceStillRelays()
    {
        // No WhatsAppShare instance exists yet in this process.
        WhatsAppShare::openShareSheet("early");
        // The static call alone has to open the context, with no instance to do it.
        QVERIFY(WhatsAppShare::context());
        QCOMPARE(g_sides.value(WhatsAppShare::EXTENSION_ID)->calls.size(), 1);

        WhatsAppShare first;
        WhatsAppShare second;
        // Neither the earlier static calls nor these two instances may build another native side,
        // so the count over the whole run is still 1.
        QCOMPARE(g_made.value(WhatsAppShare::EXTENSION_ID), 1);
        QSignalSpy firstSpy(&first, &WhatsAppShare::status);
        QSignalSpy secondSpy(&second, &WhatsAppShare::status);
        g_sides.value(WhatsAppShare::EXTENSION_ID)->sendStatus("sheet", "closed");
        QTRY_COMPARE(firstSpy.size(), 1);
        QCOMPARE(secondSpy.size(), 0);
    }

    // Stands last because it swaps the registry that the other tests rely on.
    void onTheDesktopOnlySocialSharingAndTheShareIntentAreSupported()
    {
        DeviceServices::setExtensions(ExtensionRegistry::desktop());
        QVERIFY(ANESocial::isSupported());
        QVERIFY(ShareIntent::isSupported());
        QVERIFY(!Apptentive::isSupported());
        QVERIFY(!WhatsAppShare::isSupported());
        QVERIFY(!GCM::isSupported());

        // With nothing registered, support is gone even though the social and share contexts were
        // opened earlier, so the answer follows the current registry.
        DeviceServices::setExtensions(std::make_unique<ExtensionRegistry>());
        QVERIFY(!ANESocial::isSupported());
        QVERIFY(!ShareIntent::isSupported());
        DeviceServices::setExtensions(fakeRegistry());
    }
};

// A core application without a GUI is enough, as the tests need an event loop but no widgets.
QTEST_GUILESS_MAIN(tst_Bridges)
#include "tst_Bridges.moc"
