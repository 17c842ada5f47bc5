/*
 * Drives a Scheduler from one QTimer: the scheduler reports what it waits for, the timer is set to
 * match, and its timeout calls runTurn(), which reports again when it ends.
 */
#include "platform/timing/RealClock.h"

#include "platform/timing/Scheduler.h"

#include <cmath>
#include <limits>

namespace platform::timing {

RealClock::RealClock()
{
    m_elapsed.start();
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
        if (Scheduler* s = scheduler()) {
            s->runTurn();
        }
    });
}

double RealClock::now() const
{
    return static_cast<double>(m_elapsed.nsecsElapsed()) / 1.0e6;
}

void RealClock::wakeUpChanged(bool nextTurn, std::optional<double> nextDue)
{
    if (nextTurn) {
        if (!m_timer.isActive() || m_timer.interval() != 0) {
            m_timer.start(0);
        }
        return;
    }
    if (!nextDue) {
        m_timer.stop();
        return;
    }
    // Rounded up so that the timer aims no earlier than the due time: 2.3 ms left waits 3. The cap
    // keeps the cast to int in range.
    const double wait = std::ceil(*nextDue - now());
    const double cap = static_cast<double>(std::numeric_limits<int>::max());
    m_timer.start(wait <= 0 ? 0 : static_cast<int>(std::min(wait, cap)));
}

} // namespace platform::timing
