#pragma once

#include "platform/timing/RunToken.h"
#include "platform/timing/Scheduler.h"

#include <memory>
#include <vector>

namespace platform::timing {

// The timers of one run: arms them on its scheduler and cancels all of them at once with
// cancelAll() (or when it is destroyed), which also makes every RunToken handed out so far
// stale. This is how a seek stops the current tool, its timers and its pending loads.
class TimerGroup final {
public:
    explicit TimerGroup(Scheduler& scheduler = Scheduler::instance());
    ~TimerGroup();
    TimerGroup(const TimerGroup&) = delete;
    TimerGroup& operator=(const TimerGroup&) = delete;

    TimerHandle singleShot(double delayMs, Callback callback);
    TimerHandle repeating(double periodMs, Callback callback);
    TimerHandle callLater(Callback callback);

    bool cancel(TimerHandle handle);
    void cancelAll();
    int pendingCount() const;

    RunToken token() const;
    Scheduler& scheduler() const { return m_scheduler; }

private:
    TimerHandle keep(TimerHandle handle);
    void prune() const;

    Scheduler& m_scheduler;
    mutable std::vector<TimerHandle> m_handles;
    mutable std::size_t m_pruneAt = 16;
    std::shared_ptr<quint64> m_generation;
};

} // namespace platform::timing
