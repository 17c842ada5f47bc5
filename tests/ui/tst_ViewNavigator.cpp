/*
 * Drives a ViewNavigator through pushes and pops and checks the stack, the data passed between
 * views and the order of their lifecycle signals. LoggingView writes each signal as "name:event"
 * into a log shared by all views of a test, so the order across views can be compared as one list.
 * Transitions are off by default, which makes a push or pop finish within the call; the tests that
 * need a slide switch them on. Popped views may be deleted later through the event loop, so tests
 * call flushDeletes() before they check that one is gone. The last tests cover view states, the
 * action bar and a custom skin for it.
 */
#include "platform/ui/ActionBar.h"
#include "platform/ui/ActionBarSkin.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewNavigator.h"

#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

using platform::ui::View;
using platform::ui::ViewNavigator;

namespace {

// A view that writes what happens to it into a shared log and hands back a fixed object.
class LoggingView final : public View {
public:
    // The log is written through a plain pointer and must outlive the view. The tests pass their
    // member, which outlives each window. Without a returnObject the view hands back an invalid
    // QVariant.
    LoggingView(const QString& name, QStringList* log, QVariant returnObject = {})
        : m_returnObject(std::move(returnObject))
    {
        setObjectName(name);
        // Builds one slot per event name. Keeping just the pointer is fine because the names are
        // string literals, which last for the whole program.
        auto record = [this, log](const char* what) {
            return [this, log, what] { log->append(objectName() + ':' + what); };
        };
        // Connected in the constructor and so before any handler a test adds. Qt calls slots in
        // the order of connection, so the entry is in the log before a test's handler reacts.
        connect(this, &View::addedToNavigator, this, record("added"));
        connect(this, &View::addedToStage, this, record("stage"));
        connect(this, &View::viewActivate, this, record("activate"));
        connect(this, &View::viewDeactivate, this, record("deactivate"));
        connect(this, &View::removing, this, record("removing"));
    }
    // The navigator takes this as the result of the view when popView() is called without an
    // object.
    QVariant createReturnObject() override { return m_returnObject; }

private:
    QVariant m_returnObject;
};

// Puts the navigation group at the left edge and the title label right after it, 30 high.
class LeftAlignedSkin final : public platform::ui::ActionBarSkin {
public:
    // Counts layouts in a variable of the test, since the bar takes over the skin and the test
    // keeps no access to it. The variable must outlive the skin.
    explicit LeftAlignedSkin(int* layouts) : m_layouts(layouts) {}
    QSize sizeHint(const platform::ui::ActionBar&) const override { return {100, 30}; }
    void layout(platform::ui::ActionBar& bar) override
    {
        ++*m_layouts;
        // Without navigation content the group gets width 0 and the title starts at the left edge.
        const int nw = bar.showsNavigation() ? bar.navigationGroup()->sizeHint().width() : 0;
        bar.navigationGroup()->setGeometry(0, 0, nw, bar.height());
        bar.titleLabel()->setGeometry(nw, 0, bar.width() - nw, bar.height());
    }
    void paint(QPainter& painter, const platform::ui::ActionBar& bar) override
    {
        painter.fillRect(bar.rect(), Qt::green);
    }

private:
    int* m_layouts;
};

void flushDeletes()
{
    // deleteLater() only posts an event. Sending the deferred deletes directly destroys those
    // objects now, without running an event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class tst_ViewNavigator : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void pushWithData();
    void pushThroughFactory();
    void popHandsReturnedObjectToViewBelow_data();
    void popHandsReturnedObjectToViewBelow();
    void activationOrder_data();
    void activationOrder();
    void popOnFirstViewDoesNothing();
    void pushDuringTransitionFinishesIt();
    void popToFirstView();
    void viewDeletedFromOutsideLeavesTheStack();
    void popFromActivationHandler();
    void viewStates();
    void actionBar();
    void actionBarSkin();

private:
    QWidget* window = nullptr;
    ViewNavigator* navigator = nullptr;
    QStringList log;
};

void tst_ViewNavigator::init()
{
    // All test functions share one object, so the log still holds entries from the test before.
    log.clear();
    window = new QWidget;
    window->resize(480, 640);
    navigator = new ViewNavigator(window);
    navigator->setGeometry(window->rect());
    navigator->setTransitionsEnabled(false);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
}

void tst_ViewNavigator::cleanup()
{
    delete window;
    // Deletes what was still waiting for the event loop, so that no view of this test is
    // destroyed, or writes to the log, during the next one.
    flushDeletes();
}

void tst_ViewNavigator::pushWithData()
{
    auto* first = new LoggingView("search", &log);
    navigator->pushView(first);
    auto* second = new LoggingView("tutorial", &log);
    const QVariantMap data{{"tutorialObj", QVariantMap{{"video_id", "42"}}},
                           {"isShowingFavorites", false}};
    // Created after the first push, so it counts the second one only.
    QSignalSpy changed(navigator, &ViewNavigator::viewChanged);
    navigator->pushView(second, data);

    QCOMPARE(navigator->activeView(), second);
    QCOMPARE(navigator->length(), 2);
    QCOMPARE(second->data().toMap(), data);
    QCOMPARE(second->navigator(), navigator);
    QVERIFY(second->isVisible());
    QCOMPARE(second->geometry(), navigator->rect());
    QVERIFY(!first->isVisible()); // covered, kept alive
    QVERIFY(!first->isActive());
    QVERIFY(second->isActive());
    QCOMPARE(changed.count(), 1);
    // Nothing has been popped, so there must be no returned object.
    QVERIFY(!navigator->poppedViewReturnedObject().isValid());
}

void tst_ViewNavigator::pushThroughFactory()
{
    // Here the navigator gets a function and makes the view itself by calling it; the data reaches
    // the view as with a ready-made one.
    navigator->pushView([this] { return new LoggingView("made", &log); },
                        QVariantMap{{"searchTerm", "cats"}});
    QVERIFY(navigator->activeView());
    QCOMPARE(navigator->activeView()->objectName(), QString("made"));
    QCOMPARE(navigator->activeView()->data().toMap().value("searchTerm"), QVariant("cats"));
}

void tst_ViewNavigator::popHandsReturnedObjectToViewBelow_data()
{
    QTest::addColumn<bool>("explicitObject");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("the popped view's own return object")
        << false << QVariant(QVariantMap{{"fromShowingFavorites", true}});
    // The top view has a return object of its own in this row too, so the object given to
    // popView() has to win over it.
    QTest::newRow("an object given to the pop")
        << true << QVariant(QVariantMap{{"isFavoriteRequested", true}});
}

void tst_ViewNavigator::popHandsReturnedObjectToViewBelow()
{
    QFETCH(bool, explicitObject);
    QFETCH(QVariant, expected);
    auto* below = new LoggingView("search", &log);
    navigator->pushView(below);
    // QPointer shows later whether the navigator has deleted the view.
    QPointer<View> top =
        new LoggingView("tutorial", &log, QVariantMap{{"fromShowingFavorites", true}});
    navigator->pushView(top.data());

    // The view below reads the object when it is added back, before it is activated.
    QVariant seenWhenAdded;
    QVariant seenWhenActivated;
    // Connected after the first push of this view, so the handlers record only its return to the
    // top.
    connect(below, &View::addedToNavigator, this,
            [&] { seenWhenAdded = navigator->poppedViewReturnedObject(); });
    connect(below, &View::viewActivate, this,
            [&] { seenWhenActivated = navigator->poppedViewReturnedObject(); });
    if (explicitObject) {
        navigator->popView(expected);
    } else {
        navigator->popView();
    }
    QCOMPARE(seenWhenAdded, expected);
    QCOMPARE(seenWhenActivated, expected);
    QCOMPARE(navigator->activeView(), below);
    QCOMPARE(navigator->length(), 1);
    QVERIFY(below->isVisible());
    flushDeletes();
    QVERIFY(top.isNull()); // a popped view ends

    navigator->pushView(new LoggingView("next", &log));
    // The returned object is valid only until the next push, so a view does not see the result of
    // an earlier pop.
    QVERIFY(!navigator->poppedViewReturnedObject().isValid());
}

void tst_ViewNavigator::activationOrder_data()
{
    QTest::addColumn<bool>("transitions");
    QTest::newRow("without transitions") << false;
    QTest::newRow("with a slide transition") << true;
}

void tst_ViewNavigator::activationOrder()
{
    QFETCH(bool, transitions);
    navigator->setTransitionsEnabled(transitions);
    navigator->setTransitionDuration(30);

    navigator->pushView(new LoggingView("A", &log));
    // The first view is activated at once even with transitions on, as there is no view to slide
    // away.
    QCOMPARE(log, QStringList({"A:added", "A:stage", "A:activate"}));

    log.clear();
    auto* b = new LoggingView("B", &log);
    navigator->pushView(b);
    if (transitions) {
        QVERIFY(navigator->isTransitionPlaying());
        QVERIFY(!b->isActive()); // activated once the slide has ended
        // The old view is already deactivated and the new one is on stage while the slide runs;
        // only "B:activate" is held back until the end.
        QCOMPARE(log, QStringList({"A:deactivate", "A:removing", "B:added", "B:stage"}));
        QTRY_VERIFY(!navigator->isTransitionPlaying());
        QCOMPARE(b->pos(), QPoint(0, 0));
    }
    QCOMPARE(log, QStringList({"A:deactivate", "A:removing", "B:added", "B:stage", "B:activate"}));

    log.clear();
    navigator->popView();
    // Passes at once when transitions are off and otherwise waits for the slide back.
    QTRY_VERIFY(!navigator->isTransitionPlaying());
    QCOMPARE(log, QStringList({"B:deactivate", "B:removing", "A:added", "A:stage", "A:activate"}));
}

void tst_ViewNavigator::popOnFirstViewDoesNothing()
{
    // The last view has to stay, so the pop must be dropped entirely: no signal, no deactivation,
    // and the object given is not used.
    auto* only = new LoggingView("A", &log);
    navigator->pushView(only);
    log.clear();
    navigator->popView(QVariant("ignored"));
    QCOMPARE(navigator->activeView(), only);
    QVERIFY(only->isActive());
    QVERIFY(log.isEmpty());
}

void tst_ViewNavigator::pushDuringTransitionFinishesIt()
{
    navigator->setTransitionsEnabled(true);
    // Long enough that the slide cannot end by itself during the test. Only the next push or
    // endTransition() can finish it.
    navigator->setTransitionDuration(10000);
    navigator->pushView(new LoggingView("A", &log));
    auto* b = new LoggingView("B", &log);
    navigator->pushView(b);
    QVERIFY(navigator->isTransitionPlaying());
    auto* c = new LoggingView("C", &log);
    // Pushed while B still slides in. The navigator has to complete B's slide, activation
    // included, before it starts the next one.
    navigator->pushView(c);
    // B was activated (and deactivated again) before C came in: every view sees a pair.
    QVERIFY(log.indexOf("B:activate") < log.indexOf("B:deactivate"));
    QVERIFY(log.indexOf("B:deactivate") < log.indexOf("C:added"));
    // Brings C's slide to its end at once, so the checks below need no waiting.
    navigator->endTransition();
    QVERIFY(c->isActive());
    QVERIFY(!b->isVisible());
    QCOMPARE(c->pos(), QPoint(0, 0));
}

void tst_ViewNavigator::popToFirstView()
{
    auto* first = new LoggingView("A", &log);
    navigator->pushView(first);
    QPointer<View> middle = new LoggingView("B", &log);
    navigator->pushView(middle.data());
    navigator->pushView(new LoggingView("C", &log));
    // B was activated when it was pushed. Clearing the log leaves only what the pop does.
    log.clear();
    navigator->popToFirstView();
    QCOMPARE(navigator->activeView(), first);
    QCOMPARE(navigator->length(), 1);
    // The views between top and first are dropped without being shown on the way.
    QVERIFY(!log.contains("B:activate"));
    flushDeletes();
    QVERIFY(middle.isNull());
}

void tst_ViewNavigator::viewDeletedFromOutsideLeavesTheStack()
{
    auto* first = new LoggingView("A", &log);
    navigator->pushView(first);
    auto* second = new LoggingView("B", &log);
    navigator->pushView(second);
    // Deletes the top view without popView(). The navigator has to notice, take it off the stack
    // and make the view below the active one.
    delete second;
    QCOMPARE(navigator->length(), 1);
    QCOMPARE(navigator->activeView(), first);
}

void tst_ViewNavigator::popFromActivationHandler()
{
    auto* first = new LoggingView("A", &log);
    navigator->pushView(first);
    auto* bounce = new LoggingView("B", &log);
    // With transitions off the activation happens inside pushView(), so this pop runs nested in
    // the push that is not yet finished.
    connect(bounce, &View::viewActivate, navigator, [this] { navigator->popView(); });
    QSignalSpy changed(navigator, &ViewNavigator::viewChanged);
    navigator->pushView(bounce);
    QCOMPARE(navigator->activeView(), first);
    QVERIFY(first->isActive());
    QCOMPARE(changed.count(), 1); // only the view that stays
    // The navigator must not announce B after its handler has removed it; the one signal carries
    // the view that is active at the end.
    QCOMPARE(changed.first().first().value<View*>(), first);
}

void tst_ViewNavigator::viewStates()
{
    // States work without a navigator, so the view stands alone here.
    View view;
    view.setStates({"initial", "searchResults"});
    QVERIFY(view.setCurrentState("initial"));
    QSignalSpy changes(&view, &View::currentStateChange);
    QVERIFY(view.setCurrentState("searchResults"));
    QVERIFY(view.setCurrentState("searchResults")); // same state: no event
    QCOMPARE(changes.count(), 1);
    QCOMPARE(changes.first().at(0).toString(), QString("initial"));
    QCOMPARE(changes.first().at(1).toString(), QString("searchResults"));
    // Matches the exact text, and the test also fails if the warning does not come.
    QTest::ignoreMessage(QtWarningMsg, "View: unknown view state nonsense");
    // An unknown state is refused with false and leaves the current one in place.
    QVERIFY(!view.setCurrentState("nonsense"));
    QCOMPARE(view.currentState(), QString("searchResults"));
}

void tst_ViewNavigator::actionBar()
{
    auto* view = new View;
    navigator->pushView(view);
    view->setTitle("<b>Cats</b>");
    // The title must appear literally: with rich text the tags would be interpreted and vanish
    // from the label.
    QCOMPARE(view->actionBar()->titleLabel()->textFormat(), Qt::PlainText);
    QCOMPARE(view->title(), QString("<b>Cats</b>"));
    QPointer<QWidget> back = new QLabel("Back");
    view->actionBar()->setNavigationContent(back);
    auto* search = new QLabel("Search");
    view->actionBar()->setActionContent(search);
    QVERIFY(back->isVisible());
    // Retried because the bar may lay out its groups only once events are processed.
    QTRY_VERIFY(search->mapTo(view, QPoint()).x() > back->mapTo(view, QPoint()).x() + 20);
    view->actionBar()->setNavigationContent(nullptr);
    // The bar owns its content and deletes it at once when it is replaced, with no need for
    // flushDeletes().
    QVERIFY(back.isNull());
    view->setActionBarVisible(false);
    QVERIFY(!view->actionBar()->isVisible());
    // Once the bar is hidden, the content moves up into its place.
    QTRY_COMPARE(view->content()->y(), 0);
}

void tst_ViewNavigator::actionBarSkin()
{
    auto* view = new View;
    navigator->pushView(view);
    platform::ui::ActionBar* bar = view->actionBar();
    int layouts = 0;
    bar->setSkin(std::make_unique<LeftAlignedSkin>(&layouts));
    // The height of 30 comes from the skin's sizeHint().
    QTRY_COMPARE(bar->height(), 30);
    QVERIFY(layouts > 0);
    auto* back = new QLabel("Back");
    back->setFixedWidth(60);
    // Set back to 0 so that the next check counts only layouts caused by the new content.
    layouts = 0;
    bar->setNavigationContent(back);
    QVERIFY(layouts > 0); // new content: laid out again
    QCOMPARE(bar->titleLabel()->x(), bar->navigationGroup()->sizeHint().width());
    // A pixel near the right edge, away from the navigation group, shows the green that the skin's
    // paint() fills in.
    QCOMPARE(bar->grab().toImage().pixelColor(bar->width() - 2, 2), QColor(Qt::green));
    bar->setSkin(nullptr);
    // Without a skin the bar has to arrange itself again, which needs its own QLayout enabled.
    QVERIFY(bar->layout()->isEnabled());
}

QTEST_MAIN(tst_ViewNavigator)
#include "tst_ViewNavigator.moc"
