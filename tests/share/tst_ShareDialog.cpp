/*
 * Drives the share dialog with simulated mouse clicks and checks what its controls cause outside
 * it: links opened, text copied, notices shown and orientation changes. Desktop actions go to a
 * recorder instead of the system, and a client that refuses sessions can take the social network's
 * place. Before each test or data row the recorder, extension registry, client and aspect ratio
 * are reset; afterwards the dialog is closed, because its instance is kept between showings.
 * Composer statuses arrive after the click has returned, so tests that count them wait.
 */
#include "DeviceFakes.h"

#include "device/ANESocial.h"
#include "device/ShareDialog.h"
#include "device/SocialNetworkClient.h"
#include "platform/device/DesktopSocialSharing.h"
#include "platform/device/DeviceServices.h"
#include "platform/device/ExtensionContext.h"
#include "platform/device/ExtensionRegistry.h"
#include "platform/device/Runtime.h"
#include "platform/ui/PopUpManager.h"
#include "platform/ui/PressFeedback.h"
#include "shell/Config.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

using device_fakes::RecordedActions;
using platform::device::DeviceServices;
using platform::device::ExtensionRegistry;
using platform::device::Runtime;
using platform::ui::PopUpManager;
using platform::ui::PressFeedback;
using services::ANESocial;
using services::ShareDialog;
using services::SocialNetworkClient;

namespace {

// Everything a mail program or a browser would get wrong if a value went in unencoded.
const QString kTitle = QStringLiteral("Cats & dogs: 100% fun? #1 + ünïcode <b>bold</b>");
// Carries its own query and fragment. Put unencoded into another URL, &x=a+b would become a
// separate parameter and #top would be cut off as the fragment.
const QString kLink =
    QStringLiteral("http://127.0.0.1:8080/tutorials/119682/cats-dogs?share=true&x=a+b#top");

// Full decoding gives back the original text, so %26 reads as & again. QUrlQuery leaves a plus
// sign alone, so a+b does not turn into a space.
QString queryValue(const QUrl& url, const QString& key)
{
    return QUrlQuery(url).queryItemValue(key, QUrl::FullyDecoded);
}

// A social network client whose session always fails; records the dialogs asked for.
class RefusingClient final : public SocialNetworkClient {
public:
    bool isSupported() const override { return supported; }
    void init(const QString& appId, bool) override { inits << appId; }
    void openSessionWithPublishPermissions(const QStringList& permissions,
                                           SessionHandler handler) override
    {
        sessionPermissions = permissions;
        // Answers before returning, so a test can compare the records straight after the tap
        // without waiting.
        handler(false, true, QStringLiteral("refused"));
    }
    void dialog(const QString& method, const QVariantMap& parameters, DialogHandler handler,
                bool) override
    {
        dialogs << method + QStringLiteral(" ") + parameters.value("link").toString();
        handler({});
    }

    // Can be switched while the dialog is open, to see whether support is asked for again at the
    // next tap.
    bool supported = true;
    QStringList inits;
    QStringList sessionPermissions;
    QStringList dialogs;
};

} // namespace

class tst_ShareDialog final : public QObject {
    Q_OBJECT

private:
    // The top-level widget over which the pop-ups are shown; it stays up for all tests.
    QWidget m_application;
    RecordedActions m_recorded;

    // Needs a dialog that has been shown at least once, since it searches the instance's children.
    // Gives null when no button has that object name.
    QAbstractButton* control(const char* name) const
    {
        return ShareDialog::dialog()->findChild<QAbstractButton*>(QLatin1String(name));
    }

    // Clicks the middle of the button, in the button's own coordinates. A missing control marks
    // the test as failed and leaves this helper; the calling test goes on to its next line.
    void tap(const char* name)
    {
        QAbstractButton* button = control(name);
        QVERIFY2(button, name);
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }

    bool isShown() const
    {
        // The null check comes first, as there is no instance before the first showing. Being
        // registered as a pop-up and being visible are both required.
        return ShareDialog::dialog() && PopUpManager::isPopUp(ShareDialog::dialog()) &&
               ShareDialog::dialog()->isVisible();
    }

private slots:
    void initTestCase()
    {
        m_application.resize(800, 480);
        PopUpManager::setTopLevelApplication(&m_application);
        m_application.show();
        // Mouse events and visibility checks need a window that is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&m_application));
    }

    void init()
    {
        // A fresh recorder comes before its actions are handed over, so each row starts with empty
        // lists and with openSucceeds back at its default.
        m_recorded = RecordedActions();
        DeviceServices::setDesktopActions(m_recorded.actions());
        DeviceServices::setExtensions(ExtensionRegistry::desktop());
        // Drops a client left by an earlier test, such as the refusing one.
        SocialNetworkClient::setInstance(nullptr);
        // A fixed starting ratio, from which the turn to portrait and back can be told apart.
        Runtime::instance().setAspectRatio(Runtime::AspectRatio::Landscape);
    }

    // Runs after failed tests too, so the next one does not start with an open dialog.
    void cleanup() { ShareDialog::closeDialog(); }

    void mailRowOpensAMailtoLinkWithTheTitleAndTheLink()
    {
        QVERIFY(ShareDialog::showDialog(kLink, {}, kTitle));
        QVERIFY(isShown());
        // Created after the dialog is shown, so that it counts just the changes the tap brings
        // about.
        QSignalSpy aspect(&Runtime::instance(), &Runtime::aspectRatioChange);

        tap("mailRow");

        QCOMPARE(m_recorded.opened.size(), 1);
        const QUrl mail = m_recorded.opened.first();
        QCOMPARE(mail.scheme(), QStringLiteral("mailto"));
        // The title becomes the subject and the link becomes the body. Unencoded, the subject
        // would end at "Cats " and the rest would form an item of its own, making more than the
        // two counted below.
        QCOMPARE(queryValue(mail, "subject"), kTitle);
        QCOMPARE(queryValue(mail, "body"), kLink);
        QCOMPARE(QUrlQuery(mail).queryItems().size(), 2); // no value spilled into another
        // The composer's statuses turn the stage to portrait and back.
        QTRY_COMPARE(aspect.size(), 2);
        // The first index picks the emission, the second the signal's argument.
        QCOMPARE(aspect.at(0).at(0).value<Runtime::AspectRatio>(), Runtime::AspectRatio::Portrait);
        QCOMPARE(aspect.at(1).at(0).value<Runtime::AspectRatio>(), Runtime::AspectRatio::Landscape);
        QVERIFY(isShown()); // rows do not close the dialog
    }

    void twitterRowAsksForTheUprightOrientationThenOpensTheComposer()
    {
        QVERIFY(ShareDialog::showDialog(kLink, {}, kTitle));
        QSignalSpy upright(&Runtime::instance(), &Runtime::defaultOrientationRequested);

        // The Twitter row goes by the object name listGroup.
        tap("listGroup");

        // Compared without waiting: the orientation request and the page opening both happen
        // during the tap.
        QCOMPARE(upright.size(), 1);
        QCOMPARE(m_recorded.opened.size(), 1);
        const QUrl tweet = m_recorded.opened.first();
        QCOMPARE(tweet.host(), QStringLiteral("twitter.com"));
        // The tweet's text is the link alone, without the title.
        QCOMPARE(queryValue(tweet, "text"), kLink);
    }

    void messageRowCopiesTheLinkAndSaysSo()
    {
        QVERIFY(ShareDialog::showDialog(kLink, {}, kTitle));
        tap("messageRow");
        QCOMPARE(m_recorded.copied, QStringList{kLink});
        QCOMPARE(m_recorded.notices.size(), 1);
        // The link goes to the clipboard with one notice, and no page or program is opened.
        QVERIFY(m_recorded.opened.isEmpty());
    }

    void facebookRowOpensTheFeedDialogWithTheLink()
    {
        QVERIFY(ShareDialog::showDialog(kLink, {}, kTitle));
        tap("facebookRow");
        // Waits, because the feed page may be opened after the tap has returned.
        QTRY_COMPARE(m_recorded.opened.size(), 1);
        const QUrl feed = m_recorded.opened.first();
        QCOMPARE(feed.path(), QStringLiteral("/dialog/feed"));
        QCOMPARE(queryValue(feed, "link"), kLink);
        QCOMPARE(queryValue(feed, "app_id"), shell::Config::FB_APP_ID());
    }

    // Twitter has no row here because it asks for the upright orientation itself, as its own test
    // shows.
    void composerRowsLeaveTheOrientationToTheComposersStatus_data()
    {
        QTest::addColumn<QString>("row");
        QTest::newRow("mail") << "mailRow";
        QTest::newRow("message") << "messageRow";
    }

    void composerRowsLeaveTheOrientationToTheComposersStatus()
    {
        QFETCH(QString, row);
        QVERIFY(ShareDialog::showDialog(kLink, {}, kTitle));
        QSignalSpy aspect(&Runtime::instance(), &Runtime::aspectRatioChange);
        QSignalSpy upright(&Runtime::instance(), &Runtime::defaultOrientationRequested);
        tap(qPrintable(row));
        // The row itself turns nothing; the composer's statuses, which come after, do.
        QCOMPARE(aspect.size(), 0);
        QCOMPARE(upright.size(), 0);
        QTRY_COMPARE(aspect.size(), 2);
        QCOMPARE(aspect.at(0).at(0).value<Runtime::AspectRatio>(), Runtime::AspectRatio::Portrait);
        QCOMPARE(upright.size(), 0);
    }

    void aSharePageThatNoBrowserOpensSaysSo_data()
    {
        QTest::addColumn<QString>("row");
        QTest::newRow("Twitter") << "listGroup";
        QTest::newRow("Facebook") << "facebookRow";
    }

    void aSharePageThatNoBrowserOpensSaysSo()
    {
        QFETCH(QString, row);
        // The attempt is still recorded in opened, so the test sees both the try and what follows
        // from its failure.
        m_recorded.openSucceeds = false;
        QVERIFY(ShareDialog::showDialog(kLink, {}, kTitle));
        tap(qPrintable(row));
        QTRY_COMPARE(m_recorded.opened.size(), 1);
        QCOMPARE(m_recorded.notices,
                 QStringList{platform::device::DesktopSocialSharing::NO_BROWSER});
        // With no browser the link is not lost: it lands on the clipboard along with the notice.
        QCOMPARE(m_recorded.copied, QStringList{kLink});
        QVERIFY(isShown());
    }

    void aRefusedSessionStillAsksForTheFeedDialog()
    {
        auto client = std::make_unique<RefusingClient>();
        // Kept before ownership moves into setInstance. The pointer is good until another client
        // is installed, which happens in init() of the next test.
        RefusingClient* recorded = client.get();
        SocialNetworkClient::setInstance(std::move(client));
        QVERIFY(ShareDialog::showDialog(kLink, {}, kTitle));
        tap("facebookRow");
        QCOMPARE(recorded->inits, QStringList{shell::Config::FB_APP_ID()});
        // The session is asked for with a single permission and refused.
        QCOMPARE(recorded->sessionPermissions, QStringList{"publish_stream"});
        // The feed dialog is requested once even so, with the link intact.
        QCOMPARE(recorded->dialogs, QStringList{"feed " + kLink});
    }

    void withoutTheSocialBridgeOnlyFacebookActs()
    {
        // Replaces the desktop registry from init() with an empty one before the dialog is shown,
        // so the social extension is not available.
        DeviceServices::setExtensions(std::make_unique<ExtensionRegistry>());
        auto client = std::make_unique<RefusingClient>();
        RefusingClient* recorded = client.get();
        SocialNetworkClient::setInstance(std::move(client));
        QVERIFY(ShareDialog::showDialog(kLink, {}, kTitle));
        QSignalSpy upright(&Runtime::instance(), &Runtime::defaultOrientationRequested);

        tap("listGroup");
        tap("mailRow");
        tap("messageRow");
        QVERIFY(m_recorded.opened.isEmpty());
        QVERIFY(m_recorded.copied.isEmpty());
        // The Twitter row does not ask for the upright orientation either when it has nothing to
        // open.
        QCOMPARE(upright.size(), 0);

        tap("facebookRow");
        QCOMPARE(recorded->dialogs.size(), 1);

        // And with the social network's client unsupported, Facebook does nothing.
        recorded->supported = false;
        // The count stays at 1, so support is checked at the tap and not just when the dialog was
        // shown.
        tap("facebookRow");
        QCOMPARE(recorded->dialogs.size(), 1);
    }

    // The test sets the ratio to Any before each status, so Any in the last column means that the
    // status must change nothing.
    void socialStatusesTurnTheStage_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("level");
        QTest::addColumn<Runtime::AspectRatio>("expected");

        using A = Runtime::AspectRatio;
        QTest::newRow("mail presented") << "mail"
                                        << "presented" << A::Portrait;
        QTest::newRow("message presented") << "message"
                                           << "presented" << A::Portrait;
        QTest::newRow("mail finished") << "mail"
                                       << "finished" << A::Landscape;
        QTest::newRow("message finished") << "message"
                                          << "finished" << A::Landscape;
        QTest::newRow("twitter finished") << "twitter"
                                          << "finished" << A::Landscape;
        QTest::newRow("facebook finished") << "facebook"
                                           << "finished" << A::Landscape;
        // Of the presented statuses, mail and message turn the stage; Twitter's does not.
        QTest::newRow("twitter presented") << "twitter"
                                           << "presented" << A::Any;
        QTest::newRow("other code") << "sms"
                                    << "presented" << A::Any;
        // Levels are compared with case, so "Finished" is not "finished".
        QTest::newRow("other level") << "mail"
                                     << "Finished" << A::Any;
    }

    void socialStatusesTurnTheStage()
    {
        QFETCH(QString, code);
        QFETCH(QString, level);
        QFETCH(Runtime::AspectRatio, expected);

        QVERIFY(ShareDialog::showDialog(kLink, {}, kTitle));
        // Set after the dialog is shown, so that whatever showing does to the ratio cannot be
        // taken for the effect of the status.
        Runtime::instance().setAspectRatio(Runtime::AspectRatio::Any);
        QVERIFY(ANESocial::context());
        // Emitting on the shared context needs no native side. The ratio is compared at once, so
        // the handling has to be finished when emit returns.
        emit ANESocial::context()->status(code, level);
        QCOMPARE(Runtime::instance().aspectRatio(), expected);
    }

    // A second showing while the dialog is open must replace the message, title and handler on the
    // same instance rather than stack another dialog.
    void showingAgainReusesTheDialogAndDoneCallsOnlyTheLastHandler()
    {
        int first = 0;
        int second = 0;
        ShareDialog* shown = ShareDialog::showDialog(
            "one", [&] { ++first; }, "First");
        QVERIFY(shown);
        QCOMPARE(ShareDialog::showDialog(
                     kLink, [&] { ++second; }, kTitle),
                 shown);
        QCOMPARE(shown->shareMessage(), kLink);
        QCOMPARE(shown->tutorialTitle(), kTitle);

        tap("done");
        // The first handler was replaced and must not run, while the second runs once.
        QCOMPARE(first, 0);
        QCOMPARE(second, 1);
        QVERIFY(!isShown());
        QCOMPARE(ShareDialog::dialog(), shown); // the instance is kept

        // An empty handler must be accepted, and the kept instance must show again after Done
        // closed it.
        QVERIFY(ShareDialog::showDialog(kLink, {}, kTitle));
        tap("done"); // without a handler Done only closes
        QVERIFY(!isShown());
    }

    void bothCancelControlsClose_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("Cancel button") << "cancel";
        QTest::newRow("cancel image button") << "cancelButton";
    }

    void bothCancelControlsClose()
    {
        QFETCH(QString, name);
        QVERIFY(ShareDialog::showDialog(kLink, {}, kTitle));
        // The dialog blocks the widgets under it while it is open.
        QVERIFY(PopUpManager::isModal(ShareDialog::dialog()));
        tap(qPrintable(name));
        QVERIFY(!isShown());
        // Cancelling leaves no trace of a share.
        QVERIFY(m_recorded.opened.isEmpty());
    }

    void pressFeedbackDimsTheElementUnderTheFingerAndTheHeaderButtonsNone()
    {
        QVERIFY(ShareDialog::showDialog(kLink, {}, kTitle));
        QAbstractButton* row = control("mailRow");
        auto* label = row->findChild<QLabel*>("mailRowLabel");
        auto* icon = row->findChild<QLabel*>("mailRowIcon");
        QVERIFY(label && icon);
        // Plain text keeps tags such as <b> as visible characters.
        QCOMPARE(label->textFormat(), Qt::PlainText);

        // On the label: the label dims, not the row nor its icon; off the label it comes back.
        QTest::mousePress(row, Qt::LeftButton, {}, label->geometry().center());
        QCOMPARE(PressFeedback::opacity(label), PressFeedback::PRESSED_OPACITY);
        QCOMPARE(PressFeedback::opacity(row), 1.0);
        QCOMPARE(PressFeedback::opacity(icon), 1.0);
        // Four pixels past the label's last column, with the button still held down. This shows
        // that dimming follows the pointer and not just the press.
        QTest::mouseMove(row, QPoint(label->geometry().right() + 4, row->height() / 2));
        QCOMPARE(PressFeedback::opacity(label), 1.0);
        QTest::mouseRelease(row, Qt::LeftButton, {}, label->geometry().center());
        QCOMPARE(PressFeedback::opacity(label), 1.0);

        // On the icon, the icon; between the two, the row itself, and the tap is the row's.
        QTest::mousePress(row, Qt::LeftButton, {}, icon->geometry().center());
        QCOMPARE(PressFeedback::opacity(icon), PressFeedback::PRESSED_OPACITY);
        QCOMPARE(PressFeedback::opacity(row), 1.0);
        QTest::mouseRelease(row, Qt::LeftButton, {}, icon->geometry().center());
        QCOMPARE(PressFeedback::opacity(icon), 1.0);
        // The middle of the gap, with the icon to the left of the label. If the icon ended at 40
        // and the label began at 60, x would be 50.
        const QPoint between((icon->geometry().right() + label->geometry().left()) / 2,
                             icon->geometry().center().y());
        // Attached after the two earlier presses, so it counts the tap in the gap alone.
        QSignalSpy clicked(row, &QAbstractButton::clicked);
        QTest::mousePress(row, Qt::LeftButton, {}, between);
        QCOMPARE(PressFeedback::opacity(row), PressFeedback::PRESSED_OPACITY);
        QTest::mouseRelease(row, Qt::LeftButton, {}, between);
        QCOMPARE(PressFeedback::opacity(row), 1.0);
        QCOMPARE(clicked.count(), 1);

        // The cancel image button dims its image.
        QAbstractButton* cancel = control("cancelButton");
        auto* image = cancel->findChild<QLabel*>("cancelImage");
        QTest::mousePress(cancel, Qt::LeftButton, {}, cancel->rect().center());
        QCOMPARE(PressFeedback::opacity(image), PressFeedback::PRESSED_OPACITY);
        // Negative coordinates lie outside the button, so the image must brighten again while the
        // button is still held.
        QTest::mouseMove(cancel, QPoint(-5, -5));
        QCOMPARE(PressFeedback::opacity(image), 1.0);
        // Releasing outside gives no click, so the dialog stays open for the Done checks below.
        QTest::mouseRelease(cancel, Qt::LeftButton, {}, QPoint(-5, -5)); // released off it

        QAbstractButton* done = control("done");
        QTest::mousePress(done, Qt::LeftButton, {}, done->rect().center());
        // A header button keeps full opacity while it is held.
        QCOMPARE(PressFeedback::opacity(done), 1.0);
        QTest::mouseRelease(done, Qt::LeftButton, {}, QPoint(-5, -5)); // released off it
    }
};

// Widgets and mouse events need a full QApplication, which this macro creates.
QTEST_MAIN(tst_ShareDialog)
#include "tst_ShareDialog.moc"
