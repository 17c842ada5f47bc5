/*
 * Moves time in jumps instead of waiting: advanceTo() empties the next-turn queue, sets the time
 * to the earliest due time, runs a turn there, and repeats until nothing more is due up to the
 * target.
 */
#include "platform/timing/VirtualClock.h"

#include "platform/timing/Scheduler.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace platform::timing {

void VirtualClock::advance(double ms)
{
    advanceTo(m_now + (ms > 0 ? ms : 0));
}

void VirtualClock::advanceTo(double targetMs)
{
    Scheduler* s = scheduler();
    if (m_advancing) {
        qWarning("VirtualClock: advance called from inside a timer; ignored");
        return;
    }
    // NaN fails every comparison, so the loop below would never find a due time past the target
    // and a repeating timer would keep it going forever.
    if (std::isnan(targetMs)) {
        return;
    }
    m_advancing = true;
    if (s) {
        for (;;) {
            drainTurns();
            const std::optional<double> due = s->nextDue();
            // A timer due exactly at the target still runs. With a 40 ms repeating timer armed at
            // 0, advanceTo(100) stops at 40 and 80.
            if (!due || *due > targetMs) {
                break;
            }
            m_now = std::max(m_now, *due);
            s->runTurn();
        }
    }
    m_now = std::max(m_now, targetMs);
    if (s) {
        drainTurns();
    }
    m_advancing = false;
}

int VirtualClock::runPending()
{
    Scheduler* s = scheduler();
    if (!s || !s->hasNextTurnWork()) {
        return 0;
    }
    return s->runTurn();
}

void VirtualClock::drainTurns()
{
    Scheduler* s = scheduler();
    int turns = 0;
    while (s->hasNextTurnWork()) {
        if (++turns > MAX_TURNS_PER_INSTANT) {
            qWarning("VirtualClock: next-turn work keeps re-arming itself; time moves on");
            return;
        }
        s->runTurn();
    }
}

} // namespace platform::timing
