#pragma once

#include "platform/timing/Clock.h"
#include "platform/timing/TimerHandle.h"

#include <QPointer>

#include <memory>
#include <optional>
#include <set>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace platform::timing {

// Every timer of the app: one-shot and repeating timers with fractional-millisecond periods,
// and calls on the next turn of the event loop.
//
// Due times are exact: a repeating timer of period p armed at t fires at t + p, t + 2p, …
// (computed from t, so it never drifts; ticks a late event loop has missed are skipped, not
// burst). A period under 1 ms (or zero, negative, NaN) means "on the next turn": no time is
// waited for. Timers due at the same time fire in the order they were armed.
//
// Callbacks may arm and cancel timers, their own included. A callback that throws is reported
// through platform::core::reportUncaughtError and the other timers go on. A timer armed with a
// context object is dropped once that object is destroyed.
//
// The app uses Scheduler::instance(), a scheduler on the real clock unless a test installed
// another one (see VirtualTime). A scheduler serves the thread it is used on, the main thread.
class Scheduler final {
public:
    explicit Scheduler(std::unique_ptr<Clock> clock);
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // The process-wide scheduler: the one installed by setInstance, else one on the real clock.
    static Scheduler& instance();
    // Installs scheduler as the process-wide one (nullptr: back to the real clock); returns
    // the one installed before (nullptr when that was the real clock).
    static Scheduler* setInstance(Scheduler* scheduler);

    double now() const;
    Clock& clock() const { return *m_clock; }

    TimerHandle singleShot(double delayMs, Callback callback);
    TimerHandle singleShot(double delayMs, const QObject* context, Callback callback);
    TimerHandle repeating(double periodMs, Callback callback);
    TimerHandle repeating(double periodMs, const QObject* context, Callback callback);
    // Runs callback on the next turn of the event loop.
    TimerHandle callLater(Callback callback);
    TimerHandle callLater(const QObject* context, Callback callback);

    // Stops the timer; false when it was not pending (already fired, cancelled or unknown).
    bool cancel(TimerHandle handle);
    bool isPending(TimerHandle handle) const;
    int pendingCount() const { return static_cast<int>(m_entries.size()); }

    // For clocks: runs one turn at the clock's time: the next-turn work queued before the call,
    // then every timer due by now, in time order. Returns the number of callbacks run.
    int runTurn();
    bool hasNextTurnWork() const { return !m_nextTurn.empty(); }
    std::optional<double> nextDue() const;

private:
    struct Entry {
        std::shared_ptr<const Callback> callback;
        QPointer<const QObject> context;
        bool hasContext = false;
        bool repeating = false;
        bool nextTurn = false;
        double period = 0;
        double start = 0;
        quint64 ticks = 0;
        double due = 0;
        quint64 sequence = 0;
    };
    using DueKey = std::tuple<double, quint64, quint64>; // due, sequence, id

    TimerHandle arm(double periodMs, bool repeating, const QObject* context, Callback callback);
    void schedule(quint64 id, Entry& entry);
    void fire(quint64 id);
    void wakeClock();

    std::unique_ptr<Clock> m_clock;
    std::unordered_map<quint64, Entry> m_entries;
    std::set<DueKey> m_due;
    std::vector<quint64> m_nextTurn;
    quint64 m_sequence = 0;
    int m_turnDepth = 0;
};

} // namespace platform::timing
