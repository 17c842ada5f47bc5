/*
 * Replays a range of recorded points either in one call or spread over timer ticks. swichOn resets
 * the run state and picks the path; on the animated path each tick advances the index, draws a
 * batch, reports and arms the timer again. Both paths end in stopExit. speed must come before
 * swichOn for its period to apply to the first tick.
 */
#include "drawing/WalkTool.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

namespace drawing {

namespace {

// With 5 points, 2.9 gives 2 and 7 gives 4; negative, NaN and infinite values give 0.
int toIndex(double value, int count)
{
    if (!std::isfinite(value) || value <= 0.0 || count <= 0) {
        return 0;
    }
    return static_cast<int>(std::min(std::trunc(value), double(count - 1)));
}

} // namespace

WalkTool::WalkTool(std::shared_ptr<platform::display::Container> layer, const TypeTool& record,
                   PointsPtr points, double factor)
    : m_layer(std::move(layer)), m_record(record),
      m_points(points ? std::move(points) : std::make_shared<const Points>()), m_factor(factor)
{
    myTimer.setCallback([this] { onTimerComplete(); });
}

WalkTool::~WalkTool() = default;

void WalkTool::speed(double delay)
{
    offs = delay / m_factor;
}

void WalkTool::stopDraw()
{
    stop = true;
    myTimer.stop();
}

void WalkTool::swichOn(double curPosForTool, double goToPosForTool, double endTime, bool speedDraw,
                       double curTime, double goToTime)
{
    const int count = pointCount();
    m_curPosForTool = toIndex(curPosForTool, count);
    m_goToPosForTool = toIndex(goToPosForTool, count);
    m_endTime = endTime;
    m_speedDraw = speedDraw;
    m_curTime = curTime;
    m_goToTime = goToTime;
    stop = false;
    myTimer.stop();
    if (count == 0) {
        // Nothing to walk; still end, so that the player moves on.
        report(StopTimerEvent::STOP_EXIT_CUR_TIME,
               std::make_shared<TypeDrawAll>(std::max(0.0, curTime), 0, 0));
        return;
    }
    setUp();
    if (m_speedDraw) {
        m_index = m_curPosForTool + 1;
        drawAtOnce(m_index, m_goToPosForTool);
        // When the start lies past the target nothing is drawn, yet the index still ends beyond
        // the target: start 7 and target 4 leave it at 8.
        m_index = std::max(m_index, m_goToPosForTool + 1);
        stopExit(true);
        return;
    }
    // The tick increments before it draws, so the start point itself is not drawn. If start equals
    // target, the first tick goes straight to the end report.
    m_index = m_curPosForTool;
    if (m_index > m_goToPosForTool) {
        stopExit(false);
        return;
    }
    startTimer();
}

void WalkTool::onTimerComplete()
{
    if (stop || pointCount() == 0) {
        return;
    }
    ++m_index;
    myTimer.stop();
    if (m_index > m_goToPosForTool) {
        finishAnimated();
        stopExit(false);
        return;
    }
    const int batch = batchSize(offs);
    for (int k = 0; k < batch; ++k) {
        if (k > 0) {
            ++m_index;
        }
        if (m_index > m_goToPosForTool) {
            break;
        }
        drawPoint(m_index);
    }
    // The index may stand one past the target here. With target 10, a batch of 4 starting at 9
    // draws 9 and 10, breaks at 11 and reports point 10.
    const int reached = std::min(m_index, m_goToPosForTool);
    // The receiver may destroy this tool or stop it during the report, so the guard is tested
    // before any member is read.
    QPointer<WalkTool> self(this);
    report(StopTimerEvent::CUR_TIME, pointHandle(m_points, static_cast<std::size_t>(reached)));
    if (!self || stop) {
        return;
    }
    if (m_index > m_goToPosForTool) {
        finishAnimated();
        stopExit(false);
        return;
    }
    startTimer();
}

void WalkTool::drawAtOnce(int first, int last)
{
    for (int i = first; i <= last; ++i) {
        drawPoint(i);
    }
}

void WalkTool::clampPoint(TypeDrawAll& point, double margin) const
{
    // A missing layer counts as size 0, which puts the point at 0, 0 for any margin that is not
    // negative.
    const double width = m_layer ? m_layer->width() : 0.0;
    const double height = m_layer ? m_layer->height() : 0.0;
    auto clamp = [margin](double value, double size) {
        if (value < margin) {
            value = margin;
        }
        if (value > size - margin) {
            value = size - margin;
        }
        // A layer narrower than twice the margin would give a negative coordinate.
        return std::max(0.0, value);
    };
    point.setX(clamp(point.x, width));
    point.setY(clamp(point.y, height));
}

void WalkTool::startTimer()
{
    myTimer.setDelay(offs);
    myTimer.start();
}

void WalkTool::stopExit(bool instant)
{
    // Runs before the report because the handle shares the target point, so changes made here
    // reach the receiver.
    prepareEnd(instant);
    // The last thing this object does on this path: the receiver may start the next tool.
    report(StopTimerEvent::STOP_EXIT_CUR_TIME,
           pointHandle(m_points, static_cast<std::size_t>(m_goToPosForTool)));
}

} // namespace drawing
