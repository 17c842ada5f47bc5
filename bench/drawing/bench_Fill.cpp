// The flood fill of a 1,000 × 1,000 region: the bitmap operation alone, the whole FILL use
// (layer copy, flood, the copy shown in place of the children), and a plain QImage::fill of
// the same area as the floor they are measured against.

#include "BenchReport.h"
#include "RecordingBuilder.h"

#include "drawing/Fill_.h"
#include "drawing/ToolNames.h"
#include "drawing/ToolTable.h"

#include "platform/display/BitmapData.h"
#include "platform/display/Container.h"
#include "platform/display/Shape.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>

#include <cstdio>
#include <string>

namespace {

constexpr int kSide = 1000;

void BM_QImageFill(benchmark::State& state)
{
    QImage image(kSide, kSide, QImage::Format_ARGB32);
    std::uint32_t color = 0xff336699u;
    for (auto _ : state) {
        image.fill(color);
        color ^= 0x00ffffffu;
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_QImageFill)->Unit(benchmark::kMicrosecond);

// The whole region has one colour; each pass floods it with the other of two colours.
void BM_FloodFill(benchmark::State& state)
{
    auto bitmap = platform::display::BitmapData::create(kSide, kSide, true, 0);
    std::uint32_t color = 0xff336699u;
    for (auto _ : state) {
        bitmap->floodFill(kSide / 2, kSide / 2, color);
        color ^= 0x00ffffffu;
        benchmark::DoNotOptimize(bitmap->image().constBits());
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_FloodFill)->Unit(benchmark::kMicrosecond);

// A FILL use on a 1,000 × 1,000 layer holding a frame and some strokes.
void BM_FillUse(benchmark::State& state)
{
    drawing::ToolTable table = drawing::ToolTable::standard();
    const drawing::ToolEntry* entry = table.find(drawing::ToolNames::FILL);
    drawing::ToolContext context;
    context.record = RecordingBuilder::record(drawing::ToolNames::FILL);
    context.items = drawing::ToolItems(RecordingBuilder::points({{kSide / 2.0, kSide / 2.0}}));
    for (auto _ : state) {
        state.PauseTiming();
        auto layer = std::make_shared<platform::display::Container>();
        layer->setSize(kSide, kSide);
        auto frame = std::make_shared<platform::display::Shape>();
        frame->graphics().lineStyle(4, 0x000000);
        frame->graphics().drawRect(2, 2, kSide - 4, kSide - 4);
        for (int i = 1; i < 10; ++i) {
            frame->graphics().moveTo(100.0 * i, 20);
            frame->graphics().lineTo(100.0 * i + 30, 400);
        }
        layer->addChild(frame);
        context.layer = layer;
        auto tool = entry->create(context);
        state.ResumeTiming();
        entry->start(*tool, context, drawing::ToolStart{0, 0, 0, true, 0, 0});
        benchmark::DoNotOptimize(layer->numChildren());
    }
}
BENCHMARK(BM_FillUse)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    bench::offscreenUnlessSet();
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (const auto flood = reporter.time("BM_FloodFill")) {
        std::printf("Flood fill of %d x %d: %.0f us\n", kSide, kSide, *flood);
    }
    if (const auto ratio = reporter.ratio("BM_FloodFill", "BM_QImageFill")) {
        std::printf("Flood fill / QImage::fill of the same area: %.2f\n", *ratio);
    }
    if (const auto use = reporter.time("BM_FillUse")) {
        std::printf("Whole FILL use (copy, flood, show) of %d x %d: %.2f ms\n", kSide, kSide, *use);
    }
    benchmark::Shutdown();
    return 0;
}
