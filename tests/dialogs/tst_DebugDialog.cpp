#include "DialogScreen.h"

#include "platform/ui/PressFeedback.h"
#include "shell/DebugDialog.h"
#include "shell/DebugHelper.h"

#include <QLabel>
#include <QPlainTextEdit>

using platform::ui::PopUpManager;
using platform::ui::PressFeedback;
using shell::DebugDialog;
using shell::DebugHelper;

namespace {

QPlainTextEdit* textArea(DebugDialog* dialog)
{
    return dialog->findChild<QPlainTextEdit*>(QStringLiteral("textArea"));
}

QPushButton* button(DebugDialog* dialog, const QString& name)
{
    return dialog->findChild<QPushButton*>(name);
}

void setLog(const QString& text)
{
    DebugHelper::getInstance()->setDebugText(text);
}

QString log()
{
    return DebugHelper::getInstance()->debugText();
}

} // namespace

class tst_DebugDialog : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void showsTheLogModalAndCentred();
    void clearEmptiesTheLogAndKeepsTheShownCopy();
    void eachOpeningShowsTheLogOfThatMoment();
    void callbackIsNotUsed();
    void logIsShownAsPlainText();
    void buttonsGiveNoPressFeedback_data();
    void buttonsGiveNoPressFeedback();

private:
    std::unique_ptr<DialogScreen> screen;
};

void tst_DebugDialog::init()
{
    setLog(QStringLiteral(""));
    screen = std::make_unique<DialogScreen>();
    QVERIFY(screen->exposed());
}

void tst_DebugDialog::cleanup()
{
    DebugDialog::closeDialog();
    screen.reset();
}

void tst_DebugDialog::showsTheLogModalAndCentred()
{
    setLog(QStringLiteral("Error #1009"));
    DebugDialog* dialog = DebugDialog::showDialog();
    QVERIFY(dialog);
    QCOMPARE(DebugDialog::dialog(), dialog);
    QCOMPARE(dialog->size(), QSize(DebugDialog::WIDTH, DebugDialog::HEIGHT));
    QCOMPARE(PopUpManager::popUps(), QList<QWidget*>{dialog});
    QVERIFY(PopUpManager::isModal(dialog));
    QCOMPARE(screen->covers(), 1);
    QVERIFY(centredOver(inWindow(dialog), screen->window->rect()));
    QCOMPARE(dialog->taText(), QStringLiteral("Error #1009"));
    QCOMPARE(textArea(dialog)->toPlainText(), QStringLiteral("Error #1009"));
    screen->tapBeneath();
    QCOMPARE(screen->tapsBeneath->count(), 0);
}

void tst_DebugDialog::clearEmptiesTheLogAndKeepsTheShownCopy()
{
    setLog(QStringLiteral("first errorsecond error"));
    DebugDialog* dialog = DebugDialog::showDialog();

    screen->tapOn(button(dialog, QStringLiteral("clearButton")));
    QCOMPARE(log(), QStringLiteral(""));
    QVERIFY(!log().isNull());
    QVERIFY(PopUpManager::isPopUp(dialog));
    QCOMPARE(textArea(dialog)->toPlainText(), QStringLiteral("first errorsecond error"));
    QCOMPARE(dialog->taText(), QStringLiteral("first errorsecond error"));

    screen->tapOn(button(dialog, QStringLiteral("closeButton")));
    QVERIFY(!PopUpManager::isPopUp(dialog));
    QCOMPARE(screen->covers(), 0);
    QCOMPARE(DebugDialog::dialog(), dialog);

    QCOMPARE(DebugDialog::showDialog(), dialog);
    QCOMPARE(textArea(dialog)->toPlainText(), QString());
    QCOMPARE(dialog->taText(), QStringLiteral(""));
}

void tst_DebugDialog::eachOpeningShowsTheLogOfThatMoment()
{
    setLog(QStringLiteral("A"));
    DebugDialog* dialog = DebugDialog::showDialog();
    QCOMPARE(dialog->taText(), QStringLiteral("A"));
    // Written while shown: the copy stays as it was.
    setLog(log() + QStringLiteral("B"));
    QCOMPARE(textArea(dialog)->toPlainText(), QStringLiteral("A"));
    screen->tapOn(button(dialog, QStringLiteral("closeButton")));

    QCOMPARE(DebugDialog::showDialog(), dialog);
    QCOMPARE(textArea(dialog)->toPlainText(), QStringLiteral("AB"));
    // Shown again while on screen: still one dialog under one cover.
    setLog(QStringLiteral("C"));
    QCOMPARE(DebugDialog::showDialog(), dialog);
    QCOMPARE(textArea(dialog)->toPlainText(), QStringLiteral("C"));
    QCOMPARE(PopUpManager::popUps(), QList<QWidget*>{dialog});
    QCOMPARE(screen->covers(), 1);
}

void tst_DebugDialog::callbackIsNotUsed()
{
    int calls = 0;
    DebugDialog* dialog = DebugDialog::showDialog([&calls] { ++calls; });
    screen->tapOn(button(dialog, QStringLiteral("clearButton")));
    screen->tapOn(button(dialog, QStringLiteral("closeButton")));
    QCOMPARE(calls, 0);
}

void tst_DebugDialog::logIsShownAsPlainText()
{
    setLog(QStringLiteral("<b>title</b> &amp; <a href=\"x\">link</a>"));
    DebugDialog* dialog = DebugDialog::showDialog();
    QCOMPARE(textArea(dialog)->toPlainText(),
             QStringLiteral("<b>title</b> &amp; <a href=\"x\">link</a>"));
}

void tst_DebugDialog::buttonsGiveNoPressFeedback_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("clear") << QStringLiteral("clearButton");
    QTest::newRow("close") << QStringLiteral("closeButton");
}

void tst_DebugDialog::buttonsGiveNoPressFeedback()
{
    QFETCH(QString, name);
    DebugDialog* dialog = DebugDialog::showDialog();
    QPushButton* control = button(dialog, name);
    const QPoint centre = control->rect().center();

    screen->finger->press(control, centre);
    QCOMPARE(PressFeedback::opacity(control), 1.0);
    QVERIFY(!control->findChild<PressFeedback*>());
    // Slide off before letting go, so nothing is tapped.
    screen->finger->moveTo(control, centre + QPoint(0, -200));
    screen->finger->release(control, centre + QPoint(0, -200));
}

QTEST_MAIN(tst_DebugDialog)
#include "tst_DebugDialog.moc"
