#pragma once

#include "drawing/ITool.h"
#include "drawing/TypeDrawAll.h"
#include "drawing/TypeTool.h"

#include "platform/display/Container.h"
#include "platform/timing/Timer.h"

#include <memory>

namespace drawing {

// The walk that the point-by-point tools share: swichOn stores the run, sets the pen up at
// its start and then either draws every point from start + 1 through the target at once, or
// arms a one-shot timer of the tool's period and draws a batch of points per tick, reporting
// "cur_time" after each batch and "stop_exit_cur_time" when the index has passed the target.
// Subclasses say what setting up and drawing a point mean.
//
// Indices are given as reals and truncated; both are kept inside the point list.
class WalkTool : public ITool {
    Q_OBJECT

public:
    ~WalkTool() override;

    void swichOn(double curPosForTool, double goToPosForTool, double endTime, bool speedDraw,
                 double curTime, double goToTime);
    void onTimerComplete() override;
    void speed(double delay) override;
    void stopDraw() override;

    // The tick period set by speed(): the delay divided by the tool's factor.
    double period() const { return offs; }
    bool isRunning() const { return myTimer.isRunning(); }

protected:
    // factor: the delay is divided by it to give the tick period.
    WalkTool(std::shared_ptr<platform::display::Container> layer, const TypeTool& record,
             PointsPtr points, double factor);

    // Sets the pen up at the start of a run (after the arguments are stored).
    virtual void setUp() = 0;
    // Draws the point at index of an animated run.
    virtual void drawPoint(int index) = 0;
    // Draws the points from first through last of an instant run (first may be past last);
    // the default draws each as drawPoint does.
    virtual void drawAtOnce(int first, int last);
    // Called just before an end report of an animated run made on a tick.
    virtual void finishAnimated() {}
    // Prepares the reported point of an end report (instant or animated).
    virtual void prepareEnd(bool instant) { Q_UNUSED(instant); }

    // Keeps a point inside the layer by margin: low bound first, then high bound; the
    // result is stored back truncated (never below 0 when the layer is too small).
    void clampPoint(TypeDrawAll& point, double margin) const;

    TypeDrawAll& pointAt(int index) const { return (*m_points)[static_cast<std::size_t>(index)]; }
    int pointCount() const { return static_cast<int>(m_points->size()); }

    std::shared_ptr<platform::display::Container> m_layer;
    TypeTool m_record;
    PointsPtr m_points;

    int m_curPosForTool = 0;
    int m_goToPosForTool = 0;
    double m_endTime = 0;
    bool m_speedDraw = false;
    double m_curTime = 0;
    double m_goToTime = 0;
    int m_index = 0;
    bool stop = false;

private:
    void startTimer();
    void stopExit(bool instant);

    double m_factor = 1;
    // The tick period in ms.
    double offs = 1;
    platform::timing::Timer myTimer;
};

} // namespace drawing
