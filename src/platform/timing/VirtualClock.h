#pragma once

#include "platform/timing/Clock.h"

namespace platform::timing {

// Time that only moves when a test moves it, so tests see exactly which ticks ran, with no
// sleeping. advance() runs every timer due on the way in time order, with now() at each
// timer's own due time, and every next-turn call before time moves on.
class VirtualClock final : public Clock {
public:
    explicit VirtualClock(double startMs = 0) : m_now(startMs) {}

    double now() const override { return m_now; }

    // Moves time forward by ms (negative counts as 0) running what falls due on the way.
    void advance(double ms);
    void advanceTo(double targetMs);
    // Runs one turn of the event loop at the present time: the next-turn calls queued so far
    // (calls they queue wait for the following turn). Returns the number of callbacks run.
    int runPending();

    // Turns run at one instant before advance gives up (a timer re-arming itself on every turn
    // would otherwise never let time move).
    static constexpr int MAX_TURNS_PER_INSTANT = 100000;

private:
    void wakeUpChanged(bool, std::optional<double>) override {}
    void drainTurns();

    double m_now = 0;
    bool m_advancing = false;
};

} // namespace platform::timing
