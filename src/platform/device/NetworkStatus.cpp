/*
 * Answers connectivity from the override if one is set and otherwise from the subclass, and
 * signals only when that combined answer flips.
 */
#include "platform/device/NetworkStatus.h"

namespace platform::device {

bool NetworkStatus::isConnected() const
{
    return m_override ? *m_override : systemConnected();
}

void NetworkStatus::setOverride(std::optional<bool> connected)
{
    const bool before = isConnected();
    m_override = connected;
    const bool after = isConnected();
    if (before != after) {
        emit connectivityChange(after);
    }
}

void NetworkStatus::noteSystemChange(bool wasConnected)
{
    // While an override stands, a system change can't alter the answer.
    if (m_override) {
        return;
    }
    const bool now = systemConnected();
    if (now != wasConnected) {
        emit connectivityChange(now);
    }
}

} // namespace platform::device
