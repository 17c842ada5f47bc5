#include "platform/timing/Scheduler.h"

#include "platform/core/UncaughtError.h"
#include "platform/timing/RealClock.h"

#include <atomic>
#include <cmath>

namespace platform::timing {

namespace {

// Periods below this run on the next turn of the event loop instead of waiting.
constexpr double NEXT_TURN_BELOW_MS = 1.0;

std::atomic<quint64> lastTimerId{0};
std::atomic<Scheduler*> installed{nullptr};

bool runsNextTurn(double period)
{
    return !(period >= NEXT_TURN_BELOW_MS); // also NaN
}

} // namespace

Scheduler::Scheduler(std::unique_ptr<Clock> clock) : m_clock(std::move(clock))
{
    Q_ASSERT(m_clock);
    m_clock->m_scheduler = this;
}

Scheduler::~Scheduler()
{
    Scheduler* self = this;
    installed.compare_exchange_strong(self, nullptr);
    // Moved out first: a callback's captures may cancel timers while they are destroyed.
    auto entries = std::move(m_entries);
    m_entries.clear();
    m_due.clear();
    m_nextTurn.clear();
    entries.clear();
    m_clock->m_scheduler = nullptr;
}

Scheduler& Scheduler::instance()
{
    if (Scheduler* scheduler = installed.load()) {
        return *scheduler;
    }
    // Made once, on first use, and kept to the end of the process: timers may be cancelled
    // by objects that are destroyed late.
    static Scheduler* const real = new Scheduler(std::make_unique<RealClock>());
    return *real;
}

Scheduler* Scheduler::setInstance(Scheduler* scheduler)
{
    return installed.exchange(scheduler);
}

double Scheduler::now() const
{
    return m_clock->now();
}

TimerHandle Scheduler::singleShot(double delayMs, Callback callback)
{
    return arm(delayMs, false, nullptr, std::move(callback));
}

TimerHandle Scheduler::singleShot(double delayMs, const QObject* context, Callback callback)
{
    return arm(delayMs, false, context, std::move(callback));
}

TimerHandle Scheduler::repeating(double periodMs, Callback callback)
{
    return arm(periodMs, true, nullptr, std::move(callback));
}

TimerHandle Scheduler::repeating(double periodMs, const QObject* context, Callback callback)
{
    return arm(periodMs, true, context, std::move(callback));
}

TimerHandle Scheduler::callLater(Callback callback)
{
    return arm(0, false, nullptr, std::move(callback));
}

TimerHandle Scheduler::callLater(const QObject* context, Callback callback)
{
    return arm(0, false, context, std::move(callback));
}

TimerHandle Scheduler::arm(double periodMs, bool repeating, const QObject* context,
                           Callback callback)
{
    const quint64 id = ++lastTimerId;
    Entry entry;
    entry.callback = std::make_shared<const Callback>(std::move(callback));
    entry.context = context;
    entry.hasContext = context != nullptr;
    entry.repeating = repeating;
    entry.nextTurn = runsNextTurn(periodMs);
    entry.period = entry.nextTurn ? 0 : periodMs;
    entry.start = now();
    auto [it, inserted] = m_entries.emplace(id, std::move(entry));
    Q_ASSERT(inserted);
    schedule(id, it->second);
    wakeClock();
    return TimerHandle(id);
}

// Queues the entry's next tick: the next turn, or the first point of its grid after now.
void Scheduler::schedule(quint64 id, Entry& entry)
{
    if (entry.nextTurn) {
        m_nextTurn.push_back(id);
        return;
    }
    quint64 tick = entry.ticks + 1;
    double due = entry.start + static_cast<double>(tick) * entry.period;
    const double present = now();
    if (entry.ticks > 0 && due <= present) {
        tick = static_cast<quint64>(std::floor((present - entry.start) / entry.period)) + 1;
        due = entry.start + static_cast<double>(tick) * entry.period;
    }
    entry.ticks = tick - 1;
    entry.due = due;
    entry.sequence = ++m_sequence;
    if (std::isfinite(due)) {
        m_due.emplace(due, entry.sequence, id);
    }
}

bool Scheduler::cancel(TimerHandle handle)
{
    auto it = m_entries.find(handle.id());
    if (it == m_entries.end()) {
        return false;
    }
    if (!it->second.nextTurn) {
        m_due.erase(DueKey{it->second.due, it->second.sequence, it->first});
    }
    // A next-turn id left in the queue is skipped when its turn comes. The callback dies after
    // the erase, so that its captures may cancel other timers.
    const std::shared_ptr<const Callback> callback = std::move(it->second.callback);
    m_entries.erase(it);
    wakeClock();
    return true;
}

bool Scheduler::isPending(TimerHandle handle) const
{
    return handle.isValid() && m_entries.count(handle.id()) > 0;
}

std::optional<double> Scheduler::nextDue() const
{
    if (m_due.empty()) {
        return std::nullopt;
    }
    return std::get<0>(*m_due.begin());
}

int Scheduler::runTurn()
{
    int ran = 0;
    ++m_turnDepth;
    std::vector<quint64> turn;
    turn.swap(m_nextTurn);
    for (quint64 id : turn) {
        if (m_entries.count(id)) {
            fire(id);
            ++ran;
        }
    }
    const double present = now();
    while (!m_due.empty() && std::get<0>(*m_due.begin()) <= present) {
        const quint64 id = std::get<2>(*m_due.begin());
        m_due.erase(m_due.begin());
        fire(id);
        ++ran;
    }
    --m_turnDepth;
    wakeClock();
    return ran;
}

void Scheduler::fire(quint64 id)
{
    auto it = m_entries.find(id);
    if (it == m_entries.end()) {
        return;
    }
    Entry& entry = it->second;
    if (entry.hasContext && !entry.context) {
        const std::shared_ptr<const Callback> callback = std::move(entry.callback);
        m_entries.erase(it);
        return;
    }
    std::shared_ptr<const Callback> callback = entry.callback;
    if (entry.repeating) {
        ++entry.ticks;
        schedule(id, entry); // before the call, so that the callback can cancel it
    } else {
        m_entries.erase(it);
    }
    if (*callback) {
        platform::core::runGuarded(QStringLiteral("timer"), *callback);
    }
}

void Scheduler::wakeClock()
{
    if (m_turnDepth == 0) {
        m_clock->wakeUpChanged(!m_nextTurn.empty(), nextDue());
    }
}

} // namespace platform::timing
