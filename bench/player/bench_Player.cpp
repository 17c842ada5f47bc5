// The player's redraw at once of a long recording of mixed pens (the work of every seek),
// against drawing the same points with QPainter directly, in the same run; and the memory the
// player takes to hold that recording.

#include "BenchRecordings.h"
#include "BenchReport.h"

#include "platform/display/Container.h"
#include "platform/display/Shape.h"
#include "platform/timing/VirtualTime.h"
#include "player/Tutorial.h"
#include "player/TutorialEvent.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

namespace {

// The memory figures divide by this constant rather than by a count taken from the recording, so
// they hold only while the builder really yields this many points.
constexpr int kPoints = 100000;
constexpr int kPointsPerUse = 250;
const QSize kCanvas(800, 600);

RecordingBuilder recording(bool withAir)
{
    bench::RecordingShape shape;
    shape.points = kPoints;
    shape.pointsPerUse = kPointsPerUse;
    shape.withAir = withAir;
    shape.canvas = kCanvas;
    return bench::benchRecording(shape);
}

// Both recordings are built on the first call, whichever flag it passes, and then live until the
// process exits. The benchmarks call this before their timed loop, so building is not measured,
// and player and QPainter draw identical data.
const RecordingBuilder& sharedRecording(bool withAir)
{
    static const RecordingBuilder pens = recording(false);
    static const RecordingBuilder pensAndAir = recording(true);
    return withAir ? pensAndAir : pens;
}

// Loads the recording into a fresh player and runs its first render to the end on the
// virtual clock; returns the canvas as drawn.
QImage redrawAtOnce(player::Tutorial& tutorial, platform::timing::VirtualTime& time,
                    const RecordingBuilder& rec)
{
    bool done = false;
    // Connected before initXML so that an event sent during loading is not missed. The lambda
    // writes to a local of this function by reference.
    QObject::connect(&tutorial, &player::Tutorial::tutorialEvent, &tutorial,
                     [&done](const player::TutorialEvent& e) {
                         // The or keeps the flag set when other events follow the awaited one.
                         done = done || e.type() == player::TutorialEvent::ON_STEP_DONE;
                     });
    tutorial.initXML(kCanvas.width(), kCanvas.height(), rec.arrTool, rec.arrDraw, rec.arrTimeTool,
                     rec.arrPoint, player::Tutorial::MODE_VIEW, player::Tutorial::FILE_DRA);
    // Nothing but the step-done event ends this loop. Virtual time moves only here, 17 ms a turn,
    // so the loop runs as fast as the player can work instead of waiting on a real clock.
    while (!done) {
        time.advance(17);
    }
    return tutorial.renderCanvas();
}

void BM_PlayerRedrawAtOnce(benchmark::State& state)
{
    const RecordingBuilder& rec = sharedRecording(state.range(0) != 0);
    for (auto _ : state) {
        // The clock is declared before the player and so is destroyed after it. Building and
        // destroying both falls inside the timed iteration, along with loading and rendering.
        platform::timing::VirtualTime time;
        player::Tutorial tutorial;
        tutorial.rootBaseWidth = kCanvas.width();
        tutorial.rootBaseHeight = kCanvas.height();
        const QImage canvas = redrawAtOnce(tutorial, time, rec);
        benchmark::DoNotOptimize(canvas.constBits());
    }
}
// Argument 0 is the recording without air and 1 the one with it. The QPainter benchmark registers
// the same pair, which lets main match them up.
BENCHMARK(BM_PlayerRedrawAtOnce)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same strokes straight into one image with QPainter (the airbrush unblurred).
void BM_QPainterDirect(benchmark::State& state)
{
    const RecordingBuilder& rec = sharedRecording(state.range(0) != 0);
    for (auto _ : state) {
        QImage canvas(kCanvas, QImage::Format_ARGB32_Premultiplied);
        // A QImage made from a size starts with undefined pixels, so it must be cleared before
        // anything is blended onto it.
        canvas.fill(Qt::transparent);
        QPainter p(&canvas);
        p.setRenderHint(QPainter::Antialiasing);
        // The tool and draw arrays run in parallel: entry k of one describes the stroke whose
        // points are in entry k of the other. Each stroke needs at least one point, because the
        // path starts at points[0].
        for (std::size_t k = 0; k < rec.arrTool.size(); ++k) {
            const drawing::TypeTool& r = rec.arrTool[k];
            const drawing::Points& points = *rec.arrDraw[k].points;
            QColor colour = QColor::fromRgb(QRgb(r.lineColor));
            // fromRgb ignores any alpha in the number and gives an opaque colour, so the stroke's
            // opacity has to be set separately.
            colour.setAlphaF(r.alphaLine);
            p.setPen(QPen(colour, r.pxLine, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
            QPainterPath path(QPointF(points[0].x, points[0].y));
            // A line keeps only its first and last points, whatever was recorded between them.
            if (r.name == drawing::ToolNames::LINE) {
                path.lineTo(points.back().x, points.back().y);
            } else if (r.typeLine == 1) {
                // Smooths the stroke by using each inner point as a control point and ending each
                // curve midway to the next. For (0,0), (10,0), (20,10), (30,10) the curves end at
                // (15,5) and (25,10).
                for (std::size_t i = 1; i + 1 < points.size(); ++i) {
                    const QPointF c(points[i].x, points[i].y);
                    const QPointF n(points[i + 1].x, points[i + 1].y);
                    path.quadTo(c, (c + n) / 2);
                }
            } else {
                for (std::size_t i = 1; i < points.size(); ++i) {
                    path.lineTo(points[i].x, points[i].y);
                }
            }
            p.drawPath(path);
        }
        p.end();
        benchmark::DoNotOptimize(canvas.constBits());
    }
}
BENCHMARK(BM_QPainterDirect)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// glibc counts blocks served by mmap apart from those in its arenas. Large buffers such as images
// usually come from mmap, so both counts are added.
double heapMegabytes()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

double peakResidentMegabytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // The prefix is six characters long, hence substr(6). stod skips the blanks after it and
        // stops before the unit; the value is in kB, so 51200 becomes 50 MB. Without such a line
        // the result is 0.
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stod(line.substr(6)) / 1024.0;
        }
    }
    return 0;
}

// Bytes the drawing commands of every shape under node keep, and how many commands they are.
void commandBytes(const platform::display::DisplayObject& node, std::size_t* bytes,
                  std::size_t* commands)
{
    // Totals are added to, never reset, so the caller zeroes them and can sum several trees.
    // Containers are walked recursively; a node that is neither shape nor container adds nothing.
    if (const auto* shape = dynamic_cast<const platform::display::Shape*>(&node)) {
        *bytes += shape->graphics().commands().byteSize();
        *commands += shape->graphics().commands().size();
    } else if (const auto* container = dynamic_cast<const platform::display::Container*>(&node)) {
        for (int i = 0; i < container->numChildren(); ++i) {
            commandBytes(*container->getChildAt(i), bytes, commands);
        }
    }
}

// Heap taken by the recording, and by a player holding it after its first render.
void printMemory()
{
    // Both later readings subtract this one, so the figure with the player includes the recording
    // as well.
    const double before = heapMegabytes();
    double recordingOnly = 0;
    double withPlayer = 0;
    std::size_t listBytes = 0;
    std::size_t listCommands = 0;
    {
        platform::timing::VirtualTime time;
        // Built afresh instead of taken from sharedRecording, so that its heap falls between the
        // two readings.
        const RecordingBuilder rec = recording(true);
        recordingOnly = heapMegabytes() - before;
        // Allocated on the heap so that the player object itself is counted too.
        auto tutorial = std::make_unique<player::Tutorial>();
        tutorial->rootBaseWidth = kCanvas.width();
        tutorial->rootBaseHeight = kCanvas.height();
        tutorial->initXML(kCanvas.width(), kCanvas.height(), rec.arrTool, rec.arrDraw,
                          rec.arrTimeTool, rec.arrPoint, player::Tutorial::MODE_VIEW,
                          player::Tutorial::FILE_DRA);
        time.advance(60000);
        benchmark::DoNotOptimize(tutorial->renderView().constBits());
        withPlayer = heapMegabytes() - before;
        // The display lists are walked while the player is still alive, and after the heap reading
        // is taken.
        commandBytes(tutorial->holst1(), &listBytes, &listCommands);
        commandBytes(tutorial->holst2(), &listBytes, &listCommands);
    }
    // Floor: the points' own three 32-bit numbers, and one canvas-sized image of the drawing.
    const double floor =
        (kPoints * 12.0 + double(kCanvas.width()) * kCanvas.height() * 4) / (1024.0 * 1024.0);
    // With 100000 points and an 800 by 600 canvas the floor is 1200000 + 1920000 bytes, printed as
    // 3.0 MB. The peak covers the whole process so far, Qt included.
    std::printf("Memory of a %d-point recording: %.1f MB; with the player holding it after its "
                "first render: %.1f MB (heap; aim: under 24 MB; floor %.1f MB: 12 bytes a point "
                "and one canvas image); process peak resident: %.1f MB\n",
                kPoints, recordingOnly, withPlayer, floor, peakResidentMegabytes());
    // Floor: two 64-bit coordinates a point, as a path of the points holds them.
    std::printf("Display list: the shapes' drawing commands keep %.1f bytes a point (%zu "
                "commands, %.1f MB; floor 16 bytes a point)\n",
                double(listBytes) / kPoints, listCommands, double(listBytes) / (1024.0 * 1024.0));
}

} // namespace

int main(int argc, char** argv)
{
    // Comes before the application object because Qt chooses its platform plugin in that
    // constructor.
    bench::offscreenUnlessSet();
    QGuiApplication app(argc, argv);
    // Measured before the benchmarks run, so neither the shared recordings nor the benchmarks' own
    // peak enters the figures.
    printMemory();
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* arg : {"0", "1"}) {
        // The names must follow the benchmark functions and their registered arguments. When the
        // reporter has no ratio for a pair, its line is left out.
        const auto ratio = reporter.ratio(std::string("BM_PlayerRedrawAtOnce/") + arg,
                                          std::string("BM_QPainterDirect/") + arg);
        if (ratio) {
            std::printf("Redraw at once of %d points of mixed pens%s, player / QPainter: %.2f "
                        "(aim: under 1, moonshot 0.3)\n",
                        kPoints, *arg == '1' ? " with airbrush (blurred only by the player)" : "",
                        *ratio);
        }
    }
    benchmark::Shutdown();
    return 0;
}
