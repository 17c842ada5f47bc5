/*
 * Puts three tutorial rows in a real, shown list window, swipes and taps them with synthesized
 * touches, and checks how their delete bars open, close and affect each other. The window, list,
 * model and records are rebuilt before each test and destroyed after it, while the application's
 * dispatcher is reached globally and carries the event by which one row closes another. A test
 * swipes a row, may look at the state in mid-slide, then jumps the slides to their end and reads
 * FLAGSTATE(). The values seen are 2 for a bar never shown, 0 while one slides in or after it has
 * slid out, and 1 for one fully shown.
 */
#include "Finger.h"

#include "browse/BrowseApplication.h"
#include "browse/ScrollingEvent.h"
#include "browse/TutorialItemRenderer.h"
#include "browse/TutorialListHost.h"
#include "catalogue/Output.h"
#include "platform/core/EventDispatcher.h"
#include "platform/ui/BusyIndicator.h"
#include "platform/ui/List.h"
#include "platform/ui/ListModel.h"
#include "platform/ui/ParallelEffect.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using browse::TutorialItemRenderer;

namespace {

// The screen a row asks: favourites shown or not, and the deletes it was handed.
class FakeHost final : public browse::TutorialListHost {
public:
    bool isShowingFavorites() const override { return favorites; }
    void deleteFavoriteItem(const catalogue::OutputPtr& item) override { deleted << item; }

    // Tests flip this while rows exist, which ends favourites mode without rebuilding anything.
    bool favorites = true;
    QList<catalogue::OutputPtr> deleted;
};

catalogue::OutputPtr tutorial(const QString& id, const QString& title)
{
    auto record = std::make_shared<catalogue::Output>();
    record->setVideo_id(id);
    record->setTitle(title);
    return record;
}

} // namespace

// The tutorial row: record and busy rows, the delete bar of favourites mode and the app-wide
// "SCROLLING_STARTED" that closes it, swiped and tapped as a finger would.
class tst_TutorialItemRenderer : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void showsTheRecordOrABusyRow();
    void swipesChangeNothingOutsideFavourites_data();
    void swipesChangeNothingOutsideFavourites();
    void aLeftSwipeOpensItsBarAndClosesTheOthers();
    void aRightOrVerticalSwipeClosesAShownBar();
    void leavingFavouritesClosesShownBarsButNotOneSlidingIn();
    void theRemoveButtonDeletesThroughTheHostAndOpensNothing();
    void anotherRecordKeepsTheBarAsItWas();
    void theScrollingEventHasItsTypesAndFields();

private:
    TutorialItemRenderer* row(int index) const;
    void swipe(int index, QPoint from, QPoint to);
    void endSlides();

    // Owns the list and the model as their Qt parent, so m_list and m_model dangle from cleanup()
    // until the next init() sets them again.
    std::unique_ptr<QWidget> m_window;
    platform::ui::List* m_list = nullptr;
    platform::ui::ListModel* m_model = nullptr;
    FakeHost m_host;
    // The same shared pointers as in the model, so a test can check that the host was handed this
    // very record.
    QList<catalogue::OutputPtr> m_records;
};

void tst_TutorialItemRenderer::init()
{
    // Assigned in place rather than replaced: the rows are given &m_host, so its address has to
    // stay the same. This also turns favourites back on and drops the deletes of the test before.
    m_host = FakeHost();
    m_window = std::make_unique<QWidget>();
    m_window->resize(480, 500);
    m_list = new platform::ui::List(m_window.get());
    m_list->setGeometry(m_window->rect());
    m_list->setRowHeight(TutorialItemRenderer::ROW_HEIGHT);
    m_list->setItemRendererFactory(
        [this](QWidget* parent) { return new TutorialItemRenderer(&m_host, parent); });
    m_records = {tutorial("1", "First"), tutorial("2", "Second"), tutorial("3", "Third")};
    QVariantList items;
    for (const auto& record : m_records) {
        items << QVariant::fromValue(record);
    }
    m_model = new platform::ui::ListModel(items, m_window.get());
    m_list->setDataProvider(m_model);
    m_window->show();
    // When this fails in init(), Qt Test does not run the test function that follows.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void tst_TutorialItemRenderer::cleanup()
{
    m_window.reset();
}

TutorialItemRenderer* tst_TutorialItemRenderer::row(int index) const
{
    // Null when the list has no renderer at the index or it is of another type.
    return qobject_cast<TutorialItemRenderer*>(m_list->rendererAt(index));
}

void tst_TutorialItemRenderer::swipe(int index, QPoint from, QPoint to)
{
    // Callers give points relative to the row, and this shifts them into the viewport: (400, 40)
    // on row 1 becomes (400, ROW_HEIGHT + 40). That holds while the list is not scrolled.
    const int y = index * TutorialItemRenderer::ROW_HEIGHT;
    Finger(m_window.get()).swipe(m_list->viewport(), from + QPoint(0, y), to + QPoint(0, y), 120);
}

void tst_TutorialItemRenderer::endSlides()
{
    QCoreApplication::processEvents(); // the bar's slide-in starts on the next turn
    for (int i = 0; i < m_model->count(); ++i) {
        if (TutorialItemRenderer* r = row(i)) {
            // Both effects are ended on each row, playing or not. The tests count on this leaving
            // an untouched row at 2 and a bar that has just slid in at 1.
            r->wipeEffect()->end();
            r->wipeEffectOut()->end();
        }
    }
}

void tst_TutorialItemRenderer::showsTheRecordOrABusyRow()
{
    TutorialItemRenderer* first = row(0);
    QVERIFY(first);
    QCOMPARE(first->height(), TutorialItemRenderer::ROW_HEIGHT);
    QCOMPARE(first->width(), m_list->viewport()->width());
    QCOMPARE(first->currentState(), TutorialItemRenderer::STATE_NORMAL);
    QCOMPARE(first->titleLabel()->text(), QString("First"));
    QVERIFY(first->titleLabel()->isVisibleTo(first));
    QVERIFY(!first->busyIndicator()->isVisibleTo(first));
    // A fresh row starts at 2, not 0, which tells a bar never shown from one that was closed.
    QCOMPARE(first->FLAGSTATE(), 2);
    QVERIFY(!first->actBar()->isVisibleTo(first));

    auto placeholder = std::make_shared<catalogue::Output>();
    placeholder->setIsLoading(true);
    m_model->append(QVariant::fromValue(placeholder));
    // The placeholder follows the three records of init(), so its index is 3. No event loop turn
    // comes between, so the row must be there as soon as append() returns.
    TutorialItemRenderer* busy = row(3);
    QVERIFY(busy);
    QCOMPARE(busy->currentState(), TutorialItemRenderer::STATE_LOADING);
    QVERIFY(busy->busyIndicator()->isVisibleTo(busy));
    QVERIFY(!busy->titleLabel()->isVisibleTo(busy));
}

void tst_TutorialItemRenderer::swipesChangeNothingOutsideFavourites_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::newRow("left") << QPoint(400, 40) << QPoint(80, 40);
    QTest::newRow("right") << QPoint(80, 40) << QPoint(400, 40);
}

void tst_TutorialItemRenderer::swipesChangeNothingOutsideFavourites()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    m_host.favorites = false;
    // Created before the swipe, since a spy records just what is emitted during its lifetime.
    // Outside favourites the row must not announce anything either, or it would close bars
    // elsewhere.
    QSignalSpy sent(&browse::BrowseApplication::current().dispatcher(),
                    &platform::core::EventDispatcher::eventDispatched);
    swipe(0, from, to);
    endSlides();
    QCOMPARE(row(0)->FLAGSTATE(), 2);
    QVERIFY(!row(0)->actBar()->isVisibleTo(row(0)));
    QCOMPARE(sent.count(), 0);
}

void tst_TutorialItemRenderer::aLeftSwipeOpensItsBarAndClosesTheOthers()
{
    QSignalSpy sent(&browse::BrowseApplication::current().dispatcher(),
                    &platform::core::EventDispatcher::eventDispatched);
    swipe(1, QPoint(400, 40), QPoint(80, 40));
    // The bar is visible at once, but the state stays 0 until the slide-in has ended.
    QCOMPARE(row(1)->FLAGSTATE(), 0);
    QVERIFY(row(1)->actBar()->isVisibleTo(row(1)));
    QCOMPARE(sent.count(), 1);
    // The signal's first argument is the event type and its second the event itself.
    QCOMPARE(sent.first().at(0).toString(), browse::ScrollingEvent::SCROLLING_STARTED);
    const auto event = sent.first().at(1).value<browse::ScrollingEvent>();
    QVERIFY(!event.bubbles());
    QVERIFY(!event.cancelable());
    endSlides();
    QCOMPARE(row(1)->FLAGSTATE(), 1);
    QCOMPARE(row(1)->actBar()->geometry(), row(1)->rect());

    // Row A opens; row B's shown bar slides out.
    swipe(0, QPoint(400, 40), QPoint(80, 40));
    // Row 0's swipe dispatched SCROLLING_STARTED, and row 1, at state 1, answered by starting to
    // slide out before the swipe helper returned.
    QVERIFY(row(1)->wipeEffectOut()->isPlaying());
    endSlides();
    QCOMPARE(row(0)->FLAGSTATE(), 1);
    QCOMPARE(row(1)->FLAGSTATE(), 0);
    // A closed bar is parked just past the row's right edge, so x equals the row's width; open, x
    // is 0.
    QCOMPARE(row(1)->actBar()->x(), row(1)->width());
}

void tst_TutorialItemRenderer::aRightOrVerticalSwipeClosesAShownBar()
{
    // On a row whose bar was never shown, neither does anything.
    swipe(0, QPoint(80, 40), QPoint(400, 40));
    QCOMPARE(row(0)->FLAGSTATE(), 2);

    swipe(0, QPoint(400, 40), QPoint(80, 40));
    endSlides();
    QCOMPARE(row(0)->FLAGSTATE(), 1);
    swipe(0, QPoint(80, 40), QPoint(400, 40));
    QVERIFY(row(0)->wipeEffectOut()->isPlaying());
    endSlides();
    QCOMPARE(row(0)->FLAGSTATE(), 0);

    // Opening works from 0 as it does from 2, so the bar can be shown again after it was closed.
    swipe(0, QPoint(400, 40), QPoint(80, 40));
    endSlides();
    QCOMPARE(row(0)->FLAGSTATE(), 1);
    // Handed straight to the row, so this covers its answer to a downward swipe and not how a
    // finger's path is recognised as one.
    row(0)->onSwipe(platform::ui::SwipeGesture{platform::ui::SwipeGesture::Direction::Down, 0, 1});
    endSlides();
    QCOMPARE(row(0)->FLAGSTATE(), 0);
}

void tst_TutorialItemRenderer::leavingFavouritesClosesShownBarsButNotOneSlidingIn()
{
    // Row 1 starts sliding in; row 0 opens all the way meanwhile.
    swipe(1, QPoint(400, 40), QPoint(80, 40));
    // This swipe announces itself as well, while row 1 is still sliding in, and row 1 has to
    // ignore it.
    swipe(0, QPoint(400, 40), QPoint(80, 40));
    QCoreApplication::processEvents();
    QVERIFY(row(1)->wipeEffect()->isPlaying());
    // Ends row 0's slide alone. endSlides() would finish row 1 too, and the test needs one bar
    // shown and one still moving when the event arrives.
    row(0)->wipeEffect()->end();
    QCOMPARE(row(0)->FLAGSTATE(), 1);

    // The catalogue screen leaves favourites mode.
    browse::BrowseApplication::current().dispatcher().dispatchEvent(
        browse::ScrollingEvent::SCROLLING_STARTED);
    QVERIFY(row(0)->wipeEffectOut()->isPlaying());
    // Row 1 is still at 0 here, so the event passes it by and its slide-in runs on to state 1.
    QVERIFY(!row(1)->wipeEffectOut()->isPlaying());
    endSlides();
    QCOMPARE(row(0)->FLAGSTATE(), 0);
    QCOMPARE(row(1)->FLAGSTATE(), 1);
}

void tst_TutorialItemRenderer::theRemoveButtonDeletesThroughTheHostAndOpensNothing()
{
    // Watches for a tap on the button falling through to the list, which would count as a click on
    // the row.
    QSignalSpy tapped(m_list, &platform::ui::List::clicked);
    swipe(2, QPoint(400, 40), QPoint(80, 40));
    endSlides();
    QPushButton* remove = row(2)->removeButton();
    QVERIFY(remove->isVisible());
    QVERIFY(remove->width() >= 44);
    Finger(m_window.get()).tap(remove, remove->rect().center());
    // Shared pointers compare by address, so a copy of the record would not pass.
    QCOMPARE(m_host.deleted, QList<catalogue::OutputPtr>{m_records.at(2)});
    QCOMPARE(tapped.count(), 0);
    // The row leaves its bar as it is.
    QCOMPARE(row(2)->FLAGSTATE(), 1);

    // A bar still shown after favourites mode ended deletes nothing.
    m_host.favorites = false;
    // The button is still there and takes the tap, but the mode is looked up at tap time, so the
    // count of deletes stays at 1.
    Finger(m_window.get()).tap(remove, remove->rect().center());
    QCOMPARE(m_host.deleted.size(), 1);
    QCOMPARE(tapped.count(), 0);
}

void tst_TutorialItemRenderer::anotherRecordKeepsTheBarAsItWas()
{
    swipe(0, QPoint(400, 40), QPoint(80, 40));
    endSlides();
    TutorialItemRenderer* first = row(0);
    m_model->set(0, QVariant::fromValue(tutorial("9", "Replaced")));
    // The list reuses the row widget for the new record. The bar's state belongs to the widget, so
    // it survives the change.
    QCOMPARE(row(0), first);
    QCOMPARE(first->titleLabel()->text(), QString("Replaced"));
    QCOMPARE(first->FLAGSTATE(), 1);
    QVERIFY(first->actBar()->isVisibleTo(first));
    QCOMPARE(first->actBar()->x(), 0);
}

void tst_TutorialItemRenderer::theScrollingEventHasItsTypesAndFields()
{
    using browse::ScrollingEvent;
    QCOMPARE(ScrollingEvent::SCROLLING_STARTED, QStringLiteral("SCROLLING_STARTED"));
    QCOMPARE(ScrollingEvent::SCROLLING_STOPPED, QStringLiteral("SCROLLING_STOPPED"));
    QCOMPARE(ScrollingEvent::TAP_ACTION, QStringLiteral("TAP_ACTION"));
    QCOMPARE(ScrollingEvent::DELETE_ACTION, QStringLiteral("DELETE_ACTION"));
    ScrollingEvent event(ScrollingEvent::TAP_ACTION, true, true);
    QCOMPARE(event.type(), QStringLiteral("TAP_ACTION"));
    QVERIFY(event.bubbles() && event.cancelable());
    QVERIFY(!event.userObj().isValid());
    // Without a user object or id set, the event carries an invalid QVariant and 0.
    QCOMPARE(event.userId(), 0);
    event.setUserObj(QStringLiteral("row"));
    // A negative id has to come back unchanged.
    event.setUserId(-7);
    QCOMPARE(event.userObj(), QVariant(QStringLiteral("row")));
    QCOMPARE(event.userId(), -7);
}

QTEST_MAIN(tst_TutorialItemRenderer)
#include "tst_TutorialItemRenderer.moc"
