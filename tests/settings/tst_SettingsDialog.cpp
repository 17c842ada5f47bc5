/*
 * Drives the settings dialog by simulated taps and checks what it writes to Config, when it runs
 * its handler and what its diagnostic buttons do. A choice goes through Config into the store at
 * once; Cancel and Done differ just in whether the opener's handler runs. The dialog object,
 * Config and the store live for the whole run, so init restores the default choices before it
 * zeroes the write counter. Device features are replaced by fakes placed in DeviceServices, and
 * the platform is picked by a version string in Runtime, which cleanup sets back.
 */
#include "DeviceFakes.h"
#include "DialogScreen.h"

#include "browse/SettingsDialog.h"
#include "device/Apptentive.h"
#include "device/GCM.h"
#include "device/NotificationsManager.h"
#include "platform/device/DeviceServices.h"
#include "platform/device/ExtensionRegistry.h"
#include "platform/device/Runtime.h"
#include "platform/store/PersistentStore.h"
#include "platform/ui/PressFeedback.h"
#include "shell/Config.h"
#include "shell/Constants.h"
#include "shell/DebugDialog.h"
#include "shell/DebugHelper.h"

#include <QLabel>
#include <QLayout>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>

using browse::SettingsDialog;
using device_fakes::FakeNativeExtension;
using device_fakes::FakeRemoteNotifications;
using platform::device::DeviceServices;
using platform::device::ExtensionRegistry;
using platform::device::Runtime;
using platform::store::PersistentStore;
using platform::ui::PopUpManager;
using platform::ui::PressFeedback;
using shell::Config;
using shell::Constants;

namespace {

// These two tell a data row which Config getter to read after the tap.
const QString kLevelGroup = QStringLiteral("level");
const QString kSortGroup = QStringLiteral("sortBy");

// Builds a descriptor from the root's opening tag and the markup inside it. The closing tag
// carries no prefix, so a caller with a prefixed root has to replace it. Both arguments are filled
// in by one arg call, so a percent sign in the first is not taken for a place marker.
QByteArray descriptor(const QString& root, const QString& inside)
{
    return QStringLiteral("<?xml version=\"1.0\"?>\n%1\n  <id>com.quillomere.tutorials</id>\n"
                          "  %2\n</application>")
        .arg(root, inside)
        .toUtf8();
}

// A closed dialog still exists, so a pointer proves nothing. It has to be registered as a pop-up
// and be visible; null counts as not shown.
bool isShown(QWidget* dialog)
{
    return dialog && PopUpManager::isPopUp(dialog) && dialog->isVisible();
}

} // namespace

class tst_SettingsDialog final : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_data;
    std::unique_ptr<DialogScreen> m_screen;
    std::unique_ptr<PersistentStore> m_store;
    // Raised by the store's hook for a written row. Tests compare it to show that a tap wrote
    // exactly as much as it should.
    int m_rowsWritten = 0;

    Config& config() { return Config::getInstance(); }

    // The dialog must have been opened at least once, since dialog() is used without a check. An
    // unknown name, or a child of another type than T, gives null.
    template <typename T = QAbstractButton> T* control(const QString& name)
    {
        return SettingsDialog::dialog()->findChild<T*>(name);
    }

    void tap(const QString& name)
    {
        // Without the visibility check, a tap on a hidden control would do nothing and a test that
        // expects no effect would pass for the wrong reason. A failure here leaves this helper but
        // not the calling test.
        QAbstractButton* button = control(name);
        QVERIFY2(button && button->isVisible(), qPrintable(name));
        m_screen->tapOn(button);
    }

    bool checked(const QString& name) { return control(name)->isChecked(); }

    // Sets both flags each time, so leaving out debug switches it off again.
    void useBuild(bool isStoreBuild, bool debug = false)
    {
        shell::DeploymentSettings settings = Config::deployment();
        settings.isStoreBuild = isStoreBuild;
        settings.debug = debug;
        Config::setDeployment(settings);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_data.isValid());
        Runtime::instance().setStorageDir(m_data.path());
        m_store = std::make_unique<PersistentStore>(m_data.filePath("store.sqlite"));
        // Set before Config is built on the store, so no write of Config goes uncounted.
        m_store->setRowWrittenHook([this](qsizetype) { ++m_rowsWritten; });
        Config::setInstance(std::make_unique<Config>(*m_store));
    }

    void init()
    {
        m_screen = std::make_unique<DialogScreen>();
        QVERIFY(m_screen->exposed());
        useBuild(false);
        // Config outlives the tests, so the choices of the last one are still in it. Setting them
        // may write rows, which is why the counter is zeroed afterwards.
        config().setLevel(Constants::LEVEL_ALL);
        config().setSortBy(Constants::SORT_BY_LATEST);
        m_rowsWritten = 0;
    }

    void cleanup()
    {
        shell::DebugDialog::closeDialog();
        SettingsDialog::closeDialog();
        // The iOS and Android tests change the platform version; without this line the tests after
        // them would run as a phone.
        Runtime::instance().setPlatformVersion(Runtime::desktopPlatformVersion());
        m_screen.reset();
    }

    void oneDialogServesTheWholeRun()
    {
        SettingsDialog* first = SettingsDialog::showDialog({});
        QVERIFY(first);
        QVERIFY(isShown(first));
        QVERIFY(PopUpManager::isModal(first));
        QVERIFY(centredOver(inWindow(first), inWindow(m_screen->window.get())));
        QCOMPARE(m_screen->covers(), 1);
        // A second call while it is open returns the same dialog, and so does the call after
        // Cancel: closing hides the object and does not destroy it.
        QCOMPARE(SettingsDialog::showDialog({}), first);
        tap("cancel");
        QVERIFY(!isShown(first));
        QCOMPARE(m_screen->covers(), 0);
        QCOMPARE(SettingsDialog::showDialog({}), first);
        QCOMPARE(SettingsDialog::dialog(), first);
    }

    // Since the dialog is reused, reading the choices once when it is built would not do. The
    // second opening catches that: it must show the new order and keep the level as it was.
    void theGroupsShowTheValuesInEffectAtEachOpening()
    {
        config().setLevel(Constants::LEVEL_INTERMEDIATE);
        config().setSortBy(Constants::SORT_BY_MOST_VIEWED);
        SettingsDialog::showDialog({});
        QVERIFY(checked("levelGroupIntermediate"));
        QVERIFY(checked("sortByViewed"));
        SettingsDialog::closeDialog();

        // The catalogue's sort bar changed the order while the dialog was closed.
        config().setSortBy(Constants::SORT_BY_MOST_DISCUSSED);
        SettingsDialog::showDialog({});
        QVERIFY(checked("sortByDiscussed"));
        QVERIFY(!checked("sortByViewed"));
        QVERIFY(checked("levelGroupIntermediate"));
    }

    // "All" and "Latest" have no row here: init has already put them in effect, and tapping an
    // option in effect writes nothing.
    void eachOptionWritesItsValueAtOnce_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("value");
        QTest::newRow("levelGroupBeginner")
            << "levelGroupBeginner" << kLevelGroup << Constants::LEVEL_BEGINNER;
        QTest::newRow("levelGroupIntermediate")
            << "levelGroupIntermediate" << kLevelGroup << Constants::LEVEL_INTERMEDIATE;
        QTest::newRow("levelGroupAdvanced")
            << "levelGroupAdvanced" << kLevelGroup << Constants::LEVEL_ADVANCED;
        QTest::newRow("sortByViewed")
            << "sortByViewed" << kSortGroup << Constants::SORT_BY_MOST_VIEWED;
        QTest::newRow("sortByDiscussed")
            << "sortByDiscussed" << kSortGroup << Constants::SORT_BY_MOST_DISCUSSED;
    }

    void eachOptionWritesItsValueAtOnce()
    {
        QFETCH(QString, option);
        QFETCH(QString, property);
        QFETCH(QString, value);
        SettingsDialog::showDialog({});
        QSignalSpy events(&config(), &Config::propertyChange);
        tap(option);
        const QString now = property == kLevelGroup ? config().level() : config().sortBy();
        QCOMPARE(now, value);
        // The counter was 0 before the dialog opened, so this also shows that opening it writes
        // nothing.
        QCOMPARE(m_rowsWritten, 1);
        QCOMPARE(events.count(), 1);
        QVERIFY(checked(option));
        QVERIFY(isShown(SettingsDialog::dialog())); // a choice does not close the dialog
    }

    void theAllAndLatestOptionsWriteTheirValues()
    {
        config().setLevel(Constants::LEVEL_ADVANCED);
        config().setSortBy(Constants::SORT_BY_MOST_VIEWED);
        SettingsDialog::showDialog({});
        // The two setters above wrote rows of their own; from here on just the two taps count.
        m_rowsWritten = 0;
        tap("levelGroupAll");
        tap("sortByLatest");
        QCOMPARE(config().level(), Constants::LEVEL_ALL);
        QCOMPARE(config().sortBy(), Constants::SORT_BY_LATEST);
        QCOMPARE(m_rowsWritten, 2);
    }

    void tappingTheOptionInEffectWritesNothing()
    {
        SettingsDialog::showDialog({});
        QSignalSpy events(&config(), &Config::propertyChange);
        tap("levelGroupAll");
        tap("sortByLatest");
        QCOMPARE(events.count(), 0);
        QCOMPARE(m_rowsWritten, 0);
        // Not even a change waiting to be written is left in the store.
        QVERIFY(!m_store->hasPendingChanges());
    }

    void cancelAfterAChangeKeepsTheChangeAndRunsNoHandler()
    {
        int reloads = 0;
        SettingsDialog::showDialog([&] { ++reloads; });
        tap("levelGroupBeginner");
        tap("cancel");
        QCOMPARE(reloads, 0);
        QVERIFY(!isShown(SettingsDialog::dialog()));
        QCOMPARE(config().level(), Constants::LEVEL_BEGINNER);
        // A second store on the same file reads what has really been saved, not what the first one
        // holds in memory.
        PersistentStore reader(m_store->filePath());
        QCOMPARE(reader.get(QStringLiteral("level")),
                 platform::amf3::Value(Constants::LEVEL_BEGINNER));
    }

    // Opening again replaces the handler. If the first one were kept, the list would also hold
    // "catalogue".
    void doneRunsTheHandlerOfTheLastOpenerWhileStillShown()
    {
        QStringList reloads;
        bool shownWhileReloading = false;
        // The catalogue opens it, then the keyword results screen.
        SettingsDialog::showDialog([&] { reloads << "catalogue"; });
        tap("cancel");
        SettingsDialog::showDialog([&] {
            reloads << "keyword results";
            // Done runs the handler first and closes afterwards, so the dialog is still visible in
            // here.
            shownWhileReloading = isShown(SettingsDialog::dialog());
        });
        tap("sortByViewed");
        tap("done");
        QCOMPARE(reloads, QStringList{"keyword results"});
        QVERIFY(shownWhileReloading);
        QVERIFY(!isShown(SettingsDialog::dialog()));
        QCOMPARE(m_screen->covers(), 0);
    }

    void doneWithoutAHandlerOnlyCloses()
    {
        SettingsDialog::showDialog({});
        tap("done");
        QVERIFY(!isShown(SettingsDialog::dialog()));
        // The tap that closes the dialog must not also reach the window under it.
        QCOMPARE(m_screen->tapsBeneath->count(), 0);
    }

    // The version counts when versionNumber is a direct child of the root and in the root's own
    // namespace, whatever that namespace is. Otherwise, and for input that is no XML, it is empty.
    void theVersionIsTheDescriptorsVersionNumber_data()
    {
        QTest::addColumn<QByteArray>("descriptor");
        QTest::addColumn<QString>("version");
        QTest::newRow("in the namespace the root declares")
            << descriptor("<application xmlns=\"urn:any:app/2.6\">",
                          "<versionNumber>2.6.1</versionNumber>")
            << "2.6.1";
        // The helper closes with a plain tag, so the prefix is put into it here. The spaces around
        // 3.0 are trimmed.
        QTest::newRow("a prefixed root") << descriptor("<a:application xmlns:a=\"urn:app\">",
                                                       "<a:versionNumber> 3.0 </a:versionNumber>")
                                                .replace("</application>", "</a:application>")
                                         << "3.0";
        QTest::newRow("no namespace at all")
            << descriptor("<application>", "<versionNumber>1.2</versionNumber>") << "1.2";
        QTest::newRow("another namespace than the root's")
            << descriptor("<application xmlns=\"urn:app\">",
                          "<versionNumber xmlns=\"urn:other\">9.9</versionNumber>")
            << "";
        QTest::newRow("not a child of the root")
            << descriptor("<application xmlns=\"urn:app\">",
                          "<info><versionNumber>9.9</versionNumber></info>")
            << "";
        QTest::newRow("without versionNumber")
            << descriptor("<application xmlns=\"urn:app\">", "<versionLabel>v1</versionLabel>")
            << "";
        QTest::newRow("not XML") << QByteArray("version=1.0") << "";
        QTest::newRow("nothing") << QByteArray() << "";
    }

    void theVersionIsTheDescriptorsVersionNumber()
    {
        // From here on the name means the fetched bytes and hides the helper function of the same
        // name.
        QFETCH(QByteArray, descriptor);
        QFETCH(QString, version);
        QCOMPARE(SettingsDialog::readVersion(descriptor), version);

        // The descriptor is needed just while the dialog opens, because it reads the version then
        // and keeps it. The storage directory is set again after the overrides are cleared, so
        // that later tests go on using m_data.
        Runtime::instance().setApplicationDescriptor(descriptor);
        SettingsDialog* dialog = SettingsDialog::showDialog({});
        Runtime::instance().clearOverrides();
        Runtime::instance().setStorageDir(m_data.path());
        QCOMPARE(dialog->version(), version);
        auto* label = control<QLabel>("versionLabel");
        // Without a version the label is hidden instead of showing its prefix alone.
        QCOMPARE(label->isVisible(), !version.isEmpty());
        if (!version.isEmpty()) {
            QVERIFY(label->text().contains(version));
        }
    }

    void theShippedDescriptorCarriesTheAppsVersion()
    {
        SettingsDialog* dialog = SettingsDialog::showDialog({});
        // \A and \z tie the pattern to the whole text; a $ would also accept a line break at the
        // end.
        QVERIFY(QRegularExpression("\\A\\d+\\.\\d+\\.\\d+\\z").match(dialog->version()).hasMatch());
        // APP_VERSION has to expand to a string literal, since QStringLiteral is built at compile
        // time. The descriptor and the build must agree on the number.
        QCOMPARE(dialog->version(), QStringLiteral(APP_VERSION));
        QCOMPARE(control<QLabel>("versionLabel")->text(), "Version " + dialog->version());
    }

    // Buttons that act like images or commands dim under the finger; the options and the two
    // diagnostic buttons do not. The diagnostic ones are visible here because init chooses a build
    // that is not for the store.
    void pressFeedbackWhereItBelongs_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("dims");
        QTest::newRow("Cancel") << "cancel" << true;
        QTest::newRow("Done") << "done" << true;
        QTest::newRow("feedback image") << "feedbackButton" << true;
        QTest::newRow("a level option") << "levelGroupAdvanced" << false;
        QTest::newRow("a sort option") << "sortByDiscussed" << false;
        QTest::newRow("debug log") << "debugButton" << false;
        QTest::newRow("device token") << "deviceTokenButton" << false;
    }

    void pressFeedbackWhereItBelongs()
    {
        QFETCH(QString, name);
        QFETCH(bool, dims);
        SettingsDialog::showDialog({});
        QAbstractButton* button = control(name);
        const QPoint centre = button->rect().center();
        m_screen->finger->press(button, centre);
        QCOMPARE(PressFeedback::opacity(button), dims ? PressFeedback::PRESSED_OPACITY : 1.0);
        // The finger slides 400 pixels up, off the button, and the dimming has to end although it
        // is still down. The release out there is no click, so even Cancel and Done leave the
        // dialog open.
        m_screen->finger->moveTo(button, centre + QPoint(0, -400));
        QCOMPARE(PressFeedback::opacity(button), 1.0);
        m_screen->finger->release(button, centre + QPoint(0, -400));
        QVERIFY(isShown(SettingsDialog::dialog()));
    }

    // A plain store build hides both buttons. Either debug or a build that is not for the store
    // brings the diagnostics back, and the dialog takes this up at its next opening.
    void diagnosticsAreOfferedOutsideStoreBuilds()
    {
        useBuild(true);
        SettingsDialog::showDialog({});
        QVERIFY(!control("debugButton")->isVisible());
        QVERIFY(!control("deviceTokenButton")->isVisible());
        SettingsDialog::closeDialog();
        useBuild(true, true);
        SettingsDialog::showDialog({});
        QVERIFY(control("debugButton")->isVisible());
        SettingsDialog::closeDialog();
        useBuild(false);
        SettingsDialog::showDialog({});
        QVERIFY(control("deviceTokenButton")->isVisible());
    }

    void theDebugLogOpensOverTheDialog()
    {
        shell::DebugHelper::getInstance()->setDebugText(QStringLiteral("Error #2032"));
        SettingsDialog::showDialog({});
        tap("debugButton");
        shell::DebugDialog* log = shell::DebugDialog::dialog();
        QVERIFY(isShown(log));
        QCOMPARE(log->taText(), QStringLiteral("Error #2032"));
        // The last pop-up in the list is the one opened latest, so the log lies over the settings
        // dialog, which stays open beneath it.
        QCOMPARE(PopUpManager::popUps().last(), log);
        QVERIFY(isShown(SettingsDialog::dialog()));
    }

    void everyControlFitsAtPhoneSize_data()
    {
        QTest::addColumn<bool>("isStoreBuild");
        QTest::newRow("store build") << true;
        QTest::newRow("with the diagnostics") << false;
    }

    void everyControlFitsAtPhoneSize()
    {
        QFETCH(bool, isStoreBuild);
        useBuild(isStoreBuild);
        SettingsDialog* dialog = SettingsDialog::showDialog({});
        // In a store build it fits a phone held either way (320 x 480 at the layout density).
        QCOMPARE(dialog->size(), QSize(SettingsDialog::WIDTH,
                                       isStoreBuild ? SettingsDialog::HEIGHT
                                                    : SettingsDialog::HEIGHT_WITH_DIAGNOSTICS));
        // With both sides at most 320, turning the phone does not matter.
        QVERIFY(SettingsDialog::WIDTH <= 320 && SettingsDialog::HEIGHT <= 320);
        QVERIFY(dialog->layout()->minimumSize().width() <= dialog->width());
        QVERIFY(dialog->layout()->minimumSize().height() <= dialog->height());
        for (QWidget* child : dialog->findChildren<QWidget*>()) {
            // && binds tighter than ||: a child is passed over when it is hidden, or when it is
            // neither a label nor a button.
            if (!child->isVisible() || qobject_cast<QLabel*>(child) == nullptr &&
                                           qobject_cast<QAbstractButton*>(child) == nullptr) {
                continue;
            }
            // A child's position is relative to its parent, which may be a nested container, so it
            // is mapped to the dialog first.
            const QRect inside = QRect(child->mapTo(dialog, QPoint(0, 0)), child->size());
            QVERIFY2(dialog->rect().contains(inside), qPrintable(child->objectName()));
            // One pixel of rounding is allowed: a text that wants 81 pixels passes in 80, one that
            // wants 82 does not.
            QVERIFY2(child->sizeHint().width() <= child->width() + 1,
                     qPrintable(child->objectName() + " is cut short"));
            auto* label = qobject_cast<QLabel*>(child);
            auto* button = qobject_cast<QAbstractButton*>(child);
            if ((label && !label->text().isEmpty()) || (button && !button->text().isEmpty())) {
                // QFontInfo reports the font really used for drawing, which can differ from the
                // one asked for.
                QVERIFY2(QFontInfo(child->font()).pixelSize() >= 12,
                         qPrintable(child->objectName()));
            }
        }
    }

    // The feedback bridge's context is the process's: the test goes from no native side, to a
    // native side not yet set up, to a started service.
    void theFeedbackImageOpensTheFormOnceTheServiceWasSetUp()
    {
        SettingsDialog::showDialog({});
        // The desktop registry is the case without a native side: the tap must neither fail nor
        // create a context.
        DeviceServices::setExtensions(ExtensionRegistry::desktop());
        tap("feedbackButton");
        QVERIFY(services::Apptentive::context() == nullptr);

        // The fake registry fills this pointer when the extension is created, so null means that
        // nobody has asked for it yet.
        FakeNativeExtension* side = nullptr;
        DeviceServices::setExtensions(
            device_fakes::registryWithFake(services::Apptentive::EXTENSION_ID, &side));
        tap("feedbackButton");
        QVERIFY(services::Apptentive::context() == nullptr); // it did not call into the bridge
        QVERIFY(side == nullptr);

        // Constructing the service is what creates the native side; the two taps before it did
        // not.
        services::Apptentive started;
        QVERIFY(side != nullptr);
        tap("feedbackButton");
        // A single call, so the earlier taps were dropped and not saved up for later.
        QCOMPARE(side->calls.size(), 1);
        QCOMPARE(side->calls.first().name, QStringLiteral("showFeedback"));
        QVERIFY(isShown(SettingsDialog::dialog()));
        // Puts the desktop registry back, so the fake is not found by the tests that follow.
        DeviceServices::setExtensions(ExtensionRegistry::desktop());
    }

    void onTheDesktopTheDeviceTokenButtonStartsNothing()
    {
        auto remote = std::make_unique<FakeRemoteNotifications>();
        // Ownership moves to DeviceServices on the next line; the plain pointer is kept to look at
        // the fake afterwards.
        FakeRemoteNotifications* phone = remote.get();
        DeviceServices::setRemoteNotifications(std::move(remote));
        shell::DebugHelper::getInstance()->setDebugText(QStringLiteral("earlier text"));
        SettingsDialog::showDialog({});
        tap("deviceTokenButton");
        QVERIFY(phone->subscriptions.isEmpty());
        QCOMPARE(shell::DebugHelper::getInstance()->debugText(), QStringLiteral("earlier text"));
        // The log opens all the same, and its text is untouched because no device token was asked
        // for.
        QCOMPARE(shell::DebugDialog::dialog()->taText(), QStringLiteral("earlier text"));
    }

    void onIosTheDeviceTokenReplacesTheLogOnceReported()
    {
        // The manager is one shared object that remembers the token. It is reset here to start
        // without one, and again at the end so that later tests do not see this token.
        services::NotificationsManager::resetInstance();
        auto remote = std::make_unique<FakeRemoteNotifications>();
        FakeRemoteNotifications* phone = remote.get();
        DeviceServices::setRemoteNotifications(std::move(remote));
        Runtime::instance().setPlatformVersion(QStringLiteral("IOS 7.0"));
        shell::DebugHelper::getInstance()->setDebugText(QStringLiteral("earlier text"));
        SettingsDialog::showDialog({});

        tap("deviceTokenButton");
        QCOMPARE(phone->subscriptions.size(), 1); // the first tap started path 2
        // The old text is cleared by the first tap although no token is known yet, so the log
        // opens empty.
        QCOMPARE(shell::DebugHelper::getInstance()->debugText(), QString());
        QCOMPARE(shell::DebugDialog::dialog()->taText(), QString());
        // The log lies over the settings dialog and has to go before the button can be tapped
        // again.
        shell::DebugDialog::closeDialog();

        emit phone->token(QStringLiteral("c0ffee"));
        tap("deviceTokenButton");
        QCOMPARE(shell::DebugDialog::dialog()->taText(), QStringLiteral("c0ffee"));
        // The second tap shows the token already reported and does not subscribe again.
        QCOMPARE(phone->subscriptions.size(), 1);
        services::NotificationsManager::resetInstance();
    }

    void onAndroidThePushIdReplacesTheLogOnceReported()
    {
        FakeNativeExtension* gcm = nullptr;
        DeviceServices::setExtensions(
            device_fakes::registryWithFake(services::GCM::EXTENSION_ID, &gcm));
        DeviceServices::setRemoteNotifications(std::make_unique<FakeRemoteNotifications>());
        // The cast holds because the line above has just installed this type. It empties the
        // styles the fake offers, leaving push registration to the extension.
        static_cast<FakeRemoteNotifications&>(DeviceServices::remoteNotifications()).styles = {};
        Runtime::instance().setPlatformVersion(QStringLiteral("ANDROID 4.4"));
        SettingsDialog::showDialog({});

        tap("deviceTokenButton");
        // The first tap creates the extension, and without that there would be nothing to report
        // an id through.
        QVERIFY(gcm != nullptr);
        QCOMPARE(shell::DebugDialog::dialog()->taText(), QString());
        shell::DebugDialog::closeDialog();
        gcm->sendStatus(services::GCM::CODE_APID, QStringLiteral("APA91b-device"));
        // The id is waited for and not compared at once, since the status may reach the manager
        // through the event loop. Tapping before it arrives would show an empty log again.
        QTRY_COMPARE(services::NotificationsManager::getInstance().apid(),
                     std::optional<QString>("APA91b-device"));
        tap("deviceTokenButton");
        QCOMPARE(shell::DebugDialog::dialog()->taText(), QStringLiteral("APA91b-device"));
    }
};

// The dialogs are widgets, so this main needs Qt Widgets in the build to create a QApplication.
QTEST_MAIN(tst_SettingsDialog)
#include "tst_SettingsDialog.moc"
