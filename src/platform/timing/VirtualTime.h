#pragma once

#include "platform/timing/Scheduler.h"
#include "platform/timing/VirtualClock.h"

#include <memory>

namespace platform::timing {

// A scheduler on a virtual clock, installed as Scheduler::instance() while it lives (the one
// installed before comes back when it goes). Tests make one first, then the objects under
// test, and drive time with advance().
class VirtualTime final {
public:
    explicit VirtualTime(double startMs = 0);
    ~VirtualTime();
    VirtualTime(const VirtualTime&) = delete;
    VirtualTime& operator=(const VirtualTime&) = delete;

    Scheduler& scheduler() { return *m_scheduler; }
    VirtualClock& clock() { return *m_clock; }

    double now() const { return m_clock->now(); }
    void advance(double ms) { m_clock->advance(ms); }
    void advanceTo(double targetMs) { m_clock->advanceTo(targetMs); }
    int runPending() { return m_clock->runPending(); }

private:
    VirtualClock* m_clock;
    std::unique_ptr<Scheduler> m_scheduler;
    Scheduler* m_previous;
};

} // namespace platform::timing
