/*
 * Shows the offline prompt on a simulated screen, taps or presses its buttons with that screen's
 * finger, and then reads the dialog, the pop-up manager and the count of taps that got through to
 * the widget beneath. The prompt and the alert are both reached through static accessors, so an
 * instance can outlive the test that showed it. For that reason init builds a new DialogScreen for
 * each run, and cleanup closes whatever is still registered before it drops the screen.
 */
#include "DialogScreen.h"

#include "browse/OfflineDialog.h"
#include "platform/ui/PressFeedback.h"
#include "shell/AlertDialog.h"

#include <QLabel>

using browse::OfflineDialog;
using platform::ui::PopUpManager;
using shell::AlertDialog;

// The offline prompt: its message, its two ways on, one dialog at a time.
class tst_OfflineDialog : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void message_data();
    void message();
    void twoShowingsLeaveOneDialogWithTheSecondMessageAndAction();
    void theActionRunsBeforeTheDialogCloses();
    void theCloseButtonRunsNoActionAndForgetsTheDialog();
    void bothButtonsGivePressFeedback();

private:
    std::unique_ptr<DialogScreen> screen;
};

void tst_OfflineDialog::init()
{
    screen = std::make_unique<DialogScreen>();
    QVERIFY(screen->exposed());
}

void tst_OfflineDialog::cleanup()
{
    // A test that tapped the favourites button leaves an instance registered, so it is closed
    // here, while the screen it was shown on still exists.
    if (OfflineDialog* dialog = OfflineDialog::dialog()) {
        dialog->button1_clickHandler();
    }
    AlertDialog::closeDialog();
    screen.reset();
}

void tst_OfflineDialog::message_data()
{
    QTest::addColumn<std::optional<QString>>("given");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("lines");
    // An optional without a value means that no message was given, and this is the row that
    // expects the default. A lines value of 0 skips the height check in message().
    QTest::newRow("none: the default")
        << std::optional<QString>() << OfflineDialog::DEFAULT_MESSAGE << 0;
    QTest::newRow("empty stays empty")
        << std::optional<QString>(QStringLiteral("")) << QStringLiteral("") << 0;
    QTest::newRow("a line feed: two lines")
        << std::optional<QString>(QStringLiteral("Unable to reach example.org\nPlease try again."))
        << QStringLiteral("Unable to reach example.org\nPlease try again.") << 2;
    QTest::newRow("outside text is plain") << std::optional<QString>(QStringLiteral("<b>bold</b>"))
                                           << QStringLiteral("<b>bold</b>") << 0;
}

void tst_OfflineDialog::message()
{
    QFETCH(std::optional<QString>, given);
    QFETCH(QString, shown);
    QFETCH(int, lines);
    OfflineDialog* dialog = OfflineDialog::showDialog([] {}, given);
    QVERIFY(dialog);
    QCOMPARE(dialog->message(), shown);
    // Qt's == treats a null string and an empty one as equal, so the comparison above could not
    // tell them apart.
    QCOMPARE(dialog->message().isNull(), false);
    QCOMPARE(dialog->messageLabel()->text(), shown);
    // Under automatic format detection the <b> row would show as bold text without its tags.
    QCOMPARE(dialog->messageLabel()->textFormat(), Qt::PlainText);
    QCOMPARE(dialog->size(), QSize(OfflineDialog::WIDTH, OfflineDialog::HEIGHT));
    QVERIFY(PopUpManager::isModal(dialog));
    if (lines > 0) {
        // With a font height of 16, say, the two-line row needs a label height of at least 32 at
        // the width the label has.
        const int oneLine = dialog->messageLabel()->fontMetrics().height();
        QVERIFY(dialog->messageLabel()->heightForWidth(dialog->messageLabel()->width()) >=
                lines * oneLine);
    }
}

void tst_OfflineDialog::twoShowingsLeaveOneDialogWithTheSecondMessageAndAction()
{
    QStringList ran;
    OfflineDialog* first =
        OfflineDialog::showDialog([&] { ran << "first"; }, QStringLiteral("one"));
    // Shown while the first prompt is still open and without a message, so "one" must give way to
    // the default instead of staying.
    OfflineDialog* second = OfflineDialog::showDialog([&] { ran << "second"; });
    QCOMPARE(second, first);
    QCOMPARE(PopUpManager::popUps(), QList<QWidget*>{first});
    QCOMPARE(screen->covers(), 1);
    QCOMPARE(second->message(), OfflineDialog::DEFAULT_MESSAGE);
    screen->tapOn(second->goToFavoritesButton());
    // One entry proves that the second action took the place of the first and was not queued
    // behind it.
    QCOMPARE(ran, QStringList{"second"});
}

void tst_OfflineDialog::theActionRunsBeforeTheDialogCloses()
{
    // The action opens an alert, as the empty favourites do: it stays once the dialog has gone.
    OfflineDialog* dialog = OfflineDialog::showDialog(
        [] { AlertDialog::showDialog(QStringLiteral("You have not added any tutorials.")); });
    screen->tapOn(dialog->goToFavoritesButton());
    QVERIFY(!PopUpManager::isPopUp(dialog));
    // The alert was opened from within the tap, so closing the prompt afterwards must take away
    // the prompt alone.
    QVERIFY(AlertDialog::dialog());
    QVERIFY(PopUpManager::isPopUp(AlertDialog::dialog()));
    // The favourites button keeps the instance for the next showing.
    QCOMPARE(OfflineDialog::dialog(), dialog);
    QCOMPARE(screen->tapsBeneath->count(), 0);
}

void tst_OfflineDialog::theCloseButtonRunsNoActionAndForgetsTheDialog()
{
    int ran = 0;
    // A QPointer turns null when its object is destroyed, so the check for deletion below reads no
    // freed memory.
    QPointer<OfflineDialog> dialog = OfflineDialog::showDialog([&] { ++ran; });
    screen->tapOn(dialog->closeButton());
    QCOMPARE(ran, 0);
    QVERIFY(!OfflineDialog::dialog());
    QCOMPARE(screen->covers(), 0);
    // Deferred deletion waits for an event loop, which this function does not return to; the
    // posted events are therefore delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(dialog.isNull());
    screen->tapBeneath();
    QCOMPARE(screen->tapsBeneath->count(), 1);
}

void tst_OfflineDialog::bothButtonsGivePressFeedback()
{
    OfflineDialog* dialog = OfflineDialog::showDialog([] {});
    for (QPushButton* button : {dialog->goToFavoritesButton(), dialog->closeButton()}) {
        screen->finger->press(button, button->rect().center());
        QCOMPARE(platform::ui::PressFeedback::opacity(button), 0.7);
        screen->finger->moveTo(button, QPoint(-30, -30));
        QCOMPARE(platform::ui::PressFeedback::opacity(button), 1.0);
        // A release outside the button is no click. The prompt thus stays open for the second
        // button and for the last check.
        screen->finger->release(button, QPoint(-30, -30));
    }
    QVERIFY(OfflineDialog::dialog());
}

QTEST_MAIN(tst_OfflineDialog)
#include "tst_OfflineDialog.moc"
