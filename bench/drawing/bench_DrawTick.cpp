// The cost of one animated tick of the pen, early and late in one long stroke: the tool's
// work for the tick plus repainting what it changed, as a canvas does. The ratio of the two
// must stay flat whatever the stroke's length.

#include "BenchReport.h"
#include "RecordingBuilder.h"

#include "drawing/Draw_.h"
#include "drawing/ToolTable.h"

#include "platform/display/Container.h"
#include "platform/display/Render.h"
#include "platform/timing/VirtualTime.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

namespace {

// Drives the pen tool on virtual time and measures single ticks near point 10 and point 10,000 of
// the same long stroke, for plain and smoothed lines, opaque and half transparent. Each tick is
// timed in two parts, the tool's step and the repaint of the dirty area by Canvas, and their sum
// is handed to the library as manual time. A second pair of benchmarks draws a 100,000-point
// stroke at once, through the tool and through QPainter. main registers the cases, runs them,
// compares them by name and turns the tick ratios into the exit code.
constexpr int kCanvasWidth = 1000;
constexpr int kCanvasHeight = 700;
// Long enough that the stroke does not run out while being timed: reaching point 10,000 takes
// 9,998 steps, then 2 to settle and 32 timed, 10,032 in all.
constexpr int kStrokePoints = 10100;
constexpr int kTimedTicks = 32;

// A canvas that repaints only the dirty area of its layer.
class Canvas final {
public:
    // Keeps a reference to the layer, so the layer must outlive the canvas.
    explicit Canvas(platform::display::Container& layer)
        : m_layer(layer), m_image(kCanvasWidth, kCanvasHeight, QImage::Format_ARGB32_Premultiplied)
    {
        m_image.fill(Qt::transparent);
    }

    void repaint(bool everything = false)
    {
        // Grows the dirty area by a pixel on each side for soft edges, then cuts it to the image.
        // With everything set, the dirty area is ignored.
        QRect rect = everything ? m_image.rect()
                                : m_layer.dirtyRect().toAlignedRect().adjusted(-1, -1, 1, 1) &
                                      m_image.rect();
        // Reset even when nothing is painted, so the next repaint starts from an empty dirty area.
        m_layer.resetDirty();
        if (rect.isEmpty()) {
            return;
        }
        QPainter painter(&m_image);
        painter.setClipRect(rect);
        // Source mode lets the transparent fill erase old pixels; without it a half-transparent
        // line would grow darker wherever it is repainted.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(rect, Qt::transparent);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        platform::display::render(painter, m_layer);
    }

private:
    platform::display::Container& m_layer;
    QImage m_image;
};

const std::vector<QPointF>& stroke()
{
    static const std::vector<QPointF> points =
        RecordingBuilder::zigzag(kStrokePoints, kCanvasWidth, kCanvasHeight, 7);
    return points;
}

void drawTick(benchmark::State& state, int typeLine, double alpha, int atPoint)
{
    double tool_us = 0;
    double paint_us = 0;
    for (auto _ : state) {
        // Clock, layer and tool are made anew in every pass, so each pass times the same stretch
        // of the stroke. None of this setup is counted.
        platform::timing::VirtualTime time;
        auto layer = std::make_shared<platform::display::Container>();
        layer->setSize(kCanvasWidth, kCanvasHeight);
        RecordingPen pen;
        pen.pxLine = 6;
        pen.lineColor = 0x3366cc;
        pen.alphaLine = alpha;
        pen.typeLine = typeLine;
        drawing::Draw_ tool(layer, RecordingBuilder::record(drawing::ToolNames::DRAW, pen),
                            RecordingBuilder::points(stroke()), 0, 0);
        // The same 17 as the millisecond steps by which the clock is advanced below; change them
        // together.
        tool.speed(17);
        tool.swichOn(0, kStrokePoints - 1, kStrokePoints - 1, false, 0, kStrokePoints - 1);
        Canvas canvas(*layer);
        // Walk to the point, paint everything once, then a few ticks to settle the caches.
        time.advance(17.0 * (atPoint - 2) + 1);
        // A full paint first, so the timed repaints do not include the stroke's long beginning.
        canvas.repaint(true);
        for (int i = 0; i < 2; ++i) {
            // The walk ended 1 ms past a multiple of 17, so each step of 17 ms crosses exactly one
            // such multiple and never stops right on it.
            time.advance(17);
            canvas.repaint();
        }
        std::chrono::duration<double> toolTime{};
        std::chrono::duration<double> paintTime{};
        for (int i = 0; i < kTimedTicks; ++i) {
            const auto start = std::chrono::steady_clock::now();
            time.advance(17);
            // Serves as the end of the tool's part and the start of the repaint, so no time falls
            // between the two.
            const auto ticked = std::chrono::steady_clock::now();
            canvas.repaint();
            const auto painted = std::chrono::steady_clock::now();
            toolTime += ticked - start;
            paintTime += painted - ticked;
        }
        // Reports the mean of the 32 ticks in seconds, so the benchmark's time reads as the cost
        // of one tick.
        state.SetIterationTime((toolTime + paintTime).count() / kTimedTicks);
        tool_us += toolTime.count() * 1e6 / kTimedTicks;
        paint_us += paintTime.count() * 1e6 / kTimedTicks;
    }
    // Where a tick's time goes: the tool's own work, and repainting what it changed.
    state.counters["tool_us"] = tool_us / double(state.iterations());
    state.counters["paint_us"] = paint_us / double(state.iterations());
}

// One instant run over a whole long stroke and a full paint, against stroking the same
// polyline with QPainter directly: what a redraw at once costs per pen.
void drawAtOnce(benchmark::State& state, bool direct)
{
    const auto points =
        RecordingBuilder::zigzag(int(state.range(0)), kCanvasWidth, kCanvasHeight, 7);
    QImage image(kCanvasWidth, kCanvasHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::transparent);
        // Same width, colour and points as the tool's branch. Building the path is timed, as
        // building the tool is on the other side.
        if (direct) {
            QPainterPath path(points.front());
            for (std::size_t i = 1; i < points.size(); ++i) {
                path.lineTo(points[i]);
            }
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            QPen pen(QColor(0x33, 0x66, 0xcc));
            pen.setWidthF(6);
            pen.setCapStyle(Qt::RoundCap);
            pen.setJoinStyle(Qt::RoundJoin);
            painter.strokePath(path, pen);
            continue;
        }
        platform::timing::VirtualTime time;
        auto layer = std::make_shared<platform::display::Container>();
        layer->setSize(kCanvasWidth, kCanvasHeight);
        RecordingPen pen;
        pen.pxLine = 6;
        pen.lineColor = 0x3366cc;
        drawing::Draw_ tool(layer, RecordingBuilder::record(drawing::ToolNames::DRAW, pen),
                            RecordingBuilder::points(points), 0, 0);
        tool.speed(17);
        // The fourth argument is true here and false in drawTick. The clock is never advanced in
        // this function, so what gets painted is what this call has drawn.
        tool.swichOn(0, double(points.size() - 1), 0, true, 0, 0);
        QPainter painter(&image);
        platform::display::render(painter, *layer);
    }
    // Counts points, so the report also gives points per second.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

struct Case {
    std::string name;
    int typeLine;
    double alpha;
};

// Used both to register a case and to look up its result, so the two names always agree, for
// example DrawTick/smoothed/alpha0.5/point10000.
std::string nameOf(const Case& c, int atPoint)
{
    return "DrawTick/" + c.name + "/point" + std::to_string(atPoint);
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const std::vector<Case> cases = {
        {"polyline/alpha1", 0, 1.0},
        {"polyline/alpha0.5", 0, 0.5},
        {"smoothed/alpha1", 1, 1.0},
        {"smoothed/alpha0.5", 1, 0.5},
    };
    for (const Case& c : cases) {
        for (const int at : {10, 10000}) {
            // The number of passes is fixed because only a few microseconds are reported for each:
            // left to itself, the library would repeat the long untimed walk a great many times to
            // fill its minimum time.
            benchmark::RegisterBenchmark(
                nameOf(c, at).c_str(),
                [c, at](benchmark::State& state) { drawTick(state, c.typeLine, c.alpha, at); })
                ->UseManualTime()
                ->Unit(benchmark::kMicrosecond)
                ->Iterations(at > 1000 ? 8 : 40)
                ->Repetitions(5)
                ->ReportAggregatesOnly(true);
        }
    }
    benchmark::RegisterBenchmark("DrawAtOnce/tool",
                                 [](benchmark::State& state) { drawAtOnce(state, false); })
        ->Arg(100000)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("DrawAtOnce/qpainter",
                                 [](benchmark::State& state) { drawAtOnce(state, true); })
        ->Arg(100000)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nCost of a tick at point 10,000 against point 10 (must stay under 1.5):\n");
    bool flat = true;
    for (const Case& c : cases) {
        const auto ratio = reporter.ratio(nameOf(c, 10000), nameOf(c, 10));
        // A case without a ratio is skipped and leaves the exit code alone.
        if (!ratio) {
            continue;
        }
        // One case at 1.5 or more is enough to make the program return 1.
        flat = flat && *ratio < 1.5;
        std::printf("  %-20s %.2f\n", c.name.c_str(), *ratio);
    }
    // For information only; this ratio does not affect the exit code.
    if (const auto ratio = reporter.ratio("DrawAtOnce/tool/100000", "DrawAtOnce/qpainter/100000")) {
        std::printf("\nA 100,000-point stroke drawn at once and painted, against QPainter: %.2f\n",
                    *ratio);
    }
    benchmark::Shutdown();
    return flat ? 0 : 1;
}
