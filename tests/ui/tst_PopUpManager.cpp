/*
 * Puts pop-ups into an exposed 800 by 600 window through the static PopUpManager calls and checks
 * where they lie, what covers the window and who owns them afterwards. init() builds a new window
 * for each test and registers it with the manager. cleanup() first takes the remaining pop-ups out
 * of the manager, then deletes them and the window, because none of that state belongs to a single
 * test. Stacking is read with QWidget::childAt(), which returns the topmost visible child at a
 * point, so these checks show which widget a press would hit.
 */
#include "Finger.h"

#include "platform/ui/PopUpManager.h"

#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using platform::ui::PopUpManager;

namespace {

// The widget comes back without a parent and not yet shown, so the caller owns it. Tests put it
// into made for cleanup() to delete, unless they delete it themselves.
QWidget* dialog(int w, int h)
{
    auto* popUp = new QWidget;
    popUp->resize(w, h);
    return popUp;
}

// Maps to window coordinates so that widgets with different parents can be compared.
// QRect::center() rounds down: the 800 by 600 window has its centre at (399, 299), and a 250 by
// 200 pop-up reaches the same centre at position (275, 200).
QRect inWindow(const QWidget* widget)
{
    return QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
}

// Finds covers by object name and only among the window's direct children, so the count depends on
// the manager giving them the name "modalCover" and the window as parent. A cover that is hidden
// but not yet deleted still counts.
int coversIn(const QWidget* window)
{
    return static_cast<int>(
        window->findChildren<QWidget*>("modalCover", Qt::FindDirectChildrenOnly).size());
}

} // namespace

class tst_PopUpManager : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void modalPopUpIsCentredAndCoversTheWindow();
    void secondModalLiesOverTheFirst();
    void centringFollowsResize_data();
    void centringFollowsResize();
    void removalKeepsTheInstance();
    void addingAgainKeepsOneCover();
    void nonModalHasNoCover();
    void deletedPopUpTakesItsCover();

private:
    QWidget* window = nullptr;
    QPushButton* underneath = nullptr;
    // Pop-ups the tests created. QPointer turns null when a widget is destroyed elsewhere, so
    // cleanup() cannot delete one twice.
    QList<QPointer<QWidget>> made;
};

void tst_PopUpManager::init()
{
    window = new QWidget;
    window->resize(800, 600);
    underneath = new QPushButton("under", window);
    // The button fills the window, so a press that no cover stops shows up as a click on it.
    underneath->setGeometry(0, 0, 800, 600);
    // Needed for each test, because cleanup() deletes the window registered before. A pop-up added
    // with a null parent goes over this window.
    PopUpManager::setTopLevelApplication(window);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
}

void tst_PopUpManager::cleanup()
{
    // Takes pop-ups out while they and the window still exist, so the next test starts with an
    // empty manager even if this one stopped at a failed check.
    for (QWidget* popUp : PopUpManager::popUps()) {
        PopUpManager::removePopUp(popUp);
    }
    for (const auto& widget : made) {
        delete widget.data();
    }
    // Qt Test runs all test functions on one object, so the list would otherwise carry over into
    // the next test.
    made.clear();
    // Also deletes the children of the window, such as the button and the panel of the resize
    // test.
    delete window;
}

void tst_PopUpManager::modalPopUpIsCentredAndCoversTheWindow()
{
    QWidget* alert = dialog(250, 200);
    made << alert;
    QSignalSpy clicks(underneath, &QPushButton::clicked);
    PopUpManager::addPopUp(alert, nullptr, true);
    PopUpManager::centerPopUp(alert);
    PopUpManager::bringToFront(alert);

    QCOMPARE(alert->parentWidget(), window);
    QVERIFY(alert->isVisible());
    // Equal centres are enough to prove the position, since the size of the pop-up is fixed.
    QCOMPARE(inWindow(alert).center(), window->rect().center());
    QWidget* cover = PopUpManager::modalCover(alert);
    QVERIFY(cover);
    QCOMPARE(cover->geometry(), window->rect());
    // The centred pop-up spans x 275 to 524 and y 200 to 399, so (10, 10) lies beside it and hits
    // the cover. The next check hits the pop-up itself, which puts the cover above the button but
    // below the pop-up.
    QCOMPARE(window->childAt(10, 10), cover);
    QCOMPARE(window->childAt(window->rect().center()), alert);

    // A tap beside the pop-up does not reach what lies beneath.
    Finger finger(window);
    finger.tap(window, {10, 10});
    QCOMPARE(clicks.count(), 0);
}

void tst_PopUpManager::secondModalLiesOverTheFirst()
{
    QWidget* settings = dialog(320, 400);
    QWidget* alert = dialog(250, 200);
    made << settings << alert;
    PopUpManager::addPopUp(settings, nullptr, true);
    PopUpManager::centerPopUp(settings);
    PopUpManager::addPopUp(alert, nullptr, true);
    PopUpManager::centerPopUp(alert);

    // The list runs from back to front, with the newest pop-up last.
    QCOMPARE(PopUpManager::popUps(), QList<QWidget*>({settings, alert}));
    QCOMPARE(coversIn(window), 2);
    const QPoint centre = window->rect().center();
    QCOMPARE(window->childAt(centre), alert);
    // The settings dialog lies under the alert's cover: no input reaches it.
    const QPoint settingsOnly = inWindow(settings).topLeft() + QPoint(5, 5);
    QCOMPARE(window->childAt(settingsOnly), PopUpManager::modalCover(alert));

    PopUpManager::removePopUp(alert);
    QCOMPARE(coversIn(window), 1);
    QCOMPARE(window->childAt(centre), settings);
    QCOMPARE(window->childAt(settingsOnly), settings);
    // This point lies beside both pop-ups, so the cover left over must be the one that belongs to
    // settings.
    QCOMPARE(window->childAt(5, 5), PopUpManager::modalCover(settings));

    // Bringing the first back to the front after a second one came lifts it with its cover.
    PopUpManager::addPopUp(alert, nullptr, true);
    PopUpManager::bringToFront(settings);
    QCOMPARE(PopUpManager::popUps().last(), settings);
    // The same point hit the alert's cover before. Now it hits settings, so the dialog has moved
    // above that cover and not just above the alert.
    QCOMPARE(window->childAt(settingsOnly), settings);
}

void tst_PopUpManager::centringFollowsResize_data()
{
    QTest::addColumn<bool>("overPanel");
    QTest::newRow("over the top-level application") << false;
    QTest::newRow("over a given parent") << true;
}

void tst_PopUpManager::centringFollowsResize()
{
    QFETCH(bool, overPanel);
    auto* panel = new QWidget(window);
    panel->setGeometry(400, 100, 300, 300);
    panel->show();
    QWidget* alert = dialog(250, 200);
    made << alert;
    PopUpManager::addPopUp(alert, overPanel ? panel : nullptr, true);
    PopUpManager::centerPopUp(alert);
    const QWidget* over = overPanel ? static_cast<QWidget*>(panel) : window;
    QCOMPARE(inWindow(alert).center(), inWindow(over).center());

    // centerPopUp() is not called again: the pop-up has to follow by itself. Over the panel its
    // centre goes from (549, 249) to (549, 399), over the window from (399, 299) to (499, 349).
    window->resize(1000, 700);
    panel->setGeometry(300, 200, 500, 400);
    // Retries while events are processed, so the new position may arrive through the event loop.
    QTRY_COMPARE(inWindow(alert).center(), inWindow(over).center());
    // Even with the panel as parent, the cover spans the whole window and not just the panel.
    QCOMPARE(PopUpManager::modalCover(alert)->geometry(), window->rect());
}

void tst_PopUpManager::removalKeepsTheInstance()
{
    QPointer<QWidget> alert = dialog(250, 200);
    made << alert;
    PopUpManager::addPopUp(alert, nullptr, true);
    PopUpManager::centerPopUp(alert);
    // A QPointer, to see whether the cover is really destroyed and not merely hidden.
    QPointer<QWidget> cover = PopUpManager::modalCover(alert);

    PopUpManager::removePopUp(alert);
    QVERIFY(!alert.isNull());
    QVERIFY(!alert->isVisible());
    // Without a parent the widget belongs to the test again and will not be deleted along with the
    // window.
    QVERIFY(!alert->parentWidget());
    QVERIFY(!PopUpManager::isPopUp(alert));
    // Checked with no event loop in between, so the cover must be gone when removePopUp() returns.
    QVERIFY(cover.isNull());
    QCOMPARE(coversIn(window), 0);

    QSignalSpy clicks(underneath, &QPushButton::clicked);
    Finger finger(window);
    finger.tap(window, {10, 10});
    QCOMPARE(clicks.count(), 1); // the cover is lifted

    // The same instance can be shown again.
    PopUpManager::addPopUp(alert, nullptr, true);
    PopUpManager::centerPopUp(alert);
    QVERIFY(alert->isVisible());
    QCOMPARE(coversIn(window), 1);
}

// Adding a pop-up that is already there must not stack a second entry or cover, and one removal
// must undo both calls.
void tst_PopUpManager::addingAgainKeepsOneCover()
{
    QWidget* alert = dialog(250, 200);
    made << alert;
    PopUpManager::addPopUp(alert, nullptr, true);
    PopUpManager::centerPopUp(alert);
    PopUpManager::addPopUp(alert, nullptr, true);
    PopUpManager::centerPopUp(alert);
    PopUpManager::bringToFront(alert);
    QCOMPARE(coversIn(window), 1);
    QCOMPARE(PopUpManager::popUps().size(), 1);
    PopUpManager::removePopUp(alert);
    QCOMPARE(coversIn(window), 0);
}

void tst_PopUpManager::nonModalHasNoCover()
{
    QWidget* menu = dialog(320, 460);
    made << menu;
    PopUpManager::addPopUp(menu, nullptr, false);
    QVERIFY(!PopUpManager::isModal(menu));
    QVERIFY(!PopUpManager::modalCover(menu));
    // Centred, this 320 by 460 menu would be at (240, 70). It stays at the parent's origin until
    // centerPopUp() is called.
    QCOMPARE(menu->pos(), QPoint(0, 0)); // placed, not centred
    QCOMPARE(coversIn(window), 0);
}

void tst_PopUpManager::deletedPopUpTakesItsCover()
{
    QWidget* alert = dialog(250, 200);
    // Not put into made, as the test deletes the pop-up itself.
    PopUpManager::addPopUp(alert, nullptr, true);
    QCOMPARE(coversIn(window), 1);
    delete alert;
    // The manager has to notice the destruction by itself and delete the cover at once, since no
    // events are processed before this check.
    QCOMPARE(coversIn(window), 0);
    QVERIFY(PopUpManager::popUps().isEmpty());
}

// The class with Q_OBJECT is declared in this .cpp, so the moc output has to be included here for
// its slots to be found.
QTEST_MAIN(tst_PopUpManager)
#include "tst_PopUpManager.moc"
