#include "DialogScreen.h"

#include "platform/core/PropertyChangeEvent.h"
#include "platform/ui/PressFeedback.h"
#include "shell/AlertDialog.h"
#include "shell/DebugDialog.h"
#include "shell/ObservableText.h"

#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

using platform::core::PropertyChangeEvent;
using platform::ui::PopUpManager;
using platform::ui::PressFeedback;
using shell::AlertDialog;
using shell::DebugDialog;

namespace {

QLabel* messageLabel(AlertDialog* alert)
{
    return alert->findChild<QLabel*>(QStringLiteral("messageLabel"));
}

QPushButton* closeButton(QWidget* dialog)
{
    return dialog->findChild<QPushButton*>(QStringLiteral("closeButton"));
}

} // namespace

class tst_AlertDialog : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void twoAlertsInARowGiveOneDialogUnderOneCover();
    void closedAlertIsForgotten();
    void showDialogPlacesTheAlertAndReturns();
    void centredOverItsParent_data();
    void centredOverItsParent();
    void eachShowingReplacesTheParent();
    void messageIsShownAsPlainText_data();
    void messageIsShownAsPlainText();
    void longMessageScrollsInsideTheCard();
    void secretsAreNotShown();
    void messageChangesAreObservable();
    void closeButtonGivesPressFeedback();
    void alertOverAnotherDialogUncoversItWhenClosed();

private:
    std::unique_ptr<DialogScreen> screen;
};

void tst_AlertDialog::init()
{
    screen = std::make_unique<DialogScreen>();
    QVERIFY(screen->exposed());
}

void tst_AlertDialog::cleanup()
{
    AlertDialog::closeDialog();
    DebugDialog::closeDialog();
    screen.reset();
}

void tst_AlertDialog::twoAlertsInARowGiveOneDialogUnderOneCover()
{
    AlertDialog* first = AlertDialog::showDialog(QStringLiteral("First message"));
    AlertDialog* second = AlertDialog::showDialog(QStringLiteral("Second message"));
    QVERIFY(first);
    QCOMPARE(second, first);
    QCOMPARE(AlertDialog::dialog(), first);
    QCOMPARE(PopUpManager::popUps(), QList<QWidget*>{first});
    QVERIFY(PopUpManager::isModal(first));
    QCOMPARE(screen->covers(), 1);
    QVERIFY(first->isVisible());
    QCOMPARE(first->size(), QSize(AlertDialog::WIDTH, AlertDialog::HEIGHT));
    QCOMPARE(first->message(), QStringLiteral("Second message"));
    QCOMPARE(messageLabel(first)->text(), QStringLiteral("Second message"));

    // The cover takes what is meant for the screen beneath.
    screen->tapBeneath();
    QCOMPARE(screen->tapsBeneath->count(), 0);

    // One tap on close: the alert goes and the cover is lifted.
    QPointer<AlertDialog> shown = first;
    screen->tapOn(closeButton(first));
    QVERIFY(PopUpManager::popUps().isEmpty());
    QCOMPARE(screen->covers(), 0);
    QVERIFY(shown.isNull() || !shown->isVisible());
    screen->tapBeneath();
    QCOMPARE(screen->tapsBeneath->count(), 1);
}

void tst_AlertDialog::closedAlertIsForgotten()
{
    QPointer<AlertDialog> first = AlertDialog::showDialog(QStringLiteral("a"));
    screen->tapOn(closeButton(first));
    QCOMPARE(AlertDialog::dialog(), nullptr);

    // Built anew, while the old one still waits for its deletion.
    AlertDialog* next = AlertDialog::showDialog(QStringLiteral("b"));
    QVERIFY(next);
    QVERIFY(next != first.data());
    QCOMPARE(AlertDialog::dialog(), next);
    QCOMPARE(next->message(), QStringLiteral("b"));
    QCOMPARE(screen->covers(), 1);
    QTRY_VERIFY(first.isNull());
}

void tst_AlertDialog::showDialogPlacesTheAlertAndReturns()
{
    // Nothing waits for the user: the caller goes on with the dialog on screen.
    AlertDialog* alert = AlertDialog::showDialog(QStringLiteral("Could not load tutorial."));
    QVERIFY(PopUpManager::isPopUp(alert));
    QCOMPARE(alert->parentWidget(), screen->window.get());
}

void tst_AlertDialog::centredOverItsParent_data()
{
    QTest::addColumn<QRect>("parentGeometry");
    QTest::addColumn<bool>("nested");

    QTest::newRow("the top-level screen") << QRect() << false;
    QTest::newRow("a panel at the right") << QRect(480, 300, 300, 260) << false;
    QTest::newRow("a panel inside a panel") << QRect(40, 30, 311, 277) << true;
}

void tst_AlertDialog::centredOverItsParent()
{
    QFETCH(QRect, parentGeometry);
    QFETCH(bool, nested);

    QWidget* parent = nullptr;
    if (parentGeometry.isValid()) {
        QWidget* holder = screen->window.get();
        if (nested) {
            holder = new QWidget(holder);
            holder->setGeometry(200, 100, 500, 450);
            holder->show();
        }
        parent = new QWidget(holder);
        parent->setGeometry(parentGeometry);
        parent->show();
    }

    AlertDialog* alert = AlertDialog::showDialog(QStringLiteral("Over a parent"), parent);
    const QRect expected = parent ? inWindow(parent) : screen->window->rect();
    QVERIFY2(centredOver(inWindow(alert), expected),
             qPrintable(QStringLiteral("alert at %1,%2 not centred over %3,%4 %5x%6")
                            .arg(inWindow(alert).x())
                            .arg(inWindow(alert).y())
                            .arg(expected.x())
                            .arg(expected.y())
                            .arg(expected.width())
                            .arg(expected.height())));
    // The cover lies over the whole screen whatever the parent.
    QCOMPARE(PopUpManager::modalCover(alert)->geometry(), screen->window->rect());
    QCOMPARE(PopUpManager::popUps().last(), alert);
}

void tst_AlertDialog::eachShowingReplacesTheParent()
{
    auto* panel = new QWidget(screen->window.get());
    panel->setGeometry(500, 320, 280, 260);
    panel->show();

    AlertDialog* alert = AlertDialog::showDialog(QStringLiteral("over the panel"), panel);
    QVERIFY(centredOver(inWindow(alert), inWindow(panel)));
    // No parent this time: back over the top-level screen, under the same one cover.
    AlertDialog::showDialog(QStringLiteral("over the screen"));
    QVERIFY(centredOver(inWindow(alert), screen->window->rect()));
    QCOMPARE(screen->covers(), 1);
}

void tst_AlertDialog::messageIsShownAsPlainText_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("bold tag") << QStringLiteral("<b>Cats</b> in the rain");
    QTest::newRow("entities and italics") << QStringLiteral("Tom &amp; <i>Jerry</i> & co");
    QTest::newRow("image tag") << QStringLiteral("<img src=\"http://example.com/x.png\">");
    QTest::newRow("line break") << QStringLiteral("Error\nxml_file=");
}

void tst_AlertDialog::messageIsShownAsPlainText()
{
    QFETCH(QString, text);

    AlertDialog* alert = AlertDialog::showDialog(text);
    QLabel* label = messageLabel(alert);
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QCOMPARE(label->text(), text);

    // The tags are drawn as characters: the label looks unlike the same text read as markup.
    if (text.contains(QLatin1Char('<'))) {
        const QImage shown = label->grab().toImage();
        label->setTextFormat(Qt::RichText);
        const QImage asMarkup = label->grab().toImage();
        label->setTextFormat(Qt::PlainText);
        QVERIFY(shown != asMarkup);
        QCOMPARE(label->grab().toImage(), shown);
    }
}

void tst_AlertDialog::longMessageScrollsInsideTheCard()
{
    QString dump = QStringLiteral("TypeError: Error #1009\n");
    for (int i = 0; i < 200; ++i) {
        dump += QStringLiteral("\tat Tutorial/frame%1()\n").arg(i);
    }
    AlertDialog* alert = AlertDialog::showDialog(dump);
    QCOMPARE(alert->size(), QSize(AlertDialog::WIDTH, AlertDialog::HEIGHT));
    QCOMPARE(messageLabel(alert)->text(), dump);
    auto* group = alert->findChild<QScrollArea*>(QStringLiteral("messageGroup"));
    QVERIFY(group);
    QVERIFY(group->verticalScrollBar()->maximum() > 0);
    // The close button stays inside the card.
    QVERIFY(alert->rect().contains(closeButton(alert)->geometry()));
}

void tst_AlertDialog::secretsAreNotShown()
{
    AlertDialog* alert = AlertDialog::showDialog(
        QStringLiteral("Error #2032: http://site/token.php?key=s3cr3t&x=1 token=abcdef"));
    QCOMPARE(messageLabel(alert)->text(),
             QStringLiteral("Error #2032: http://site/token.php?key=***&x=1 token=***"));
}

void tst_AlertDialog::messageChangesAreObservable()
{
    AlertDialog* alert = AlertDialog::showDialog(QStringLiteral("one"));
    QSignalSpy changes(alert->messageProperty(), &shell::ObservableText::propertyChange);
    AlertDialog::showDialog(QStringLiteral("one"));
    QCOMPARE(changes.count(), 0);
    AlertDialog::showDialog(QStringLiteral("two"));
    QCOMPARE(changes.count(), 1);
    const auto event = changes.first().first().value<PropertyChangeEvent>();
    QCOMPARE(event.property, AlertDialog::MESSAGE);
    QCOMPARE(event.oldValue.toString(), QStringLiteral("one"));
    QCOMPARE(event.newValue.toString(), QStringLiteral("two"));
}

void tst_AlertDialog::closeButtonGivesPressFeedback()
{
    AlertDialog* alert = AlertDialog::showDialog(QStringLiteral("press me"));
    QPushButton* button = closeButton(alert);
    const QPoint centre = button->rect().center();

    screen->finger->press(button, centre);
    QCOMPARE(PressFeedback::opacity(button), 0.7);
    // Sliding off: back to 1, and the release elsewhere is no tap.
    screen->finger->moveTo(button, centre + QPoint(0, -button->height() * 2));
    QCOMPARE(PressFeedback::opacity(button), 1.0);
    screen->finger->release(button, centre + QPoint(0, -button->height() * 2));
    QCOMPARE(AlertDialog::dialog(), alert);

    screen->finger->press(button, centre);
    QCOMPARE(PressFeedback::opacity(button), 0.7);
    screen->finger->release(button, centre);
    QCOMPARE(PressFeedback::opacity(button), 1.0);
    QCOMPARE(AlertDialog::dialog(), nullptr);
}

void tst_AlertDialog::alertOverAnotherDialogUncoversItWhenClosed()
{
    DebugDialog* debug = DebugDialog::showDialog();
    AlertDialog* alert = AlertDialog::showDialog(QStringLiteral("on top"));
    QCOMPARE(PopUpManager::popUps(), (QList<QWidget*>{debug, alert}));
    QCOMPARE(screen->covers(), 2);

    screen->tapOn(closeButton(alert));
    QCOMPARE(PopUpManager::popUps(), QList<QWidget*>{debug});
    QCOMPARE(screen->covers(), 1);
    QVERIFY(debug->isVisible());
}

QTEST_MAIN(tst_AlertDialog)
#include "tst_AlertDialog.moc"
