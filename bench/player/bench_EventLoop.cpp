// How long the player blocks the event loop: the real tutorial widget, off screen, on the real
// clock, driven through its controls as a finger would (each press, move and release is an
// event of its own). Every top-level event is timed; each scenario reports its longest block
// and how many blocks went over one 60 Hz frame. Beside them: what the player takes for a
// snapshot, for the paint that ends a seek and for repainting a settled canvas, each next to its
// floor from the same run (a memcpy of the canvas, a plain QPainter copy of a canvas image).

#include "BenchRecordings.h"
#include "BenchReport.h"
#include "EventLoopApplication.h"
#include "Finger.h"

#include "platform/display/Container.h"
#include "platform/ui/ItemRenderer.h"
#include "platform/ui/List.h"
#include "platform/ui/Slider.h"
#include "player/Tutorial.h"
#include "player/TutorialEvent.h"
#include "player/TutorialWidget.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// About 16.67 ms. Blocks::over counts a block only when it is strictly longer than this.
constexpr double kFrameMs = 1000.0 / 60.0;
// The recording's coordinates are 1200 x 800 and the widget is 1440 x 960, so both sides scale by
// the same 1.2. The floors that copy or stroke a canvas use the screen size, because that is the
// number of pixels painted.
const QSize kCanvas(1200, 800);
const QSize kScreen(1440, 960);

// Times every event the event loop hands out (nested events count in their top-level one),
// and, apart, every paint of one widget.
class TimedApplication final : public bench::EventLoopApplication {
public:
    using EventLoopApplication::EventLoopApplication;

protected:
    // Sorts each event into one of three cases. A nested event that is not a paint of paintTarget
    // passes through untimed, since its time is already inside the event around it. A nested paint
    // of the target goes to paints alone. A top-level event goes to blocks while recording is on,
    // and to paints as well if it is a paint of the target.
    bool notifyOnEventLoop(QObject* receiver, QEvent* event) override
    {
        // Both flags are settled before the dispatch, because the handler can run nested events
        // and change paintTarget while this one is still being timed.
        const bool timedPaint = event->type() == QEvent::Paint && receiver == paintTarget;
        const bool topLevel = depth() == 1;
        if (!topLevel && !timedPaint) {
            return QApplication::notify(receiver, event);
        }
        QElapsedTimer clock;
        clock.start();
        const bool result = QApplication::notify(receiver, event);
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        if (timedPaint) {
            paints.push_back(ms);
        }
        // Events outside measure() are dispatched and timed the same way but dropped here, so
        // setup such as settle() leaves no trace in the blocks.
        if (topLevel && recording) {
            blocks.push_back(ms);
        }
        return result;
    }

public:
    // Turned on and off by measure() alone; the scenarios don't touch it.
    bool recording = false;
    std::vector<double> blocks;
    // A plain pointer compared by address and not owned. Whoever sets it to a widget with a short
    // life must clear it before that widget dies, as BM_HandOverManySteps does. While it is null
    // no paint is timed apart.
    const QObject* paintTarget = nullptr;
    // Grows with each paint of the target, whether or not recording is on, so a benchmark clears
    // it just before the stretch it wants to read.
    std::vector<double> paints;
};

// The cast is unchecked: it holds because main() constructs a TimedApplication before any
// benchmark runs. Nothing here may be called before that.
TimedApplication* timedApp()
{
    return static_cast<TimedApplication*>(QCoreApplication::instance());
}

// Runs the event loop until done() holds (checked every few milliseconds) or timeoutMs pass,
// then for tailMs more.
void runUntil(const std::function<bool()>& done, double timeoutMs, double tailMs = 100)
{
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer poll;
    // Qt's default timers are coarse and may fire a few percent off; precise ones keep the 2 ms
    // checks close to their time. These ticks pass through the event loop too, so a measured run
    // has them among its blocks.
    poll.setTimerType(Qt::PreciseTimer);
    bool finished = false;
    double finishedAt = 0;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        const double now = double(clock.nsecsElapsed()) / 1e6;
        // Once finished is set, done() is not asked again, so a condition that turns false later
        // does not prolong the wait. Running out of time ends the wait just as success does, and
        // the caller is not told which it was.
        if (!finished && (done() || now > timeoutMs)) {
            finished = true;
            finishedAt = now;
        }
        // The tail lets paints and other work that follow the awaited moment still run, and be
        // measured. With done() seen at 130 ms and a tail of 100, the loop quits on the first tick
        // at or after 230 ms; with a tail of 0 it quits on the same tick.
        if (finished && now >= finishedAt + tailMs) {
            loop.quit();
        }
    });
    poll.start(2);
    loop.exec();
}

// The condition never holds, so the timeout itself is the duration, and the zero tail adds nothing
// to it.
void runFor(double ms)
{
    runUntil([] { return false; }, ms, 0);
}

// A player screen holding one recording, at rest after its first render.
class Screen final {
public:
    // Builds the recording, shows the widget, waits for its window, and only then hands the
    // recording over, so the first render happens in an exposed window. The constructor runs the
    // event loop itself and returns after that render has ended or its timeout has passed.
    explicit Screen(const bench::RecordingShape& shape) : m_rec(bench::benchRecording(shape))
    {
        m_widget = std::make_unique<player::TutorialWidget>();
        player::Tutorial& t = tutorial();
        t.rootBaseWidth = kScreen.width();
        t.rootBaseHeight = kScreen.height();
        t.defaultTimerDelay = player::Tutorial::MIN_ESSENTIAL_TIMER_DELLAY;
        m_widget->resize(kScreen);
        m_widget->show();
        // windowHandle() is null until the native window exists, hence the test before
        // isExposed(). The wait gives up after 5 seconds.
        runUntil(
            [this] { return m_widget->windowHandle() && m_widget->windowHandle()->isExposed(); },
            5000, 50);
        // The handler captures this, so a Screen must stay at one address; the screens array holds
        // it by pointer. With the widget as context object, the connection ends when the widget is
        // destroyed.
        QObject::connect(&t, &player::Tutorial::tutorialEvent, m_widget.get(),
                         [this](const player::TutorialEvent& e) {
                             if (e.type() == player::TutorialEvent::ON_STEP_DONE) {
                                 ++m_stepsDone;
                             }
                         });
        // The count is read before the trigger and then waited on to rise. That catches the event
        // even if it is sent during the initXML call itself, before the wait begins. The scenarios
        // below use the same pattern.
        const int before = m_stepsDone;
        t.initXML(kCanvas.width(), kCanvas.height(), m_rec.arrTool, m_rec.arrDraw,
                  m_rec.arrTimeTool, m_rec.arrPoint, player::Tutorial::MODE_VIEW,
                  player::Tutorial::FILE_DRA);
        runUntil([this, before] { return m_stepsDone > before; }, 120000, 200);
    }

    // Times this screen's canvas paints apart (TimedApplication::paints).
    void timeCanvasPaints() const { timedApp()->paintTarget = m_widget->userInteractionLayer(); }

    player::Tutorial& tutorial() const { return m_widget->tutorial(); }
    const RecordingBuilder& recording() const { return m_rec; }
    player::TutorialWidget& widget() const { return *m_widget; }
    int stepsDone() const { return m_stepsDone; }

    // Runs one input step as an event of its own.
    void input(const std::function<void(Finger&)>& step)
    {
        // The step is copied into the timer's closure because it runs after input() has returned,
        // from a later turn of the event loop. With the widget as context, a step still pending
        // when the widget dies is dropped. Each step gets a Finger of its own, so nothing is
        // carried in it from press to release.
        QTimer::singleShot(0, m_widget.get(), [this, step] {
            Finger finger(m_widget.get());
            step(finger);
        });
    }

    // Maps 0 to the first pixel of the track and 1 to the last, which is why it multiplies by
    // width - 1. On a track starting at 10 and 1001 wide, 0.3 gives x = 310 and 1.0 gives 1010,
    // still inside the track.
    QPoint sliderPoint(double fraction) const
    {
        const QRect track = m_widget->dragScroll()->trackRect();
        return QPoint(track.left() + int(std::lround(fraction * (track.width() - 1))),
                      track.center().y());
    }

    // Press and release are posted as two events, so what each sets off is timed as a separate
    // block. Nothing has happened yet when this returns: the caller has to run the event loop, and
    // target must live until both have run.
    void tap(QWidget* target, QPoint at)
    {
        input([target, at](Finger& f) { f.press(target, at); });
        input([target, at](Finger& f) { f.release(target, at, 40); });
    }

    void click(QAbstractButton* button) { tap(button, button->rect().center()); }

    // A tap on the slider's track at fraction of its width; waits for the redraw's end.
    void seekTo(double fraction, double timeoutMs = 120000)
    {
        // Read before the tap is posted, so that a redraw finishing at any later moment counts.
        // The wait's default tail of 100 ms belongs to the seek, and takes in the paints after the
        // redraw when the call is measured.
        const int before = m_stepsDone;
        tap(m_widget->dragScroll(), sliderPoint(fraction));
        runUntil([this, before] { return m_stepsDone > before; }, timeoutMs);
    }

private:
    // Declared before the widget, so it is built first and destroyed last. recording() hands out a
    // reference to it, which BM_FirstRender reads from a later event.
    RecordingBuilder m_rec;
    std::unique_ptr<player::TutorialWidget> m_widget;
    int m_stepsDone = 0;
};

// One screen for each kind, made on first use and shared by the scenarios that follow, since
// building and rendering a recording is slow. A scenario therefore inherits the position and state
// the last one left, and has to bring the player to its own starting point. main() destroys them
// while the application still exists.
std::unique_ptr<Screen> screens[2];

// The kind is the benchmark's argument and indexes the array directly, so only 0 and 1 are valid.
// The first call for a kind builds and renders the recording, which is why the benchmarks call it
// before their timing loop.
Screen& screenFor(int kind)
{
    if (!screens[kind]) {
        bench::RecordingShape shape;
        shape.canvas = kCanvas;
        // By these numbers, kind 0 has 30000 / 10 = 3000 short uses in 3000 / 100 = 30 steps,
        // which stresses the count of shapes. Kind 1 has 100000 / 250 = 400 long uses in 400 / 10
        // = 40 steps, which stresses the points in each, with airbrush added.
        if (kind == 0) {
            shape.points = 30000;
            shape.pointsPerUse = 10;
            shape.usesPerStep = 100;
        } else {
            shape.points = 100000;
            shape.pointsPerUse = 250;
            shape.usesPerStep = 10;
            shape.withAir = true;
        }
        screens[kind] = std::make_unique<Screen>(shape);
    }
    return *screens[kind];
}

// These labels restate the shapes set in screenFor; a change there needs one here.
const char* kindName(int kind)
{
    return kind == 0 ? "3,000 uses x 10 points" : "100,000 points with airbrush";
}

// The durations of one measured run, in the order the events finished. It is a copy, so a later
// measure() does not alter it, and two runs can be joined by appending one list to the other.
struct Blocks {
    std::vector<double> ms;

    // An empty list gives 0, since max_element would return end(), which must not be dereferenced.
    double longest() const { return ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end()); }
    int over(double limit) const
    {
        return int(std::count_if(ms.begin(), ms.end(), [limit](double m) { return m > limit; }));
    }
    // The nearest-rank percentile: the smallest block that at least the share p of the blocks does
    // not exceed. With p = 0.95 and 50 blocks, 47.5 rounds up to rank 48, index 47 in the sorted
    // copy. It expects p above 0; the list itself keeps its order.
    double percentile(double p) const
    {
        if (ms.empty()) {
            return 0;
        }
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        const auto at = std::size_t(std::ceil(p * double(sorted.size()))) - 1;
        return sorted[std::min(at, sorted.size() - 1)];
    }
};

// Records the blocks of whatever run() lets the event loop do.
Blocks measure(const std::function<void()>& run)
{
    // Calls must not be nested: an inner one would clear the outer one's blocks and stop its
    // recording. Since run() often just posts events, it must also run the loop until they are
    // handled, or they fall outside the measurement.
    TimedApplication* app = timedApp();
    app->blocks.clear();
    app->recording = true;
    run();
    app->recording = false;
    return Blocks{app->blocks};
}

// The time reported for the benchmark is the longest block, not how long the scenario lasted. It
// is given in seconds, as SetIterationTime expects, and takes effect through UseManualTime at the
// registration. The counters are overwritten on each call, so the last pass is the one shown.
void report(benchmark::State& state, const Blocks& blocks)
{
    state.SetIterationTime(blocks.longest() / 1000.0);
    state.counters["longest_ms"] = blocks.longest();
    state.counters["over_frame"] = blocks.over(kFrameMs);
    state.counters["p95_ms"] = blocks.percentile(0.95);
    state.counters["events"] = double(blocks.ms.size());
}

// Back at rest at the start, whatever the previous scenario left.
void settle(Screen& screen)
{
    // A visible pause button is taken as the sign that playback is running. The 50 ms afterwards
    // let events already queued run off before the caller starts measuring. This does not move the
    // position; scenarios that need a certain one seek to it.
    player::Tutorial& t = screen.tutorial();
    if (t.btnPauseVisible()) {
        t.goPause();
    }
    runFor(50);
}

void BM_SeekToEnd(benchmark::State& state)
{
    Screen& screen = screenFor(int(state.range(0)));
    for (auto _ : state) {
        settle(screen);
        // An unmeasured seek to a fixed place, so that the measured one covers the stretch from
        // 0.3 to 1.0 whatever ran before.
        screen.seekTo(0.3);
        TimedApplication* app = timedApp();
        screen.timeCanvasPaints();
        // The seek's last paint: the first paint of the canvas after the redraw ended.
        std::size_t paintsAtTheEnd = 0;
        // Notes how many paints had finished when the redraw ended, which is also the index of the
        // next one. With 7 paints by then, paints[7] is the first after the end. If the event
        // comes more than once, the last one counts.
        const QMetaObject::Connection watch =
            QObject::connect(&screen.tutorial(), &player::Tutorial::tutorialEvent, &screen.widget(),
                             [&](const player::TutorialEvent& e) {
                                 if (e.type() == player::TutorialEvent::ON_STEP_DONE) {
                                     paintsAtTheEnd = app->paints.size();
                                 }
                             });
        // Cleared after the seek to 0.3, so the noted index counts from the start of the measured
        // seek.
        app->paints.clear();
        Blocks blocks = measure([&] { screen.seekTo(1.0); });
        // The handler refers to local variables of this pass, so it must be gone before they are.
        QObject::disconnect(watch);
        report(state, blocks);
        // Stays 0 if the canvas was not painted again between the end of the redraw and the end of
        // the wait.
        state.counters["final_paint_ms"] =
            paintsAtTheEnd < app->paints.size() ? app->paints[paintsAtTheEnd] : 0;
    }
}
// The arguments are screenFor's kinds. With manual time the library repeats until the reported
// times add up to its minimum; as the longest block is a small part of a long scenario, that could
// mean many passes, so the count is fixed at one.
BENCHMARK(BM_SeekToEnd)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_SliderDrag(benchmark::State& state)
{
    Screen& screen = screenFor(int(state.range(0)));
    for (auto _ : state) {
        settle(screen);
        const Blocks blocks = measure([&] {
            const int before = screen.stepsDone();
            auto* slider = screen.widget().dragScroll();
            const QPoint start = screen.sliderPoint(0.1);
            screen.input([slider, start](Finger& f) { f.press(slider, start); });
            // The moves are timed from now, 40 ms apart: the first at 40 ms, the twentieth at 800,
            // the release at 840. Move 10 goes to 0.1 + 0.85 * 10 / 20 = 0.525 of the track and
            // move 20 to 0.95, where the release follows. The points are worked out beforehand, so
            // that arithmetic is not part of the timed events.
            for (int move = 1; move <= 20; ++move) {
                const QPoint at = screen.sliderPoint(0.1 + 0.85 * move / 20.0);
                QTimer::singleShot(40 * move, &screen.widget(), [&screen, slider, at] {
                    Finger finger(&screen.widget());
                    finger.moveTo(slider, at);
                });
            }
            const QPoint end = screen.sliderPoint(0.95);
            QTimer::singleShot(40 * 21, &screen.widget(), [&screen, slider, end] {
                Finger finger(&screen.widget());
                finger.release(slider, end);
            });
            runUntil([&] { return screen.stepsDone() > before; }, 120000);
        });
        report(state, blocks);
    }
}
BENCHMARK(BM_SliderDrag)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A tap on the last step row: the redraw up to that step, then the start of its animation.
void BM_StepListJump(benchmark::State& state)
{
    Screen& screen = screenFor(int(state.range(0)));
    for (auto _ : state) {
        settle(screen);
        platform::ui::List* list = screen.widget().stepsList();
        const int last = list->count() - 1;
        // The scrolling and the 50 ms after it stay outside the measurement; they give the list
        // time to have a renderer for the row before it is asked for.
        list->ensureIndexIsVisible(last);
        runFor(50);
        QWidget* row = list->rendererAt(last);
        // Without a renderer the tap falls back to a fixed point near the viewport's top left
        // corner.
        const QPoint at = row ? row->geometry().center() : QPoint(10, 10);
        const Blocks blocks = measure([&] {
            screen.tap(list->viewport(), at);
            // The tap is only posted so far, so getSpeedDraw() could still be false from before
            // it, and the wait below would end at once. These 20 ms let the press and release be
            // handled first. The 300 ms tail then takes in the start of the animation.
            runFor(20);
            runUntil([&] { return !screen.tutorial().getSpeedDraw(); }, 120000, 300);
        });
        report(state, blocks);
    }
}
BENCHMARK(BM_StepListJump)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Shared by BM_Back and BM_Forward. Both start from an unmeasured seek to 0.9, which leaves room
// to move either way, and differ only in the button clicked.
void backOrForward(benchmark::State& state, bool back)
{
    Screen& screen = screenFor(int(state.range(0)));
    for (auto _ : state) {
        settle(screen);
        screen.seekTo(0.9);
        const Blocks blocks = measure([&] {
            const int before = screen.stepsDone();
            screen.click(back ? screen.widget().btnBack() : screen.widget().btnForward());
            runUntil([&] { return screen.stepsDone() > before; }, 120000);
        });
        report(state, blocks);
    }
}
void BM_Back(benchmark::State& state)
{
    backOrForward(state, true);
}
BENCHMARK(BM_Back)->Arg(0)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
void BM_Forward(benchmark::State& state)
{
    backOrForward(state, false);
}
BENCHMARK(BM_Forward)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The recording handed to the player again: its first render, at once to the end.
void BM_FirstRender(benchmark::State& state)
{
    Screen& screen = screenFor(int(state.range(0)));
    for (auto _ : state) {
        settle(screen);
        const Blocks blocks = measure([&] {
            const int before = screen.stepsDone();
            const RecordingBuilder& rec = screen.recording();
            // Called directly, initXML would run outside any event and its block would go
            // unrecorded; the zero timer makes it a top-level event. The captured reference to rec
            // stays valid because the wait below runs the timer before this scope ends.
            QTimer::singleShot(0, &screen.widget(), [&screen, &rec] {
                screen.tutorial().initXML(kCanvas.width(), kCanvas.height(), rec.arrTool,
                                          rec.arrDraw, rec.arrTimeTool, rec.arrPoint,
                                          player::Tutorial::MODE_VIEW, player::Tutorial::FILE_DRA);
            });
            runUntil([&] { return screen.stepsDone() > before; }, 120000);
        });
        report(state, blocks);
    }
}
BENCHMARK(BM_FirstRender)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The hand-over of a recording of many steps to a player on screen: the event of initXML
// (the step list, its rows and markers, and the first slice of the first render, which here is
// one short use), then the paint that follows; beside it, the floor of plain QPainter stroking
// that first use.
constexpr int kHandOverSteps = 400;

// 400 steps * 2 uses * 10 points = 8000 points, which the shape divides back into 800 uses and 400
// steps.
RecordingBuilder handOverRecording()
{
    bench::RecordingShape shape;
    shape.canvas = kCanvas;
    shape.points = kHandOverSteps * 2 * 10;
    shape.pointsPerUse = 10;
    shape.usesPerStep = 2;
    return bench::benchRecording(shape);
}

void BM_HandOverManySteps(benchmark::State& state)
{
    // Static, so the recording is built once, even if the library calls this function again.
    static const RecordingBuilder rec = handOverRecording();
    for (auto _ : state) {
        // Unlike the other scenarios, each pass makes a new widget, so initXML builds the step
        // list from nothing and the shared screens are left alone.
        auto widget = std::make_unique<player::TutorialWidget>();
        player::Tutorial& t = widget->tutorial();
        t.rootBaseWidth = kScreen.width();
        t.rootBaseHeight = kScreen.height();
        widget->resize(kScreen);
        widget->show();
        runUntil([&] { return widget->windowHandle() && widget->windowHandle()->isExposed(); },
                 5000, 50);
        double initMs = 0;
        // The watched widget here is the play bar, not the canvas.
        timedApp()->paintTarget = widget->dragScroll();
        timedApp()->paints.clear();
        const Blocks blocks = measure([&] {
            QTimer::singleShot(0, widget.get(), [&] {
                // A clock of its own separates initXML from the rest of its event and from other
                // events in the run. initMs is written from inside the event loop, while runFor
                // below is running.
                QElapsedTimer clock;
                clock.start();
                t.initXML(kCanvas.width(), kCanvas.height(), rec.arrTool, rec.arrDraw,
                          rec.arrTimeTool, rec.arrPoint, player::Tutorial::MODE_VIEW,
                          player::Tutorial::FILE_DRA);
                initMs = double(clock.nsecsElapsed()) / 1e6;
            });
            // A fixed window rather than a wait for the render's end: the counters cover just the
            // hand-over and what the loop handles in the next 60 ms.
            runFor(60);
        });
        // The benchmark's time here is initXML alone; the longest block is kept as a counter
        // beside it.
        state.SetIterationTime(initMs / 1000.0);
        state.counters["initXML_ms"] = initMs;
        state.counters["longest_ms"] = blocks.longest();
        state.counters["steps"] = double(t.steps().size());
        const std::vector<double>& paints = timedApp()->paints;
        state.counters["bar_paint_ms"] =
            paints.empty() ? 0 : *std::max_element(paints.begin(), paints.end());
        // The widget dies at the end of this pass. Left set, the pointer would dangle, and a later
        // object at the same address would be taken for the bar.
        timedApp()->paintTarget = nullptr;
        t.deactivate();
    }
}
BENCHMARK(BM_HandOverManySteps)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// Floor of the hand-over's first slice: its first use stroked by plain QPainter.
void BM_QPainterFirstUse(benchmark::State& state)
{
    static const RecordingBuilder rec = handOverRecording();
    const drawing::TypeTool& r = rec.arrTool.front();
    const drawing::Points& points = *rec.arrDraw.front().points;
    QImage canvas(kScreen, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // Clearing the whole screen-sized image is inside the timed loop, so it is part of this
        // floor.
        canvas.fill(Qt::transparent);
        QPainter p(&canvas);
        p.setRenderHint(QPainter::Antialiasing);
        // The points are in canvas coordinates; scaling by 1440 / 1200 = 1.2 strokes them at the
        // size they have on screen, pen width included.
        p.scale(double(kScreen.width()) / kCanvas.width(),
                double(kScreen.height()) / kCanvas.height());
        // fromRgb ignores the alpha byte, so a plain 0xRRGGBB colour is stroked opaque rather than
        // fully transparent.
        p.setPen(QPen(QColor::fromRgb(QRgb(r.lineColor)), r.pxLine, Qt::SolidLine, Qt::RoundCap,
                      Qt::RoundJoin));
        QPainterPath path(QPointF(points[0].x, points[0].y));
        for (std::size_t i = 1; i < points.size(); ++i) {
            path.lineTo(points[i].x, points[i].y);
        }
        p.drawPath(path);
        p.end();
        benchmark::DoNotOptimize(canvas.constBits());
    }
}
BENCHMARK(BM_QPainterFirstUse)->Unit(benchmark::kMillisecond);

// Floor of the play bar's paint after the hand-over: as many step markers (a disc filled with
// the markers' gradient, outlined one pixel wide) drawn by plain QPainter.
void BM_QPainterMarkers(benchmark::State& state)
{
    QImage bar(QSize(kScreen.width(), 40), QImage::Format_ARGB32_Premultiplied);
    QLinearGradient gradient(QPointF(-819.2, 0), QPointF(819.2, 0));
    gradient.setStops({{10 / 255.0, QColor(0xBCCAD3)},
                       {10 / 255.0, QColor(0xF6F8F9)},
                       {150 / 255.0, QColor(0xE5EBEE)},
                       {150 / 255.0, QColor(0xD7DEE3)},
                       {1.0, QColor(0xF2F5F7)}});
    QBrush brush(gradient);
    // The gradient's axis runs from -819.2 to 819.2 in its own units; scaled by 0.01 it spans
    // about 8.2 pixels either side of the origin.
    brush.setTransform(QTransform::fromScale(0.01, 0.01));
    // A cosmetic pen of width 0 is drawn one pixel wide under any transform.
    QPen outline(Qt::black, 0);
    outline.setCosmetic(true);
    // (1440 - 140) / 400 = 3.25 pixels between centres, so the last disc sits at 4 + 3.25 * 399 =
    // 1300.75, inside the bar. Discs 10 pixels across overlap their neighbours at that spacing.
    const double step = double(kScreen.width() - 140) / kHandOverSteps;
    for (auto _ : state) {
        bar.fill(Qt::transparent);
        QPainter p(&bar);
        p.setRenderHint(QPainter::Antialiasing);
        for (int i = 0; i < kHandOverSteps; ++i) {
            QPainterPath disc;
            disc.addEllipse(QPointF(4 + step * i, 20), 5, 5);
            p.fillPath(disc, brush);
            p.strokePath(disc, outline);
        }
        p.end();
        benchmark::DoNotOptimize(bar.constBits());
    }
}
BENCHMARK(BM_QPainterMarkers)->Unit(benchmark::kMillisecond);

// The drawing's layer, the one the recording's pens draw on.
platform::display::Container& drawingLayer(Screen& screen)
{
    // Chosen by the number of children, the fuller of the two layers; on a tie it is holst2. The
    // answer depends on the moment of the call, so changeSettled asks inside the event that makes
    // the change.
    player::Tutorial& t = screen.tutorial();
    return t.holst1().numChildren() > t.holst2().numChildren() ? t.holst1() : t.holst2();
}

// A change to the settled drawing made in an event of its own, as a tool use makes it, and
// the paints that follow; undone afterwards.
Blocks changeSettled(Screen& screen,
                     const std::function<void(platform::display::Container&)>& change)
{
    settle(screen);
    screen.seekTo(1.0);
    // repaint() paints at once, so the first paint of the finished drawing is done before
    // measuring starts, and what is measured comes from the change.
    screen.widget().userInteractionLayer()->repaint();
    runFor(50);
    return measure([&] {
        // change is captured by reference, which holds because runFor runs the event before this
        // function returns. The rest of the 150 ms is for the paints it causes.
        QTimer::singleShot(0, &screen.widget(), [&] { change(drawingLayer(screen)); });
        runFor(150);
    });
}

// The layer's opacity, which a recording sets with every tool use (alphaHolst1, alphaHolst2),
// changed on a settled canvas, and back.
void BM_LayerOpacity(benchmark::State& state)
{
    Screen& screen = screenFor(int(state.range(0)));
    for (auto _ : state) {
        Blocks blocks =
            changeSettled(screen, [](platform::display::Container& layer) { layer.setAlpha(0.5); });
        const Blocks back =
            changeSettled(screen, [](platform::display::Container& layer) { layer.setAlpha(1.0); });
        // Change and undo are reported as one run: the longest block is the worse of the two
        // directions, and the counts add up both.
        blocks.ms.insert(blocks.ms.end(), back.ms.begin(), back.ms.end());
        report(state, blocks);
    }
}
BENCHMARK(BM_LayerOpacity)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The first, flattened, child of the settled drawing taken off its layer (and put back).
void BM_RemoveFlattenedChild(benchmark::State& state)
{
    Screen& screen = screenFor(int(state.range(0)));
    for (auto _ : state) {
        // Holds the child between the two calls, so taking it off its layer does not destroy it.
        // It stays empty if nothing was removed, and then nothing is put back.
        std::shared_ptr<platform::display::DisplayObject> removed;
        Blocks blocks = changeSettled(
            screen, [&](platform::display::Container& layer) { removed = layer.removeChildAt(0); });
        const Blocks back = changeSettled(screen, [&](platform::display::Container& layer) {
            if (removed) {
                layer.addChildAt(removed, 0);
            }
        });
        blocks.ms.insert(blocks.ms.end(), back.ms.begin(), back.ms.end());
        report(state, blocks);
    }
}
BENCHMARK(BM_RemoveFlattenedChild)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The last child taken off and put back, as a line or a balloon resumed after a seek is.
void BM_RemoveLastChild(benchmark::State& state)
{
    Screen& screen = screenFor(int(state.range(0)));
    for (auto _ : state) {
        std::shared_ptr<platform::display::DisplayObject> removed;
        Blocks blocks = changeSettled(screen, [&](platform::display::Container& layer) {
            // The child is taken hold of before removeLast drops it from the layer, so that the
            // same object can be added again. The index needs a layer with at least one child.
            removed = layer.getChildAt(layer.numChildren() - 1);
            layer.removeLast(1);
        });
        const Blocks back = changeSettled(screen, [&](platform::display::Container& layer) {
            if (removed) {
                layer.addChild(removed);
            }
        });
        blocks.ms.insert(blocks.ms.end(), back.ms.begin(), back.ms.end());
        report(state, blocks);
    }
}
BENCHMARK(BM_RemoveLastChild)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Three seconds of animated playback from late in the recording.
void BM_LatePlayback(benchmark::State& state)
{
    Screen& screen = screenFor(int(state.range(0)));
    for (auto _ : state) {
        settle(screen);
        screen.seekTo(0.9);
        const Blocks blocks = measure([&] {
            screen.click(screen.widget().btnPlay());
            // Playback is cut off after a fixed time, not at its end, so the number of events
            // varies with how fast they are handled.
            runFor(3000);
        });
        // Pauses again outside the measurement, so that playback does not run on into the next
        // scenario on this shared screen.
        settle(screen);
        report(state, blocks);
    }
}
BENCHMARK(BM_LatePlayback)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The snapshot a seek takes first, of the whole drawing at rest.
void BM_TakeSnapshot(benchmark::State& state)
{
    Screen& screen = screenFor(int(state.range(0)));
    for (auto _ : state) {
        // The seek is far slower than the snapshot and must not be in its time, which here is the
        // library's own clock and not a block. takeSnapshot is called directly, not from an event.
        state.PauseTiming();
        settle(screen);
        screen.seekTo(1.0);
        screen.widget().userInteractionLayer()->repaint();
        state.ResumeTiming();
        screen.tutorial().takeSnapshot();
    }
}
BENCHMARK(BM_TakeSnapshot)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);

// A full repaint of the canvas at rest, the drawing settled: the canvas's own paint (the
// controls over it repaint too, and are not counted).
void BM_RepaintSettled(benchmark::State& state)
{
    Screen& screen = screenFor(int(state.range(0)));
    settle(screen);
    screen.seekTo(1.0);
    QWidget* canvas = screen.widget().userInteractionLayer();
    // An unmeasured repaint first, so the loop times a canvas that has already been painted in
    // this state.
    canvas->repaint();
    screen.timeCanvasPaints();
    TimedApplication* app = timedApp();
    for (auto _ : state) {
        app->paints.clear();
        QElapsedTimer clock;
        clock.start();
        canvas->repaint();
        // repaint() returns after the paint, so its entry is already there to read. The front
        // entry is the canvas's own paint; if none was recorded, the whole repaint call is used
        // instead.
        const double ms =
            app->paints.empty() ? double(clock.nsecsElapsed()) / 1e6 : app->paints.front();
        state.SetIterationTime(ms / 1000.0);
    }
}
BENCHMARK(BM_RepaintSettled)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Floors: a copy of the canvas's pixels, and a plain QPainter copy of a canvas image.
void BM_MemcpyCanvas(benchmark::State& state)
{
    // Four bytes a pixel: 1440 * 960 * 4 = 5,529,600 bytes. Both vectors are filled when
    // constructed, so first use of their memory falls outside the timing.
    const std::size_t bytes = std::size_t(kScreen.width()) * kScreen.height() * 4;
    std::vector<char> from(bytes, 1);
    std::vector<char> to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        // Makes the compiler treat the copied bytes as read, so it cannot drop the memcpy.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemcpyCanvas)->Unit(benchmark::kMillisecond);

void BM_QPainterCanvasCopy(benchmark::State& state)
{
    QImage source(kScreen, QImage::Format_ARGB32_Premultiplied);
    // Half transparent, so the painter has to blend each pixel with the target instead of just
    // copying it.
    source.fill(QColor(20, 40, 200, 128));
    QImage target(kScreen, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::white);
    for (auto _ : state) {
        QPainter painter(&target);
        painter.drawImage(0, 0, source);
        painter.end();
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_QPainterCanvasCopy)->Unit(benchmark::kMillisecond);

// Each figure is looked up by benchmark name, and lines whose benchmark gave no result are left
// out, so a filtered run prints a shorter summary.
void printSummary(const bench::RatioReporter& r)
{
    std::printf("\nLongest event-loop block (aim: under %.1f ms), blocks over a frame:\n",
                kFrameMs);
    // The first string of each pair must match the registered benchmark's name; with the kind
    // appended it becomes a key such as BM_SeekToEnd/0. A name that does not match drops its line
    // without a message.
    const char* scenarios[][2] = {{"BM_SeekToEnd", "slider seek to the end"},
                                  {"BM_SliderDrag", "20-move slider drag"},
                                  {"BM_StepListJump", "step-list jump"},
                                  {"BM_Back", "Back"},
                                  {"BM_Forward", "Forward"},
                                  {"BM_LatePlayback", "3 s of late animated playback"},
                                  {"BM_FirstRender", "first render (not in the table)"},
                                  {"BM_LayerOpacity", "layer opacity changed, and back"},
                                  {"BM_RemoveFlattenedChild", "first child removed, and back"},
                                  {"BM_RemoveLastChild", "last child removed, and back"}};
    for (const auto& [name, what] : scenarios) {
        for (int kind : {0, 1}) {
            const std::string key = std::string(name) + "/" + std::to_string(kind);
            const auto longest = r.counter(key, "longest_ms");
            if (!longest) {
                continue;
            }
            std::printf("  %-30s %-28s %7.1f ms, %3.0f over, 95th percentile %.1f ms\n", what,
                        kindName(kind), *longest, r.counter(key, "over_frame").value_or(0),
                        r.counter(key, "p95_ms").value_or(0));
        }
    }
    if (const auto init = r.counter("BM_HandOverManySteps", "initXML_ms")) {
        std::printf("Hand-over of a recording of %.0f steps to a player on screen: longest event "
                    "%.2f ms (aim: under %.1f ms); in it initXML %.2f ms (floor of its first "
                    "slice %.2f ms, plain QPainter stroking the first use); the play bar's "
                    "paint %.2f ms (floor %.2f ms, plain QPainter drawing the markers)\n",
                    r.counter("BM_HandOverManySteps", "steps").value_or(0),
                    r.counter("BM_HandOverManySteps", "longest_ms").value_or(0), kFrameMs, *init,
                    r.time("BM_QPainterFirstUse").value_or(0),
                    r.counter("BM_HandOverManySteps", "bar_paint_ms").value_or(0),
                    r.time("BM_QPainterMarkers").value_or(0));
    }
    const auto memcpyMs = r.time("BM_MemcpyCanvas");
    const auto copyMs = r.time("BM_QPainterCanvasCopy");
    // A floor that was not run still gives a text, so the measured figure beside it is printed all
    // the same.
    auto floorText = [](std::optional<double> ms, const char* what) {
        return ms ? QStringLiteral("%1 ms %2").arg(*ms, 0, 'f', 2).arg(QLatin1String(what))
                  : QStringLiteral("not run");
    };
    // Kept in named arrays because the printf calls below take pointers into them.
    const QByteArray memcpyFloor = floorText(memcpyMs, "memcpy of the canvas").toUtf8();
    const QByteArray copyFloor = floorText(copyMs, "QPainter copy of a canvas image").toUtf8();
    if (const auto snapshot = r.time("BM_TakeSnapshot/1")) {
        std::printf("takeSnapshot, 100,000 points: %.2f ms (aim: under 2 ms; floor %s)\n",
                    *snapshot, memcpyFloor.constData());
    }
    if (const auto paint = r.counter("BM_SeekToEnd/1", "final_paint_ms")) {
        std::printf(
            "Final paint after a seek, 100,000 points: %.2f ms (aim: under 4 ms; floor %s)\n",
            *paint, copyFloor.constData());
    }
    if (const auto repaint = r.time("BM_RepaintSettled/0")) {
        std::printf("Repaint of a settled canvas of 3,000 shapes, warm: %.2f ms (aim: under 2 ms; "
                    "floor %s)\n",
                    *repaint, copyFloor.constData());
    }
    if (const auto p95 = r.counter("BM_LatePlayback/1", "p95_ms")) {
        std::printf(
            "Late animated playback, 100,000 points with airbrush: 95th percentile %.2f ms, "
            "longest %.2f ms, %.0f over a frame (aim: under 4 ms, none over %.1f ms)\n",
            *p95, r.counter("BM_LatePlayback/1", "longest_ms").value_or(0),
            r.counter("BM_LatePlayback/1", "over_frame").value_or(0), kFrameMs);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Must come before the application is constructed, since that is when Qt chooses its platform
    // plugin.
    bench::offscreenUnlessSet();
    TimedApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printSummary(reporter);
    // The widgets have to go before the application does. Left to the array's own destruction,
    // they would outlive app, which ends with main().
    for (auto& screen : screens) {
        screen.reset();
    }
    benchmark::Shutdown();
    return 0;
}
