// Decode throughput of a recording-sized AMF3 buffer: a 5 MB array of point objects.

#include "platform/amf3/ClassAliases.h"
#include "platform/amf3/Reader.h"
#include "platform/amf3/Writer.h"

#include <benchmark/benchmark.h>

using namespace platform::amf3;

namespace {

constexpr qsizetype TargetBytes = 5 * 1024 * 1024;

QByteArray pointArray()
{
    ClassAliases::shared().registerAlias(QStringLiteral("Ascript.TypeDrawAll"),
                                         QStringLiteral("TypeDrawAll"));
    const QString time = QStringLiteral("time");
    const QString x = QStringLiteral("x");
    const QString y = QStringLiteral("y");
    // Each point costs about 12.5 bytes: a traits reference and three numbers, one of them
    // a double now and then, as recordings have.
    const qsizetype count = TargetBytes * 2 / 25;
    Array points;
    points.dense.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        const int t = int(i);
        const int px = int((i * 37) % 1024);
        const Value py = (i % 8 == 0) ? Value(double(i % 768) + 0.5) : Value(int((i * 11) % 768));
        points.dense.append(
            Object::typed(QStringLiteral("TypeDrawAll"), {{time, t}, {x, px}, {y, py}}));
    }
    return Writer::encode(Value(std::move(points))).value();
}

void decodePointArray(benchmark::State& state)
{
    static const QByteArray encoded = pointArray();
    for (auto _ : state) {
        auto decoded = Reader::decode(encoded);
        if (!decoded.ok()) {
            state.SkipWithError("decode failed");
            break;
        }
        benchmark::DoNotOptimize(decoded);
    }
    state.SetBytesProcessed(state.iterations() * encoded.size());
    state.counters["MB"] = benchmark::Counter(double(encoded.size()) / 1e6,
                                                benchmark::Counter::kIsIterationInvariantRate);
    state.counters["input_MB"] = double(encoded.size()) / 1e6;
}

} // namespace

BENCHMARK(decodePointArray)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
