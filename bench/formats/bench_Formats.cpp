// Throughput of both recording readers on 5 MB inputs: a compressed reply decoded through all
// of its layers (Base64, inflate, AMF3, records), and a text recording parsed in its timed
// batches with the timers on the virtual clock. "MB/s" counts megabytes of input per second.

#include "DraRecordingWriter.h"
#include "RecordingBuilder.h"

#include "player/DraReader.h"
#include "player/TxtReader.h"

#include "platform/amf3/ClassAliases.h"
#include "platform/timing/VirtualTime.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdint>
#include <string>

using player::DecodedRecording;
using player::DraReader;
using player::TxtReader;
using testsupport::DraRecordingWriter;

namespace {

constexpr qsizetype TargetBytes = 5 * 1000 * 1000;
constexpr int PointsPerTool = 200;

// A deterministic scribble: coordinates that wander like a hand, so they compress as a real
// recording would rather than as a pattern.
struct Scribble {
    std::uint32_t state = 12345;
    double x = 300, y = 200;

    QPointF next()
    {
        state = state * 1664525u + 1013904223u;
        x = std::clamp(x + double(int(state >> 24) % 9 - 4), 0.0, 639.0);
        y = std::clamp(y + double(int((state >> 16) & 0xff) % 9 - 4), 0.0, 479.0);
        return {x, y};
    }
};

RecordingBuilder recordingOf(int points)
{
    RecordingBuilder rec;
    Scribble scribble;
    RecordingBuilder::Pen pen;
    for (int done = 0; done < points; done += PointsPerTool) {
        std::vector<QPointF> at;
        for (int i = 0; i < PointsPerTool; ++i) {
            at.push_back(scribble.next());
        }
        pen.lineColor = double((done * 2654435761u) & 0xffffff);
        pen.pxLine = 1 + (done / PointsPerTool) % 12;
        rec.draw(at, pen);
        if ((done / PointsPerTool) % 10 == 9) {
            rec.stepEnd();
        }
    }
    return rec;
}

QString draReply(int points)
{
    return DraRecordingWriter::replyText(
        DraRecordingWriter::recordingArray(recordingOf(points), 640, 480));
}

// A reply of about TargetBytes: measured on a sample, then scaled.
const QString& fiveMegabyteReply()
{
    static const QString reply = [] {
        auto& aliases = platform::amf3::ClassAliases::shared();
        aliases.registerAlias(QStringLiteral("Ascript.TypeTool"), QStringLiteral("TypeTool"));
        aliases.registerAlias(QStringLiteral("Ascript.TypeDrawAll"), QStringLiteral("TypeDrawAll"));
        const int sample = 100000;
        const double perPoint = double(draReply(sample).size()) / sample;
        return draReply(int(double(TargetBytes) / perPoint));
    }();
    return reply;
}

const QString& fiveMegabyteText()
{
    static const QString text = [] {
        QString out = QStringLiteral("data=_");
        Scribble scribble;
        int points = 0;
        while (out.size() < TargetBytes) {
            if (points % PointsPerTool == 0) {
                if (points > 0) {
                    out += u'B';
                }
                out += QStringLiteral("%1Aff%2,%3,100")
                           .arg(1 + (points / PointsPerTool) % 12)
                           .arg(QString::number((points * 7919) & 0xffff, 16), 4, u'0')
                           .arg(QLatin1Char("lfa"[(points / PointsPerTool) % 3]));
            }
            const QPointF p = scribble.next();
            out += QStringLiteral("B%1,%2").arg(int(p.x())).arg(int(p.y()));
            ++points;
        }
        out += QStringLiteral("&stepdata=___");
        for (int s = 1; s < points; s += 2000) {
            out += QStringLiteral("%1||%2,").arg(s).arg(s + 1999);
        }
        return out;
    }();
    return text;
}

void setThroughput(benchmark::State& state, qsizetype bytes)
{
    state.SetBytesProcessed(std::int64_t(state.iterations()) * bytes);
    state.counters["MB/s"] =
        benchmark::Counter(double(bytes) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["input_MB"] = double(bytes) / 1e6;
}

void decodeDraReply(benchmark::State& state)
{
    const QString& reply = fiveMegabyteReply();
    std::size_t tools = 0;
    for (auto _ : state) {
        DraReader reader;
        reader.setOnLoaded([&](DecodedRecording r) { tools = r.arrTool.size(); });
        reader.setOnFailed(
            [&](const QString& message) { state.SkipWithError(qPrintable(message)); });
        reader.processReply(reply);
        benchmark::DoNotOptimize(tools);
    }
    setThroughput(state, reply.size());
}
BENCHMARK(decodeDraReply)->Unit(benchmark::kMillisecond);

// The layers one at a time, to see where the time goes.
void draBase64AndInflate(benchmark::State& state)
{
    const QString& reply = fiveMegabyteReply();
    for (auto _ : state) {
        auto bytes = DraReader::decodeReply(reply);
        benchmark::DoNotOptimize(bytes.ok());
    }
    setThroughput(state, reply.size());
}
BENCHMARK(draBase64AndInflate)->Unit(benchmark::kMillisecond);

void draAmf3AndRecords(benchmark::State& state)
{
    const QByteArray bytes = DraReader::decodeReply(fiveMegabyteReply()).value();
    for (auto _ : state) {
        auto loadArr = DraReader::decodeBytes(bytes);
        auto recording = DraReader::toRecording(loadArr.value());
        benchmark::DoNotOptimize(recording.ok());
    }
    state.counters["recording_MB"] = double(bytes.size()) / 1e6;
    setThroughput(state, fiveMegabyteReply().size());
}
BENCHMARK(draAmf3AndRecords)->Unit(benchmark::kMillisecond);

void draRecordsFromDecodedArray(benchmark::State& state)
{
    const QByteArray bytes = DraReader::decodeReply(fiveMegabyteReply()).value();
    const auto loadArr = DraReader::decodeBytes(bytes);
    for (auto _ : state) {
        auto recording = DraReader::toRecording(loadArr.value());
        benchmark::DoNotOptimize(recording.ok());
    }
    setThroughput(state, fiveMegabyteReply().size());
}
BENCHMARK(draRecordsFromDecodedArray)->Unit(benchmark::kMillisecond);

void parseTxtRecording(benchmark::State& state)
{
    const QString& text = fiveMegabyteText();
    std::size_t tools = 0;
    for (auto _ : state) {
        platform::timing::VirtualTime time;
        TxtReader reader;
        reader.setOnLoaded([&](DecodedRecording r) { tools = r.arrTool.size(); });
        reader.setOnFailed(
            [&](const QString& message) { state.SkipWithError(qPrintable(message)); });
        reader.processStr(text);
        while (reader.isParsing()) {
            time.advance(60000);
        }
        benchmark::DoNotOptimize(tools);
    }
    setThroughput(state, text.size());
}
BENCHMARK(parseTxtRecording)->Unit(benchmark::kMillisecond);

// The floor of the text reader: every number of the expanded data value read once with
// std::from_chars, straight from bytes already in memory.
void txtFromCharsFloor(benchmark::State& state)
{
    const QString& text = fiveMegabyteText();
    const qsizetype begin = text.indexOf(QLatin1String("data=")) + 6;
    const qsizetype end = text.indexOf(u'&', begin);
    const std::string expanded =
        TxtReader::RMDuncompress(QStringView(text).sliced(begin, end - begin)).toStdString();
    double sum = 0;
    for (auto _ : state) {
        const char* p = expanded.data();
        const char* const last = p + expanded.size();
        while (p < last) {
            if ((*p >= '0' && *p <= '9') || *p == '-') {
                double value = 0;
                const auto [next, error] = std::from_chars(p, last, value);
                sum += value;
                p = next == p ? p + 1 : next;
            } else {
                ++p;
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    setThroughput(state, text.size());
}
BENCHMARK(txtFromCharsFloor)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
