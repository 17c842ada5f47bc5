/*
 * Exercises the DRAW, LINE and AIR tools on a virtual clock and checks which progress and end
 * reports come and when, where the stored points end up, and which pixels or drawing commands
 * reach the layer. The usual path is to build a Run, which holds the tool, its points, its layer
 * and a report log, start it through the dispatch table and then advance the clock, since an
 * animated run moves only when time does. An instant run finishes inside the start call. Expected
 * images are either painted separately by the helpers or taken from a second run with other
 * settings.
 */
#include "ToolFixture.h"

#include "drawing/Air_.h"
#include "drawing/CurvePen.h"
#include "drawing/Draw_.h"
#include "drawing/Lines_.h"
#include "drawing/ToolTable.h"

#include "platform/display/Shape.h"
#include "platform/timing/VirtualTime.h"

#include <QPainterPath>
#include <QTest>

using namespace drawing;
using platform::display::Container;
using platform::display::Graphics;
using Pen = RecordingBuilder::Pen;

namespace {

// One tool built and started the way the player does it, through the dispatch table.
struct Run : ToolRun {
    // The clamping rows count from this default 600 × 400 layer, for example 600 - 5 = 595 for a 5
    // px pen, so changing the defaults changes the points those rows must expect.
    Run(platform::timing::VirtualTime& time, const QString& name, const std::vector<QPointF>& at,
        const Pen& pen = Pen(), double width = 600, double height = 400)
        : ToolRun(time, makeLayer(width, height), name, at, pen)
    {
    }

    // Positions and times get the same numbers, which are point indexes and not milliseconds. That
    // is why a reported curTime can be used directly to look up a point. Only delay is a duration.
    void start(double delay, int from, int to, bool instant)
    {
        // The speed must be set before the start, because the first timer is armed with it: a LINE
        // at 17 has its first tick at 8.5 ms, at 34 only at 17 ms.
        tool->speed(delay);
        ToolStart run;
        run.curPosForTool = from;
        run.goToPosForTool = to;
        run.speedDraw = instant;
        run.endTime = to;
        run.curTime = from;
        run.goToTime = to;
        // Starting through the log lets it tell reports made during the start call from later
        // ones. They carry insideStart and show as a trailing * in the expected texts, as in
        // "@0*".
        log->start([&] { table().find(context.record.name)->start(*tool, context, run); });
    }
};

// The points step right and alternate between two heights: with the defaults, n = 3 gives (100,
// 100), (110, 103), (120, 100). Whole numbers well inside the default layer matter, since tests
// compare these inputs exactly with what the tools draw. n = 0 gives an empty list.
std::vector<QPointF> row(int n, double x0 = 100, double y0 = 100, double dx = 10, double dy = 3)
{
    std::vector<QPointF> out;
    for (int i = 0; i < n; ++i) {
        out.emplace_back(x0 + dx * i, y0 + dy * (i % 2));
    }
    return out;
}

// The smoothed stroke as one path: quadratic curves through the midpoints, ending at last.
QImage referenceCurve(const Points& points, int last, double width, QRgb color, double alpha,
                      QSize size)
{
    auto at = [&](int i) { return QPointF(points[std::size_t(i)].x, points[std::size_t(i)].y); };
    QPainterPath path(at(0));
    // Inner points are control points and the curve passes through the midpoints between them. For
    // last = 3 the loop runs once, with control 1 and end halfway between 1 and 2, and the final
    // curve has control 2 and ends on 3. For last = 1 or 2 the loop does not run. For last = 1 the
    // final control is the start point itself, so the result is a straight segment. last must be
    // at least 1.
    for (int k = 1; k <= last - 2; ++k) {
        path.quadTo(at(k), (at(k) + at(k + 1)) / 2.0);
    }
    path.quadTo(at(last - 1), at(last));
    QImage stroke(size, QImage::Format_ARGB32_Premultiplied);
    stroke.fill(Qt::transparent);
    {
        // The inner block ends this painter before the stroke image is read below.
        QPainter p(&stroke);
        p.setRenderHint(QPainter::Antialiasing);
        // fromRgb ignores the alpha byte, so a colour written as 0xc03010 is still painted fully
        // opaque. Opacity comes in only when the finished stroke is copied.
        QPen pen{QColor::fromRgb(color)};
        pen.setWidthF(width);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        p.strokePath(path, pen);
    }
    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    // Fading the finished stroke as one image keeps places where the curve crosses itself at the
    // same opacity as the rest.
    p.setOpacity(alpha);
    p.drawImage(0, 0, stroke);
    return out;
}

// The same curve cleared and drawn whole into one shape at the pen's opacity.
QImage redrawnCurve(const Points& points, int last, double width, std::uint32_t color, double alpha,
                    QSize size)
{
    auto layer = makeLayer(size.width(), size.height());
    auto shape = std::make_shared<platform::display::Shape>();
    auto& g = shape->graphics();
    auto at = [&](int i) { return QPointF(points[std::size_t(i)].x, points[std::size_t(i)].y); };
    g.lineStyle(width, color);
    g.moveTo(at(0).x(), at(0).y());
    // These are the same control points and midpoints as in referenceCurve, so both references
    // describe one curve and differ only in who strokes it. A change to the smoothing has to be
    // made in both.
    for (int k = 1; k <= last - 2; ++k) {
        const QPointF mid = (at(k) + at(k + 1)) / 2.0;
        g.curveTo(at(k).x(), at(k).y(), mid.x(), mid.y());
    }
    g.curveTo(at(last - 1).x(), at(last - 1).y(), at(last).x(), at(last).y());
    // The line style above carries no opacity. It is set once on the whole shape, which matches
    // how referenceCurve fades its finished stroke.
    shape->setAlpha(alpha);
    layer->addChild(shape);
    return renderLayer(*layer);
}

} // namespace

// Qt Test runs the private slots as test functions, and a slot ending in _data supplies the rows
// for the slot of the same name without the ending. Renaming one of a pair therefore means
// renaming both.
class tst_StrokeTools : public QObject {
    Q_OBJECT

private slots:
    void reportsInOrderAndTime_data();
    void reportsInOrderAndTime();
    void newBatchSizeAtNextTickNewPeriodAtNextArming();
    void stopBetweenTicksEndsTheRun();
    void stopFromInsideProgressReport();
    void toolMayBeDroppedInsideItsEndReport();
    void clampsAtCanvasEdges_data();
    void clampsAtCanvasEdges();
    void colourMinusOneDrawsNothingButReports_data();
    void colourMinusOneDrawsNothingButReports();
    void instantAndAnimatedGiveSamePixels_data();
    void instantAndAnimatedGiveSamePixels();
    void strokesShowAtTheirOpacity_data();
    void strokesShowAtTheirOpacity();
    void smoothedCurveFollowsOnePointBehind();
    void smoothedTwoPointsDrawAStraightSegment();
    void resumedRunsStartTheirPens();
    void resumedLineShowsItsSegmentAtOnce();
    void layerGrowsAndGetsOneChildPerRun();
    void airBlurSpreadsPastTheStroke();
    void emptyListStillEnds();
};

void tst_StrokeTools::reportsInOrderAndTime_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<double>("delay");
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("instant");
    QTest::addColumn<QString>("expected");

    // An expected entry reads kind:point@milliseconds. DRAW ticks once per delay and moves one
    // point a tick, so 0 to 3 at 17 reports at 17, 34 and 51. Landing on the target is still
    // progress; the end needs one more tick, at 68.
    QTest::newRow("DRAW 0 to 3 at 17: one point a tick, end one period after the last")
        << "DRAW" << 17.0 << 4 << 0 << 3 << false
        << "cur_time:1@17 cur_time:2@34 cur_time:3@51 stop_exit_cur_time:3@68";
    QTest::newRow("DRAW 0 to 3 at 34")
        << "DRAW" << 34.0 << 4 << 0 << 3 << false
        << "cur_time:1@34 cur_time:2@68 cur_time:3@102 stop_exit_cur_time:3@136";
    QTest::newRow("DRAW from the middle") << "DRAW" << 17.0 << 6 << 2 << 4 << false
                                          << "cur_time:3@17 cur_time:4@34 stop_exit_cur_time:4@51";
    // LINE ticks at half the delay, and at 17 it takes two points a tick. From 0 to 3 the second
    // tick would reach 4, so it reports the target 3 and ends at once. From 0 to 4 it lands
    // exactly on 4 at 17 ms, and the end waits for the next tick at 25.5. At 34 it takes one point
    // a tick.
    QTest::newRow("LINE 0 to 3 at 17: two points a tick, end in the tick that passes the target")
        << "LINE" << 17.0 << 4 << 0 << 3 << false
        << "cur_time:2@8.5 cur_time:3@17 stop_exit_cur_time:3@17";
    QTest::newRow("LINE 0 to 4 at 17: batch ends on the target, end one period later")
        << "LINE" << 17.0 << 5 << 0 << 4 << false
        << "cur_time:2@8.5 cur_time:4@17 stop_exit_cur_time:4@25.5";
    QTest::newRow("LINE 0 to 3 at 34")
        << "LINE" << 34.0 << 4 << 0 << 3 << false
        << "cur_time:1@17 cur_time:2@34 cur_time:3@51 stop_exit_cur_time:3@68";
    // AIR ticks at two thirds of the delay: 17 gives 11.33 ms and 34 gives 22.67 ms. It shares the
    // batch rule of LINE, two points at 17 and one at 34.
    QTest::newRow("AIR 0 to 3 at 17")
        << "AIR" << 17.0 << 4 << 0 << 3 << false
        << "cur_time:2@11.33 cur_time:3@22.67 stop_exit_cur_time:3@22.67";
    QTest::newRow("AIR 0 to 2 at 34")
        << "AIR" << 34.0 << 3 << 0 << 2 << false
        << "cur_time:1@22.67 cur_time:2@45.33 stop_exit_cur_time:2@68";
    // Equal start and target still cost one period before the end, with no progress report. A
    // start past the target, as in the row from 3 to 2 below, ends inside the start call and
    // reports the target 2, not the start 3.
    QTest::newRow("DRAW start equals target: only the end, one period later")
        << "DRAW" << 17.0 << 4 << 2 << 2 << false << "stop_exit_cur_time:2@17";
    QTest::newRow("LINE start equals target")
        << "LINE" << 17.0 << 4 << 2 << 2 << false << "stop_exit_cur_time:2@8.5";
    QTest::newRow("AIR start equals target")
        << "AIR" << 17.0 << 4 << 2 << 2 << false << "stop_exit_cur_time:2@11.33";
    QTest::newRow("LINE over a single point")
        << "LINE" << 17.0 << 1 << 0 << 0 << false << "stop_exit_cur_time:0@8.5";
    QTest::newRow("DRAW start past target: the end inside the start call")
        << "DRAW" << 17.0 << 4 << 3 << 2 << false << "stop_exit_cur_time:2@0*";
    QTest::newRow("DRAW instant: only the end, inside the start call")
        << "DRAW" << 17.0 << 4 << 0 << 3 << true << "stop_exit_cur_time:3@0*";
    QTest::newRow("LINE instant") << "LINE" << 17.0 << 4 << 0 << 3 << true
                                  << "stop_exit_cur_time:3@0*";
    QTest::newRow("AIR instant to a point before the last")
        << "AIR" << 17.0 << 6 << 0 << 3 << true << "stop_exit_cur_time:3@0*";
    QTest::newRow("LINE instant over a single point")
        << "LINE" << 17.0 << 1 << 0 << 0 << true << "stop_exit_cur_time:0@0*";
}

void tst_StrokeTools::reportsInOrderAndTime()
{
    QFETCH(QString, tool);
    QFETCH(double, delay);
    QFETCH(int, points);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(bool, instant);
    QFETCH(QString, expected);

    platform::timing::VirtualTime time;
    Run run(time, tool, row(points));
    run.start(delay, from, to, instant);
    // The slowest row ends at 136 ms, so 1000 ms also leaves room for a surplus report to appear
    // and break the comparison.
    time.advance(1000);
    QCOMPARE(run.log->text(), expected);
    // Reports carry the shared point objects themselves.
    for (const auto& entry : run.log->entries()) {
        QVERIFY(entry.event.cur);
        // Addresses are compared, not coordinates, so a tool that reported an equal copy of the
        // point would fail here.
        QCOMPARE(entry.event.cur.get(), &run.point(int(entry.event.curTime)));
    }
    // Nothing may stay armed after the end, whether the run was animated or finished inside the
    // start call.
    QCOMPARE(time.scheduler().pendingCount(), 0);
}

void tst_StrokeTools::newBatchSizeAtNextTickNewPeriodAtNextArming()
{
    platform::timing::VirtualTime time;
    Run run(time, "LINE", row(7));
    run.start(34, 0, 6, false);
    // At 34 the tool takes one point every 17 ms, so at 20 ms point 1 is reported and the tick for
    // 34 is already armed. The new speed leaves that tick in place but makes it take two points,
    // reaching 3. Only the timer armed there uses 8.5 ms, giving 5 at 42.5. At 51 the batch would
    // pass 6, so progress and end share that tick.
    time.advanceTo(20);
    run.tool->speed(17);
    time.advance(1000);
    QCOMPARE(run.log->text(), QStringLiteral("cur_time:1@17 cur_time:3@34 cur_time:5@42.5 "
                                             "cur_time:6@51 stop_exit_cur_time:6@51"));
}

void tst_StrokeTools::stopBetweenTicksEndsTheRun()
{
    platform::timing::VirtualTime time;
    Run run(time, "DRAW", row(6));
    run.start(17, 0, 5, false);
    // At 40 ms the ticks at 17 and 34 have passed and the one for 51 is pending, so the stop falls
    // between two ticks.
    time.advanceTo(40);
    QCOMPARE(run.log->count(), 2);
    const QImage before = renderLayer(*run.layer);
    run.tool->stopDraw();
    time.advance(1000);
    // A stopped run sends no end report. What was drawn so far stays on the layer as it was, which
    // the image comparison below confirms.
    QCOMPARE(run.log->text(), QStringLiteral("cur_time:1@17 cur_time:2@34"));
    QCOMPARE(run.layer->numChildren(), 1);
    QVERIFY(!isBlank(before));
    QCOMPARE(compareImages(renderLayer(*run.layer), before).pixels, 0);
}

void tst_StrokeTools::stopFromInsideProgressReport()
{
    platform::timing::VirtualTime time;
    Run run(time, "LINE", row(8));
    // The stop comes from within the tool's own tick, while it is still delivering the report. The
    // tool must notice this on return and not arm another timer: ticks at 8.5 and 17 reach 2 and
    // 4, and nothing follows.
    run.log->onReport = [&](const StopTimerEvent& event) {
        if (event.isCurTime() && event.curTime >= 4) {
            run.tool->stopDraw();
        }
    };
    run.start(17, 0, 7, false);
    time.advance(1000);
    QCOMPARE(run.log->text(), QStringLiteral("cur_time:2@8.5 cur_time:4@17"));
    QCOMPARE(time.scheduler().pendingCount(), 0);
}

void tst_StrokeTools::toolMayBeDroppedInsideItsEndReport()
{
    for (const bool instant : {true, false}) {
        for (const QString name : {"DRAW", "LINE", "AIR"}) {
            platform::timing::VirtualTime time;
            Run run(time, name, row(4));
            int ends = 0;
            run.log->onReport = [&](const StopTimerEvent& event) {
                // Only the end report drops the tool, and the two modes test different callers. An
                // instant run is still inside the dispatch table's start call when its tool
                // disappears; an animated run is inside a timer tick. Neither may touch the tool
                // after sending the report.
                if (event.isStopExitCurTime()) {
                    ++ends;
                    run.log.release(); // the log is being called; keep it, drop the tool
                    run.tool.reset();
                }
            };
            // The raw pointer is taken before the start because the callback makes run.log give up
            // ownership without deleting. From then on the delete at the end of the loop body is
            // what frees the log.
            ReportLog* log = run.log.get();
            run.start(17, 0, 3, instant);
            time.advance(1000);
            QCOMPARE(ends, 1);
            QVERIFY(!run.tool);
            delete log;
        }
    }
}

void tst_StrokeTools::clampsAtCanvasEdges_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<double>("pxLine");
    QTest::addColumn<bool>("instant");
    QTest::addColumn<QPointF>("input");
    QTest::addColumn<QPoint>("stored");

    // A 600 × 400 layer; the point under test lies between two inner points.
    QTest::newRow("DRAW animated 5 px, left edge: half the width, truncated")
        << "DRAW" << 5.0 << false << QPointF(0, 200) << QPoint(2, 200);
    QTest::newRow("DRAW animated 5 px, right edge")
        << "DRAW" << 5.0 << false << QPointF(599, 200) << QPoint(597, 200);
    QTest::newRow("DRAW animated 5 px, top and bottom edges")
        << "DRAW" << 5.0 << false << QPointF(300, 0) << QPoint(300, 2);
    QTest::newRow("DRAW animated 5 px, bottom edge")
        << "DRAW" << 5.0 << false << QPointF(300, 399) << QPoint(300, 397);
    // An instant polyline keeps the whole pen width free: 5 on the left and top, 600 - 5 = 595 and
    // 400 - 5 = 395 on the right and bottom. The same input can therefore be stored differently by
    // an animated and an instant run.
    QTest::newRow("DRAW instant polyline uses the full width, left")
        << "DRAW" << 5.0 << true << QPointF(0, 0) << QPoint(5, 5);
    QTest::newRow("DRAW instant polyline uses the full width, right")
        << "DRAW" << 5.0 << true << QPointF(599, 399) << QPoint(595, 395);
    QTest::newRow("DRAW instant 4 px at x 1 goes to 4")
        << "DRAW" << 4.0 << true << QPointF(1, 200) << QPoint(4, 200);
    QTest::newRow("DRAW animated 4 px at x 1 goes to 2")
        << "DRAW" << 4.0 << false << QPointF(1, 200) << QPoint(2, 200);
    QTest::newRow("DRAW thin 1 px animated keeps the edge pixel")
        << "DRAW" << 1.0 << false << QPointF(0, 399) << QPoint(0, 399);
    // The upper limits are 600 - 0.5 = 599.5 and 400 - 0.5 = 399.5, truncated to the last pixel
    // column and row, 599 and 399.
    QTest::newRow("DRAW thin 1 px animated past the edge")
        << "DRAW" << 1.0 << false << QPointF(700, 450) << QPoint(599, 399);
    QTest::newRow("DRAW thin 1 px instant")
        << "DRAW" << 1.0 << true << QPointF(0, 400) << QPoint(1, 399);
    QTest::newRow("DRAW thick 30 px animated")
        << "DRAW" << 30.0 << false << QPointF(0, 399) << QPoint(15, 385);
    QTest::newRow("DRAW thick 30 px instant")
        << "DRAW" << 30.0 << true << QPointF(599, 0) << QPoint(570, 30);
    // Half the pen is 450. Across, 600 - 450 = 150 still fits, but down, 400 - 450 = -50 does not,
    // and coordinates are stored unsigned. The result has to be held at 0 before it is stored.
    QTest::newRow("DRAW pen wider than the layer stores 0, never a wrapped negative")
        << "DRAW" << 900.0 << false << QPointF(599, 10) << QPoint(150, 0);
    QTest::newRow("LINE 5 px left") << "LINE" << 5.0 << false << QPointF(0, 0) << QPoint(2, 2);
    QTest::newRow("LINE 5 px right instant")
        << "LINE" << 5.0 << true << QPointF(599, 399) << QPoint(597, 397);
    QTest::newRow("LINE thick 30 px")
        << "LINE" << 30.0 << false << QPointF(0, 399) << QPoint(15, 385);
    QTest::newRow("AIR 5 px left") << "AIR" << 5.0 << false << QPointF(0, 0) << QPoint(2, 2);
    QTest::newRow("AIR 5 px right instant")
        << "AIR" << 5.0 << true << QPointF(599, 399) << QPoint(597, 397);
    QTest::newRow("AIR thin 1 px") << "AIR" << 1.0 << true << QPointF(600, 400) << QPoint(599, 399);
}

void tst_StrokeTools::clampsAtCanvasEdges()
{
    QFETCH(QString, tool);
    QFETCH(double, pxLine);
    QFETCH(bool, instant);
    QFETCH(QPointF, input);
    QFETCH(QPoint, stored);

    platform::timing::VirtualTime time;
    Pen pen;
    pen.pxLine = pxLine;
    Run run(time, tool, {QPointF(300, 200), input, QPointF(300, 200)}, pen);
    run.start(17, 0, 2, instant);
    time.advance(1000);
    QVERIFY(run.log->ended());
    // The clamped values are read back from the shared points after the run, so this checks that
    // the tool wrote them into the record and did not just draw with them.
    QCOMPARE(QPoint(int(run.point(1).x), int(run.point(1).y)), stored);
    // The reported point is the stored record itself (DRAW reports each point, LINE and AIR
    // two a tick), so the player sees the clamped place.
    if (!instant) {
        const auto& first = run.log->entries().front().event;
        // These numbers hold for the delay of 17 used above; at 34, LINE and AIR would report
        // point 1 first.
        const int reached = tool == "DRAW" ? 1 : 2;
        QCOMPARE(first.cur.get(), &run.point(reached));
        QCOMPARE(first.curTime, double(reached));
    }
    // The anchor of a line is never clamped, whatever the pen.
    if (tool == "LINE") {
        QCOMPARE(run.point(0).x, 300u);
    }
}

void tst_StrokeTools::colourMinusOneDrawsNothingButReports_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<int>("typeLine");
    QTest::addColumn<int>("children");

    QTest::newRow("DRAW polyline puts no pen on the layer") << "DRAW" << 0 << 0;
    QTest::newRow("DRAW smoothed puts no pen on the layer") << "DRAW" << 1 << 0;
    QTest::newRow("LINE keeps its one, empty shape") << "LINE" << 0 << 1;
    QTest::newRow("AIR keeps its empty pen") << "AIR" << 0 << 1;
}

void tst_StrokeTools::colourMinusOneDrawsNothingButReports()
{
    QFETCH(QString, tool);
    QFETCH(int, typeLine);
    QFETCH(int, children);

    Pen pen;
    pen.typeLine = typeLine;
    pen.lineColor = -1;
    Pen visible = pen;
    visible.lineColor = 0x336699;
    // Both runs share one clock and the same input, so their report texts can be compared
    // directly, times included. The visible twin also proves that the blank layer is due to the
    // colour and not to a run that draws nothing anyway.
    for (const bool instant : {false, true}) {
        platform::timing::VirtualTime time;
        Run none(time, tool, row(5), pen);
        Run shown(time, tool, row(5), visible);
        none.start(17, 0, 4, instant);
        shown.start(17, 0, 4, instant);
        time.advance(1000);
        QCOMPARE(none.log->text(), shown.log->text());
        QVERIFY(none.log->ended());
        QCOMPARE(none.layer->numChildren(), children);
        QVERIFY(isBlank(renderLayer(*none.layer)));
        QVERIFY(!isBlank(renderLayer(*shown.layer)));
    }
}

void tst_StrokeTools::instantAndAnimatedGiveSamePixels_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<int>("typeLine");
    QTest::addColumn<double>("alpha");

    // typeLine 0 and 2 draw polylines, 1 and 3 smoothed curves. The rows cover all four values for
    // DRAW, the only tool here that is varied by it.
    QTest::newRow("DRAW polyline") << "DRAW" << 0 << 1.0;
    QTest::newRow("DRAW polyline, half opacity") << "DRAW" << 2 << 0.5;
    QTest::newRow("DRAW smoothed") << "DRAW" << 1 << 1.0;
    QTest::newRow("DRAW smoothed, half opacity") << "DRAW" << 3 << 0.5;
    QTest::newRow("LINE") << "LINE" << 0 << 0.7;
    QTest::newRow("AIR") << "AIR" << 0 << 0.8;
}

void tst_StrokeTools::instantAndAnimatedGiveSamePixels()
{
    QFETCH(QString, tool);
    QFETCH(int, typeLine);
    QFETCH(double, alpha);

    Pen pen;
    pen.pxLine = 6;
    pen.lineColor = 0x2060c0;
    pen.alphaLine = alpha;
    pen.typeLine = typeLine;
    const auto at = RecordingBuilder::zigzag(150, 300, 200, 9);

    platform::timing::VirtualTime time;
    // For a DRAW polyline the instant run clamps by the full pen width and the animated one by
    // half of it. Equal pixels therefore need input that stays at least 6 px inside the edges with
    // this pen.
    Run instant(time, tool, at, pen, 300, 200);
    Run animated(time, tool, at, pen, 300, 200);
    instant.start(17, 0, int(at.size()) - 1, true);
    animated.start(17, 0, int(at.size()) - 1, false);
    // The animated layer is painted after every tick, as a canvas would.
    while (!animated.log->ended()) {
        time.advance(17);
        // The image is thrown away on purpose. Painting between ticks makes the layer show partial
        // strokes first, so anything it keeps from an earlier painting would surface as a
        // difference at the end.
        renderLayer(*animated.layer);
    }
    const QImage a = renderLayer(*instant.layer);
    const QImage b = renderLayer(*animated.layer);
    QVERIFY(!isBlank(a));
    const ImageDifference diff = compareImages(a, b);
    QVERIFY2(
        diff.pixels == 0,
        qPrintable(
            QStringLiteral("%1 pixels differ, by up to %2").arg(diff.pixels).arg(diff.largest)));
}

void tst_StrokeTools::strokesShowAtTheirOpacity_data()
{
    QTest::addColumn<QString>("tool");
    QTest::newRow("DRAW") << "DRAW";
    QTest::newRow("LINE") << "LINE";
    QTest::newRow("AIR") << "AIR";
}

void tst_StrokeTools::strokesShowAtTheirOpacity()
{
    QFETCH(QString, tool);
    // The same straight stroke at full and at half opacity: the pen's opacity halves what
    // shows at its middle, blurred or not.
    int alphaAt[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        platform::timing::VirtualTime time;
        Pen pen;
        pen.pxLine = 12;
        pen.lineColor = 0x2060c0;
        pen.alphaLine = i == 0 ? 1.0 : 0.5;
        Run run(time, tool, {QPointF(50, 100), QPointF(150, 100), QPointF(250, 100)}, pen);
        run.start(17, 0, 2, true);
        QVERIFY(run.log->ended());
        alphaAt[i] = qAlpha(renderLayer(*run.layer).pixel(150, 100));
    }
    // The lower bound keeps the ratio meaningful, since two nearly empty pixels would also pass
    // the check below. It is well under 255 because the blur of AIR thins the middle of its
    // stroke. The tolerance of 2 allows for rounding.
    QVERIFY2(alphaAt[0] > 100, qPrintable(QString::number(alphaAt[0])));
    QVERIFY2(std::abs(alphaAt[1] - alphaAt[0] / 2.0) <= 2,
             qPrintable(QStringLiteral("%1 at half opacity, %2 at full")
                            .arg(alphaAt[1])
                            .arg(alphaAt[0])));
}

void tst_StrokeTools::smoothedCurveFollowsOnePointBehind()
{
    for (const double alpha : {1.0, 0.5}) {
        platform::timing::VirtualTime time;
        Pen pen;
        pen.pxLine = 8;
        pen.typeLine = 1;
        pen.lineColor = 0xc03010;
        pen.alphaLine = alpha;
        const auto at = RecordingBuilder::zigzag(60, 200, 150, 23);
        Run run(time, "DRAW", at, pen, 200, 150);
        const int last = int(at.size()) - 1;
        run.start(17, 0, last, false);
        const QSize size(200, 150);
        // There are last progress ticks and one for the end, hence last + 1 rounds. With last = 3,
        // rounds 1 to 4 show the curve up to g = 0, 1, 2 and 3: nothing after the first tick, and
        // the final point only with the end.
        for (int i = 1; i <= last + 1; ++i) {
            time.advance(17);
            // After the tick for point i the curve for i - 1 shows; at the end, the whole one.
            const int g = i <= last ? i - 1 : last;
            const QImage shown = renderLayer(*run.layer);
            if (g < 1) {
                QVERIFY(isBlank(shown));
                continue;
            }
            // Against the curve redrawn whole into one shape, as a full redraw would show it:
            // the two parts meet with round caps as the one path does.
            const ImageDifference own =
                compareImages(shown, redrawnCurve(*run.points, g, 8, 0xc03010, alpha, size), 24);
            QVERIFY2(own.pixels <= 8,
                     qPrintable(QStringLiteral("g %1, alpha %2: %3 pixels, up to %4")
                                    .arg(g)
                                    .arg(alpha)
                                    .arg(own.pixels)
                                    .arg(own.largest)));
            // Against the same curve stroked as one painter path: the display list strokes long
            // paths in pieces, so a few edge pixels where the stroke crosses itself may differ.
            const ImageDifference painted =
                compareImages(shown, referenceCurve(*run.points, g, 8, 0xc03010, alpha, size), 24);
            QVERIFY2(painted.pixels <= 40, qPrintable(QStringLiteral("g %1, alpha %2: %3 pixels")
                                                          .arg(g)
                                                          .arg(alpha)
                                                          .arg(painted.pixels)));
        }
        QVERIFY(run.log->ended());
        // One report per point after the first plus the end makes last + 1, the same as the number
        // of rounds.
        QCOMPARE(run.log->count(), last + 1);
    }
}

void tst_StrokeTools::smoothedTwoPointsDrawAStraightSegment()
{
    platform::timing::VirtualTime time;
    Pen curve;
    curve.typeLine = 3;
    curve.pxLine = 5;
    Pen polyline = curve;
    polyline.typeLine = 0;
    Run a(time, "DRAW", {QPointF(20, 30), QPointF(120, 80)}, curve);
    Run b(time, "DRAW", {QPointF(20, 30), QPointF(120, 80)}, polyline);
    // The curve runs instantly and the polyline animated. Both points lie far more than 5 px from
    // the edges, so the different clamping of the two modes does not move them.
    a.start(17, 0, 1, true);
    b.start(17, 0, 1, false);
    time.advance(1000);
    const ImageDifference diff = compareImages(renderLayer(*a.layer), renderLayer(*b.layer), 24);
    QVERIFY2(diff.pixels <= 4, qPrintable(QString::number(diff.pixels)));
}

void tst_StrokeTools::resumedRunsStartTheirPens()
{
    platform::timing::VirtualTime time;
    const auto at = row(6);
    // DRAW resumed at k starts its pen at point k - 1 and draws first to point k + 1.
    Run draw(time, "DRAW", at);
    draw.start(17, 2, 5, false);
    time.advance(17);
    auto shape = std::dynamic_pointer_cast<platform::display::Shape>(draw.layer->getChildAt(0));
    QVERIFY(shape);
    const auto& commands = shape->graphics().commands();
    // Exactly three commands means one tick drew one segment. Index 0 comes before the move, so
    // the move to point 1 and the line to point 3 are at 1 and 2.
    QCOMPARE(commands.size(), std::size_t(3));
    QCOMPARE(commands[1].op, Graphics::Op::MoveTo);
    QCOMPARE(QPointF(commands[1].a, commands[1].b), at[1]);
    QCOMPARE(commands[2].op, Graphics::Op::LineTo);
    QCOMPARE(QPointF(commands[2].a, commands[2].b), at[3]);

    // AIR resumed at k starts at point k.
    Run air(time, "AIR", at);
    air.start(17, 2, 5, false);
    // The first AIR tick falls at 17 × 2 / 3 = 11.333 ms, so 11.34 takes in that tick and no
    // second one.
    time.advance(11.34);
    auto pen = static_cast<Air_*>(air.tool.get())->pen();
    const auto& airCommands = pen->graphics().commands();
    QCOMPARE(airCommands[1].op, Graphics::Op::MoveTo);
    QCOMPARE(QPointF(airCommands[1].a, airCommands[1].b), at[2]);
    QCOMPARE(airCommands[2].op, Graphics::Op::LineTo);
    QCOMPARE(QPointF(airCommands[2].a, airCommands[2].b), at[3]);
    QCOMPARE(pen->filters(), std::vector<platform::display::BlurFilter>(
                                 {platform::display::BlurFilter(10, 10, 2)}));
}

void tst_StrokeTools::resumedLineShowsItsSegmentAtOnce()
{
    platform::timing::VirtualTime time;
    const auto at = row(6, 50, 50, 30, 20);
    Run first(time, "LINE", at);
    first.start(17, 0, 2, false);
    time.advance(1000);
    QVERIFY(first.log->ended());
    const QImage paused = renderLayer(*first.layer);

    // The player removes the half line and starts a new tool at the point it stopped at.
    first.layer->removeLast(1);
    // The run is built with an empty list and then pointed at the first run's layer and points.
    // The order matters: the context must be complete before the tool is created from it, and the
    // log is made last because it listens to one particular tool.
    Run resumed(time, "LINE", {});
    resumed.layer = first.layer;
    resumed.points = first.points;
    resumed.context.layer = first.layer;
    resumed.context.items = ToolItems(first.points);
    resumed.tool = Run::table().find("LINE")->create(resumed.context);
    resumed.log = std::make_unique<ReportLog>(*resumed.tool, [&time] { return time.now(); });
    resumed.start(17, 2, 5, false);
    QCOMPARE(first.layer->numChildren(), 1);
    // No time has passed since the start, so the segment from point 0 to point 2 must be redrawn
    // within the start call, or the half line would vanish until the first tick.
    QCOMPARE(compareImages(renderLayer(*first.layer), paused).pixels, 0);
    QVERIFY(!isBlank(paused));

    time.advance(1000);
    QVERIFY(resumed.log->ended());
    QCOMPARE(first.layer->numChildren(), 1);
    auto lines = static_cast<Lines_*>(resumed.tool.get());
    QCOMPARE(lines->lineX(), at[0].x());
    QCOMPARE(lines->lineY(), at[0].y());
    // Whole: one segment from the first point to the last.
    const auto& commands = lines->pen()->graphics().commands();
    // Several ticks have drawn by now, yet there are still only three commands, so each new
    // segment replaces the previous one and does not pile up on it.
    QCOMPARE(commands.size(), std::size_t(3));
    QCOMPARE(QPointF(commands[1].a, commands[1].b), at[0]);
    QCOMPARE(QPointF(commands[2].a, commands[2].b), at[5]);
}

void tst_StrokeTools::layerGrowsAndGetsOneChildPerRun()
{
    platform::timing::VirtualTime time;
    for (const QString name : {"DRAW", "LINE", "AIR"}) {
        auto layer = makeLayer(800, 100);
        ToolContext context;
        context.layer = layer;
        context.record = RecordingBuilder::record(name);
        context.items = ToolItems(RecordingBuilder::points(row(3)));
        context.minWidth = 600;
        context.minHeight = 400;
        const ToolEntry* entry = Run::table().find(name);
        auto tool = entry->create(context);
        // Each side grows to the minimum on its own and never shrinks: 800 stays above 600, while
        // 100 is raised to 400. This already holds after creation, before any start.
        QCOMPARE(layer->width(), 800.0);
        QCOMPARE(layer->height(), 400.0);
        // The airbrush adds its pen when built; the others when started.
        QCOMPARE(layer->numChildren(), name == "AIR" ? 1 : 0);
        tool->speed(17);
        ToolStart run;
        run.goToPosForTool = 2;
        run.speedDraw = true;
        entry->start(*tool, context, run);
        QCOMPARE(layer->numChildren(), 1);
        QVERIFY(layer->getChildAt(0)->cacheAsBitmap());
    }
}

void tst_StrokeTools::airBlurSpreadsPastTheStroke()
{
    platform::timing::VirtualTime time;
    Pen pen;
    pen.pxLine = 4;
    const std::vector<QPointF> at = {QPointF(50, 100), QPointF(150, 100), QPointF(250, 100)};
    Run air(time, "AIR", at, pen, 300, 200);
    Run draw(time, "DRAW", at, pen, 300, 200);
    air.start(17, 0, 2, true);
    draw.start(17, 0, 2, true);
    const QImage blurred = renderLayer(*air.layer);
    const QImage sharp = renderLayer(*draw.layer);
    // The pen's own edge is at y = 102; the blur reaches several pixels further.
    QCOMPARE(qAlpha(sharp.pixel(150, 106)), 0);
    QVERIFY(qAlpha(blurred.pixel(150, 106)) > 0);
    QVERIFY(qAlpha(blurred.pixel(150, 94)) > 0);
    QVERIFY(qAlpha(blurred.pixel(150, 100)) < 255);
    QCOMPARE(qAlpha(sharp.pixel(150, 100)), 255);
    QCOMPARE(qAlpha(blurred.pixel(150, 120)), 0);
    // Also beyond the ends of the stroke.
    QVERIFY(qAlpha(blurred.pixel(44, 100)) > 0);
    QCOMPARE(qAlpha(sharp.pixel(44, 100)), 0);
}

void tst_StrokeTools::emptyListStillEnds()
{
    platform::timing::VirtualTime time;
    for (const QString name : {"DRAW", "LINE", "AIR"}) {
        Run run(time, name, {});
        run.start(17, 0, 0, false);
        QCOMPARE(run.log->count(), 1);
        QVERIFY(run.log->ended());
        // An empty list ends within the start call, unlike a single point from 0 to 0, which waits
        // one period. There is no point to report or draw, but the player still gets exactly one
        // end report.
        QVERIFY(run.log->entries().front().insideStart);
    }
}

// Supplies main for the test program. The class with Q_OBJECT is declared in this source file and
// not in a header, so its moc output has to be included after it.
QTEST_MAIN(tst_StrokeTools)
#include "tst_StrokeTools.moc"
