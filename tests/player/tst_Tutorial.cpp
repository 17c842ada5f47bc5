/*
 * Drives a Tutorial player through recordings built in memory and checks the picture, the buttons,
 * the current time and the emitted events. A recording's items are numbered by time from 0, and
 * the expected pictures mostly come from a second player that draws the same recording cut at a
 * given time. Playing, redrawing and waiting all run on virtual time, so a test acts, advances the
 * clock by an exact number of milliseconds and then looks. The usual pattern is to load a
 * recording, let the first render finish, clear the event spies if needed, and only then act. Fake
 * fill and balloon tools can be put into the dispatch table to make the timing of their reports
 * predictable.
 */
#include "PlayerFixture.h"
#include "RecordingBuilder.h"

#include "player/CloseTutorialEvent.h"
#include "player/PlayListEvent.h"
#include "player/UrlPngEvent.h"
#include "player/Tutorial.h"
#include "player/TutorialEvent.h"

#include "drawing/Fill_.h"
#include "drawing/ToolTable.h"
#include "platform/display/Shape.h"
#include "platform/timing/Timer.h"
#include "platform/timing/VirtualTime.h"

#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <memory>

using player::PlayListEvent;
using player::Tutorial;
using player::TutorialEvent;
using testsupport::FakeHost;
using testsupport::makePlayer;

namespace {

// Serves both as the size of the recordings and as the area the player is given in most tests, so
// all the pixel positions used below must stay inside 400 × 300.
constexpr double W = 400;
constexpr double H = 300;
// These colours carry no alpha bits, while a pixel read from an image does. Compare them through
// hasColour, which masks the alpha off; a direct comparison with an opaque pixel would fail.
const QRgb RED = 0xff0000;
const QRgb GREEN = 0x00ff00;
const QRgb BLUE = 0x0000ff;

// Sets only the colour and the width and leaves the other pen fields at their defaults. With the
// default width of 6 a probe on the stroke's centre line lands well inside the ink, away from
// blended edges.
RecordingPen pen(QRgb colour, int width = 6)
{
    RecordingPen p;
    p.lineColor = colour;
    p.pxLine = width;
    return p;
}

// A horizontal stroke of 11 points from x = 20 to x = 220 at height y.
std::vector<QPointF> stroke(double y, int n = 11)
{
    // Point i lies at x = 20 + 20 · i, so for a stroke that starts at time 0 the pen's x follows
    // directly from the time: time 3 is x = 80. The probes rely on this spacing: x = 30 lies in
    // the first segment, 110 in the middle and 200 on the tenth point.
    std::vector<QPointF> out;
    for (int i = 0; i < n; ++i) {
        out.emplace_back(20 + 20 * i, y);
    }
    return out;
}

// Three uses (red, green, blue), each a step: step ends 10 and 21, end time 32 appended.
RecordingBuilder threeSteps()
{
    RecordingBuilder rec;
    rec.draw(stroke(50), pen(RED)).stepEnd();
    rec.draw(stroke(150), pen(GREEN)).stepEnd();
    // The last stroke gets no stepEnd(), so a test can extend the recording itself: calling
    // stepEnd() on the result adds 32, and a further stroke then takes the times 33 to 43.
    rec.draw(stroke(250), pen(BLUE));
    return rec;
}

// The same recording cut after time t, drawn by a fresh player at once: what the canvas must
// show when the player has drawn everything up to and including t.
QImage drawnUpTo(const RecordingBuilder& full, double t)
{
    RecordingBuilder cut;
    for (std::size_t k = 0; k < full.arrTool.size(); ++k) {
        // Stopping at the first late use relies on start times in ascending order. It also means
        // that later uses are not touched at all: only points are read below, whereas a balloon's
        // items are reached through its states, so a recording with a balloon is cut before the
        // balloon starts.
        if (full.arrTimeTool[k] > t) {
            break;
        }
        std::vector<QPointF> at;
        const auto& items = *full.arrDraw[k].points;
        for (const auto& p : items) {
            // A use that is under way at t keeps its items up to and including t. Cutting
            // threeSteps() at 16 keeps the whole red stroke and the green points at times 11 to
            // 16; cutting at 0 still keeps one red point.
            if (p.time <= t) {
                at.emplace_back(p.x, p.y);
            }
        }
        // The pen is rebuilt field by field, so a pen property that matters to a picture has to be
        // copied here as well. The fill colour bgColor is not among the copied fields; the tests
        // with FILL uses probe pixels instead of comparing with this picture.
        RecordingPen p;
        const auto& r = full.arrTool[k];
        p.holst = r.holst;
        p.pxLine = r.pxLine;
        p.lineColor = r.lineColor;
        p.alphaLine = r.alphaLine;
        p.typeLine = r.typeLine;
        cut.use(r.name, at, p);
    }
    Tutorial reference;
    reference.rootBaseWidth = W;
    reference.rootBaseHeight = H;
    reference.initXML(W, H, cut.arrTool, cut.arrDraw, cut.arrTimeTool, {}, Tutorial::MODE_VIEW,
                      Tutorial::FILE_DRA);
    // Enough virtual time for the yields of a short recording.
    platform::timing::Scheduler& s = platform::timing::Scheduler::instance();
    // The cast is unchecked and holds only while the scheduler runs on a virtual clock, which is
    // why init() creates the VirtualTime first. The scheduler is a global instance, so these 2000
    // ms pass for anything else waiting on it too; the tests therefore call this helper once their
    // own player has come to rest.
    auto& clock = static_cast<platform::timing::VirtualClock&>(s.clock());
    clock.advance(2000);
    return reference.renderCanvas();
}

// Demands a fully opaque pixel of exactly this colour, so a blended edge pixel and an empty one
// both count as not having it. The mask drops the alpha byte because the colour constants have
// none.
bool hasColour(const QImage& image, int x, int y, QRgb rgb)
{
    const QRgb p = image.pixel(x, y);
    return qAlpha(p) == 255 && (p & 0xffffff) == rgb;
}

// Which of the three strokes show at x: "RGB", "R--" and so on.
QString strokesAt(const QImage& image, int x = 110)
{
    // The rows probed are the heights of the strokes in threeSteps(). Strokes at other heights,
    // such as the red one at y = 100 that some tests add, do not appear in the result.
    QString out;
    out += hasColour(image, x, 50, RED) ? QLatin1Char('R') : QLatin1Char('-');
    out += hasColour(image, x, 150, GREEN) ? QLatin1Char('G') : QLatin1Char('-');
    out += hasColour(image, x, 250, BLUE) ? QLatin1Char('B') : QLatin1Char('-');
    return out;
}

// Stand-ins for tools that come later, plugged into the dispatch table. The flood fill
// reports its last item at once, whatever its range; the balloon adds 16 display objects per
// run and steps through its states every 10 ms.
class FakeFill final : public drawing::ITool {
public:
    // Keeps the context with its layer and items for the later start(). The fake uses no timer,
    // which is why the three overrides below have nothing to do.
    explicit FakeFill(drawing::ToolContext context) : m_context(std::move(context)) {}
    void onTimerComplete() override {}
    void speed(double) override {}
    void stopDraw() override {}
    void start()
    {
        // The position reported is the last item of the use, even when the run's target lies
        // earlier. The use must have at least one item, since size() - 1 would wrap round on an
        // empty list.
        report(drawing::StopTimerEvent::STOP_EXIT_CUR_TIME,
               drawing::pointHandle(m_context.items.points, m_context.items.points->size() - 1));
    }

private:
    drawing::ToolContext m_context;
};

class FakeBalloon final : public drawing::ITool {
public:
    // The callback captures this, so the object has to stay where it was built; the table creates
    // it through make_shared and passes only the pointer on.
    explicit FakeBalloon(drawing::ToolContext context) : m_context(std::move(context))
    {
        m_timer.setDelay(10);
        m_timer.setCallback([this] { onTimerComplete(); });
    }
    void speed(double) override {}
    void stopDraw() override { m_timer.stop(); }
    void start(const drawing::ToolStart& run)
    {
        // The objects are added on each start, before it is known whether anything will animate. A
        // resumed balloon therefore adds another 16, and the player has to take the earlier ones
        // away for the child count to stay right.
        for (int i = 0; i < Tutorial::BALLOON_CHILDREN; ++i) {
            m_context.layer->addChild(std::make_shared<platform::display::Shape>());
        }
        m_index = int(run.curPosForTool);
        m_target = int(run.goToPosForTool);
        // An at-once draw, or a start already at its target, reports the end from within start()
        // without touching the timer, so the caller must be ready for a report before start() has
        // returned.
        if (run.speedDraw || m_index >= m_target) {
            m_index = m_target;
            report(drawing::StopTimerEvent::STOP_EXIT_CUR_TIME, pointAt(m_index));
            return;
        }
        m_timer.start();
    }
    void onTimerComplete() override
    {
        // The timer is stopped and started again for each state, so every state waits a fresh 10
        // ms. Going from index 0 to target 3 gives CUR_TIME for 1 and 2 and then a single
        // STOP_EXIT_CUR_TIME for 3, after which the timer stays off.
        m_timer.stop();
        ++m_index;
        if (m_index >= m_target) {
            report(drawing::StopTimerEvent::STOP_EXIT_CUR_TIME, pointAt(m_target));
            return;
        }
        report(drawing::StopTimerEvent::CUR_TIME, pointAt(m_index));
        m_timer.start();
    }

private:
    drawing::TypeDrawAllPtr pointAt(int index) const
    {
        // Reads the recorded state without a range check, so index must lie within the use's
        // states; both callers pass positions between the run's start and its target.
        const auto& state = *(*m_context.items.states)[std::size_t(index)];
        return std::make_shared<drawing::TypeDrawAll>(state.time, state.x, state.y);
    }
    drawing::ToolContext m_context;
    platform::timing::Timer m_timer;
    int m_index = 0;
    int m_target = 0;
};

// Starts from the standard table so that strokes are still drawn by the real tool, and puts the
// fakes in under the FILL and BALLOON names. Each start function casts the tool to the fake
// without a check, which holds because create in the same entry made it; keep the two in step.
drawing::ToolTable tableWithLaterTools()
{
    drawing::ToolTable table = drawing::ToolTable::standard();
    drawing::ToolEntry fill;
    fill.create = [](const drawing::ToolContext& c) { return std::make_shared<FakeFill>(c); };
    fill.start = [](drawing::ITool& tool, const drawing::ToolContext&, const drawing::ToolStart&) {
        static_cast<FakeFill&>(tool).start();
    };
    table.add(drawing::ToolNames::FILL, fill);
    drawing::ToolEntry balloon;
    balloon.create = [](const drawing::ToolContext& c) { return std::make_shared<FakeBalloon>(c); };
    balloon.start = [](drawing::ITool& tool, const drawing::ToolContext&,
                       const drawing::ToolStart& run) {
        static_cast<FakeBalloon&>(tool).start(run);
    };
    table.add(drawing::ToolNames::BALLOON, balloon);
    return table;
}

} // namespace

// Each test works on the members that init() builds anew. A test that swaps in another m_player
// leaves both spies bound to the old one, so it has to make its own spy if it wants to see events.
class TstTutorial final : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init() before and cleanup() after each test function, and for a data-driven
    // test around each row, so no row inherits a position, a recording or an event from the one
    // before.
    void init();
    void cleanup();

    void firstRenderShowsEverythingWithTheFirstRowSelected();
    void playAnimatesOnlyTheFirstStepAndPausesAtItsEnd();
    void seeksLeaveThePicturesUpToTheirTargets_data();
    void seeksLeaveThePicturesUpToTheirTargets();
    void stepListRowDrawsTheStepsBeforeAndAnimatesItsStep();
    void playingToTheEndShowsTheNextTutorialsOnce();
    void resumeWaitsForThePlayStartAndCursorFollowsThePen();

    void redrawYieldsAtBandsAndAfterStraightStarts_data();
    void redrawYieldsAtBandsAndAfterStraightStarts();

    void lineResumedAfterAPauseLeavesOneWholeLine();

    void swipeRightIsForwardAnyOtherIsBack_data();
    void swipeRightIsForwardAnyOtherIsBack();
    void tapRightAfterASwipeIsIgnored();

    void seekWhileAToolAnimatesLeavesNoStrayPixels();
    void playPauseAndTapsAreIgnoredDuringARedrawAtOnce();
    void deactivationStopsTheRun();
    void forwardWithoutStepEndsGoesToTheEnd();
    void tinyAndDamagedRecordingsDoNotCrash_data();
    void tinyAndDamagedRecordingsDoNotCrash();
    void clearAtTheTargetFinishesTheSeek();
    void unknownToolNameIsSkipped();
    void secondRecordingReplacesTheFirst();

    void laterToolsComeThroughTheDispatchTable();
    void fillReportingPastAStepEndStopsThere();

    void scalesTheCanvasToTheArea_data();
    void scalesTheCanvasToTheArea();
    void sortsStepEndsAndClampsSliderTargets();
    void stepMarkersSitAlongTheTrack_data();
    void stepMarkersSitAlongTheTrack();

    void aBackThatDoesNothingLeavesNoMarkForTheEnd_data();
    void aBackThatDoesNothingLeavesNoMarkForTheEnd();
    void aSeekCuttingABackOrForwardShortLeavesNoMarkForTheEnd_data();
    void aSeekCuttingABackOrForwardShortLeavesNoMarkForTheEnd();
    void aSeekCuttingAStepRowJumpShortIsASeek_data();
    void aSeekCuttingAStepRowJumpShortIsASeek();
    void backOntoTheSameRowStillLetsTheNextStepHideTheBusyIndicator();
    void repeatedStepEndsDoNotTrapBack();
    void stepEndsPastTheEndAreAllClamped();
    void stepListJumpEndingAtTheEndShowsPlay();
    void eventsOfTheUnusedHooks();
    void theFloodFillIsThePlayersHiddenChild();
    void stepEndsInsideARealLineAndBalloon();
    void theRealFloodFillReportsPastAStepEnd();
    void atTheDelayOf17AStepPlaysTwiceAsFast();

private:
    void load(const RecordingBuilder& rec, const QString& fileType = Tutorial::FILE_DRA);
    // 3000 ms is far more than any step of the short recordings needs: a start delay of 120 ms
    // plus eleven points at 34 ms comes to about half a second. Work that belongs after the run
    // has ended too early will show up within it as well.
    void finish(double ms = 3000) { m_time->advance(ms); }
    QStringList tutorialEvents() const;
    QStringList playListEvents() const;

    std::unique_ptr<platform::timing::VirtualTime> m_time;
    std::unique_ptr<FakeHost> m_host;
    std::unique_ptr<Tutorial> m_player;
    std::unique_ptr<QSignalSpy> m_events;
    std::unique_ptr<QSignalSpy> m_playList;
};

void TstTutorial::init()
{
    // The order matters: virtual time must be in place before a player can create timers, the host
    // must exist before the player is bound to it, and the spies need a live player to connect to.
    m_time = std::make_unique<platform::timing::VirtualTime>();
    m_host = std::make_unique<FakeHost>();
    m_player = makePlayer(*m_host, W, H);
    m_events = std::make_unique<QSignalSpy>(m_player.get(), &Tutorial::tutorialEvent);
    m_playList = std::make_unique<QSignalSpy>(m_player.get(), &Tutorial::playListEvent);
}

void TstTutorial::cleanup()
{
    // Takes things down in the reverse order of their dependence: the spies before the player they
    // watch, the player before the host it points to, and virtual time last, when no player is
    // left to use it.
    m_events.reset();
    m_playList.reset();
    m_player.reset();
    m_host.reset();
    m_time.reset();
}

void TstTutorial::load(const RecordingBuilder& rec, const QString& fileType)
{
    // Loads in view mode with the step ends the recording itself holds, and starts the first
    // render, which goes on as the clock advances. Tests that need another mode or their own step
    // ends call initXML directly.
    m_player->initXML(W, H, rec.arrTool, rec.arrDraw, rec.arrTimeTool, rec.arrPoint,
                      Tutorial::MODE_VIEW, fileType);
}

QStringList TstTutorial::tutorialEvents() const
{
    QStringList out;
    for (const auto& args : *m_events) {
        const auto e = args.at(0).value<TutorialEvent>();
        // A step-done event that reached the end gets the suffix ":end". An expected list with a
        // plain ON_STEP_DONE therefore also asserts that the event did not report the end.
        out << (e.type() == TutorialEvent::ON_STEP_DONE
                    ? e.type() + (e.reachedTheEnd() ? QStringLiteral(":end") : QString())
                    : e.type());
    }
    return out;
}

QStringList TstTutorial::playListEvents() const
{
    QStringList out;
    for (const auto& args : *m_playList) {
        out << args.at(0).value<PlayListEvent>().type();
    }
    return out;
}

void TstTutorial::firstRenderShowsEverythingWithTheFirstRowSelected()
{
    const RecordingBuilder rec = threeSteps();
    load(rec);
    QVERIFY2(m_host->busy, "the busy indicator shows while the first render runs");
    finish();

    QCOMPARE(m_player->renderCanvas(), drawnUpTo(rec, 32));
    QCOMPARE(strokesAt(m_player->renderCanvas()), QStringLiteral("RGB"));
    // The builder recorded only 10 and 21; the player added the end time 32 itself. That is why
    // three step rows and, further down, three markers are expected.
    QCOMPARE(m_player->getArrPoint(), (std::vector<double>{10, 21, 32}));
    QCOMPARE(m_player->steps().size(), 3);
    QCOMPARE(m_player->steps().at(1).toMap().value("label").toString(), QStringLiteral("2"));
    QCOMPARE(m_player->selectedStepRow(), 0);
    // The whole picture is on the canvas, yet no step counts as reached. This is what makes the
    // first Forward go to the first step and not past the end.
    QCOMPARE(m_player->getCurPoint(), -1);
    // A redraw at once leaves the current time on its target, here 32. An animated run leaves it
    // one past the last item drawn, so playing the same recording to its end gives 33.
    QCOMPARE(m_player->getCurTime(), 32.0);
    QVERIFY(m_player->btnPlayVisible());
    QVERIFY(!m_host->busy);
    QCOMPARE(tutorialEvents(), QStringList{TutorialEvent::ON_STEP_DONE});
    QCOMPARE(m_host->nextTutorials, 0);
    QCOMPARE(m_player->dragScrollSprite().numChildren(), 3);
}

void TstTutorial::playAnimatesOnlyTheFirstStepAndPausesAtItsEnd()
{
    const RecordingBuilder rec = threeSteps();
    load(rec);
    finish();
    m_events->clear();
    m_playList->clear();

    m_player->goPlay();
    QCOMPARE(tutorialEvents(), QStringList{TutorialEvent::ON_PLAY});
    QCOMPARE(playListEvents(),
             (QStringList{PlayListEvent::GO_PLAYLIST, PlayListEvent::CANCEL_PLAYLIST}));
    QVERIFY(m_player->btnPauseVisible());
    // Play after the first render starts from the beginning, and the finished picture is gone
    // before the call returns. The probe at x = 30 would catch even the first segment of a stroke.
    QCOMPARE(strokesAt(m_player->renderCanvas(), 30), QStringLiteral("---"));

    // Half-way through the first step (34 ms a point) only its start shows.
    m_time->advance(34 * 5);
    // Five delays of 34 ms bring the pen to about x = 120, between the two probes at 30 and 200.
    const QImage halfWay = m_player->renderCanvas();
    QVERIFY(hasColour(halfWay, 30, 50, RED));
    QVERIFY(!hasColour(halfWay, 200, 50, RED));

    finish();
    QCOMPARE(m_player->renderCanvas(), drawnUpTo(rec, 10));
    QCOMPARE(m_player->selectedStepRow(), 1);
    QCOMPARE(m_player->getCurTime(), 11.0);
    QVERIFY(m_player->btnPlayVisible());
    QVERIFY(!m_player->cursorVisible());
    QCOMPARE(tutorialEvents(), QStringList{TutorialEvent::ON_PLAY});
    QCOMPARE(m_host->nextTutorials, 0);
}

void TstTutorial::seeksLeaveThePicturesUpToTheirTargets_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<double>("drawnUpTo");
    QTest::addColumn<int>("row");

    // f: Forward, b: Back, 0/5/9: the slider at 0 %, 50 %, 100 % of the track.
    QTest::newRow("Forward after the first render shows the first step") << "f" << 10.0 << 1;
    // Each Forward moves to the next step end: 10, then 21, then the appended 32. The selected row
    // is the step that comes next, so it is 1 and then 2; at the end there is no further row and
    // it stays at 2.
    QTest::newRow("Forward twice shows two steps") << "ff" << 21.0 << 2;
    QTest::newRow("Forward three times shows everything and ends") << "fff" << 32.0 << 2;
    QTest::newRow("Back after two Forwards shows the first step") << "ffb" << 10.0 << 1;
    // The first step has no step end before it, so Back goes to time 0. The item at time 0 is
    // still drawn, which leaves one dot and not an empty canvas.
    QTest::newRow("Back after one Forward keeps only the first item") << "fb" << 0.0 << 0;
    QTest::newRow("slider at 0 % keeps only the first item") << "0" << 0.0 << 0;
    // Half of the end time 32 is 16. That lies between the step ends 10 and 21, inside the second
    // step, hence row 1.
    QTest::newRow("slider at 50 % stops half-way") << "5" << 16.0 << 1;
    QTest::newRow("slider at 100 % shows everything with row 0") << "9" << 32.0 << 0;
    QTest::newRow("slider after a Forward seeks from time 0") << "f5" << 16.0 << 1;
}

void TstTutorial::seeksLeaveThePicturesUpToTheirTargets()
{
    QFETCH(QString, steps);
    QFETCH(double, drawnUpTo);
    QFETCH(int, row);
    const RecordingBuilder rec = threeSteps();
    load(rec);
    finish();
    // Only the ratio of the position to the track length matters: 150 of 300 is 50 %. The length
    // has nothing to do with the width of the canvas.
    const double track = 300;
    for (const QChar step : steps) {
        switch (step.toLatin1()) {
        case 'f':
            m_player->clickForward();
            break;
        case 'b':
            m_player->clickBack();
            break;
        case '0':
            m_player->goDragScroll(0, track);
            break;
        case '5':
            m_player->goDragScroll(track / 2, track);
            break;
        case '9':
            m_player->goDragScroll(track, track);
            break;
        }
        // The clock runs on after each command so that its redraw is complete before the next one.
        // Commands that cut each other short have tests of their own below.
        finish();
        QVERIFY2(!m_player->scr().visible(), "the snapshot is gone once the redraw has stopped");
        QVERIFY(m_player->base().visible());
        QVERIFY(!m_host->busy);
    }
    // The leading :: is needed because the fetched column is a local variable with the same name
    // as the helper function.
    QCOMPARE(m_player->renderCanvas(), ::drawnUpTo(rec, drawnUpTo));
    QCOMPARE(m_player->selectedStepRow(), row);
    QVERIFY(m_player->btnPlayVisible());
}

void TstTutorial::stepListRowDrawsTheStepsBeforeAndAnimatesItsStep()
{
    const RecordingBuilder rec = threeSteps();
    load(rec);
    finish();
    m_events->clear();

    m_player->stepsList_clickHandler(1);
    // 40 ms leave room for a 17 ms yield in the at-once part, and for about one 34 ms pen delay at
    // most. The red stroke is then whole, while the green one is nowhere near its tenth point at x
    // = 200.
    m_time->advance(40);
    QCOMPARE(strokesAt(m_player->renderCanvas(), 200), QStringLiteral("R--"));
    QVERIFY2(!m_player->getSpeedDraw(), "the chosen step animates after the jump");
    finish();
    QCOMPARE(m_player->renderCanvas(), drawnUpTo(rec, 21));
    QCOMPARE(m_player->selectedStepRow(), 2);
    QCOMPARE(m_player->getCurTime(), 22.0);
    // A jump from the step list announces neither a play nor a finished step, although it
    // animates. Only Play itself emits ON_PLAY.
    QVERIFY(tutorialEvents().isEmpty());

    // Row 0 has no steps before it, so there is nothing to draw at once: the canvas is empty as
    // soon as the call returns and the first step animates from there.
    m_player->stepsList_clickHandler(0);
    QCOMPARE(strokesAt(m_player->renderCanvas(), 30), QStringLiteral("---"));
    finish();
    QCOMPARE(m_player->renderCanvas(), drawnUpTo(rec, 10));
    QCOMPARE(m_player->selectedStepRow(), 1);
    QVERIFY(tutorialEvents().isEmpty());
    // This spy has not been cleared since init(), so the check covers the loading and both jumps.
    QVERIFY(playListEvents().filter(PlayListEvent::GO_PLAYLIST).isEmpty());
}

void TstTutorial::playingToTheEndShowsTheNextTutorialsOnce()
{
    const RecordingBuilder rec = threeSteps();
    load(rec);
    finish();
    // Each Play runs one step and pauses, so three are needed for the three steps. The end hook
    // must fire after the last one only.
    for (int step = 0; step < 3; ++step) {
        m_player->goPlay();
        finish();
    }
    QCOMPARE(m_player->renderCanvas(), drawnUpTo(rec, 32));
    QCOMPARE(m_host->nextTutorials, 1);
    QVERIFY(m_player->reachedTheEnd);
    QCOMPARE(m_player->getCurTime(), 33.0);
    QVERIFY(playListEvents().contains(PlayListEvent::SHOW_PLAYLIST));

    // Play at the end starts again from an empty canvas, at once.
    m_player->goPlay();
    QCOMPARE(strokesAt(m_player->renderCanvas(), 30), QStringLiteral("---"));
    finish();
    QCOMPARE(m_player->renderCanvas(), drawnUpTo(rec, 10));
    // Starting over does not take back that the end was once reached, and the new first step must
    // not call the end hook a second time.
    QCOMPARE(m_host->nextTutorials, 1);
    QVERIFY(m_player->reachedTheEnd);
}

void TstTutorial::resumeWaitsForThePlayStartAndCursorFollowsThePen()
{
    const RecordingBuilder rec = threeSteps();
    load(rec);
    finish();
    m_player->goPlay();
    m_time->advance(34 * 3 + 1);
    QVERIFY(m_player->cursorVisible());
    QCOMPARE(m_player->cursorImageName(), QStringLiteral("drawCursor"));
    const double reported = m_player->getCurTime();
    // The red stroke starts at time 0, so the pen stands at x = 20 + 20 · time. The cursor image
    // sits 2 to the left and 19 above that point, which puts its tip on the pen.
    QCOMPARE(m_player->cursorPosition(), QPointF(20 + 20 * reported - 2, 50 - 19));

    m_player->goPause();
    QVERIFY(tutorialEvents().endsWith(TutorialEvent::ON_PAUSE));
    QVERIFY(!m_player->cursorVisible());
    const QImage paused = m_player->renderCanvas();
    m_time->advance(500);
    QCOMPARE(m_player->renderCanvas(), paused);

    m_player->goPlay();
    // Resuming in the middle waits 120 ms before the pen moves, so at 119 ms neither time nor
    // picture may have changed. Play from the very end has no such delay.
    m_time->advance(119);
    QCOMPARE(m_player->getCurTime(), reported);
    QCOMPARE(m_player->renderCanvas(), paused);
    finish();
    QCOMPARE(m_player->renderCanvas(), drawnUpTo(rec, 10));
    QCOMPARE(m_player->getCurTime(), 11.0);
}

void TstTutorial::redrawYieldsAtBandsAndAfterStraightStarts_data()
{
    QTest::addColumn<QString>("fileType");
    QTest::addColumn<double>("straightYield");
    QTest::newRow("compressed recording: 17 ms after 61 starts") << Tutorial::FILE_DRA << 17.0;
    QTest::newRow("text recording: 1 ms after 61 starts") << Tutorial::FILE_TXT << 1.0;
}

void TstTutorial::redrawYieldsAtBandsAndAfterStraightStarts()
{
    QFETCH(QString, fileType);
    QFETCH(double, straightYield);

    // A recording of 1700 one-point uses: time n is use n.
    constexpr int uses = 1700;
    RecordingBuilder rec;
    // One point per use makes the time equal to the index of the use. The points fill rows of 380,
    // so 1700 of them take five rows, from y = 10 to y = 50.
    for (int i = 0; i < uses; ++i) {
        rec.draw({QPointF(10 + i % 380, 10 + (i / 380) * 10)});
    }

    // Start times of each use, seen through the dispatch table.
    std::vector<double> startedAt;
    drawing::ToolTable table = drawing::ToolTable::standard();
    drawing::ToolEntry draw = *table.find(drawing::ToolNames::DRAW);
    // The standard create function is copied out before the entry is overwritten. The wrapper
    // calls this copy; calling draw.create from inside itself would never end.
    auto create = draw.create;
    // The wrapper notes the virtual time at which each tool is created and then hands over to the
    // standard tool, so the drawing does not change. It holds startedAt by reference, so no
    // further use may start once this function has returned.
    draw.create = [&startedAt, create, this](const drawing::ToolContext& context) {
        startedAt.push_back(m_time->now());
        return create(context);
    };
    table.add(drawing::ToolNames::DRAW, draw);
    m_player = std::make_unique<Tutorial>(table);
    m_player->setHost(m_host.get());
    m_player->rootBaseWidth = W;
    m_player->rootBaseHeight = H;
    // The spies made in init() are bound to the player that has just been replaced, so the events
    // of the new one need a spy here.
    QSignalSpy events(m_player.get(), &Tutorial::tutorialEvent);
    load(rec, fileType);
    finish(5000);

    // What the yields imply: the first start in each band of 800 waits 17 ms, and after 61
    // straight starts the next one waits.
    std::vector<double> expected;
    double clock = 0;
    int straight = 0;
    int bands = 0;
    // A separate model of the yields. Time 0 counts as start 1; time 1 has ceil(1/800) = 1, opens
    // a band, adds 17 ms and leaves the count alone; times 2 to 61 raise the count to 61; time 62
    // then waits and resets it. The band check comes first, so a start that opens a band neither
    // counts nor takes the other wait.
    for (int t = 0; t < uses; ++t) {
        if (std::ceil(t / 800.0) > bands) {
            clock += 17;
            ++bands;
        } else if (straight > 60) {
            straight = 0;
            clock += straightYield;
        } else {
            ++straight;
        }
        expected.push_back(clock);
    }
    QCOMPARE(startedAt.size(), expected.size());
    QCOMPARE(startedAt, expected);
    // Spot checks of the pattern: time 1 opens band 1, time 801 band 2.
    QCOMPARE(startedAt[1], 17.0);
    QCOMPARE(startedAt[61], 17.0);
    QCOMPARE(startedAt[62], 17.0 + straightYield);
    // Time 800 still belongs to band 1, as ceil(800/800) is 1, while 801 gives 2. The wait falls
    // exactly between the two.
    QVERIFY(startedAt[801] - startedAt[800] == 17.0);
    QCOMPARE(m_player->getCurTime(), double(uses - 1));

    int startPlayTool = 0;
    for (const auto& args : events) {
        startPlayTool +=
            args.at(0).value<TutorialEvent>().type() == TutorialEvent::ON_START_PLAY_TOOL;
    }
    // The text format announces the start of tool playing once for the whole redraw, not once per
    // use; the compressed format does not announce it.
    QCOMPARE(startPlayTool, fileType == Tutorial::FILE_TXT ? 1 : 0);
}

void TstTutorial::lineResumedAfterAPauseLeavesOneWholeLine()
{
    RecordingBuilder rec;
    rec.line(stroke(150), pen(RED, 4));
    load(rec);
    finish();
    const QImage whole = m_player->renderCanvas();
    QCOMPARE(m_player->holst2().numChildren(), 1);

    m_player->goPlay();
    m_time->advance(17 * 5 + 1);
    m_player->goPause();
    const double pausedAt = m_player->getCurTime();
    QVERIFY(pausedAt > 0 && pausedAt < 10);
    // The half-drawn line is one display object on the layer. The counts after resuming show that
    // it is taken away when the line is drawn again, as otherwise there would be two.
    QCOMPARE(m_player->holst2().numChildren(), 1);

    m_player->goPlay();
    // One millisecond past the 120 ms start delay: the line tool has started again but the line is
    // not complete.
    m_time->advance(121);
    QCOMPARE(m_player->holst2().numChildren(), 1);
    const QImage resumed = m_player->renderCanvas();
    // Probes 5 pixels before the point where the line had stopped. Pausing at time 3, for
    // instance, stops at x = 80 and probes 75, so the resumed line must at once reach back to its
    // first point.
    QVERIFY2(hasColour(resumed, int(20 + 20 * pausedAt) - 5, 150, RED),
             "the resumed line shows its segment to where it stopped");
    finish();
    QCOMPARE(m_player->holst2().numChildren(), 1);
    QCOMPARE(m_player->renderCanvas(), whole);
}

void TstTutorial::swipeRightIsForwardAnyOtherIsBack_data()
{
    QTest::addColumn<int>("offsetX");
    QTest::addColumn<double>("drawnUpTo");
    // The player stands at step end 10 when the swipe comes, so Forward leads to 21 and Back to
    // time 0. Only the sign of the offset decides, and 0 counts as Back.
    QTest::newRow("swipe to the right is Forward") << 1 << 21.0;
    QTest::newRow("swipe to the left is Back") << -1 << 0.0;
    QTest::newRow("vertical swipe is Back") << 0 << 0.0;
}

void TstTutorial::swipeRightIsForwardAnyOtherIsBack()
{
    QFETCH(int, offsetX);
    QFETCH(double, drawnUpTo);
    const RecordingBuilder rec = threeSteps();
    load(rec);
    finish();
    m_player->clickForward();
    finish();
    // Cleared so that first() below is an event of the swipe and not one left from loading or from
    // the Forward.
    m_playList->clear();

    m_player->userInteractionLayer_gestureSwipeHandler(offsetX);
    QVERIFY(m_player->isSwiping());
    QCOMPARE(playListEvents().first(), PlayListEvent::GO_PLAYLIST);
    finish();
    QCOMPARE(m_player->renderCanvas(), ::drawnUpTo(rec, drawnUpTo));
    QVERIFY(!m_player->isSwiping());
}

void TstTutorial::tapRightAfterASwipeIsIgnored()
{
    const RecordingBuilder rec = threeSteps();
    load(rec);
    finish();
    m_player->userInteractionLayer_gestureSwipeHandler(1);
    // The waits add up from the swipe: the tap at 200 ms falls inside the 250 ms, the one at 260
    // ms outside. The redraw is already over at 100 ms, so the first tap is ignored because of the
    // swipe alone.
    finish(100);
    QVERIFY(!m_player->isDrawingAtOnce());
    m_events->clear();

    m_time->advance(100);
    m_player->userInteractionLayer_clickHandler();
    QVERIFY2(tutorialEvents().isEmpty(), "a tap within 250 ms of a swipe does nothing");

    m_time->advance(60);
    m_player->userInteractionLayer_clickHandler();
    QCOMPARE(tutorialEvents(), QStringList{TutorialEvent::ON_PLAY});
    m_time->advance(200);
    m_player->userInteractionLayer_clickHandler();
    QCOMPARE(tutorialEvents(), (QStringList{TutorialEvent::ON_PLAY, TutorialEvent::ON_PAUSE}));
}

void TstTutorial::seekWhileAToolAnimatesLeavesNoStrayPixels()
{
    const RecordingBuilder rec = threeSteps();
    load(rec);
    finish();
    m_player->goPlay();
    m_time->advance(34 * 4);
    QVERIFY(hasColour(m_player->renderCanvas(), 30, 50, RED));

    // The pen is in mid-stroke here. Its tool has to be stopped before the redraw, or its next
    // timer tick would add points to a canvas that should hold a single dot.
    m_player->goDragScroll(0, 300);
    finish();
    QCOMPARE(m_player->renderCanvas(), drawnUpTo(rec, 0));

    m_player->stepsList_clickHandler(2);
    // 40 ms cover the at-once part of the jump and three pen delays put the tool inside the third
    // step. That step starts after 21, so Back goes to the step end before it, 10.
    m_time->advance(40 + 34 * 3);
    m_player->clickBack();
    finish();
    QCOMPARE(m_player->renderCanvas(), drawnUpTo(rec, 10));

    // A seek during the Play start delay cancels that start too.
    m_player->goPlay();
    m_time->advance(60);
    // 60 ms is half of the 120 ms start delay. If the waiting start survived the Forward, the
    // animation would run on past 21 and Play would not be the visible button at the end.
    m_player->clickForward();
    finish();
    QCOMPARE(m_player->renderCanvas(), drawnUpTo(rec, 21));
    QVERIFY(m_player->btnPlayVisible());
}

void TstTutorial::playPauseAndTapsAreIgnoredDuringARedrawAtOnce()
{
    const RecordingBuilder rec = threeSteps();
    load(rec);
    // The first render yields at time 1, so it is still running here.
    QVERIFY(m_player->isDrawingAtOnce());
    // All four commands are refused while the first render runs: none leaves an event, and the
    // slider does not redirect the render, which still ends at 32.
    m_player->goPause();
    m_player->goPlay();
    m_player->userInteractionLayer_clickHandler();
    m_player->goDragScroll(150, 300);
    QVERIFY(tutorialEvents().isEmpty());
    QVERIFY(m_host->busy);
    finish();
    QCOMPARE(m_player->renderCanvas(), drawnUpTo(rec, 32));
    QCOMPARE(tutorialEvents(), QStringList{TutorialEvent::ON_STEP_DONE});

    // The first step is one tool use, drawn within the call; the second redraw yields.
    m_player->clickForward();
    QVERIFY(!m_player->isDrawingAtOnce());
    // A second redraw crosses from time 0 into the first band of 800 and so has to wait 17 ms
    // before its second use. That leaves a redraw in progress on which Play can be tried.
    m_player->clickForward();
    QVERIFY(m_player->isDrawingAtOnce());
    m_player->goPlay();
    QVERIFY(tutorialEvents().filter(TutorialEvent::ON_PLAY).isEmpty());
    finish();
    QCOMPARE(m_player->renderCanvas(), drawnUpTo(rec, 21));
}

void TstTutorial::deactivationStopsTheRun()
{
    const RecordingBuilder rec = threeSteps();
    load(rec);
    finish();
    m_player->goPlay();
    m_time->advance(34 * 4);
    m_player->deactivate();
    const QImage left = m_player->renderCanvas();
    const double at = m_player->getCurTime();
    // Letting 3000 ms pass shows that no timer was left running. Picture and time must both stay
    // as they were at the moment of deactivation.
    finish();
    QCOMPARE(m_player->renderCanvas(), left);
    QCOMPARE(m_player->getCurTime(), at);

    // A pending Play start goes too, and so does a redraw under way.
    m_player->goPlay();
    m_time->advance(50);
    // 50 ms into the start delay nothing has been drawn yet, so only the waiting start is there to
    // be cancelled and the time must still be the old one.
    m_player->deactivate();
    finish();
    QCOMPARE(m_player->getCurTime(), at);
    // The first Forward draws one use within the call; the second yields before its second use and
    // is then interrupted in the middle.
    m_player->clickForward();
    m_player->clickForward();
    QVERIFY(m_player->isDrawingAtOnce());
    m_player->deactivate();
    QVERIFY(!m_player->isDrawingAtOnce());
    const QImage stopped = m_player->renderCanvas();
    finish();
    QCOMPARE(m_player->renderCanvas(), stopped);
}

void TstTutorial::forwardWithoutStepEndsGoesToTheEnd()
{
    RecordingBuilder rec;
    rec.draw(stroke(50), pen(RED)).draw(stroke(150), pen(GREEN));
    load(rec);
    finish();
    QVERIFY(m_player->steps().isEmpty());
    // The end time is appended only to a recording that has step ends. Without any, the list stays
    // empty, there are no rows, and Forward has just the end to go to.
    QVERIFY(m_player->getArrPoint().empty());

    m_player->clickForward();
    finish();
    QCOMPARE(m_player->renderCanvas(), drawnUpTo(rec, 21));
    // Going to the end with Forward counts as reaching it, unlike a slider seek to the same place,
    // which leaves the hook uncalled.
    QCOMPARE(m_host->nextTutorials, 1);
    QVERIFY(m_player->reachedTheEnd);
    QVERIFY(!m_host->busy);

    // Back without step ends redraws nothing.
    m_player->clickBack();
    finish();
    QCOMPARE(m_player->renderCanvas(), drawnUpTo(rec, 21));

    // Play runs the whole recording in one run and ends with the end hook.
    m_events->clear();
    m_player->goPlay();
    finish(5000);
    QCOMPARE(m_player->renderCanvas(), drawnUpTo(rec, 21));
    QCOMPARE(tutorialEvents(), (QStringList{TutorialEvent::ON_PLAY,
                                            TutorialEvent::ON_STEP_DONE + QStringLiteral(":end")}));
    QCOMPARE(m_host->nextTutorials, 2);
}

void TstTutorial::tinyAndDamagedRecordingsDoNotCrash_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("one point") << 0;
    QTest::newRow("one point with a step end") << 1;
    QTest::newRow("no tool use") << 2;
    QTest::newRow("a use without items") << 3;
    QTest::newRow("lists of different lengths") << 4;
}

void TstTutorial::tinyAndDamagedRecordingsDoNotCrash()
{
    QFETCH(int, kind);
    RecordingBuilder rec;
    switch (kind) {
    case 0:
        rec.draw({QPointF(50, 50)});
        break;
    case 1:
        rec.draw({QPointF(50, 50)}).stepEnd();
        break;
    case 2:
        break;
    case 3:
        rec.draw({QPointF(50, 50), QPointF(60, 60)}).draw({});
        break;
    case 4:
        rec.draw({QPointF(50, 50), QPointF(60, 60)});
        // Adds a seventh time and a tool record without the matching draw entry, so a loop bounded
        // by one list would run over the end of another.
        rec.arrTimeTool.push_back(7);
        rec.arrTool.push_back(RecordingBuilder::record(drawing::ToolNames::DRAW));
        break;
    }
    load(rec);
    finish();
    // Runs through Forward, Play, Back, slider, step row and swipe in turn. Getting to the end is
    // the main check; the values at the bottom only have to be usable numbers.
    m_player->clickForward();
    finish();
    m_player->goPlay();
    finish();
    m_player->clickBack();
    finish();
    m_player->goDragScroll(150, 300);
    finish();
    // A position left of the track on a track of length 0: the target is a ratio of the two, so
    // the zero length must not lead to a value that is not finite.
    m_player->goDragScroll(-50, 0);
    finish();
    m_player->stepsList_clickHandler(0);
    finish();
    m_player->userInteractionLayer_gestureSwipeHandler(1);
    finish();
    QVERIFY(m_player->sliderValue() >= 0);
    QVERIFY(std::isfinite(m_player->progressFraction()));
}

void TstTutorial::clearAtTheTargetFinishesTheSeek()
{
    RecordingBuilder rec;
    rec.draw(stroke(50), pen(RED)).clear().stepEnd();
    rec.draw(stroke(150), pen(GREEN));
    load(rec);
    finish();
    // The first render goes through all uses, so CLEAR has wiped the red stroke and only what came
    // after it remains.
    QCOMPARE(strokesAt(m_player->renderCanvas()), QStringLiteral("-G-"));

    m_events->clear();
    // The step ends on the CLEAR itself, so the target is an item that draws nothing. The seek
    // must still finish its bookkeeping: snapshot hidden, canvas back, busy indicator off and the
    // step reported as done.
    m_player->clickForward();
    finish();
    QCOMPARE(strokesAt(m_player->renderCanvas()), QStringLiteral("---"));
    QVERIFY(!m_player->scr().visible());
    QVERIFY(m_player->base().visible());
    QVERIFY(!m_host->busy);
    QCOMPARE(tutorialEvents(), QStringList{TutorialEvent::ON_STEP_DONE});

    // In animated play the step end on the CLEAR is passed without a pause.
    m_player->stepsList_clickHandler(0);
    finish();
    QCOMPARE(strokesAt(m_player->renderCanvas()), QStringLiteral("-G-"));
    QCOMPARE(m_host->nextTutorials, 1);
}

void TstTutorial::unknownToolNameIsSkipped()
{
    RecordingBuilder rec;
    rec.draw(stroke(50), pen(RED));
    rec.use(QStringLiteral("SPRAY"), {QPointF(1, 1), QPointF(2, 2), QPointF(3, 3)});
    rec.stepEnd();
    rec.draw(stroke(150), pen(GREEN));
    load(rec);
    finish();
    QCOMPARE(strokesAt(m_player->renderCanvas()), QStringLiteral("RG-"));
    // The unknown use is not drawn but keeps its times: 0 to 10 red, 11 to 13 skipped, 14 to 24
    // green. Dropping it altogether would shift everything after it.
    QCOMPARE(m_player->getEndTime(), 24.0);
    QCOMPARE(tutorialEvents(), QStringList{TutorialEvent::ON_STEP_DONE});

    m_player->clickForward();
    finish();
    QCOMPARE(strokesAt(m_player->renderCanvas()), QStringLiteral("R--"));
    // The Forward stopped at 13, the last item of the skipped use. Play must be able to go on from
    // a place where no tool was run.
    m_player->goPlay();
    finish();
    QCOMPARE(strokesAt(m_player->renderCanvas()), QStringLiteral("RG-"));
    QCOMPARE(m_host->nextTutorials, 1);
}

void TstTutorial::secondRecordingReplacesTheFirst()
{
    load(threeSteps());
    finish();
    m_player->clickForward();
    finish();

    RecordingBuilder second;
    second.draw(stroke(150), pen(GREEN)).stepEnd().draw(stroke(250), pen(BLUE));
    load(second);
    finish();
    QCOMPARE(m_player->renderCanvas(), drawnUpTo(second, 21));
    // Two markers, for 10 and the appended 21. Markers left from the first recording would add to
    // the count.
    QCOMPARE(m_player->dragScrollSprite().numChildren(), 2);
    QCOMPARE(m_player->steps().size(), 2);
    QCOMPARE(m_player->getCurPoint(), -1);

    // The step reached in the first recording must be forgotten, or this Forward would go on from
    // there and not stop at 10.
    m_player->clickForward();
    finish();
    QCOMPARE(m_player->renderCanvas(), drawnUpTo(second, 10));
}

void TstTutorial::laterToolsComeThroughTheDispatchTable()
{
    m_player = std::make_unique<Tutorial>(tableWithLaterTools());
    m_player->setHost(m_host.get());
    m_player->rootBaseWidth = W;
    m_player->rootBaseHeight = H;
    RecordingBuilder rec;
    rec.draw(stroke(50), pen(RED)).stepEnd();
    rec.balloon({QPointF(50, 100), QPointF(60, 100), QPointF(70, 100), QPointF(80, 100),
                 QPointF(90, 100), QPointF(100, 100)});
    rec.draw(stroke(250), pen(BLUE));
    load(rec);
    finish();
    auto& layer = m_player->holst2();
    // One object for each stroke and 16 for the balloon, in the order of the uses.
    QCOMPARE(layer.numChildren(), 1 + 16 + 1);

    m_player->goPlay();
    finish();
    QCOMPARE(m_player->getCurTime(), 11.0);
    m_player->goPlay();
    // 120 ms of start delay and 25 ms of balloon, enough for two of its 10 ms states. The six
    // states take the times 11 to 16, so the balloon is under way but not finished.
    m_time->advance(120 + 25);
    QCOMPARE(m_player->getCurTools(), drawing::ToolNames::BALLOON);
    QCOMPARE(m_player->cursorImageName(), QStringLiteral("balloonCursor"));
    m_player->goPause();
    const double pausedAt = m_player->getCurTime();
    QVERIFY(pausedAt > 11 && pausedAt < 16);
    QCOMPARE(layer.numChildren(), 1 + 16);

    // The interrupted balloon's 16 objects go before it starts again where it stopped.
    m_player->goPlay();
    m_time->advance(121);
    // Without the removal there would be 1 + 16 + 16 objects here, because the fake adds a full
    // set each time it starts.
    QCOMPARE(layer.numChildren(), 1 + 16);
    finish();
    QCOMPARE(layer.numChildren(), 1 + 16 + 1);
    QCOMPARE(strokesAt(m_player->renderCanvas()), QStringLiteral("R-B"));
    QCOMPARE(m_host->nextTutorials, 1);
}

void TstTutorial::fillReportingPastAStepEndStopsThere()
{
    m_player = std::make_unique<Tutorial>(tableWithLaterTools());
    m_player->setHost(m_host.get());
    // Made after the player was swapped, since m_events still belongs to the player from init().
    QSignalSpy events(m_player.get(), &Tutorial::tutorialEvent);
    RecordingBuilder rec;
    rec.draw(stroke(50), pen(RED));
    rec.use(drawing::ToolNames::FILL, {QPointF(5, 5), QPointF(5, 5), QPointF(5, 5)});
    rec.arrPoint.push_back(11); // inside the fill's range
    rec.draw(stroke(150), pen(GREEN));
    load(rec);
    finish();
    events.clear();

    m_player->goPlay();
    finish();
    // The fill covers the times 11 to 13 and reports 13, although the step ends at 11. The run
    // must accept the later position and stop, with the time one past it at 14, and not wait for
    // an 11 that will not come.
    QCOMPARE(m_player->getCurTime(), 14.0);
    QVERIFY(m_player->btnPlayVisible());
    QCOMPARE(events.count(), 2);
    QCOMPARE(events.at(1).at(0).value<TutorialEvent>().type(), TutorialEvent::ON_STEP_DONE);

    // The next Play goes on from 14, so the fill does not run again, and ends one past the last
    // time 24.
    m_player->goPlay();
    finish();
    QCOMPARE(strokesAt(m_player->renderCanvas()), QStringLiteral("RG-"));
    QCOMPARE(m_player->getCurTime(), 25.0);
    QCOMPARE(m_host->nextTutorials, 1);
}

void TstTutorial::scalesTheCanvasToTheArea_data()
{
    QTest::addColumn<double>("w");
    QTest::addColumn<double>("h");
    QTest::addColumn<double>("scaleX");
    QTest::addColumn<double>("scaleY");
    QTest::addColumn<QString>("state");
    QTest::newRow("wider than the area") << 800.0 << 400.0 << 1.2 << 1.2 << QString();
    // Both ratios agree here: 960/300 and 640/200 are 3.2. In the row before, the width ratio
    // 960/800 = 1.2 is used on both axes, although the height ratio would be 1.6.
    QTest::newRow("narrower than 400") << 300.0 << 200.0 << 3.2 << 3.2 << QString();
    QTest::newRow("proportions of the area") << 450.0 << 300.0 << 2.1333 << 2.1333 << QString();
    // Square and upright recordings are stretched on each axis by itself: 960/600 = 1.6 across and
    // 640/600 ≈ 1.0667 down. Their proportions are not kept.
    QTest::newRow("square fills the area") << 600.0 << 600.0 << 1.6 << 1.0667 << QString();
    QTest::newRow("upright is Portrait") << 500.0 << 900.0 << 1.92 << 0.7111 << Tutorial::PORTRAIT;
}

void TstTutorial::scalesTheCanvasToTheArea()
{
    QFETCH(double, w);
    QFETCH(double, h);
    QFETCH(double, scaleX);
    QFETCH(double, scaleY);
    QFETCH(QString, state);
    m_player->rootBaseWidth = 960;
    m_player->rootBaseHeight = 640;
    RecordingBuilder rec;
    rec.draw({QPointF(10, 10)});
    m_player->initXML(w, h, rec.arrTool, rec.arrDraw, rec.arrTimeTool, {}, Tutorial::MODE_VIEW,
                      Tutorial::FILE_DRA);
    // The expected factors are rounded to four decimals, hence the tolerance.
    QVERIFY(std::abs(m_player->base().scaleX() - scaleX) < 1e-3);
    QVERIFY(std::abs(m_player->base().scaleY() - scaleY) < 1e-3);
    QCOMPARE(m_player->currentState(), state);
    // The layers keep the size of the recording; only the container around them is scaled.
    QCOMPARE(m_player->holst1().width(), w);
    QCOMPARE(m_player->holst2().height(), h);
}

void TstTutorial::sortsStepEndsAndClampsSliderTargets()
{
    RecordingBuilder rec;
    rec.draw(RecordingBuilder::zigzag(120, W, H), pen(RED));
    m_player->initXML(W, H, rec.arrTool, rec.arrDraw, rec.arrTimeTool, {10, 9, 100, 500},
                      Tutorial::MODE_VIEW, Tutorial::FILE_DRA);
    finish();
    // Sorted; the last one above the end time is clamped to it.
    QCOMPARE(m_player->getArrPoint(), (std::vector<double>{9, 10, 100, 119}));

    // Positions outside the track stop at its ends: -40 gives time 0 and 900 on a track of 300
    // gives the last time, 119.
    m_player->goDragScroll(-40, 300);
    QCOMPARE(m_player->getGoToTime(), 0.0);
    finish();
    m_player->goDragScroll(900, 300);
    QCOMPARE(m_player->getGoToTime(), 119.0);
    finish();
    QCOMPARE(m_player->renderCanvas(), drawnUpTo(rec, 119));
}

void TstTutorial::stepMarkersSitAlongTheTrack_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<double>("reach");
    QTest::newRow("view mode: the width less 140") << Tutorial::MODE_VIEW << W - 140;
    QTest::newRow("edit mode: the width less 240") << Tutorial::MODE_EDIT << W - 240;
}

void TstTutorial::stepMarkersSitAlongTheTrack()
{
    QFETCH(QString, mode);
    QFETCH(double, reach);
    RecordingBuilder rec;
    rec.draw({QPointF(10, 10)}).stepEnd();
    rec.draw(stroke(50), pen(RED)).stepEnd();
    rec.draw(stroke(150), pen(GREEN));
    m_player->initXML(W, H, rec.arrTool, rec.arrDraw, rec.arrTimeTool, rec.arrPoint, mode,
                      Tutorial::FILE_DRA);
    finish();
    QCOMPARE(m_player->getArrPoint(), (std::vector<double>{0, 11, 22}));
    const auto& sprite = m_player->dragScrollSprite();
    QCOMPARE(sprite.numChildren(), 3);
    for (int i = 0; i < 3; ++i) {
        const QPointF centre = sprite.getChildAt(i)->boundsInParent().center();
        // A marker's centre is its share of the reach plus 4. In view mode the reach is 260, so
        // time 11 of 22 lies at 130 + 4 = 134; in edit mode it is 160 and the same step lies at
        // 84.
        const double x = reach / 22 * m_player->getArrPoint()[std::size_t(i)] + 4;
        QVERIFY2(std::abs(centre.x() - x) < 0.01, qPrintable(QString::number(centre.x())));
        QVERIFY(std::abs(centre.y() - Tutorial::CUR_SCROLL_HEIGHT / 2) < 0.01);
    }
}

void TstTutorial::aBackThatDoesNothingLeavesNoMarkForTheEnd_data()
{
    QTest::addColumn<bool>("withStepEnds");
    QTest::newRow("a recording without step ends") << false;
    QTest::newRow("back at the first step") << true;
}

void TstTutorial::aBackThatDoesNothingLeavesNoMarkForTheEnd()
{
    QFETCH(bool, withStepEnds);
    RecordingBuilder rec;
    if (withStepEnds) {
        // The first step is the first item alone: after one Back the player stands at time 0.
        rec.draw({QPointF(10, 10)}).stepEnd();
    }
    rec.draw(stroke(50), pen(RED)).draw(stroke(150), pen(GREEN));
    load(rec);
    finish();
    if (withStepEnds) {
        m_player->clickBack();
        finish();
        QCOMPARE(m_player->getCurTime(), 0.0);
    }
    m_player->clickBack(); // nothing to go back to
    finish();

    // A seek to the very end draws everything at once; the user has not played to the end.
    m_player->goDragScroll(300, 300);
    finish();
    QCOMPARE(m_player->renderCanvas(), drawnUpTo(rec, rec.endTime()));
    QCOMPARE(m_host->nextTutorials, 0);
    QVERIFY(!m_player->reachedTheEnd);
}

void TstTutorial::aSeekCuttingABackOrForwardShortLeavesNoMarkForTheEnd_data()
{
    QTest::addColumn<bool>("forward");
    QTest::addColumn<bool>("thenARow");
    QTest::newRow("Forward, then the slider") << true << false;
    QTest::newRow("Back, then the slider") << false << false;
    QTest::newRow("Forward, then a step row, then the slider") << true << true;
}

void TstTutorial::aSeekCuttingABackOrForwardShortLeavesNoMarkForTheEnd()
{
    QFETCH(bool, forward);
    QFETCH(bool, thenARow);
    // Four uses, each a step: step ends 10, 21 and 32, end time 43.
    RecordingBuilder rec = threeSteps();
    // The added stepEnd() turns the end of the blue stroke, 32, into a step end, so the fourth
    // stroke gives a last step from 33 to 43.
    rec.stepEnd().draw(stroke(100), pen(RED));
    load(rec);
    finish();
    // Stops at 32, one step before the end. The Forward that follows heads for 43 and would count
    // as reaching the end, while a Back heads for 21.
    for (int i = 0; i < 3; ++i) {
        m_player->clickForward();
        finish();
    }
    QCOMPARE(m_player->renderCanvas(), drawnUpTo(rec, 32));

    // Either redraw yields before the second use (a new band of times): the seek comes then.
    if (forward) {
        m_player->clickForward();
    } else {
        m_player->clickBack();
    }
    QVERIFY(m_player->isDrawingAtOnce());
    if (thenARow) {
        // The jump draws the first step at once and animates the second to its end.
        m_player->stepsList_clickHandler(1);
        finish();
        QCOMPARE(m_player->renderCanvas(), drawnUpTo(rec, 21));
    }
    // A seek to the very end draws everything at once; the user has not played to the end.
    m_player->goDragScroll(300, 300);
    finish();
    QCOMPARE(m_player->renderCanvas(), drawnUpTo(rec, rec.endTime()));
    // Row 0 is what a slider seek to the end selects; a completed Forward would have left the last
    // row selected.
    QCOMPARE(m_player->selectedStepRow(), 0);
    QCOMPARE(m_host->nextTutorials, 0);
    QVERIFY(!m_player->reachedTheEnd);
}

void TstTutorial::aSeekCuttingAStepRowJumpShortIsASeek_data()
{
    QTest::addColumn<QString>("seek");
    QTest::addColumn<double>("drawnTo");
    QTest::newRow("the slider to the middle") << "slider" << 15.0;
    QTest::newRow("the slider to the end") << "slider" << 43.0;
    QTest::newRow("Back") << "back" << 21.0;
}

void TstTutorial::aSeekCuttingAStepRowJumpShortIsASeek()
{
    QFETCH(QString, seek);
    QFETCH(double, drawnTo);
    // Four uses, each a step: step ends 10, 21 and 32, end time 43.
    RecordingBuilder rec = threeSteps();
    rec.stepEnd().draw(stroke(100), pen(RED));
    load(rec);
    finish();

    // The jump to the last row draws the three steps before it at once, yielding before the
    // second use; the seek comes then.
    m_player->stepsList_clickHandler(3);
    QVERIFY(m_player->isDrawingAtOnce());
    if (seek == QLatin1String("slider")) {
        // Half a unit puts the position between two items: 300 · 15.5 / 43 is about 108, which
        // stands for 15.5, so rounding cannot lose the item at 15. For 43 the position lies beyond
        // the track and is limited to the end.
        m_player->goDragScroll(300 * (drawnTo + 0.5) / rec.endTime(), 300);
    } else {
        // The jump was heading for the fourth step, which starts after 32, so Back from there goes
        // to 21 even though the redraw had not got that far.
        m_player->clickBack();
    }
    finish();
    // It stops at its own target, as a seek does, and animates nothing of the jump's step.
    QCOMPARE(m_player->renderCanvas(), drawnUpTo(rec, drawnTo));
    QVERIFY(m_player->btnPlayVisible());
    // A second wait, to show that the animation the jump had planned does not start late.
    finish();
    QCOMPARE(m_player->renderCanvas(), drawnUpTo(rec, drawnTo));
    QCOMPARE(m_host->nextTutorials, 0);
    QVERIFY(!m_player->reachedTheEnd);
}

void TstTutorial::backOntoTheSameRowStillLetsTheNextStepHideTheBusyIndicator()
{
    load(threeSteps());
    finish();
    QCOMPARE(m_player->selectedStepRow(), 0);
    // Back right after the first render selects row 0, the row already selected.
    m_player->clickBack();
    finish();
    QVERIFY(!m_host->busy);

    // The jump to row 1 draws the first step at once and then animates the second.
    m_player->stepsList_clickHandler(1);
    m_time->advance(40);
    QVERIFY(!m_player->getSpeedDraw());
    QVERIFY2(!m_host->busy, "the busy indicator goes once the jump's step animates");
}

void TstTutorial::repeatedStepEndsDoNotTrapBack()
{
    RecordingBuilder rec;
    rec.draw(stroke(50), pen(RED)).stepEnd().stepEnd();
    rec.draw(stroke(150), pen(GREEN)).stepEnd();
    rec.draw(stroke(250), pen(BLUE));
    // The builder keeps both tens; it is the player that reduces them to one. With two equal step
    // ends, Back from the second would aim at 10 again and never get to 0.
    QCOMPARE(rec.arrPoint, (std::vector<double>{10, 10, 21}));
    load(rec);
    finish();
    QCOMPARE(m_player->getArrPoint(), (std::vector<double>{10, 21, 32}));
    QCOMPARE(m_player->steps().size(), 3);

    m_player->clickForward();
    finish();
    m_player->clickForward();
    finish();
    QCOMPARE(m_player->renderCanvas(), drawnUpTo(rec, 21));
    m_player->clickBack();
    finish();
    QCOMPARE(m_player->renderCanvas(), drawnUpTo(rec, 10));
    m_player->clickBack();
    finish();
    QCOMPARE(m_player->renderCanvas(), drawnUpTo(rec, 0));
    QCOMPARE(m_player->selectedStepRow(), 0);
}

void TstTutorial::stepEndsPastTheEndAreAllClamped()
{
    const RecordingBuilder rec = threeSteps();
    m_player->initXML(W, H, rec.arrTool, rec.arrDraw, rec.arrTimeTool, {40, 10, 50},
                      Tutorial::MODE_VIEW, Tutorial::FILE_DRA);
    finish();
    // After sorting and limiting to the end time the three values become 10, 32 and 32, and the
    // repeated end is kept once. Two steps remain, so two Plays reach the end.
    QCOMPARE(m_player->getArrPoint(), (std::vector<double>{10, 32}));
    QCOMPARE(m_player->steps().size(), 2);

    m_player->goPlay();
    finish();
    QCOMPARE(m_player->renderCanvas(), drawnUpTo(rec, 10));
    m_player->goPlay();
    finish();
    QCOMPARE(m_player->renderCanvas(), drawnUpTo(rec, 32));
    QVERIFY(m_player->reachedTheEnd);
    QCOMPARE(m_host->nextTutorials, 1);
}

void TstTutorial::stepListJumpEndingAtTheEndShowsPlay()
{
    m_player = std::make_unique<Tutorial>(tableWithLaterTools());
    m_player->setHost(m_host.get());
    m_player->rootBaseWidth = W;
    m_player->rootBaseHeight = H;
    RecordingBuilder rec;
    rec.draw(stroke(50, 6), pen(RED));
    // The flood fill reports its last item, the end, whatever its range.
    rec.use(drawing::ToolNames::FILL, {QPointF(5, 5), QPointF(5, 5), QPointF(5, 5)});
    // The short stroke takes the times 0 to 5 and the fill 6 to 8, so this step end lies inside
    // the fill. The at-once part of the jump to row 1 aims at 7, but the fill reports 8, the end,
    // and nothing is left to animate.
    rec.arrPoint.push_back(7);
    load(rec);
    finish();
    QCOMPARE(m_player->getArrPoint(), (std::vector<double>{7, 8}));

    m_player->stepsList_clickHandler(1);
    finish();
    QCOMPARE(m_host->nextTutorials, 1);
    QVERIFY2(m_player->btnPlayVisible(), "nothing plays: Play shows");
    QVERIFY(!m_player->btnPauseVisible());
    QVERIFY(!m_player->cursorVisible());
    QVERIFY(!m_host->busy);

    // Play then starts again from the beginning.
    m_player->goPlay();
    QCOMPARE(strokesAt(m_player->renderCanvas(), 30), QStringLiteral("---"));
    finish();
    QCOMPARE(strokesAt(m_player->renderCanvas(), 30), QStringLiteral("R--"));
}

void TstTutorial::eventsOfTheUnusedHooks()
{
    // The two event types are built directly, without a player, so only their stored values are
    // checked.
    const player::UrlPngEvent png(player::UrlPngEvent::GO_URL_PNG, QStringLiteral("draw.png"),
                                  QStringLiteral("sketch.png"));
    QCOMPARE(png.type(), QStringLiteral("go_url_png"));
    QCOMPARE(png.urlDraw(), QStringLiteral("draw.png"));
    QCOMPARE(png.urlSketch(), QStringLiteral("sketch.png"));
    QVERIFY(png.bubbles());
    const player::CloseTutorialEvent close(player::CloseTutorialEvent::CLOSE_TUTORIAL);
    QCOMPARE(close.type(), QStringLiteral("close_tutorial"));
    QVERIFY(close.bubbles());
}

void TstTutorial::theFloodFillIsThePlayersHiddenChild()
{
    std::shared_ptr<drawing::Fill_> fill;
    // Finds the fill by its type among the children of the view, so its place in the display order
    // does not matter.
    for (int i = 0; i < m_player->view().numChildren(); ++i) {
        if (auto child = std::dynamic_pointer_cast<drawing::Fill_>(m_player->view().getChildAt(i))) {
            fill = child;
        }
    }
    QVERIFY(fill);
    QCOMPARE(fill->name(), QStringLiteral("fill"));
    QVERIFY(!fill->visible());
    QCOMPARE(fill->width(), 10.0);
    QCOMPARE(fill->height(), 10.0);

    // That very object floods the recording's FILL uses.
    RecordingPen green;
    green.bgColor = GREEN;
    RecordingBuilder rec;
    rec.draw(stroke(50), pen(RED)).use(drawing::ToolNames::FILL, {QPointF(5, 5)}, green);
    load(rec);
    finish();
    // GREEN has no alpha bits, so the expected value is the same colour with a full alpha byte.
    // The point (5, 5) is well away from the stroke at y = 50, on ground that only the flood can
    // colour.
    QCOMPARE(fill->fillColor(), 0xff00ff00u);
    QCOMPARE(m_player->renderCanvas().pixel(5, 5), 0xff00ff00u);
}

void TstTutorial::stepEndsInsideARealLineAndBalloon()
{
    // The standard tools: a step ends half-way through a LINE, the next half-way through a
    // BALLOON.
    RecordingBuilder rec;
    rec.draw(stroke(50), pen(RED)).stepEnd();                  // 0 … 10
    rec.line(stroke(150), pen(GREEN, 4));                       // 11 … 21
    rec.arrPoint.push_back(15);
    std::vector<QPointF> states;
    for (int i = 0; i < 10; ++i) {
        states.emplace_back(40 + 10 * i, 200);
    }
    rec.balloon(states);                                        // 22 … 31
    rec.arrPoint.push_back(26);
    rec.draw(stroke(280), pen(BLUE));                           // 32 … 42
    load(rec);
    finish();
    const QImage whole = m_player->renderCanvas();
    auto& layer = m_player->holst2();
    QCOMPARE(layer.numChildren(), 1 + 1 + 16 + 1);

    m_player->goPlay();
    finish();
    QCOMPARE(m_player->getCurTime(), 11.0);
    // Paused inside the line: one line, from its first point to the point at time 15.
    m_player->goPlay();
    finish();
    QCOMPARE(m_player->getCurTime(), 16.0);
    QCOMPARE(layer.numChildren(), 2);
    QCOMPARE(m_player->renderCanvas(), drawnUpTo(rec, 15));
    // Resumed: the half line gives way to the whole line. A timed balloon plays all its
    // states whatever the target, so its report lies past the step end inside it: the run
    // stops there, as at a target.
    m_events->clear();
    m_player->goPlay();
    finish();
    QCOMPARE(m_player->getCurTime(), 32.0);
    QCOMPARE(tutorialEvents(), (QStringList{TutorialEvent::ON_PLAY, TutorialEvent::ON_STEP_DONE}));
    QCOMPARE(layer.numChildren(), 1 + 1 + 16);
    // The whole line, and the balloon in its last state only (90 × 60 from (130, 200)).
    const QImage atBalloonEnd = m_player->renderCanvas();
    // Time 15 is the fifth point of the line, at x = 100. Green at x = 210 therefore shows that
    // the line was completed after the pause.
    QVERIFY(hasColour(atBalloonEnd, 210, 150, GREEN));
    // The middle of the last state's box, which spans 130 to 220 across and 200 to 260 down. The
    // next probe, x = 60, lies only in the boxes of early states and must be transparent, as they
    // have been replaced.
    QVERIFY(hasColour(atBalloonEnd, 175, 230, 0xffffff));
    QCOMPARE(qAlpha(atBalloonEnd.pixel(60, 230)), 0);
    QVERIFY(!hasColour(atBalloonEnd, 110, 280, BLUE));
    m_player->goPlay();
    finish();
    QCOMPARE(layer.numChildren(), 1 + 1 + 16 + 1);
    QCOMPARE(m_player->renderCanvas(), whole);
    QCOMPARE(m_host->nextTutorials, 1);
}

void TstTutorial::theRealFloodFillReportsPastAStepEnd()
{
    RecordingBuilder rec;
    rec.draw(stroke(50), pen(RED));
    RecordingPen green;
    green.bgColor = GREEN;
    rec.use(drawing::ToolNames::FILL, {QPointF(5, 5), QPointF(5, 5), QPointF(5, 5)}, green);
    rec.arrPoint.push_back(11); // inside the fill's range
    rec.draw(stroke(150), pen(BLUE));
    load(rec);
    finish();
    m_events->clear();

    m_player->goPlay();
    finish();
    // The fill reports its last item: the run stops there, past the step end, as at a target.
    QCOMPARE(m_player->getCurTime(), 14.0);
    QVERIFY(m_player->btnPlayVisible());
    QCOMPARE(tutorialEvents(), (QStringList{TutorialEvent::ON_PLAY, TutorialEvent::ON_STEP_DONE}));
    // The flood covers the empty canvas around the red stroke; the blue one has not come.
    const QImage canvas = m_player->renderCanvas();
    QCOMPARE(canvas.pixel(5, 5), 0xff00ff00u);
    QCOMPARE(canvas.pixel(110, 250), 0xff00ff00u);
    QVERIFY(hasColour(canvas, 110, 50, RED));
    // The flood changes pixels but adds no object to this layer; the one child is the red stroke.
    QCOMPARE(m_player->holst2().numChildren(), 1);
}

void TstTutorial::atTheDelayOf17AStepPlaysTwiceAsFast()
{
    // Each round has its own host and player, with the delay set before the recording is loaded.
    // Both share the virtual time of the test, in which the player from init() has nothing loaded
    // to run.
    for (const double delay : {34.0, 17.0}) {
        FakeHost host;
        auto player = makePlayer(host, W, H);
        player->defaultTimerDelay = delay;
        const RecordingBuilder rec = threeSteps();
        player->initXML(W, H, rec.arrTool, rec.arrDraw, rec.arrTimeTool, rec.arrPoint,
                        Tutorial::MODE_VIEW, Tutorial::FILE_DRA);
        finish();
        // Play from the end starts at once; the pen then draws one point per delay: at 17 ms
        // the eleven points of the first step within 11 × 17 ms, at 34 ms about half of them.
        player->goPlay();
        // 188 ms hold eleven delays of 17 ms but only about five and a half of 34 ms, hence the
        // range from 4 to 7 for the slower player.
        m_time->advance(11 * 17 + 1);
        const double reached = player->getCurTime();
        if (delay == 17) {
            QCOMPARE(reached, 11.0);
            QVERIFY(player->btnPlayVisible());
        } else {
            QVERIFY2(reached >= 4 && reached <= 7, qPrintable(QString::number(reached)));
            QVERIFY(player->btnPauseVisible());
        }
    }
}

// Creates the application and runs the test slots. The test class is defined in a .cpp file, so
// the .moc file has to be included after it for its slots and meta-object code to be compiled in.
QTEST_MAIN(TstTutorial)
#include "tst_Tutorial.moc"
