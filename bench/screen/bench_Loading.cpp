// How long the app blocks its event loop while a large recording loads: the whole app on the
// real clock, off screen, with the local catalogue server serving a "dra" recording of about
// 30 MB (Base64 reply; pens of 900 points) and a "txt" recording of about 16 MB; the tutorial
// screen is pushed as the catalogue pushes it and fetches, decodes and hands the recording to
// the player through its own loader. Every top-level event is timed. Printed for each: the
// event of the hand-over (in which the player's initXML also builds its step markers and draws
// the first slice of its first render, timed apart as well), the longest of the other blocks
// and their count over one 60 Hz frame until the hand-over, the time to the hand-over, and the
// memory the app holds afterwards per point.
//
// The text form is parsed in the batches its format prescribes, 50 records each 2 ms, so its
// hand-over comes minutes after the reply; the text scenario stops watching after a while.

#include "EventLoopApplication.h"
#include "ScreenFixture.h"

#include "app/Kyv_TutorialMobile.h"
#include "platform/ui/ViewNavigator.h"
#include "player/DraReader.h"
#include "player/Tutorial.h"
#include "player/TutorialView.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include <malloc.h>
#include <sys/resource.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

namespace {

constexpr double kFrameMs = 1000.0 / 60.0;
constexpr qsizetype kDraReplyBytes = 30 * 1000 * 1000;
constexpr qsizetype kTxtBytes = 16 * 1000 * 1000;
constexpr int kPointsPerUse = 900;
// A step every so many pen uses: a couple of dozen steps, as tutorials have.
constexpr int kUsesPerStep = 200;
constexpr int kWidth = 1200;
constexpr int kHeight = 800;

// Times every event the event loop hands out; nested events count in their top-level one.
class TimedApplication final : public bench::EventLoopApplication {
public:
    using EventLoopApplication::EventLoopApplication;

protected:
    bool notifyOnEventLoop(QObject* receiver, QEvent* event) override
    {
        if (depth() > 1) {
            return QApplication::notify(receiver, event);
        }
        QElapsedTimer clock;
        clock.start();
        const bool result = QApplication::notify(receiver, event);
        if (recording) {
            const double ms = double(clock.nsecsElapsed()) / 1e6;
            if (markNext) {
                markNext = false;
                markedMs = ms;
                return result;
            }
            blocks.push_back(ms);
            if (ms > kFrameMs) {
                // What the long ones were, for the report.
                slow.push_back(QStringLiteral("%1 ms: event %2 to a %3")
                                   .arg(ms, 0, 'f', 1)
                                   .arg(int(event->type()))
                                   .arg(QString::fromLatin1(receiver->metaObject()->className())));
            }
        }
        return result;
    }

public:
    bool recording = false;
    // Set during the event that hands the recording over, which is kept apart.
    bool markNext = false;
    double markedMs = -1;
    std::vector<double> blocks;
    QStringList slow;
};

TimedApplication* timedApp()
{
    return static_cast<TimedApplication*>(QCoreApplication::instance());
}

void runUntil(const std::function<bool()>& done, double timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer poll;
    poll.setTimerType(Qt::PreciseTimer);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done() || double(clock.elapsed()) > timeoutMs) {
            loop.quit();
        }
    });
    poll.start(2);
    loop.exec();
}

double heapMegabytes()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / 1e6;
}

double peakResidentMegabytes()
{
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1e3;
}

// A wandering hand on the canvas: coordinates that compress as drawn strokes do.
struct Scribble {
    std::uint32_t state = 2463534242u;
    int x = kWidth / 2;
    int y = kHeight / 2;

    std::uint32_t next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    void step()
    {
        const std::uint32_t r = next();
        x = std::clamp(x + int(r % 41) - 20, 1, kWidth - 2);
        y = std::clamp(y + int((r >> 8) % 41) - 20, 1, kHeight - 2);
    }
};

// AMF3 written straight out, the way the site writes a recording: traits and strings once,
// then referred to. (A value tree of millions of points would not fit the machine.)
class Amf3Out {
public:
    QByteArray bytes;

    void u29(std::uint32_t v)
    {
        if (v < 0x80) {
            bytes += char(v);
        } else if (v < 0x4000) {
            bytes += char(0x80 | (v >> 7));
            bytes += char(v & 0x7f);
        } else if (v < 0x200000) {
            bytes += char(0x80 | (v >> 14));
            bytes += char(0x80 | ((v >> 7) & 0x7f));
            bytes += char(v & 0x7f);
        } else {
            bytes += char(0x80 | (v >> 22));
            bytes += char(0x80 | ((v >> 15) & 0x7f));
            bytes += char(0x80 | ((v >> 8) & 0x7f));
            bytes += char(v & 0xff);
        }
    }
    void integer(int v)
    {
        bytes += char(0x04);
        u29(std::uint32_t(v) & 0x1fffffff);
    }
    void real(double v)
    {
        bytes += char(0x05);
        quint64 bits = 0;
        std::memcpy(&bits, &v, sizeof v);
        for (int i = 7; i >= 0; --i) {
            bytes += char((bits >> (8 * i)) & 0xff);
        }
    }
    void name(const QByteArray& text)
    {
        const auto known = m_strings.constFind(text);
        if (known != m_strings.cend()) {
            u29(std::uint32_t(*known) << 1);
            return;
        }
        m_strings.insert(text, int(m_strings.size()));
        u29(std::uint32_t(text.size()) << 1 | 1);
        bytes += text;
    }
    void string(const QByteArray& text)
    {
        bytes += char(0x06);
        name(text);
    }
    void arrayStart(int count)
    {
        bytes += char(0x09);
        u29(std::uint32_t(count) << 1 | 1);
        bytes += char(0x01);
    }
    // A typed object: its traits inline the first time, referred to after.
    void objectStart(const QByteArray& alias, const QList<QByteArray>& sealed)
    {
        bytes += char(0x0a);
        const auto known = m_traits.constFind(alias);
        if (known != m_traits.cend()) {
            u29(std::uint32_t(*known) << 2 | 1);
            return;
        }
        m_traits.insert(alias, int(m_traits.size()));
        u29(std::uint32_t(sealed.size()) << 4 | 0x03);
        name(alias);
        for (const QByteArray& member : sealed) {
            name(member);
        }
    }

private:
    QHash<QByteArray, int> m_strings;
    QHash<QByteArray, int> m_traits;
};

// The recording bytes of `points` points in pens of kPointsPerUse points, a step every
// kUsesPerStep.
QByteArray recordingBytes(int points)
{
    const int uses = (points + kPointsPerUse - 1) / kPointsPerUse;
    Amf3Out out;
    out.bytes.reserve(qsizetype(points) * 12 + uses * 64 + 1024);
    out.arrayStart(10);
    out.integer(9001);
    out.bytes += char(0x01);
    out.arrayStart((uses + kUsesPerStep - 1) / kUsesPerStep);
    for (int use = kUsesPerStep - 1; use < uses + kUsesPerStep - 1; use += kUsesPerStep) {
        out.integer(std::min(points, (std::min(use, uses - 1) + 1) * kPointsPerUse) - 1);
    }
    out.arrayStart(uses);
    for (int use = 0; use < uses; ++use) {
        out.objectStart("Ascript.TypeTool",
                        {"holst", "name", "pxLine", "lineColor", "bgColor", "alphaLine", "alphaBg",
                         "sizeAirSmugleBrush", "posBrush", "alphaHolst1", "alphaHolst2"});
        out.string("Drawing");
        out.string("DRAW");
        out.integer(2 + use % 7);
        out.integer(0x1f77b4 + 0x101010 * (use % 9));
        out.integer(0);
        out.real(1);
        out.real(1);
        out.integer(0);
        out.integer(0);
        out.real(1);
        out.real(1);
    }
    out.arrayStart(uses);
    Scribble hand;
    int time = 0;
    for (int use = 0; use < uses; ++use) {
        const int count = std::min(kPointsPerUse, points - time);
        out.arrayStart(count);
        for (int i = 0; i < count; ++i) {
            hand.step();
            out.objectStart("Ascript.TypeDrawAll", {"time", "x", "y"});
            out.integer(time++);
            out.integer(hand.x);
            out.integer(hand.y);
        }
    }
    out.arrayStart(uses);
    for (int use = 0; use < uses; ++use) {
        out.integer(use * kPointsPerUse);
    }
    out.bytes += char(0x01);
    out.bytes += char(0x01);
    out.integer(kWidth);
    out.integer(kHeight);
    return out.bytes;
}

// A text recording of about `bytes` characters: pens of kPointsPerUse points, steps.
QByteArray textRecording(qsizetype bytes)
{
    QByteArray data;
    data.reserve(bytes + 4096);
    Scribble hand;
    int points = 0;
    QByteArray steps;
    while (data.size() < bytes) {
        if (points % kPointsPerUse == 0) {
            if (!data.isEmpty()) {
                data += 'B';
            }
            data += QByteArray::number(2 + (points / kPointsPerUse) % 7) + "Aff" +
                    QByteArray::number(0x1000 + points % 0xefff, 16) + ",l,100";
            if ((points / kPointsPerUse) % kUsesPerStep == 0) {
                steps += QByteArray::number(points + 1) + "||" +
                         QByteArray::number(points + kUsesPerStep * kPointsPerUse) + ",";
            }
        }
        hand.step();
        data += 'B' + QByteArray::number(hand.x) + ',' + QByteArray::number(hand.y);
        ++points;
    }
    return "data=_" + data + "&stepdata=___" + steps;
}

QByteArray zlibStream(const QByteArray& data)
{
    uLongf size = compressBound(uLong(data.size()));
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    compress2(reinterpret_cast<Bytef*>(out.data()), &size,
              reinterpret_cast<const Bytef*>(data.constData()), uLong(data.size()), 6);
    out.resize(qsizetype(size));
    return out;
}

// The "dra" recording whose reply is about kDraReplyBytes: measured on a sample, then scaled.
QByteArray draRecordingFile(int* points)
{
    const int sample = 200000;
    const double perPoint = double(zlibStream(recordingBytes(sample)).size()) * 4 / 3 / sample;
    *points =
        std::min(int(double(kDraReplyBytes) / perPoint), int(player::RecordingLimits::MAX_POINTS));
    return zlibStream(recordingBytes(*points));
}

void write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
}

// The median of three timings of work(), in milliseconds.
double medianOfThreeMs(const std::function<void()>& work)
{
    std::vector<double> ms;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer clock;
        clock.start();
        work();
        ms.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return ms[1];
}

// Floor of the hand-over's own slice: the recording's first pen use stroked at once by plain
// QPainter, at the screen's scale, onto a canvas image made beforehand, in pieces of 32
// segments as the player strokes it (one path of 900 crossing segments takes QPainter several
// times longer).
double firstUseFloorMs(QSize screen)
{
    Scribble hand;
    std::vector<QPointF> points;
    for (int i = 0; i < kPointsPerUse; ++i) {
        hand.step();
        points.emplace_back(hand.x, hand.y);
    }
    QImage canvas(screen, QImage::Format_ARGB32_Premultiplied);
    const double scale =
        std::min(double(screen.width()) / kWidth, double(screen.height()) / kHeight);
    return medianOfThreeMs([&] {
        canvas.fill(Qt::transparent);
        QPainter p(&canvas);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(scale, scale);
        p.setPen(QPen(QColor(0x1f77b4), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        for (std::size_t from = 0; from + 1 < points.size(); from += 32) {
            QPainterPath piece(points[from]);
            for (std::size_t i = from + 1; i <= std::min(from + 32, points.size() - 1); ++i) {
                piece.lineTo(points[i]);
            }
            p.drawPath(piece);
        }
    });
}

// What joining the reply in one piece costs at the least: a copy of its bytes into room made
// beforehand (the event loop no longer does it).
double joinFloorMs(qsizetype bytes)
{
    std::vector<char> from(std::size_t(bytes), 1);
    std::vector<char> to(std::size_t(bytes), 0);
    return medianOfThreeMs([&] {
        std::memcpy(to.data(), from.data(), from.size());
        volatile char sink = to[std::size_t(bytes) / 2];
        (void)sink;
    });
}

struct Figures {
    double handOverEventMs = -1;
    double longestMs = 0; // of the other events
    int overFrame = 0;
    int events = 0;
    double handOverMs = -1; // -1: not handed over while watched
};

// Pushes the tutorial screen for one record and watches the event loop until the hand-over
// (or timeoutMs).
Figures load(shell::Kyv_TutorialMobile& app, const catalogue::OutputPtr& record, double timeoutMs,
             player::TutorialView** shown)
{
    auto* view = new player::TutorialView;
    bool handedOver = false;
    QObject::connect(view, &player::TutorialView::recordingHandedOver, view, [&] {
        handedOver = true;
        timedApp()->markNext = true;
    });
    QObject::connect(view, &player::TutorialView::loadFailed, view, [](const QString& detail) {
        std::fprintf(stderr, "the recording did not load: %s\n", qPrintable(detail));
    });
    timedApp()->blocks.clear();
    timedApp()->slow.clear();
    timedApp()->markedMs = -1;
    timedApp()->recording = true;
    QElapsedTimer clock;
    clock.start();
    app.mainNav()->pushView(
        view, QVariantMap{{player::TutorialView::TUTORIAL_OBJ, QVariant::fromValue(record)}});
    runUntil([&] { return handedOver; }, timeoutMs);
    Figures figures;
    if (handedOver) {
        figures.handOverMs = double(clock.elapsed());
    }
    timedApp()->recording = false;
    for (const double ms : timedApp()->blocks) {
        figures.longestMs = std::max(figures.longestMs, ms);
        figures.overFrame += ms > kFrameMs ? 1 : 0;
    }
    figures.events = int(timedApp()->blocks.size());
    figures.handOverEventMs = timedApp()->markedMs;
    *shown = view;
    return figures;
}

void print(const char* what, const Figures& f)
{
    if (f.handOverEventMs >= 0) {
        std::printf("%s: the event of the hand-over %.1f ms; the longest other event-loop block "
                    "%.1f ms (aim: under %.1f), %d of %d other events over one frame",
                    what, f.handOverEventMs, f.longestMs, kFrameMs, f.overFrame, f.events);
    } else {
        std::printf("%s: longest event-loop block %.1f ms (aim: under %.1f), %d of %d events "
                    "over one frame",
                    what, f.longestMs, kFrameMs, f.overFrame, f.events);
    }
    if (f.handOverMs >= 0) {
        std::printf(", handed over after %.0f ms\n", f.handOverMs);
    } else {
        std::printf(", still parsing when the watch ended\n");
    }
    for (const QString& line : timedApp()->slow) {
        std::printf("    over a frame: %s\n", qPrintable(line));
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    TimedApplication qapp(argc, argv);
    const bool withText = !qapp.arguments().contains(QStringLiteral("--dra-only"));

    QTemporaryDir root;
    QDir dir(root.path());
    dir.mkpath(QStringLiteral("site/recordings"));
    dir.mkpath(QStringLiteral("site/thumbnails"));
    int draPoints = 0;
    const QByteArray draFile = draRecordingFile(&draPoints);
    write(dir.filePath(QStringLiteral("site/recordings/large.dra")), draFile);
    const QByteArray txtFile = textRecording(kTxtBytes);
    write(dir.filePath(QStringLiteral("site/recordings/large.txt")), txtFile);
    screenfixture::thumbnail().save(dir.filePath(QStringLiteral("site/thumbnails/9001.png")));
    write(dir.filePath(QStringLiteral("catalogue.json")), R"({"page_size": 10})");
    write(dir.filePath(QStringLiteral("categories.json")),
          R"([{"category_id": "1", "name": "Animals"}])");
    write(
        dir.filePath(QStringLiteral("tutorials.json")),
        QJsonDocument(
            QJsonArray{screenfixture::record("9001", "Large", "recordings/large.dra", "900"),
                       screenfixture::record("9002", "Large Text", "recordings/large.txt", "800")})
            .toJson());

    testsupport::CatalogueServerProcess server(root.path(), screenfixture::apiKey());
    if (!server.start()) {
        std::fprintf(stderr, "catalogue-server: %s\n", qPrintable(server.failure()));
        return 1;
    }
    screenfixture::AppState state(server.origin());
    shell::Kyv_TutorialMobile app;
    app.mainNav()->setTransitionsEnabled(false);
    app.resize(1440, 960);
    app.show();
    app.applicationCompleteHandler();
    runUntil([] { return false; }, 1500);

    const auto recordOf = [&](const QString& id, const QString& file) {
        QJsonObject object = screenfixture::record(id, QStringLiteral("Large"), QString(), "1");
        object.insert("xml_file", server.origin() + "/recordings/" + file);
        object.insert("image_path", server.origin() + "/thumbnails/9001.png");
        return catalogue::Output::fromJson(object);
    };

    const double heapBefore = heapMegabytes();
    player::TutorialView* view = nullptr;
    const Figures dra = load(app, recordOf("9001", "large.dra"), 120000, &view);
    std::printf("\"dra\" recording of %d points, a reply of %.1f MB (zlib stream %.1f MB):\n",
                draPoints, double(draFile.size()) * 4 / 3 / 1e6, double(draFile.size()) / 1e6);
    print("  loading to the hand-over", dra);
    std::printf("  floors, same run: the recording's first pen use stroked by plain QPainter "
                "%.2f ms (of the hand-over); a copy of the whole reply %.2f ms (a join of it on "
                "the event loop)\n",
                firstUseFloorMs(QSize(1440, 960)), joinFloorMs(qsizetype(draFile.size() * 4 / 3)));
    std::printf("  memory the app holds after the hand-over: %.1f MB of heap, %.1f bytes per "
                "point (the records and the recording bytes a favourite keeps); process peak "
                "resident %.0f MB\n",
                heapMegabytes() - heapBefore, (heapMegabytes() - heapBefore) * 1e6 / draPoints,
                peakResidentMegabytes());
    if (view && view->tutorial()) {
        // What the hand-over asks of the player itself: initXML builds the step markers and
        // draws the first slice of the first render before it returns. The same recording,
        // decoded here, handed to the same player once more.
        auto again = player::DraReader::decode(recordingBytes(draPoints));
        if (again) {
            QElapsedTimer clock;
            clock.start();
            view->tutorial()->initXML(again->width, again->height, std::move(again->arrTool),
                                      std::move(again->arrDraw), std::move(again->arrTimeTool),
                                      std::move(again->arrPoint), player::Tutorial::MODE_VIEW,
                                      again->fileType);
            std::printf("  of the hand-over, the player's initXML alone (its step markers and "
                        "the first slice of its first render): %.1f ms\n",
                        double(clock.nsecsElapsed()) / 1e6);
        }
        view->tutorial()->deactivate();
    }
    app.mainNav()->popView();
    runUntil([] { return false; }, 500);

    if (withText) {
        const Figures txt = load(app, recordOf("9002", "large.txt"), 15000, &view);
        std::printf("\"txt\" recording of %.1f MB, watched for 15 s:\n",
                    double(txtFile.size()) / 1e6);
        print("  loading", txt);
        app.mainNav()->popView();
        runUntil([] { return false; }, 500);
    }
    return 0;
}
