// One brush stroke of 2,000 stamps of a 64-pixel image, drawn at once from a cached image:
// the flattening of the layer, the stamp's preparation and every stamp composited into the
// layer copy. Also the stamps alone (without the flattening at construction), so that the
// cost of a stamp can be read off.

#include "RecordingBuilder.h"

#include "drawing/BrushCache.h"
#include "drawing/Brush_.h"
#include "drawing/ToolTable.h"

#include "platform/display/Container.h"
#include "platform/timing/VirtualTime.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>

#include <chrono>
#include <cstdio>

namespace {

constexpr int kSide = 600;
constexpr double kStamp = 64;
const QString kUrl = QStringLiteral("http://127.0.0.1:9/quorvex/brushes/bench.png");

// A square of 500 pixels a side walked once: 4 × 500 = 2,000 stamps after the start stamp.
drawing::PointsPtr squareStroke()
{
    return RecordingBuilder::points({{50, 50}, {550, 50}, {550, 550}, {50, 550}, {50, 50}});
}

double strokeMs(bool flattenOutsideTheTiming, int& stamps)
{
    platform::timing::VirtualTime time;
    auto layer = std::make_shared<platform::display::Container>();
    layer->setSize(kSide, kSide);
    RecordingBuilder::Pen pen;
    pen.sizeAirSmugleBrush = kStamp;
    pen.alphaLine = 0.5;
    const auto points = squareStroke();
    const auto record = RecordingBuilder::record(drawing::ToolNames::BRUSH, pen);
    const auto begin = std::chrono::steady_clock::now();
    auto brush = std::make_unique<drawing::Brush_>(layer, record, QStringList{kUrl}, points, 0, 0);
    const auto built = std::chrono::steady_clock::now();
    bool ended = false;
    QObject::connect(brush.get(), &drawing::ITool::stopTimerEvent,
                     [&ended](const drawing::StopTimerEvent& e) { ended = e.isStopExitCurTime(); });
    brush->speed(17);
    brush->swichOn(0, 4, 4, true, 0, 4);
    const auto end = std::chrono::steady_clock::now();
    stamps = ended ? 2001 : 0;
    const auto from = flattenOutsideTheTiming ? built : begin;
    return std::chrono::duration<double, std::milli>(end - from).count();
}

void brushStroke(benchmark::State& state, bool stampsOnly)
{
    int stamps = 0;
    for (auto _ : state) {
        state.SetIterationTime(strokeMs(stampsOnly, stamps) / 1000.0);
    }
    state.counters["stamps"] = stamps;
    if (stamps == 0) {
        state.SkipWithError("the stroke did not end");
    }
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const int side = static_cast<int>(kStamp);
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(0xff000000);
    drawing::BrushCache::store(kUrl, image);

    benchmark::RegisterBenchmark("BrushStroke/2000x64px",
                                 [](benchmark::State& state) { brushStroke(state, false); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BrushStroke/2000x64px/stampsOnly",
                                 [](benchmark::State& state) { brushStroke(state, true); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    int stamps = 0;
    const double ms = strokeMs(false, stamps);
    std::printf("\nOne brush stroke of %d stamps of a 64-pixel image: %.2f ms (%.2f us a stamp)\n",
                stamps, ms, stamps > 0 ? ms * 1000.0 / stamps : 0.0);
    benchmark::Shutdown();
    return 0;
}
