#pragma once

#include <QtGlobal>

#include <memory>

namespace platform::timing {

// Names one run of a TimerGroup: stays current until the group cancels everything (a seek,
// a pause, a new recording). Work that arrives late, such as an image load or a network
// reply, tests the token it was started under and drops itself when it is stale.
class RunToken final {
public:
    RunToken() = default;

    bool isCurrent() const
    {
        const auto generation = m_generation.lock();
        return generation && *generation == m_value;
    }

private:
    friend class TimerGroup;
    RunToken(std::weak_ptr<const quint64> generation, quint64 value)
        : m_generation(std::move(generation)), m_value(value)
    {
    }

    std::weak_ptr<const quint64> m_generation;
    quint64 m_value = 0;
};

} // namespace platform::timing
