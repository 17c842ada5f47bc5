#pragma once

#include "drawing/StopTimerEvent.h"

#include <QObject>

namespace drawing {

// The interface through which the player drives the tool of one tool use, whatever its kind.
//
// A tool object serves one run: the player builds it (see ToolTable), calls speed(), connects
// to stopTimerEvent, then starts the run (swichOn of the concrete tool, or the balloon's
// init: the ToolTable entry knows which). The tool draws into the layer it was given, at once
// or on its own one-shot timer, and reports through stopTimerEvent:
//   - "cur_time" after the batch of every tick that drew (animated runs only);
//   - "stop_exit_cur_time" once, when the run has reached its target. It may come from inside
//     the start call (instant runs), so connect before starting. It is the last thing the
//     tool does on that path: the handler may start the next tool, and may drop this one.
// stopDraw() stops the run between ticks; a stopped tool sends nothing more and is never
// started again. Connections are ordinary Qt connections and do not keep the receiver alive.
//
// Lifetime: a tool may be destroyed from inside its own report (its timer and its code touch
// nothing after the report), but the player should rather keep the previous tool until the
// next one has been started, as it holds it anyway to disconnect from it.
class ITool : public QObject {
    Q_OBJECT

public:
    // The base tick of playback in ms: a tick draws ceil(17 / period) points.
    static constexpr double MIN_ESSENTIAL_TIMER_DELLAY = 17.0;

    ~ITool() override;

    // The tick handler of the tool's timer; public so that tests and the timer can call it.
    virtual void onTimerComplete() = 0;
    // delay: the player's per-point delay in ms; sets the tick period (delay / the tool's
    // factor). A new batch size applies from the next tick, a new period from the next arming.
    virtual void speed(double delay) = 0;
    // Sets the stop flag and stops the timer; sends nothing, removes nothing.
    virtual void stopDraw() = 0;

    // The number of points one tick draws at this period: the count of k = 0, 1, … with
    // k < 17 / period, at least 1.
    static int batchSize(double period);

signals:
    void stopTimerEvent(const drawing::StopTimerEvent& event);

protected:
    explicit ITool(QObject* parent = nullptr);

    // Sends a report with the point's own time. Nothing of the tool may be touched after an
    // end report: its receiver may have destroyed the tool.
    void report(const QString& type, const TypeDrawAllPtr& point);
};

} // namespace drawing
