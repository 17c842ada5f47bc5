/*
 * Runs the balloon tool over lists of states and checks its reports, its place on the timeline,
 * the children it adds to the layer and what it draws. BalloonRun makes the tool, attaches the log
 * before anything can be reported, sets the delay and starts it. A timed run then moves one item
 * per runPending of the virtual clock, while an instant run finishes inside the start call, which
 * the log marks with a star. Position is read from the pen shape, its outline from the recorded
 * graphics commands, and colours from a rendered image of the layer.
 */
#include "ToolFixture.h"

#include "drawing/Balloon_.h"
#include "drawing/ToolNames.h"
#include "drawing/ToolTable.h"

#include "platform/display/Shape.h"
#include "platform/display/TextField.h"
#include "platform/timing/VirtualTime.h"

#include <QTest>

#include <limits>

using namespace drawing;
using platform::display::Container;
using platform::display::Graphics;
using platform::display::Shape;
using platform::display::TextField;

namespace {

// Fixes the values most tests don't care about: a 2 pixel black outline, a yellow body, 14 pixel
// black regular text and a tail of 20 by 25 shifted by 5. Tests work out their expected numbers
// from these, so changing one here changes results further down.
TypeBalloonPtr state(double time, double x, double y, const QString& type = QStringLiteral("down"),
                     const QString& text = QStringLiteral("Hi"), double wi = 90, double he = 60)
{
    return std::make_shared<TypeBalloon>(QStringLiteral("Drawing"), time, x, y, 2, 0x000000,
                                         0xffff00, 14, 0x000000, QStringLiteral("Regular"), wi, he,
                                         20, 25, 5, type, QStringLiteral("center"), text, 1);
}

BalloonStatesPtr states(const std::vector<TypeBalloonPtr>& list)
{
    return std::make_shared<const BalloonStates>(list);
}

// States at times 100, 101 and 102, moving right.
BalloonStatesPtr threeStates()
{
    return states({state(100, 50, 50), state(101, 60, 50), state(102, 70, 50)});
}

// One BALLOON use started the way the player starts it: a new tool from the dispatch table,
// speed, then init.
struct BalloonRun {
    // A reference, so one clock can serve several runs in a test, and it must outlive them.
    platform::timing::VirtualTime& time;
    std::shared_ptr<Container> layer = makeLayer(400, 300);
    ToolTable table = ToolTable::standard();
    ToolContext context;
    std::shared_ptr<ITool> tool;
    std::unique_ptr<ReportLog> log;

    BalloonRun(platform::timing::VirtualTime& t, BalloonStatesPtr list) : time(t)
    {
        context.layer = layer;
        context.record = RecordingBuilder::record(ToolNames::BALLOON);
        context.items = ToolItems(std::move(list));
    }
    // Makes a new tool on each call but keeps the layer, so a second call plays a balloon resumed
    // on a layer that already holds drawing. The log is attached before speed and init, as a run
    // may report and even end inside init. It replaces the earlier log, so counts start again from
    // zero.
    void start(double delay, int from, bool instant, double goToTime)
    {
        tool = table.find(ToolNames::BALLOON)->create(context);
        log = std::make_unique<ReportLog>(*tool, [this] { return time.now(); });
        tool->speed(delay);
        ToolStart run;
        run.curPosForTool = from;
        run.speedDraw = instant;
        run.goToTime = goToTime;
        log->start([&] { table.find(ToolNames::BALLOON)->start(*tool, context, run); });
    }
    // The cast relies on the table creating a Balloon_ for this name. It can be used once start
    // has made the tool.
    Balloon_& balloon() const { return static_cast<Balloon_&>(*tool); }
    // The pen shape itself is moved to the state's x and y, and the outline is drawn from its own
    // origin. That is why this gives the state's position while lineEnds gives corners counted
    // from (0, 0).
    QPointF penAt() const { return {balloon().pen()->x(), balloon().pen()->y()}; }
};

// The end points of the pen's lines, in its own coordinates.
std::vector<QPointF> lineEnds(const Shape& pen)
{
    // Keeps the ends of straight lines and passes over moves and curves, so the four rounded
    // corners do not add to the count.
    std::vector<QPointF> out;
    for (const Graphics::Command& c : pen.graphics().commands()) {
        if (c.op == Graphics::Op::LineTo) {
            out.emplace_back(c.a, c.b);
        }
    }
    return out;
}

bool hasPoint(const std::vector<QPointF>& points, QPointF p)
{
    // QPointF compares with a small tolerance, so tiny rounding in a computed corner does not hide
    // a match.
    return std::find(points.begin(), points.end(), p) != points.end();
}

} // namespace

class tst_Balloon_ : public QObject {
    Q_OBJECT

private slots:
    void timedRunReportsEachLaterState_data();
    void timedRunReportsEachLaterState();
    void instantRunStopsAtTarget_data();
    void instantRunStopsAtTarget();
    void singleStateEndsInsideInit_data();
    void singleStateEndsInsideInit();
    void addsSixteenChildrenPerRun();
    void noStatesStillAddsSixteenChildrenAndEnds();
    void pointsAmongStatesChangeNothingShown();
    void stopDrawEndsTimedRunSilently();
    void bodyRadiusAndTail_data();
    void bodyRadiusAndTail();
    void drawsFilledBodyAtState();
    void outlineTakesTheStatesWidthAndColour();
    void textWrapsInsideBodyCentredVertically();
    void textStyle_data();
    void textStyle();
    void oversizedBodyIsCapped();
};

void tst_Balloon_::timedRunReportsEachLaterState_data()
{
    QTest::addColumn<double>("delay");
    // Both rows expect the same text. The ticks are let through by runPending while the clock
    // stands at 0, so the delay must not change what is reported or in which order.
    QTest::newRow("delay 17") << 17.0;
    QTest::newRow("delay 34") << 34.0;
}

void tst_Balloon_::timedRunReportsEachLaterState()
{
    QFETCH(double, delay);
    platform::timing::VirtualTime time;
    BalloonRun run(time, threeStates());
    run.start(delay, 0, false, 0);
    // init shows state 0 and reports nothing; ticks come on the next turns.
    QCOMPARE(run.log->count(), 0);
    QCOMPARE(run.balloon().cur(), 0);
    QCOMPARE(run.penAt(), QPointF(50, 50));
    QVERIFY(run.balloon().isRunning());

    time.runPending();
    QCOMPARE(run.log->text(), QStringLiteral("cur_time:101@0"));
    QCOMPARE(run.penAt(), QPointF(60, 50));
    // The last state brings two reports, first the ordinary one for its time and then the end.
    // Both carry time 102.
    time.runPending();
    QCOMPARE(run.log->text(),
             QStringLiteral("cur_time:101@0 cur_time:102@0 stop_exit_cur_time:102@0"));
    QCOMPARE(run.penAt(), QPointF(70, 50));
    QVERIFY(!run.balloon().isRunning());
    // The reports carry new points made from the states.
    const auto& end = *run.log->entries().back().event.cur;
    QCOMPARE(QPointF(end.x, end.y), QPointF(70, 50));
    QCOMPARE(end.time, 102u);
    // Gives a leftover timer the chance to fire. The count staying at 3 shows that the run has
    // really stopped.
    time.advance(100);
    QCOMPARE(run.log->count(), 3);
}

void tst_Balloon_::instantRunStopsAtTarget_data()
{
    QTest::addColumn<double>("target");
    QTest::addColumn<int>("shown");
    QTest::addColumn<QString>("reports");
    // An instant run shows the first state that reaches the target time and sends the end report
    // alone, with no cur_time on the way.
    QTest::newRow("101") << 101.0 << 1 << QStringLiteral("stop_exit_cur_time:101@0*");
    QTest::newRow("102") << 102.0 << 2 << QStringLiteral("stop_exit_cur_time:102@0*");
    // A target past the end stops at the last state and reports that state's own time, 102, and
    // not the 500 asked for.
    QTest::newRow("later") << 500.0 << 2 << QStringLiteral("stop_exit_cur_time:102@0*");
    // State 0 is shown in any case, so a target before it ends the run there at once, with time
    // 100.
    QTest::newRow("before the first") << 50.0 << 0 << QStringLiteral("stop_exit_cur_time:100@0*");
}

void tst_Balloon_::instantRunStopsAtTarget()
{
    QFETCH(double, target);
    QFETCH(int, shown);
    QFETCH(QString, reports);
    platform::timing::VirtualTime time;
    BalloonRun run(time, threeStates());
    run.start(17, 0, true, target);
    QCOMPARE(run.log->text(), reports);
    QCOMPARE(run.balloon().cur(), shown);
    // The states lie 10 apart starting at x = 50, so the index gives the place: shown = 2 means x
    // = 70.
    QCOMPARE(run.penAt(), QPointF(50 + 10 * shown, 50));
    QVERIFY(!run.balloon().isRunning());
}

void tst_Balloon_::singleStateEndsInsideInit_data()
{
    QTest::addColumn<bool>("instant");
    QTest::newRow("timed") << false;
    QTest::newRow("instant") << true;
}

void tst_Balloon_::singleStateEndsInsideInit()
{
    QFETCH(bool, instant);
    platform::timing::VirtualTime time;
    BalloonRun run(time, states({state(7, 30, 40)}));
    run.start(17, 0, instant, 0);
    // With one state there is nothing left to walk to, so even the timed run ends inside init, as
    // the star shows, and no tick is needed.
    QCOMPARE(run.log->text(), QStringLiteral("stop_exit_cur_time:7@0*"));
    QCOMPARE(run.penAt(), QPointF(30, 40));
    QCOMPARE(run.layer->numChildren(), Balloon_::CHILDREN);
}

void tst_Balloon_::addsSixteenChildrenPerRun()
{
    platform::timing::VirtualTime time;
    BalloonRun run(time, threeStates());
    // Earlier drawing on the layer stays below and survives the player's removal of 16.
    std::vector<std::shared_ptr<platform::display::DisplayObject>> earlier;
    // The three shapes take indexes 0 to 2, so the balloon's own children start at 3, with the pen
    // at 4 and the text at 5.
    for (int i = 0; i < 3; ++i) {
        earlier.push_back(std::make_shared<Shape>());
        run.layer->addChild(earlier.back());
    }
    run.start(17, 0, false, 0);
    QCOMPARE(run.layer->numChildren(), 3 + 16);
    QCOMPARE(run.layer->getChildAt(4),
             std::shared_ptr<platform::display::DisplayObject>(run.balloon().pen()));
    QCOMPARE(run.layer->getChildAt(5),
             std::shared_ptr<platform::display::DisplayObject>(run.balloon().txt()));
    time.runPending();
    // A step redraws the children already there. If a step added new ones, removing the last 16
    // later would leave pieces of the balloon behind.
    QCOMPARE(run.layer->numChildren(), 3 + 16);
    time.runPending();
    QVERIFY(run.log->ended());
    QCOMPARE(run.layer->numChildren(), 3 + 16);
    // Only the balloon shape and its text show.
    int shown = 0;
    for (int i = 3; i < run.layer->numChildren(); ++i) {
        // Counts the visible flag and not what is painted, so the two empty groups are counted
        // although they show nothing.
        shown += run.layer->getChildAt(i)->visible() ? 1 : 0;
    }
    QCOMPARE(shown, 4); // pen, text and the two empty groups
    QVERIFY(!run.layer->getChildAt(3)->visible());

    // A resumed balloon: the player removes the last 16 and starts a new one.
    run.layer->removeLast(Balloon_::CHILDREN);
    QCOMPARE(run.layer->numChildren(), 3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(run.layer->getChildAt(i), earlier[std::size_t(i)]);
    }
    // Starting from index 1 shows state 1 straight away, so the pen is at (60, 50) without a tick.
    run.start(17, 1, false, 0);
    QCOMPARE(run.layer->numChildren(), 3 + 16);
    QCOMPARE(run.penAt(), QPointF(60, 50));
}

void tst_Balloon_::noStatesStillAddsSixteenChildrenAndEnds()
{
    platform::timing::VirtualTime time;
    BalloonRun run(time, states({}));
    // With no state to take a time from, the end report carries the target time, 12. The children
    // are still added, so a removal by count stays correct for an empty balloon too.
    run.start(17, 0, false, 12);
    QCOMPARE(run.log->text(), QStringLiteral("stop_exit_cur_time:12@0*"));
    QCOMPARE(run.layer->numChildren(), Balloon_::CHILDREN);
    QVERIFY(run.balloon().pen()->graphics().isEmpty());
}

// A recording's balloon list may hold points (items with an empty align) among its states:
// the walk passes over them on the timeline, reporting their times and places, and what is
// shown stays the last state's.
void tst_Balloon_::pointsAmongStatesChangeNothingShown()
{
    platform::timing::VirtualTime time;
    BalloonRun run(time,
                   states({state(100, 50, 50), TypeBalloon::notAState(101, 200, 220),
                           state(102, 70, 50, QStringLiteral("down"), QStringLiteral("Yo"))}));
    run.start(17, 0, false, 0);
    time.runPending();
    QCOMPARE(run.log->text(), QStringLiteral("cur_time:101@0"));
    // The index moves on to the point while pen and text stay as state 0 left them, so the
    // position on the timeline and the state on show can differ.
    QCOMPARE(run.balloon().cur(), 1);
    QCOMPARE(run.penAt(), QPointF(50, 50));
    QCOMPARE(run.balloon().txt()->text(), QStringLiteral("Hi"));
    const auto& passed = *run.log->entries().back().event.cur;
    QCOMPARE(QPointF(passed.x, passed.y), QPointF(200, 220));
    time.runPending();
    QCOMPARE(run.log->text(),
             QStringLiteral("cur_time:101@0 cur_time:102@0 stop_exit_cur_time:102@0"));
    QCOMPARE(run.penAt(), QPointF(70, 50));
    QCOMPARE(run.balloon().txt()->text(), QStringLiteral("Yo"));

    // A list that starts with a point shows nothing until its first state.
    BalloonRun first(time, states({TypeBalloon::notAState(5, 1, 1), state(6, 60, 40)}));
    // The target of 5 is met by the point itself, so the run ends before a state was shown and the
    // pen stays empty. The second run goes on to 6 and reaches the state.
    first.start(17, 0, true, 5);
    QCOMPARE(first.log->text(), QStringLiteral("stop_exit_cur_time:5@0*"));
    QVERIFY(first.balloon().pen()->graphics().isEmpty());
    QCOMPARE(first.layer->numChildren(), Balloon_::CHILDREN);
    BalloonRun whole(time, states({TypeBalloon::notAState(5, 1, 1), state(6, 60, 40)}));
    whole.start(17, 0, true, 6);
    QCOMPARE(whole.penAt(), QPointF(60, 40));
}

void tst_Balloon_::stopDrawEndsTimedRunSilently()
{
    platform::timing::VirtualTime time;
    BalloonRun run(time,
                   states({state(0, 0, 0), state(1, 10, 0), state(2, 20, 0), state(3, 30, 0)}));
    run.start(17, 0, false, 0);
    // The tool is stopped from inside its own report, so it has to notice this when the handler
    // returns. Four states leave two more steps to take, and neither these nor an end report may
    // follow.
    run.log->onReport = [&](const StopTimerEvent&) { run.tool->stopDraw(); };
    time.runPending();
    time.advance(100);
    QCOMPARE(run.log->text(), QStringLiteral("cur_time:1@0"));
    QCOMPARE(run.penAt(), QPointF(10, 0));
    QCOMPARE(run.layer->numChildren(), 16);
}

void tst_Balloon_::bodyRadiusAndTail_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QPointF>("tip");
    // wi 90, he 60, wiTri 20, heTri 25, offs 5.
    QTest::newRow("top") << QStringLiteral("top") << QPointF(50, -25);
    QTest::newRow("right") << QStringLiteral("right") << QPointF(115, 35);
    QTest::newRow("down") << QStringLiteral("down") << QPointF(50, 85);
    QTest::newRow("left") << QStringLiteral("left") << QPointF(-25, 35);
    // A name that is none of the four sides gives a body without a tail. The null point stands for
    // that in the test below.
    QTest::newRow("no side") << QStringLiteral("middle") << QPointF();
}

void tst_Balloon_::bodyRadiusAndTail()
{
    QFETCH(QString, type);
    QFETCH(QPointF, tip);
    platform::timing::VirtualTime time;
    BalloonRun run(time, states({state(0, 100, 100, type)}));
    run.start(17, 0, true, 0);
    // The radius is a third of the 60 pixel height here.
    QCOMPARE(run.balloon().rad(), 20.0);
    const Shape& pen = *run.balloon().pen();
    const auto ends = lineEnds(pen);
    const QRectF bounds = pen.graphics().bounds();
    if (tip.isNull()) {
        QCOMPARE(int(ends.size()), 4); // the four sides
        // The body spans 0 to 90 by 0 to 60. Two pixels of room on each side let the bounds
        // include the outline but leave no space for a tail.
        QVERIFY(QRectF(-2, -2, 94, 64).contains(bounds));
    } else {
        // A tail adds three line ends to the four sides, and one of the three is its tip.
        QCOMPARE(int(ends.size()), 4 + 3);
        QVERIFY2(hasPoint(ends, tip), qPrintable(type));
        QVERIFY(bounds.contains(tip));
    }
    // The outline starts at (0, rad) and the top-left corner curves to (rad, 0).
    const auto& commands = pen.graphics().commands();
    // The first move is where the outline begins, and the command right after it must be the
    // corner's curve. An outline started at another corner would look the same when drawn but fail
    // here.
    const auto move = std::find_if(commands.begin(), commands.end(),
                                   [](const auto& c) { return c.op == Graphics::Op::MoveTo; });
    QCOMPARE(QPointF(move->a, move->b), QPointF(0, 20));
    QCOMPARE(std::next(move)->op, Graphics::Op::CurveTo);
    QCOMPARE(QPointF(std::next(move)->c, std::next(move)->d), QPointF(20, 0));
}

void tst_Balloon_::drawsFilledBodyAtState()
{
    platform::timing::VirtualTime time;
    // The text is empty so that no letters can cover the pixels probed below.
    BalloonRun run(time, states({state(0, 100, 100, QStringLiteral("down"), QString())}));
    run.start(17, 0, true, 0);
    const QImage image = renderLayer(*run.layer);
    // Body fill, outline, tail and the outside.
    QCOMPARE(image.pixel(145, 130), qRgb(0xff, 0xff, 0x00));
    QCOMPARE(qAlpha(image.pixel(100, 130)), 255);
    // The tail runs from the body's lower edge at y = 160 to its tip at (150, 185). At y = 172 it
    // is still about 10 wide, so the middle shows the fill between the two outlines.
    QCOMPARE(image.pixel(150, 172), qRgb(0xff, 0xff, 0x00));
    QCOMPARE(qAlpha(image.pixel(95, 130)), 0);
    QCOMPARE(qAlpha(image.pixel(101, 101)), 0); // cut off by the rounded corner
}

void tst_Balloon_::outlineTakesTheStatesWidthAndColour()
{
    platform::timing::VirtualTime time;
    // An 8-pixel red outline around a yellow body from (100, 100), 90 × 60.
    auto outlined = std::make_shared<TypeBalloon>(
        QStringLiteral("Drawing"), 0, 100, 100, 8, 0xff0000, 0xffff00, 14, 0x000000,
        QStringLiteral("Regular"), 90, 60, 20, 25, 5, QStringLiteral("down"),
        QStringLiteral("center"), QString(), 1);
    BalloonRun run(time, states({outlined}));
    run.start(17, 0, true, 0);
    const QImage image = renderLayer(*run.layer);
    // Across the middle of the left side: outside, the outline 4 pixels each way, the body.
    QCOMPARE(qAlpha(image.pixel(94, 130)), 0);
    // The 8 pixel outline is centred on the body's edge at x = 100 and covers 96 to 104. Probing
    // 97 and 102 checks both halves, so a body painted over the inner half would be noticed.
    QCOMPARE(image.pixel(97, 130), qRgb(0xff, 0x00, 0x00));
    QCOMPARE(image.pixel(102, 130), qRgb(0xff, 0x00, 0x00));
    QCOMPARE(image.pixel(106, 130), qRgb(0xff, 0xff, 0x00));
}

void tst_Balloon_::textWrapsInsideBodyCentredVertically()
{
    platform::timing::VirtualTime time;
    const QString text =
        QStringLiteral("A speech balloon says more than fits on one line of its box");
    BalloonRun run(time,
                   states({state(0, 40, 60, QStringLiteral("down"), QStringLiteral("Hi"), 160, 120),
                           state(1, 40, 60, QStringLiteral("down"), text, 160, 120)}));
    run.start(17, 0, false, 0);
    // The reference is taken before the tick and read again after it, so the tool must go on using
    // the same text field from state to state.
    const TextField& txt = *run.balloon().txt();
    QCOMPARE(txt.text(), QStringLiteral("Hi"));
    QCOMPARE(txt.numLines(), 1);
    time.runPending();
    QVERIFY(run.log->ended());
    QCOMPARE(txt.text(), text);
    QVERIFY(txt.multiline());
    QVERIFY(txt.wordWrap());
    QVERIFY2(txt.numLines() > 1, "the text should wrap");
    // The text takes the middle three quarters of the body: an eighth of 160 is 20, so it starts
    // at x = 60 and is 120 wide.
    QCOMPARE(txt.x(), 40 + 0.125 * 160);
    QCOMPARE(txt.width(), 0.75 * 160);
    QVERIFY(txt.textWidth() <= 0.75 * 160);
    // The field's height follows its number of lines, so its middle is compared and not its top:
    // 60 + 120 / 2 = 120.
    QCOMPARE(txt.y() + txt.height() / 2, 60 + 120 / 2.0);
    QVERIFY(txt.y() > 60 && txt.y() + txt.height() < 60 + 120);
    // The text shows inside the body.
    const QImage image = renderLayer(*run.layer);
    bool ink = false;
    for (int y = int(txt.y()); y < int(txt.y() + txt.height()) && !ink; ++y) {
        for (int x = 60; x < 180; ++x) {
            const QRgb p = image.pixel(x, y);
            // Dark means low red and low green. The yellow body is high in both, and the black
            // outline lies outside the columns and rows searched, so a match can come from the
            // letters alone.
            if (qRed(p) < 100 && qGreen(p) < 100) {
                ink = true;
                break;
            }
        }
    }
    QVERIFY2(ink, "the text should be drawn");
}

void tst_Balloon_::textStyle_data()
{
    QTest::addColumn<QString>("typeText");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::newRow("Bold") << QStringLiteral("Bold") << true << false;
    QTest::newRow("Italic") << QStringLiteral("Italic") << false << true;
    QTest::newRow("Regular") << QStringLiteral("Regular") << false << false;
}

void tst_Balloon_::textStyle()
{
    QFETCH(QString, typeText);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    platform::timing::VirtualTime time;
    auto s = state(0, 0, 0);
    // The state is changed before the list is built and the tool started, so the run sees the
    // finished values.
    s->typeText = typeText;
    s->sizeText = 18;
    s->textColor = 0x112233;
    s->align = QStringLiteral("right");
    BalloonRun run(time, states({s}));
    run.start(17, 0, true, 0);
    const auto& format = run.balloon().txt()->defaultTextFormat();
    QCOMPARE(format.bold, bold);
    QCOMPARE(format.italic, italic);
    QCOMPARE(format.size, 18.0);
    QCOMPARE(format.color, 0x112233u);
    QCOMPARE(format.align, platform::display::TextAlign::Right);
    QCOMPARE(format.font, platform::display::TextFormat::DEFAULT_FONT);
}

void tst_Balloon_::oversizedBodyIsCapped()
{
    platform::timing::VirtualTime time;
    // One state goes far over the limits and the next far under, so both ends are tried in a
    // single run. The tail's height is infinite and its shift hugely negative, as these feed into
    // the outline's points too.
    auto huge = state(0, 10, 10, QStringLiteral("right"), QStringLiteral("Big"), 1e12, 1e9);
    huge->wiTri = 1e15;
    huge->heTri = std::numeric_limits<double>::infinity();
    huge->offs = -1e20;
    huge->pxLine = 1e8;
    huge->sizeText = 1e9;
    auto broken = state(1, 10, 10, QStringLiteral("left"), QStringLiteral("NaN"),
                        std::numeric_limits<double>::quiet_NaN(), -50);
    BalloonRun run(time, states({huge, broken}));
    run.start(17, 0, false, 0);
    QCOMPARE(run.balloon().wi(), Balloon_::MAX_SIDE);
    QCOMPARE(run.balloon().he(), Balloon_::MAX_SIDE);
    // The radius comes from the capped sides, not from the recorded ones; otherwise the corners
    // would not fit the body.
    QCOMPARE(run.balloon().rad(), Balloon_::MAX_SIDE / 3);
    QCOMPARE(run.balloon().txt()->width(), 0.75 * Balloon_::MAX_SIDE);
    QCOMPARE(run.balloon().txt()->defaultTextFormat().size, Balloon_::MAX_TEXT_SIZE);
    const QRectF bounds = run.balloon().pen()->graphics().bounds();
    // The limits are upper bounds. They leave room for the body, for a tail to the right that is
    // no longer than the body's largest side, and for the outline's width.
    QVERIFY(bounds.width() <= 2 * Balloon_::MAX_SIDE + Balloon_::MAX_LINE);
    QVERIFY(bounds.height() <= 3 * Balloon_::MAX_SIDE + Balloon_::MAX_LINE);
    // The image is not compared; the call is there to show that drawing such a balloon comes to an
    // end.
    renderLayer(*run.layer);

    time.runPending();
    QVERIFY(run.log->ended());
    // NaN and a negative size both become 0 and do not stop the run: it still ends as usual and
    // keeps its 16 children.
    QCOMPARE(run.balloon().wi(), 0.0);
    QCOMPARE(run.balloon().he(), 0.0);
    QCOMPARE(run.layer->numChildren(), 16);
    renderLayer(*run.layer);
}

QTEST_MAIN(tst_Balloon_)
#include "tst_Balloon_.moc"
