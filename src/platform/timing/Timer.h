#pragma once

#include "platform/timing/Scheduler.h"

#include <memory>

namespace platform::timing {

// A re-armable timer held by the object it serves: a delay, one-shot or repeating, a callback,
// start and stop. start() on a running timer does nothing (restart() re-arms it); a one-shot
// timer may start itself again from its own callback. It stops when it is destroyed, also from
// inside its own callback.
class Timer final {
public:
    explicit Timer(Scheduler& scheduler = Scheduler::instance());
    Timer(double delayMs, Callback callback, Scheduler& scheduler = Scheduler::instance());
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    double delay() const { return m_delay; }
    // Applies from the next start.
    void setDelay(double delayMs) { m_delay = delayMs; }
    bool isRepeating() const { return m_repeating; }
    void setRepeating(bool repeating) { m_repeating = repeating; }
    void setCallback(Callback callback);

    void start();
    void restart();
    void stop();
    bool isRunning() const;

private:
    Scheduler& m_scheduler;
    double m_delay = 0;
    bool m_repeating = false;
    std::shared_ptr<Callback> m_callback;
    TimerHandle m_handle;
};

} // namespace platform::timing
