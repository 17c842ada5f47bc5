#pragma once

#include <optional>

namespace platform::timing {

class Scheduler;

// The time source behind a Scheduler and the service that wakes it up. A clock serves one
// scheduler, which attaches itself when it is made; RealClock runs on the Qt event loop,
// VirtualClock only moves when a test advances it.
class Clock {
public:
    Clock() = default;
    virtual ~Clock() = default;
    Clock(const Clock&) = delete;
    Clock& operator=(const Clock&) = delete;

    // Milliseconds since the clock started; never goes back.
    virtual double now() const = 0;

protected:
    Scheduler* scheduler() const { return m_scheduler; }

private:
    friend class Scheduler;

    // What the scheduler waits for has changed: work for the next turn of the event loop,
    // and the due time of its earliest timer (none when no timer waits). The clock calls
    // Scheduler::runTurn() when that moment has come.
    virtual void wakeUpChanged(bool nextTurn, std::optional<double> nextDue) = 0;

    Scheduler* m_scheduler = nullptr;
};

} // namespace platform::timing
