/*
 * Traces a polygon fill point by point on virtual time and checks what it draws, how it looks and
 * what it reports. Each test builds a run from a list of points and a pen, starts it over an index
 * range, moves the virtual clock on, then reads three things: the report text, the command list of
 * the tool's pen, and pixels of the rendered layer. The clock belongs to the test and is shared by
 * reference with the run, so no time passes unless the test advances it. A run has no tool or log
 * until it has been started.
 */
#include "ToolFixture.h"

#include "drawing/FillOld_.h"
#include "drawing/ToolNames.h"
#include "drawing/ToolTable.h"

#include "platform/display/Shape.h"
#include "platform/timing/VirtualTime.h"

#include <QColor>
#include <QTest>

using namespace drawing;
using platform::display::Container;
using platform::display::Graphics;
using platform::display::Shape;
using Pen = RecordingBuilder::Pen;

namespace {

// A square outline of n points around (100, 100) … (200, 200), traced clockwise.
std::vector<QPointF> squareOutline(int n)
{
    // Position t runs from 0 up to but not including 4, one unit per side, so its whole part picks
    // the side and the rest is the distance along it. With n = 8 and i = 3, t is 1.5: side 1, f =
    // 50, point (200, 150). The first point is not repeated at the end, which leaves the closing
    // edge to the tool.
    std::vector<QPointF> out;
    for (int i = 0; i < n; ++i) {
        const double t = 4.0 * i / n;
        const int side = int(t);
        const double f = (t - side) * 100;
        switch (side) {
        case 0:
            out.emplace_back(100 + f, 100);
            break;
        case 1:
            out.emplace_back(200, 100 + f);
            break;
        case 2:
            out.emplace_back(200 - f, 200);
            break;
        default:
            out.emplace_back(100, 200 - f);
            break;
        }
    }
    return out;
}

// One FILL_OLD use built and started the way the player does it.
struct FillOldRun {
    // A reference, so the test's clock must outlive the run. The log's callback reads it through
    // this object's address, so a started run must also stay where it is and not be moved or
    // copied.
    platform::timing::VirtualTime& time;
    std::shared_ptr<Container> layer = makeLayer(300, 300);
    ToolTable table = ToolTable::standard();
    ToolContext context;
    std::shared_ptr<ITool> tool;
    std::unique_ptr<ReportLog> log;

    // Prepares the context but creates no tool yet. The indices later given to start count into
    // this list of points, from 0.
    FillOldRun(platform::timing::VirtualTime& t, const std::vector<QPointF>& at, const Pen& pen)
        : time(t)
    {
        context.layer = layer;
        context.record = RecordingBuilder::record(ToolNames::FILL_OLD, pen);
        context.items = ToolItems(RecordingBuilder::points(at));
    }
    // A new tool object for a run from..to, as the player makes one per run.
    void start(double delay, int from, int to, bool instant)
    {
        // Replaces the tool of an earlier run, while the layer and the points stay. A test that
        // wants to look at the earlier pen has to take its shared pointer before this call.
        tool = table.find(ToolNames::FILL_OLD)->create(context);
        // The log is attached before the tool starts, because an instant run sends its end report
        // while start is still running and it would be missed otherwise.
        log = std::make_unique<ReportLog>(*tool, [this] { return time.now(); });
        tool->speed(delay);
        ToolStart run;
        run.curPosForTool = from;
        run.goToPosForTool = to;
        // True asks for the whole range at once; false leaves the drawing to the clock.
        run.speedDraw = instant;
        log->start([&] { table.find(ToolNames::FILL_OLD)->start(*tool, context, run); });
    }
    // The cast is unchecked: it relies on the table creating this class for the tool name used
    // above, and on start having been called.
    FillOld_& fill() const { return static_cast<FillOld_&>(*tool); }
    // Counts the segments recorded so far by the current run's pen. The polygon's first point is a
    // MoveTo and is not counted, so a finished polygon over points 0 to 7 gives 8: seven points
    // and the closing edge.
    int lineTos() const
    {
        int n = 0;
        for (const Graphics::Command& c : fill().pen()->graphics().commands()) {
            n += c.op == Graphics::Op::LineTo ? 1 : 0;
        }
        return n;
    }
};

QRgb pixel(const QImage& image, int x, int y)
{
    return image.pixel(x, y);
}

} // namespace

class tst_FillOld_ : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with the one of the same name ending in _data and runs it once for each
    // row that slot adds, so the two names have to change together.
    void pointsPerTick_data();
    void pointsPerTick();
    void showsAlphaLineTimesAlphaBg_data();
    void showsAlphaLineTimesAlphaBg();
    void tracingPolygonShowsClosedAndEndsClosed();
    void theHairlineIsInTheFillColour();
    void instantRunTracesAllAndEndsInsideStart();
    void resumedFillStartsNewPolygonAtFirstPoint();
    void noColourDrawsNothingButReports_data();
    void noColourDrawsNothingButReports();
};

void tst_FillOld_::pointsPerTick_data()
{
    QTest::addColumn<double>("delay");
    QTest::addColumn<int>("batch");
    QTest::addColumn<QString>("reports");
    // Period 17 / 2.1 = 8.10 ms, three points a tick; 34 / 2.1 = 16.19 ms, two.
    QTest::newRow("delay 17") << 17.0 << 3
                              << QStringLiteral("cur_time:3@8.1 cur_time:6@16.19 cur_time:7@24.29 "
                                                "stop_exit_cur_time:7@24.29");
    // Six points divide evenly into batches of two. The third tick is a full batch and does not
    // end the run; the end follows one tick later, at 4 × 16.19 = 64.76 ms.
    QTest::newRow("delay 34") << 34.0 << 2
                              << QStringLiteral("cur_time:2@16.19 cur_time:4@32.38 "
                                                "cur_time:6@48.57 stop_exit_cur_time:6@64.76");
}

void tst_FillOld_::pointsPerTick()
{
    QFETCH(double, delay);
    QFETCH(int, batch);
    QFETCH(QString, reports);
    platform::timing::VirtualTime time;
    // Chosen per row so that one run ends on a short batch and the other on a full one: 7 is not a
    // multiple of 3, while 6 is a multiple of 2.
    const int last = delay == 17.0 ? 7 : 6;
    FillOldRun run(time, squareOutline(last + 1), Pen());
    run.start(delay, 0, last, false);
    QCOMPARE(run.fill().period(), delay / FillOld_::SPEED_FACTOR);
    // Starting a timed run draws no segment; the first batch waits for the first tick.
    QCOMPARE(run.lineTos(), 0);
    time.advance(run.fill().period());
    QCOMPARE(run.lineTos(), batch);
    // Far past the last expected report at 64.76 ms, so a stray later report would show up in the
    // text.
    time.advance(200);
    QCOMPARE(run.log->text(), reports);
    // Every point after the start, then the closing edge back to the anchor.
    QCOMPARE(run.lineTos(), last + 1);
}

void tst_FillOld_::showsAlphaLineTimesAlphaBg_data()
{
    QTest::addColumn<double>("alphaLine");
    QTest::addColumn<double>("alphaBg");
    // The rows vary the two opacities apart and together, so a fill that used one of them alone
    // would fail. Half of half must show as 0.25, an alpha of about 64 out of 255.
    QTest::newRow("opaque") << 1.0 << 1.0;
    QTest::newRow("half of half") << 0.5 << 0.5;
    QTest::newRow("pen opacity only") << 0.5 << 1.0;
    QTest::newRow("fill opacity only") << 1.0 << 0.4;
}

void tst_FillOld_::showsAlphaLineTimesAlphaBg()
{
    QFETCH(double, alphaLine);
    QFETCH(double, alphaBg);
    platform::timing::VirtualTime time;
    Pen pen;
    pen.bgColor = 0x2040c0;
    pen.lineColor = 0x000000; // not read by this tool
    pen.alphaLine = alphaLine;
    pen.alphaBg = alphaBg;
    FillOldRun run(time, squareOutline(40), pen);
    run.start(17, 0, 39, false);
    // The 39 points take 13 ticks of 8.10 ms and the end one more, about 113 ms, so this is ample.
    time.advance(1000);
    QVERIFY(run.log->ended());
    // The line opacity sits on the pen object as a whole; the background opacity has to come in
    // with the fill itself for the product below to hold.
    QCOMPARE(run.fill().pen()->alpha(), alphaLine);

    // ARGB32 holds colours not multiplied by alpha, so the channels can be compared with the pen's
    // colour even where the fill is half transparent.
    const QImage image = renderLayer(*run.layer).convertToFormat(QImage::Format_ARGB32);
    const QRgb inside = pixel(image, 150, 150);
    // The product is rarely a whole number, for example 255 × 0.25 = 63.75, so a difference of one
    // step is accepted.
    QVERIFY2(std::abs(qAlpha(inside) - 255 * alphaLine * alphaBg) <= 1.0,
             qPrintable(QStringLiteral("alpha %1").arg(qAlpha(inside))));
    QVERIFY(std::abs(qRed(inside) - 0x20) <= 2);
    QVERIFY(std::abs(qGreen(inside) - 0x40) <= 2);
    QVERIFY(std::abs(qBlue(inside) - 0xc0) <= 2);
    // Both points lie outside the square, which spans 100 to 200 each way, so nothing may be
    // painted there.
    QCOMPARE(qAlpha(pixel(image, 50, 50)), 0);
    QCOMPARE(qAlpha(pixel(image, 250, 150)), 0);
}

void tst_FillOld_::tracingPolygonShowsClosedAndEndsClosed()
{
    platform::timing::VirtualTime time;
    // Anchor at the top left, then along the top and down the right side.
    FillOldRun run(time, {{100, 100}, {200, 100}, {200, 200}, {150, 250}, {100, 200}}, Pen());
    run.start(34, 0, 4, false);
    time.advance(run.fill().period()); // points 1 and 2
    const QImage half = renderLayer(*run.layer);
    // Inside the triangle anchor – (200, 100) – (200, 200): filled through its closing edge.
    QVERIFY(qAlpha(half.pixel(180, 130)) > 200);
    QCOMPARE(qAlpha(half.pixel(120, 180)), 0);

    time.advance(200);
    QVERIFY(run.log->ended());
    const auto& commands = run.fill().pen()->graphics().commands();
    // The order of the last two commands matters: the edge back to the anchor is recorded first
    // and the fill is ended after it.
    QCOMPARE(commands.back().op, Graphics::Op::EndFill);
    const Graphics::Command& closing = commands[commands.size() - 2];
    QCOMPARE(closing.op, Graphics::Op::LineTo);
    QCOMPARE(QPointF(closing.a, closing.b), QPointF(100, 100));
    // A hairline in the fill colour outlines it, the closing edge included.
    const QImage whole = renderLayer(*run.layer);
    QVERIFY(qAlpha(whole.pixel(120, 180)) > 200);
    // After closing, the tool's own current position is the anchor too, not the last traced point
    // (100, 200).
    QCOMPARE(QPointF(run.fill().lineX(), run.fill().lineY()), QPointF(100, 100));
}

void tst_FillOld_::theHairlineIsInTheFillColour()
{
    platform::timing::VirtualTime time;
    Pen pen;
    pen.bgColor = 0x2040c0;
    pen.lineColor = 0x000000; // not read by this tool
    FillOldRun run(time, squareOutline(40), pen);
    run.start(17, 0, 39, true);
    QVERIFY(run.log->ended());
    const QImage image = renderLayer(*run.layer).convertToFormat(QImage::Format_ARGB32);
    // Just outside the top edge only the hairline paints: partly covered, in the fill colour.
    const QRgb edge = pixel(image, 150, 99);
    QVERIFY2(qAlpha(edge) > 40, qPrintable(QString::number(qAlpha(edge))));
    QVERIFY2(std::abs(qRed(edge) - 0x20) <= 8 && std::abs(qGreen(edge) - 0x40) <= 8 &&
                 std::abs(qBlue(edge) - 0xc0) <= 8,
             qPrintable(QColor::fromRgba(edge).name(QColor::HexArgb)));
    // Three rows further out nothing is painted, which bounds the line's width.
    QCOMPARE(qAlpha(pixel(image, 150, 96)), 0);
}

void tst_FillOld_::instantRunTracesAllAndEndsInsideStart()
{
    platform::timing::VirtualTime time;
    // Twenty points but a target of 12, so the test also shows that tracing stops at the target
    // and not at the end of the list.
    FillOldRun run(time, squareOutline(20), Pen());
    run.start(17, 0, 12, true);
    // The clock was not advanced: the single report comes at time 0, before start returns, and no
    // progress reports precede it.
    QCOMPARE(run.log->text(), QStringLiteral("stop_exit_cur_time:12@0*"));
    // Compares addresses: the report has to point at the stored point itself, not at an equal
    // copy.
    QCOMPARE(run.log->entries().front().event.cur.get(), &(*run.context.items.points)[12]);
    QCOMPARE(run.lineTos(), 12 + 1);
    // The fill does not grow the layer and adds one pen at construction.
    QCOMPARE(run.layer->width(), 300.0);
    QCOMPARE(run.layer->numChildren(), 1);
}

void tst_FillOld_::resumedFillStartsNewPolygonAtFirstPoint()
{
    platform::timing::VirtualTime time;
    FillOldRun run(time, squareOutline(16), Pen());
    run.start(17, 0, 15, false);
    time.advance(run.fill().period());
    // Stopped after one batch, with points 1 to 3 drawn. The long wait below shows that no timer
    // is left running: neither a report nor a drawing command is added.
    run.tool->stopDraw();
    auto firstPen = run.fill().pen();
    const auto firstCommands = firstPen->graphics().commands().size();
    time.advance(500);
    QCOMPARE(run.log->text(), QStringLiteral("cur_time:3@8.1"));
    QCOMPARE(firstPen->graphics().commands().size(), firstCommands);

    // The new run resumes at point 3, the last one drawn. It gets a pen of its own, and the first
    // pen stays below it as child 0.
    run.start(17, 3, 15, false);
    time.advance(500);
    QVERIFY(run.log->ended());
    QCOMPARE(run.layer->numChildren(), 2);
    QCOMPARE(run.layer->getChildAt(0), std::shared_ptr<platform::display::DisplayObject>(firstPen));
    for (int i = 0; i < 2; ++i) {
        auto pen = std::static_pointer_cast<Shape>(run.layer->getChildAt(i));
        const auto& commands = pen->graphics().commands();
        const auto move = std::find_if(commands.begin(), commands.end(),
                                       [](const auto& c) { return c.op == Graphics::Op::MoveTo; });
        QVERIFY(move != commands.end());
        // Both polygons are anchored at point 0, not at the point where their run starts;
        // otherwise the second one would move to point 3 at (175, 100).
        QCOMPARE(QPointF(move->a, move->b), QPointF(100, 100));
        // The first segment goes to the point after the run's start.
        const auto next = std::next(move);
        QCOMPARE(next->op, Graphics::Op::LineTo);
        // The first run starts at 0 and draws to point 1 first; the second starts at 3 and draws
        // to point 4 first.
        const TypeDrawAll& expected = (*run.context.items.points)[i == 0 ? 1 : 4];
        QCOMPARE(QPointF(next->a, next->b), QPointF(expected.x, expected.y));
    }
}

void tst_FillOld_::noColourDrawsNothingButReports_data()
{
    QTest::addColumn<bool>("instant");
    QTest::newRow("instant") << true;
    QTest::newRow("animated") << false;
}

void tst_FillOld_::noColourDrawsNothingButReports()
{
    QFETCH(bool, instant);
    platform::timing::VirtualTime time;
    Pen pen;
    // Minus one stands for no colour. The pen is still added to the layer and the run still
    // reports its end, so playback goes on, but the pen's command list stays empty.
    pen.bgColor = -1;
    FillOldRun run(time, squareOutline(8), pen);
    run.start(17, 0, 7, instant);
    time.advance(500);
    QVERIFY(run.log->ended());
    QCOMPARE(run.log->entries().back().event.curTime, 7.0);
    QVERIFY(run.fill().pen()->graphics().isEmpty());
    QCOMPARE(run.layer->numChildren(), 1);
}

QTEST_MAIN(tst_FillOld_)
#include "tst_FillOld_.moc"
