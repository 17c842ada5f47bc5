/*
 * Tests a scrolling list that shows a long model through a small pool of row widgets. The fixture
 * sets up a window with a list, a row factory and a model; the tests fill the model, act on the
 * list through calls or simulated mouse, wheel and touch input, and then compare scroll position,
 * selection, signals and visible rows. Expected values follow from the fixed row and viewport
 * heights, so changing either constant affects the literal coordinates too.
 */
#include "Finger.h"

#include "platform/ui/BusyIndicator.h"
#include "platform/ui/DefaultItemRenderer.h"
#include "platform/ui/List.h"
#include "platform/ui/ListModel.h"
#include "platform/ui/TapSwipeRecognizer.h"

#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

using platform::ui::BusyIndicator;
using platform::ui::DefaultItemRenderer;
using platform::ui::ItemRenderer;
using platform::ui::List;
using platform::ui::ListModel;

namespace {

constexpr int ROW = 48;
// As a multiple of ROW it makes ten rows fit with nothing to scroll and eleven overflow by one
// row, which the scrolledToEnd table relies on.
constexpr int VIEW_HEIGHT = 480; // exactly ten rows

// The video_id equals the index at creation. It stays with the item when rows are inserted or
// removed, so a test can tell which item a position holds.
QVariantList rows(int n)
{
    QVariantList items;
    items.reserve(n);
    for (int i = 0; i < n; ++i) {
        items.append(QVariantMap{{"label", QString("Tutorial %1").arg(i)}, {"video_id", i}});
    }
    return items;
}

// Rows in view are the ones whose top lies inside the viewport.
QList<int> shownIndexes(const List& list)
{
    QList<int> indexes;
    for (ItemRenderer* renderer : list.renderers()) {
        // A renderer kept in the pool but hidden does not count as shown. isVisible() is also
        // false while a parent is hidden, so the list must be on screen for this to find rows.
        if (renderer->isVisible()) {
            indexes.append(renderer->itemIndex());
        }
    }
    // Sorted so that callers can take first() and last() as the top and bottom rows, whatever
    // order the pool is in.
    std::sort(indexes.begin(), indexes.end());
    return indexes;
}

} // namespace

class tst_List : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void tenThousandRowsKeepAScreenfulOfRenderers();
    void scrolledToEnd_data();
    void scrolledToEnd();
    void tapOnRowAndOnEmptyArea();
    void dragScrollsAndIsNotATap();
    void flickGlidesOn();
    void wheelScrolls();
    void busyPlaceholderRow();
    void appendingAndRemovingKeepsThePosition();
    void ensureIndexIsVisible();
    void rowContentTakesNoPresses();
    void swipeOnARowIsTheRowsOwn();
    void touchDragScrolls();
    void rowsMadeWhileAHiddenListIsGrabbedPaintOnceShown();

private:
    QWidget* window = nullptr;
    List* list = nullptr;
    ListModel* model = nullptr;
    // Counts calls of the factory set in init(), which is how a test sees whether rows were reused
    // or made anew.
    int made = 0;
};

// Sets the row height and factory before the model is attached, so rows are measured and built the
// intended way from the start. The model is empty until a test fills it.
void tst_List::init()
{
    made = 0;
    window = new QWidget;
    window->resize(320, VIEW_HEIGHT);
    list = new List(window);
    list->setGeometry(0, 0, 320, VIEW_HEIGHT);
    list->setRowHeight(ROW);
    list->setItemRendererFactory([this](QWidget* parent) {
        ++made;
        return new DefaultItemRenderer(parent);
    });
    model = new ListModel(list);
    list->setDataProvider(model);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // The arithmetic in the tests takes the viewport to be the full height of the list; a frame or
    // margin that took some of it would put the expected positions off.
    QCOMPARE(list->viewportHeight(), VIEW_HEIGHT);
}

// Deletes the list along with its parent window.
void tst_List::cleanup()
{
    delete window;
}

void tst_List::tenThousandRowsKeepAScreenfulOfRenderers()
{
    model->setItems(rows(10000));
    // One more than the ten rows that fit, because a view that starts partway down a row shows
    // part of an eleventh. At position 164, for example, rows 3 to 13 are in view.
    const int screenful = VIEW_HEIGHT / ROW + 1;
    QVERIFY(list->renderers().size() <= screenful);
    QCOMPARE(list->maxVerticalScrollPosition(), 10000 * ROW - VIEW_HEIGHT);

    // Mixes a position inside a row, 164, with long jumps to exact row edges and both ends. Long
    // jumps leave no row in common with the previous view, so the renderers must all be given new
    // data.
    for (int position : {ROW * 3 + 20, 240000, 123456, list->maxVerticalScrollPosition(), 0}) {
        list->setVerticalScrollPosition(position);
        QCOMPARE(list->verticalScrollPosition(), position);
        QVERIFY2(list->renderers().size() <= screenful, "rows are recycled, not made anew");
        const int first = position / ROW;
        const QList<int> shown = shownIndexes(*list);
        QCOMPARE(shown.first(), first);
        // The last pixel in view decides the bottom row. At 164 it is pixel 643, and 643 / 48
        // gives row 13; without the -1, a view ending on a row edge would count one row too many.
        QCOMPARE(shown.last(), std::min(9999, (position + VIEW_HEIGHT - 1) / ROW));
        ItemRenderer* top = list->rendererAt(first);
        QVERIFY(top);
        QCOMPARE(top->data().toMap().value("video_id").toInt(), first);
        // Rows are placed relative to the viewport, so a partly scrolled top row has a negative y:
        // 3 × 48 - 164 = -20.
        QCOMPARE(top->y(), first * ROW - position);
        QCOMPARE(static_cast<DefaultItemRenderer*>(top)->label()->text(),
                 QString("Tutorial %1").arg(first));
    }
    // Holds for the whole test: after five jumps across 10000 rows the factory has still made at
    // most eleven renderers.
    QVERIFY(made <= screenful);
}

// The maximum is the content height minus the view, and not below 0: eleven rows give 528 - 480 =
// 48. A list with nothing to scroll does not count as scrolled to its end, even when told to
// scroll to its maximum.
void tst_List::scrolledToEnd_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("scrollToMax");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<bool>("atEnd");

    QTest::newRow("shorter than the view") << 4 << true << 0 << false;
    QTest::newRow("exactly as tall as the view") << 10 << true << 0 << false;
    QTest::newRow("longer, at the top") << 11 << false << ROW << false;
    QTest::newRow("longer, scrolled to the end") << 11 << true << ROW << true;
    QTest::newRow("much longer, scrolled to the end")
        << 300 << true << 300 * ROW - VIEW_HEIGHT << true;
    QTest::newRow("empty") << 0 << true << 0 << false;
}

void tst_List::scrolledToEnd()
{
    QFETCH(int, count);
    QFETCH(bool, scrollToMax);
    QFETCH(int, maximum);
    model->setItems(rows(count));
    // Created after the model is filled, so it records only the scroll below and not changes made
    // while the rows came in.
    QSignalSpy positions(list, &List::verticalScrollPositionChanged);
    if (scrollToMax) {
        list->setVerticalScrollPosition(list->maxVerticalScrollPosition());
    }
    QCOMPARE(list->maxVerticalScrollPosition(), maximum);
    QCOMPARE(list->contentHeight(), count * ROW);
    // QTEST compares with the atEnd column of the current table row.
    QTEST(list->isScrolledToEnd(), "atEnd");
    if (list->isScrolledToEnd()) {
        // The paging listeners hear the position that reaches the end.
        QCOMPARE(positions.last().first().toInt(), maximum);
    }
}

// The first tap lands at y = 106, inside row 2, which spans 96 to 143. The second is below the
// content, which ends at 144, and must not clear the selection. Both count as clicks on the list.
void tst_List::tapOnRowAndOnEmptyArea()
{
    model->setItems(rows(3));
    QSignalSpy tapped(list, &List::itemTapped);
    QSignalSpy empty(list, &List::emptyAreaTapped);
    QSignalSpy clicked(list, &List::clicked);
    Finger finger(window);

    finger.tap(list->viewport(), {100, 2 * ROW + 10});
    QCOMPARE(tapped.count(), 1);
    QCOMPARE(tapped.first().at(0).toInt(), 2);
    QCOMPARE(tapped.first().at(1).toMap().value("video_id").toInt(), 2);
    QCOMPARE(list->selectedIndex(), 2);
    QVERIFY(list->rendererAt(2)->isSelected());
    QCOMPARE(empty.count(), 0);

    finger.tap(list->viewport(), {100, 400}); // below the last row
    QCOMPARE(empty.count(), 1);
    QCOMPARE(tapped.count(), 1);
    QCOMPARE(list->selectedIndex(), 2); // the selection stays as it was
    QCOMPARE(clicked.count(), 2);
}

void tst_List::dragScrollsAndIsNotATap()
{
    model->setItems(rows(100));
    QSignalSpy tapped(list, &List::itemTapped);
    QSignalSpy clicked(list, &List::clicked);
    Finger finger(window);
    finger.press(list->viewport(), {160, 400});
    finger.dragTo(list->viewport(), {160, 100}, 3000, 10); // slow: no glide afterwards
    QVERIFY(list->isDragging());
    finger.release(list->viewport(), {160, 100}, 500);
    // Equals the finger's full travel, 400 - 100, so the distance covered before the movement was
    // taken for a drag is not lost.
    QCOMPARE(list->verticalScrollPosition(), 300);
    QVERIFY(!list->isGliding());
    QCOMPARE(tapped.count(), 0);
    QCOMPARE(clicked.count(), 0);

    // A sideways drag leaves the list where it is (rows may take it as a swipe).
    finger.press(list->viewport(), {20, 200});
    // Moves 280 across and only 10 down, so the direction is clearly sideways. Even those 10
    // pixels must not scroll the list, and the release must not count as a click.
    finger.dragTo(list->viewport(), {300, 210}, 200);
    finger.release(list->viewport(), {300, 210});
    QCOMPARE(list->verticalScrollPosition(), 300);
    QCOMPARE(clicked.count(), 0);
}

// A quick release leaves the list gliding. The finger itself covers 200 pixels, so passing 400 can
// only come from the glide; a thousand rows give it room to run.
void tst_List::flickGlidesOn()
{
    model->setItems(rows(1000));
    Finger finger(window);
    finger.press(list->viewport(), {160, 400});
    finger.dragTo(list->viewport(), {160, 200}, 80, 4);
    finger.release(list->viewport(), {160, 200}, 0);
    QVERIFY(list->isGliding());
    QTRY_VERIFY(list->verticalScrollPosition() > 400);
    finger.press(list->viewport(), {160, 200}); // a finger down stops the glide
    // Checked right after the press, without waiting: the glide must stop in the press itself, not
    // on release.
    QVERIFY(!list->isGliding());
    finger.release(list->viewport(), {160, 200});
}

void tst_List::wheelScrolls()
{
    model->setItems(rows(100));
    const QPointF at(160, 200);
    // One wheel notch towards the user, given as an angle of -120 with no pixel distance, as an
    // ordinary mouse sends it. A list that read only the pixel distance would not move.
    QWheelEvent down(at, list->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(list->viewport(), &down);
    QVERIFY(list->verticalScrollPosition() > 0);
}

// An item with isLoading set shows a spinner in place of its label. Busy state belongs to the item
// and not to the renderer, so a row widget that showed the placeholder must go back to its label
// when it is given a normal item.
void tst_List::busyPlaceholderRow()
{
    QVariantList items = rows(2);
    items.append(QVariantMap{{"isLoading", true}});
    model->setItems(items);
    auto* placeholder = static_cast<DefaultItemRenderer*>(list->rendererAt(2));
    QVERIFY(placeholder);
    QVERIFY(placeholder->busyIndicator()->isVisible());
    QVERIFY(placeholder->busyIndicator()->isSpinning());
    QVERIFY(!placeholder->label()->isVisible());
    auto* row = static_cast<DefaultItemRenderer*>(list->rendererAt(1));
    QVERIFY(!row->busyIndicator()->isVisible());

    // The placeholder goes when the next page comes; its row shows a tutorial again.
    model->removeAt(2);
    // mid(2) takes items 2 and 3, so the new page follows on from the two rows already there and
    // the count becomes 4.
    model->append(rows(4).mid(2));
    QVERIFY(!static_cast<DefaultItemRenderer*>(list->rendererAt(2))->busyIndicator()->isVisible());
    QCOMPARE(list->count(), 4);

    // Replaces the default busy test, and rows already in view must follow it at once: row 0 has a
    // video_id and turns busy without the model changing.
    list->setBusyItemTest([](const QVariant& item) { return item.toMap().contains("video_id"); });
    QVERIFY(static_cast<DefaultItemRenderer*>(list->rendererAt(0))->busyIndicator()->isVisible());
}

// The selection follows its item, not its index. Removing row 0 moves it from 15 to 14, inserting
// at 0 moves it back, and removing the item itself clears it to -1.
void tst_List::appendingAndRemovingKeepsThePosition()
{
    model->setItems(rows(20));
    list->setVerticalScrollPosition(list->maxVerticalScrollPosition());
    const int position = list->verticalScrollPosition();
    list->setSelectedIndex(15);
    model->append(rows(40).mid(20));
    // Twenty rows give a maximum of 960 - 480 = 480. Twenty more raise it to 1440 while the
    // position stays at 480, so the list is no longer at its end.
    QCOMPARE(list->verticalScrollPosition(), position);
    QVERIFY(!list->isScrolledToEnd()); // a page came in below
    QCOMPARE(list->selectedIndex(), 15);
    model->removeAt(0);
    QCOMPARE(list->selectedIndex(), 14); // the selected item moved up with its row
    QCOMPARE(list->selectedItem().toMap().value("video_id").toInt(), 15);
    model->insert(0, rows(1).first());
    QCOMPARE(list->selectedIndex(), 15);
    model->removeAt(15);
    QCOMPARE(list->selectedIndex(), -1);
    QVERIFY(list->renderers().size() <= VIEW_HEIGHT / ROW + 1);

    model->clear(); // the list empties at once
    QCOMPARE(list->count(), 0);
    QCOMPARE(list->verticalScrollPosition(), 0);
    QVERIFY(shownIndexes(*list).isEmpty());
}

// Scrolls by the least amount that shows the whole row. Row 50 ends at 51 × 48 = 2448, so the
// position becomes 1968 and rows 41 to 50 are in view. The result tells whether the index exists,
// not whether the list moved.
void tst_List::ensureIndexIsVisible()
{
    model->setItems(rows(200));
    QVERIFY(list->ensureIndexIsVisible(50));
    QCOMPARE(list->verticalScrollPosition(), 51 * ROW - VIEW_HEIGHT); // at the bottom edge
    QVERIFY(list->ensureIndexIsVisible(45));                          // already visible
    QCOMPARE(list->verticalScrollPosition(), 51 * ROW - VIEW_HEIGHT);
    QVERIFY(list->ensureIndexIsVisible(3));
    QCOMPARE(list->verticalScrollPosition(), 3 * ROW); // at the top edge
    QVERIFY(!list->ensureIndexIsVisible(200));
    QVERIFY(!list->ensureIndexIsVisible(-1));
}

void tst_List::rowContentTakesNoPresses()
{
    // A row's label passes presses on; a button in a row keeps them from the list.
    model->setItems(rows(3));
    QSignalSpy tapped(list, &List::itemTapped);
    Finger finger(window);
    auto* row = static_cast<DefaultItemRenderer*>(list->rendererAt(0));
    finger.tap(row->label(), {5, 5});
    QCOMPARE(tapped.count(), 1);
    auto* button = new QWidget(list->rendererAt(1));
    button->setGeometry(0, 0, 40, 40);
    // Stops mouse events the button does not handle from passing to its parent, which is how the
    // label's press in row 0 reaches the list.
    button->setAttribute(Qt::WA_NoMousePropagation);
    button->show();
    finger.tap(button, {5, 5});
    QCOMPARE(tapped.count(), 1);
}

// A recognizer on the row and the list's own drag handling both see the same finger. A sideways
// swipe must go to the row alone, with no scroll and no click. Thirty rows leave room to scroll,
// so a position of 0 means the list kept still.
void tst_List::swipeOnARowIsTheRowsOwn()
{
    QList<platform::ui::TapSwipeRecognizer*> recognizers;
    // Set before the model is filled, so the rows are built with a recognizer. It replaces the
    // factory from init(), and made is not counted here.
    list->setItemRendererFactory([&recognizers](QWidget* parent) {
        auto* row = new DefaultItemRenderer(parent);
        recognizers.append(new platform::ui::TapSwipeRecognizer(row));
        return row;
    });
    model->setItems(rows(30));
    ItemRenderer* row = list->rendererAt(2);
    auto* recognizer = row->findChild<platform::ui::TapSwipeRecognizer*>();
    QVERIFY(recognizer);
    QSignalSpy swipes(recognizer, &platform::ui::TapSwipeRecognizer::swiped);
    QSignalSpy clicked(list, &List::clicked);
    Finger finger(window);
    finger.swipe(row, {280, 20}, {60, 24}, 150);
    QCOMPARE(swipes.count(), 1);
    // The finger goes from x = 280 to 60, and -1 stands for leftwards.
    QCOMPARE(swipes.first().first().value<platform::ui::SwipeGesture>().offsetX, -1);
    QCOMPARE(list->verticalScrollPosition(), 0);
    QCOMPARE(clicked.count(), 0);
}

void tst_List::touchDragScrolls()
{
    model->setItems(rows(100));
    QSignalSpy clicked(list, &List::clicked);
    QPointingDevice* screen = QTest::createTouchDevice();
    // A touch sequence sends its event when the temporary is destroyed at the end of the
    // statement, so press, moves and release arrive one by one. They are sent to the window, and
    // it is up to Qt to bring them to the list.
    QTest::touchEvent(window, screen).press(0, {160, 400}, window);
    for (int y = 360; y >= 200; y -= 40) {
        QTest::touchEvent(window, screen).move(0, {160, y}, window);
    }
    QTest::touchEvent(window, screen).release(0, {160, 200}, window);
    // The finger travels 200 pixels. The check allows more, since a glide may follow the release,
    // and it waits in case the scroll comes through later events.
    QTRY_VERIFY(list->verticalScrollPosition() >= 200);
    QCOMPARE(clicked.count(), 0);
}

// Rows made while their parent has updates disabled take over that state, and a widget in it does
// not repaint. The list must see that such rows can paint again once the panel is shown.
void tst_List::rowsMadeWhileAHiddenListIsGrabbedPaintOnceShown()
{
    // A hidden panel (a side menu) is filled, then the window is grabbed: the panel's pending
    // resize reaches the list with updates held, and the list makes its rows then.
    auto* panel = new QWidget(window);
    panel->hide();
    auto* hidden = new List(panel);
    hidden->setRowHeight(ROW);
    hidden->setItems(rows(5));
    panel->setGeometry(0, 0, 200, VIEW_HEIGHT);
    hidden->setGeometry(0, 0, 200, VIEW_HEIGHT);
    (void)window->grab();
    panel->show();
    panel->raise();
    QVERIFY(!hidden->renderers().isEmpty());
    for (ItemRenderer* row : hidden->renderers()) {
        // Spare renderers that are not in view are skipped; only rows on screen have to be able to
        // paint.
        if (row->isVisible()) {
            QVERIFY(row->updatesEnabled());
        }
    }
}

// Widgets need a QApplication, which QTEST_MAIN creates and the guiless variant would not.
QTEST_MAIN(tst_List)
#include "tst_List.moc"
