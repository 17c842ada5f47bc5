#pragma once

#include <QtGlobal>

#include <functional>

namespace platform::timing {

// What a timer runs when it fires.
using Callback = std::function<void()>;

// Names one timer of a Scheduler so that it can be cancelled or tested; a default-made handle
// names no timer. Handles are never reused within a process.
class TimerHandle final {
public:
    TimerHandle() = default;
    explicit TimerHandle(quint64 id) : m_id(id) {}

    quint64 id() const { return m_id; }
    bool isValid() const { return m_id != 0; }
    explicit operator bool() const { return isValid(); }

    friend bool operator==(TimerHandle a, TimerHandle b) { return a.m_id == b.m_id; }

private:
    quint64 m_id = 0;
};

} // namespace platform::timing
