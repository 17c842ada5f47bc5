// Rasterising strokes through the display list against QPainter directly, in the same run.

#include "BenchReport.h"

#include "platform/display/BoxBlur.h"
#include "platform/display/Container.h"
#include "platform/display/GraphicsRaster.h"
#include "platform/display/Render.h"
#include "platform/display/Shape.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPolygonF>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <string>

using namespace platform::display;

namespace {

// Times strokes drawn through the display list: a whole polyline against plain QPainter, one
// appended segment early and late in a stroke, a blur, and the repaint of many finished strokes.
// The polyline benchmarks share one fixed walk, built from a constant seed, so that runs can be
// compared. Each benchmark prepares its shapes and images before its timing loop where their cost
// is not the subject. After the run, main looks results up by benchmark name to print ratios, so
// renaming a benchmark function means changing the strings in main too.
constexpr int kPoints = 10000;
const QSize kCanvas(1024, 768);
constexpr double kWidth = 4.0;
constexpr std::uint32_t kColor = 0x224488;

// A hand-drawn-looking walk over the canvas.
const QPolygonF& polyline()
{
    // Built once, on the first call, which the benchmarks make ahead of their timing loops. The
    // constant seed gives the same walk on every run.
    static const QPolygonF points = [] {
        QPolygonF result;
        std::mt19937 random(7);
        std::uniform_real_distribution<double> turn(-0.35, 0.35);
        double x = 512;
        double y = 384;
        double heading = 0;
        for (int i = 0; i < kPoints; ++i) {
            heading += turn(random);
            x += 3.0 * std::cos(heading);
            y += 3.0 * std::sin(heading);
            // Mirrors the heading at a side edge and puts the point back on the 20-pixel margin:
            // heading 0 at x = 1006 becomes a heading of pi at x = 1004, so the next step leads
            // inwards.
            if (x < 20 || x > kCanvas.width() - 20) {
                heading = M_PI - heading;
                x = std::clamp(x, 20.0, kCanvas.width() - 20.0);
            }
            if (y < 20 || y > kCanvas.height() - 20) {
                // At the top or bottom edge only the vertical direction flips, so the sign of the
                // heading is enough.
                heading = -heading;
                y = std::clamp(y, 20.0, kCanvas.height() - 20.0);
            }
            result << QPointF(x, y);
        }
        return result;
    }();
    return points;
}

QPen strokePen()
{
    // Width and colour match the lineStyle call of the display-list benchmark, so both sides
    // stroke the same line. fromRgb ignores the alpha byte, so 0x224488 is opaque.
    QPen pen(QColor::fromRgb(kColor), kWidth);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// An instant redraw: the whole stroke appended to a fresh pen shape on a layer, then painted.
void BM_DisplayListPolyline(benchmark::State& state)
{
    const QPolygonF& points = polyline();
    QImage canvas(kCanvas, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // Clearing the canvas is inside the timing here and in the QPainter benchmark alike, so it
        // weighs on both sides of the ratio.
        canvas.fill(Qt::transparent);
        Container layer;
        // Made anew in each pass, so the timing includes recording all 10,000 points and not only
        // painting them.
        auto pen = std::make_shared<Shape>();
        layer.addChild(pen);
        Graphics& g = pen->graphics();
        g.lineStyle(kWidth, kColor);
        g.moveTo(points[0].x(), points[0].y());
        for (int i = 1; i < points.size(); ++i) {
            g.lineTo(points[i].x(), points[i].y());
        }
        QPainter painter(&canvas);
        render(painter, layer);
        painter.end();
        benchmark::DoNotOptimize(canvas.constBits());
    }
}
BENCHMARK(BM_DisplayListPolyline)->Unit(benchmark::kMillisecond);

void BM_QPainterPolyline(benchmark::State& state)
{
    const QPolygonF& points = polyline();
    QImage canvas(kCanvas, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(strokePen());
        painter.drawPolyline(points);
        painter.end();
        benchmark::DoNotOptimize(canvas.constBits());
    }
}
BENCHMARK(BM_QPainterPolyline)->Unit(benchmark::kMillisecond);

// One animated tick at point n of a stroke: append a segment, repaint the dirty area; with
// blurred, the stroke is the airbrush's (blurred 10 × 10 twice).
void tickAtPoint(benchmark::State& state, bool blurred)
{
    const QPolygonF& points = polyline();
    const int start = static_cast<int>(state.range(0));
    QImage canvas(kCanvas, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    Container root;
    auto pen = std::make_shared<Shape>();
    if (blurred) {
        pen->setFilters({BlurFilter(10, 10, 2)});
        pen->setAlpha(0.6);
    }
    root.addChild(pen);
    Graphics& g = pen->graphics();
    g.lineStyle(kWidth, kColor);
    g.moveTo(points[0].x(), points[0].y());
    for (int i = 1; i < start; ++i) {
        g.lineTo(points[i].x(), points[i].y());
    }
    {
        // Paints the existing part of the stroke once before the timing, so the timed ticks
        // repaint on top of a finished picture.
        QPainter painter(&canvas);
        render(painter, root);
    }
    int i = start;
    for (auto _ : state) {
        // Must come before lineTo: the dirty area then covers what this tick changed and nothing
        // from earlier ticks.
        root.resetDirty();
        // The library chooses the number of passes, so the index wraps to stay inside the walk:
        // after point 9,999 comes point 0 again.
        const QPointF& p = points[i % points.size()];
        g.lineTo(p.x(), p.y());
        ++i;
        QPainter painter(&canvas);
        // Rounds outwards to whole pixels, so partly covered edge pixels are cleared and repainted
        // too.
        const QRect dirty = root.dirtyRect().toAlignedRect();
        painter.setClipRect(dirty);
        // Source mode makes the transparent fill replace the old pixels; in SourceOver mode it
        // would change nothing, and soft edges would darken with each repaint. The mode is
        // switched back before rendering.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(dirty, Qt::transparent);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        render(painter, root);
        painter.end();
        benchmark::DoNotOptimize(canvas.constBits());
    }
}
void BM_TickAtPoint(benchmark::State& state)
{
    tickAtPoint(state, false);
}
// Each Arg becomes a suffix of the name, giving BM_TickAtPoint/10 and BM_TickAtPoint/10000, the
// names main asks for.
BENCHMARK(BM_TickAtPoint)->Arg(10)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_BlurredTickAtPoint(benchmark::State& state)
{
    tickAtPoint(state, true);
}
BENCHMARK(BM_BlurredTickAtPoint)->Arg(10)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The airbrush's blur (10 × 10, two passes) of a canvas-sized image holding one thin stroke
// across it: the cost should follow the stroke, not the canvas.
void BM_BlurStroke(benchmark::State& state)
{
    QImage stroke(QSize(900, 640), QImage::Format_ARGB32_Premultiplied);
    stroke.fill(Qt::transparent);
    {
        QPainter painter(&stroke);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor::fromRgb(kColor), 8, Qt::SolidLine, Qt::RoundCap));
        QPolygonF zigzag;
        for (int i = 0; i < 250; ++i) {
            // Folds a steadily growing x into a zigzag 760 pixels wide: at i = 200, x is 1000,
            // which folds to 520 and is drawn at 570. The last point lies near y = 521, inside the
            // 640-pixel height.
            const double x = std::fmod(i * 5.0, 2 * 760.0);
            zigzag << QPointF(50 + (x > 760 ? 1520 - x : x), 60 + i * 5.0 * 0.37);
        }
        painter.drawPolyline(zigzag);
    }
    const BoxBlur blur = BoxBlur::fromFilter(BlurFilter(10, 10, 2));
    for (auto _ : state) {
        // The blur works in place, so each pass needs an unblurred copy; the copying is part of
        // the measured time.
        QImage image = stroke.copy();
        blur.apply(image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_BlurStroke)->Unit(benchmark::kMicrosecond);

// Repainting a canvas of 400 settled strokes that each cross it, as a seek repaints the
// player's canvas: most of their rasters are packed to their visible tiles by then.
void BM_RepaintSettledStrokes(benchmark::State& state)
{
    Container root;
    std::mt19937 random(3);
    std::uniform_real_distribution<double> coordinate(0.0, 1.0);
    for (int k = 0; k < 400; ++k) {
        auto pen = std::make_shared<Shape>();
        Graphics& g = pen->graphics();
        // Varies the strokes: widths from 3 to 7, seven colours, and every third stroke half
        // transparent. The largest colour step, 0x606060, gives 0x82a4e8, so no channel carries
        // into the next.
        g.lineStyle(3 + k % 5, kColor + 0x101010u * std::uint32_t(k % 7), k % 3 == 1 ? 0.5 : 1.0);
        g.moveTo(20, 20 + coordinate(random) * (kCanvas.height() - 40));
        for (int i = 1; i <= 250; ++i) {
            // Runs back and forth between x = 20 and x = 1004, each stroke starting 13 pixels
            // further along than the one before. While y drifts down by 648 pixels with up to 60
            // of jitter, it stays at 728 or less.
            const double x = std::fmod(i * 5.0 + k * 13.0, 2.0 * (kCanvas.width() - 40));
            g.lineTo(20 + (x > kCanvas.width() - 40 ? 2.0 * (kCanvas.width() - 40) - x : x),
                     20 + coordinate(random) * 60 + (kCanvas.height() - 120) * i / 250.0);
        }
        root.addChild(pen);
    }
    QImage canvas(kCanvas, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::white);
    {
        // The first paint is left out of the timing, so the loop measures repaints of strokes that
        // have been rendered before.
        QPainter painter(&canvas);
        render(painter, root);
    }
    for (auto _ : state) {
        QPainter painter(&canvas);
        render(painter, root);
        painter.end();
        benchmark::DoNotOptimize(canvas.constBits());
    }
    // Read while the shapes still exist, so that the counters show the memory held for these
    // strokes, in units of 2^20 bytes.
    const auto held = GraphicsRaster::heldBytes();
    state.counters["full_MB"] = double(held.first) / (1 << 20);
    state.counters["packed_MB"] = double(held.second) / (1 << 20);
}
BENCHMARK(BM_RepaintSettledStrokes)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Has to run before QGuiApplication is made, because Qt picks its platform plugin in that
    // constructor.
    bench::offscreenUnlessSet();
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // With no ratio to give, the line is left out. The aim is only printed: the exit code does not
    // depend on it.
    if (const auto ratio = reporter.ratio("BM_DisplayListPolyline", "BM_QPainterPolyline")) {
        std::printf("Instant %d-point polyline, display list / QPainter: %.2f (aim: 1.5 or less)\n",
                    kPoints, *ratio);
    }
    for (const char* name : {"BM_TickAtPoint", "BM_BlurredTickAtPoint"}) {
        const auto ratio = reporter.ratio(std::string(name) + "/10000", std::string(name) + "/10");
        if (ratio) {
            std::printf("Animated tick%s at point 10,000 / at point 10: %.2f\n",
                        std::string(name) == "BM_BlurredTickAtPoint" ? " of a blurred stroke" : "",
                        *ratio);
        }
    }
    benchmark::Shutdown();
    return 0;
}
