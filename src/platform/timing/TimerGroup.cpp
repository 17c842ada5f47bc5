/*
 * Arms timers on a shared scheduler and remembers their handles, so that one call can cancel them
 * all. The scheduler does not tell the group when a timer fires, so spent handles stay in the list
 * until prune() drops them. A shared generation number, raised by cancelAll(), is what tokens
 * compare against.
 */
#include "platform/timing/TimerGroup.h"

#include <algorithm>

namespace platform::timing {

TimerGroup::TimerGroup(Scheduler& scheduler)
    : m_scheduler(scheduler), m_generation(std::make_shared<quint64>(1))
{
}

TimerGroup::~TimerGroup()
{
    cancelAll();
}

TimerHandle TimerGroup::singleShot(double delayMs, Callback callback)
{
    return keep(m_scheduler.singleShot(delayMs, std::move(callback)));
}

TimerHandle TimerGroup::repeating(double periodMs, Callback callback)
{
    return keep(m_scheduler.repeating(periodMs, std::move(callback)));
}

TimerHandle TimerGroup::callLater(Callback callback)
{
    return keep(m_scheduler.callLater(std::move(callback)));
}

bool TimerGroup::cancel(TimerHandle handle)
{
    const auto it = std::find(m_handles.begin(), m_handles.end(), handle);
    if (it == m_handles.end()) {
        return false;
    }
    m_handles.erase(it);
    return m_scheduler.cancel(handle);
}

void TimerGroup::cancelAll()
{
    // Raised before the timers are cancelled, so that code run while their callbacks are destroyed
    // already sees older tokens as stale.
    ++*m_generation;
    // Swapped out first: a cancelled timer's owner may arm new ones in the group meanwhile.
    std::vector<TimerHandle> handles;
    handles.swap(m_handles);
    for (TimerHandle handle : handles) {
        m_scheduler.cancel(handle);
    }
    m_pruneAt = 16;
}

int TimerGroup::pendingCount() const
{
    prune();
    return static_cast<int>(m_handles.size());
}

RunToken TimerGroup::token() const
{
    return RunToken(m_generation, *m_generation);
}

TimerHandle TimerGroup::keep(TimerHandle handle)
{
    m_handles.push_back(handle);
    if (m_handles.size() >= m_pruneAt) {
        prune();
        // The next prune waits until the list has doubled, which keeps the cost per timer small:
        // 40 handles left set the mark at 80, 5 left set it at 16.
        m_pruneAt = std::max<std::size_t>(16, m_handles.size() * 2);
    }
    return handle;
}

// Forgets the handles of timers that have fired or were cancelled on the scheduler itself.
void TimerGroup::prune() const
{
    m_handles.erase(std::remove_if(m_handles.begin(), m_handles.end(),
                                   [this](TimerHandle h) { return !m_scheduler.isPending(h); }),
                    m_handles.end());
}

} // namespace platform::timing
