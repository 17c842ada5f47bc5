/*
 * Gives a new scheduler ownership of a virtual clock and swaps it in; the destructor swaps the
 * previous one back before the members are destroyed.
 */
#include "platform/timing/VirtualTime.h"

namespace platform::timing {

VirtualTime::VirtualTime(double startMs)
{
    auto clock = std::make_unique<VirtualClock>(startMs);
    m_clock = clock.get();
    m_scheduler = std::make_unique<Scheduler>(std::move(clock));
    m_previous = Scheduler::setInstance(m_scheduler.get());
}

VirtualTime::~VirtualTime()
{
    Scheduler::setInstance(m_previous);
}

} // namespace platform::timing
