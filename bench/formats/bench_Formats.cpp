// Throughput of both recording readers on 5 MB inputs, each beside its floor from the same run:
// a compressed reply decoded through all of its layers (Base64, inflate, AMF3, records) against
// a plain Base64 loop and zlib inflating into a buffer of the right size (and a memcpy of the
// inflated bytes); a text recording parsed in its timed batches, the timers on the virtual
// clock so that only the parse's own work counts, against std::from_chars reading every
// number of the text once. "MB/s" counts megabytes of input per second. Also the memory a
// decoded recording holds per point, and the step-time shift of a recording of many tools and
// steps. The figures and their ratios are printed after the table.

#include "BenchReport.h"
#include "DraRecordingWriter.h"
#include "RecordingBuilder.h"

#include "player/DraReader.h"
#include "player/TxtReader.h"

#include "platform/amf3/ClassAliases.h"
#include "platform/timing/VirtualTime.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <zlib.h>

#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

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
    // As the screen's worker decodes it: the body of the reply through every layer.
    const QByteArray body = fiveMegabyteReply().toLatin1();
    for (auto _ : state) {
        auto bytes = DraReader::decodeReplyBody(body);
        if (!bytes) {
            state.SkipWithError(qPrintable(bytes.error()));
            break;
        }
        auto recording = DraReader::decode(*bytes);
        if (!recording) {
            state.SkipWithError(qPrintable(recording.error()));
            break;
        }
        benchmark::DoNotOptimize(recording);
    }
    setThroughput(state, body.size());
}
BENCHMARK(decodeDraReply)->Unit(benchmark::kMillisecond);

// The floor of the compressed reader: the same reply decoded by a plain table-driven Base64
// loop from its bytes and its zlib stream inflated into a buffer already of the right size.
void draBase64InflateFloor(benchmark::State& state)
{
    const QByteArray latin = fiveMegabyteReply().toLatin1();
    const QByteArray inflated = DraReader::decodeReply(fiveMegabyteReply()).value();
    std::array<std::uint8_t, 256> sextets{};
    const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int i = 0; i < 64; ++i) {
        sextets[std::uint8_t(alphabet[i])] = std::uint8_t(i);
    }
    QByteArray compressed(latin.size() / 4 * 3, Qt::Uninitialized);
    QByteArray out(inflated.size(), Qt::Uninitialized);
    for (auto _ : state) {
        const auto* in = reinterpret_cast<const std::uint8_t*>(latin.constData());
        auto* to = reinterpret_cast<std::uint8_t*>(compressed.data());
        qsizetype n = latin.size();
        while (n > 0 && latin.at(n - 1) == '=') {
            --n;
        }
        qsizetype i = 0;
        for (; i + 4 <= n; i += 4) {
            const std::uint32_t group =
                std::uint32_t(sextets[in[i]]) << 18 | std::uint32_t(sextets[in[i + 1]]) << 12 |
                std::uint32_t(sextets[in[i + 2]]) << 6 | std::uint32_t(sextets[in[i + 3]]);
            *to++ = std::uint8_t(group >> 16);
            *to++ = std::uint8_t(group >> 8);
            *to++ = std::uint8_t(group);
        }
        if (n - i >= 2) {
            const std::uint32_t group = std::uint32_t(sextets[in[i]]) << 18 |
                                        std::uint32_t(sextets[in[i + 1]]) << 12 |
                                        (n - i == 3 ? std::uint32_t(sextets[in[i + 2]]) << 6 : 0);
            *to++ = std::uint8_t(group >> 16);
            if (n - i == 3) {
                *to++ = std::uint8_t(group >> 8);
            }
        }
        const qsizetype compressedSize = to - reinterpret_cast<std::uint8_t*>(compressed.data());
        uLongf size = uLongf(out.size());
        const int status = uncompress(reinterpret_cast<Bytef*>(out.data()), &size,
                                      reinterpret_cast<const Bytef*>(compressed.constData()),
                                      uLong(compressedSize));
        if (status != Z_OK) {
            state.SkipWithError("the floor could not inflate the reply");
        }
        benchmark::DoNotOptimize(out.data());
    }
    setThroughput(state, fiveMegabyteReply().size());
}
BENCHMARK(draBase64InflateFloor)->Unit(benchmark::kMillisecond);

// The inflated bytes copied once: the plainest floor of all.
void draMemcpyFloor(benchmark::State& state)
{
    const QByteArray inflated = DraReader::decodeReply(fiveMegabyteReply()).value();
    QByteArray out(inflated.size(), Qt::Uninitialized);
    for (auto _ : state) {
        std::memcpy(out.data(), inflated.constData(), std::size_t(inflated.size()));
        benchmark::DoNotOptimize(out.data());
    }
    setThroughput(state, fiveMegabyteReply().size());
}
BENCHMARK(draMemcpyFloor)->Unit(benchmark::kMillisecond);

// The layers one at a time, to see where the time goes.
void draBase64AndInflate(benchmark::State& state)
{
    const QByteArray body = fiveMegabyteReply().toLatin1();
    for (auto _ : state) {
        auto bytes = DraReader::decodeReplyBody(body);
        benchmark::DoNotOptimize(bytes.ok());
    }
    setThroughput(state, body.size());
}
BENCHMARK(draBase64AndInflate)->Unit(benchmark::kMillisecond);

// The recording bytes straight into the records, as the site's recordings are read.
void draAmf3StraightToRecords(benchmark::State& state)
{
    const QByteArray bytes = DraReader::decodeReply(fiveMegabyteReply()).value();
    for (auto _ : state) {
        auto recording = DraReader::decodeRecording(bytes);
        if (!recording || !*recording) {
            state.SkipWithError("the bytes were not read straight");
        }
        benchmark::DoNotOptimize(recording);
    }
    state.counters["recording_MB"] = double(bytes.size()) / 1e6;
    setThroughput(state, fiveMegabyteReply().size());
}
BENCHMARK(draAmf3StraightToRecords)->Unit(benchmark::kMillisecond);

// The same bytes through the general AMF3 reader's value tree, as an odd recording is read.
void draAmf3GeneralReader(benchmark::State& state)
{
    const QByteArray bytes = DraReader::decodeReply(fiveMegabyteReply()).value();
    for (auto _ : state) {
        auto loadArr = DraReader::decodeBytes(bytes);
        if (!loadArr) {
            state.SkipWithError(qPrintable(loadArr.error()));
            break;
        }
        auto recording = DraReader::toRecording(*loadArr);
        benchmark::DoNotOptimize(recording.ok());
    }
    setThroughput(state, fiveMegabyteReply().size());
}
BENCHMARK(draAmf3GeneralReader)->Unit(benchmark::kMillisecond);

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

// The step-time shift of a text recording of 200,000 tools and as many step entries: with the
// rule walked literally (every tool through every step time) this would be 4e10 steps.
void txtStepShiftManyToolsAndSteps(benchmark::State& state)
{
    constexpr int kTools = 200000;
    std::vector<double> starts;
    std::vector<double> steps;
    for (int i = 0; i < kTools; ++i) {
        starts.push_back(double(i) * 3);
        steps.push_back(double(kTools) * 7 - double(i) * 2);
    }
    for (auto _ : state) {
        std::vector<double> arrPoint = steps;
        TxtReader::correctStepTimes(starts, arrPoint, double(kTools) * 3);
        benchmark::DoNotOptimize(arrPoint.data());
    }
}
BENCHMARK(txtStepShiftManyToolsAndSteps)->Unit(benchmark::kMillisecond);

double heapBytes()
{
    return double(mallinfo2().uordblks + mallinfo2().hblkhd);
}

std::size_t pointsOf(const DecodedRecording& recording)
{
    std::size_t points = 0;
    for (const auto& list : recording.arrDraw) {
        points += std::size_t(list.count());
    }
    return points;
}

// What a decoded recording holds in memory for each of its points (records alone, the input
// and the recording bytes freed), for both readers.
void printMemoryPerPoint()
{
    {
        std::optional<DecodedRecording> kept;
        const double before = heapBytes();
        {
            DraReader reader;
            reader.setOnLoaded([&](DecodedRecording r) { kept = std::move(r); });
            reader.processReply(fiveMegabyteReply());
        }
        const double bytes = heapBytes() - before;
        if (kept) {
            std::printf("Memory of a decoded \"dra\" recording: %.1f bytes per point (%zu points, "
                        "%zu tool uses; aim: under 40)\n",
                        bytes / double(pointsOf(*kept)), pointsOf(*kept), kept->arrTool.size());
        }
    }
    {
        std::optional<DecodedRecording> kept;
        const double before = heapBytes();
        {
            platform::timing::VirtualTime time;
            TxtReader reader;
            reader.setOnLoaded([&](DecodedRecording r) { kept = std::move(r); });
            reader.processStr(fiveMegabyteText());
            while (reader.isParsing()) {
                time.advance(60000);
            }
        }
        const double bytes = heapBytes() - before;
        if (kept) {
            std::printf("Memory of a decoded \"txt\" recording: %.1f bytes per point (%zu points, "
                        "%zu tool uses; aim: under 40)\n",
                        bytes / double(pointsOf(*kept)), pointsOf(*kept), kept->arrTool.size());
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Inputs made before anything is measured.
    fiveMegabyteReply();
    fiveMegabyteText();
    printMemoryPerPoint();
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto rate = [&](const char* name) { return reporter.counter(name, "MB/s"); };
    if (const auto ratio = reporter.ratio("draBase64InflateFloor", "decodeDraReply")) {
        std::printf("\"dra\" decode of a 5 MB reply: %.0f MB/s, %.2f of the Base64 + inflate "
                    "floor at %.0f MB/s (aim: at least 0.5, about 100 MB/s)\n",
                    rate("decodeDraReply").value_or(0), *ratio,
                    rate("draBase64InflateFloor").value_or(0));
    }
    if (const auto ratio = reporter.ratio("draMemcpyFloor", "decodeDraReply")) {
        std::printf("\"dra\" decode against a memcpy of the inflated bytes at %.0f MB/s: %.4f\n",
                    rate("draMemcpyFloor").value_or(0), *ratio);
    }
    if (const auto ratio = reporter.ratio("draAmf3StraightToRecords", "draAmf3GeneralReader")) {
        std::printf("Recording bytes straight into the records, time against the general AMF3 "
                    "reader: %.2f\n",
                    *ratio);
    }
    if (const auto ratio = reporter.ratio("txtFromCharsFloor", "parseTxtRecording")) {
        std::printf("\"txt\" parse, compute only: %.0f MB/s, %.2f of the from_chars floor at "
                    "%.0f MB/s (aim: 50 MB/s and at least 0.3)\n",
                    rate("parseTxtRecording").value_or(0), *ratio,
                    rate("txtFromCharsFloor").value_or(0));
    }
    if (const auto time = reporter.time("txtStepShiftManyToolsAndSteps")) {
        std::printf("Step-time shift of 200,000 tools and 200,000 step entries: %.1f ms\n", *time);
    }
    benchmark::Shutdown();
    return 0;
}
