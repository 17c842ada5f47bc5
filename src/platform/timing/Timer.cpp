/*
 * Wraps one scheduler timer at a time: start() arms it and keeps the handle, stop() cancels
 * through that handle, and isRunning() asks the scheduler, so a one-shot that has fired counts as
 * stopped without any reset here.
 */
#include "platform/timing/Timer.h"

namespace platform::timing {

Timer::Timer(Scheduler& scheduler)
    : m_scheduler(scheduler), m_callback(std::make_shared<Callback>())
{
}

Timer::Timer(double delayMs, Callback callback, Scheduler& scheduler)
    : m_scheduler(scheduler), m_delay(delayMs),
      m_callback(std::make_shared<Callback>(std::move(callback)))
{
}

Timer::~Timer()
{
    stop();
}

void Timer::setCallback(Callback callback)
{
    *m_callback = std::move(callback);
}

void Timer::start()
{
    if (isRunning()) {
        return;
    }
    // The tick holds the callback, not the timer: the timer may be destroyed while it runs.
    auto tick = [holder = m_callback] {
        // Copied, so that a setCallback() from inside the callback does not destroy the function
        // while it runs; the new one counts from the next tick.
        const Callback callback = *holder;
        if (callback) {
            callback();
        }
    };
    m_handle = m_repeating ? m_scheduler.repeating(m_delay, std::move(tick))
                           : m_scheduler.singleShot(m_delay, std::move(tick));
}

void Timer::restart()
{
    stop();
    start();
}

void Timer::stop()
{
    if (m_handle) {
        m_scheduler.cancel(m_handle);
        m_handle = TimerHandle();
    }
}

bool Timer::isRunning() const
{
    return m_scheduler.isPending(m_handle);
}

} // namespace platform::timing
