/*
 * Maps the reachability reported by QNetworkInformation to a plain online or offline answer, and
 * passes changes on to the NetworkStatus base through noteSystemChange().
 */
#include "platform/device/DesktopNetworkStatus.h"

#include <QNetworkInformation>

namespace platform::device {

namespace {

QNetworkInformation* reachability()
{
    // The backend is loaded once per process and the outcome is kept, so a failed load is not
    // tried again and callers get null from then on.
    static const bool loaded = [] {
        if (QNetworkInformation::instance() != nullptr) {
            return true;
        }
        return QNetworkInformation::loadBackendByFeatures(
            QNetworkInformation::Feature::Reachability);
    }();
    return loaded ? QNetworkInformation::instance() : nullptr;
}

bool counts(QNetworkInformation::Reachability reachability)
{
    // There is no default case, so a compiler can warn when the enumeration gains a value.
    switch (reachability) {
    case QNetworkInformation::Reachability::Disconnected:
        return false;
    // A local network still reaches a catalogue site on the same network or machine.
    case QNetworkInformation::Reachability::Local:
    case QNetworkInformation::Reachability::Unknown:
    case QNetworkInformation::Reachability::Site:
    case QNetworkInformation::Reachability::Online:
        break;
    }
    return true;
}

} // namespace

DesktopNetworkStatus::DesktopNetworkStatus(QObject* parent) : NetworkStatus(parent)
{
    if (QNetworkInformation* info = reachability()) {
        m_lastSystem = counts(info->reachability());
        connect(info, &QNetworkInformation::reachabilityChanged, this,
                [this](QNetworkInformation::Reachability now) {
                    // The old state must be saved before it is overwritten, since
                    // noteSystemChange() takes the state before the change. Going from Online to
                    // Disconnected passes true, while m_lastSystem and systemConnected() already
                    // say false.
                    const bool was = m_lastSystem;
                    m_lastSystem = counts(now);
                    noteSystemChange(was);
                });
    }
}

bool DesktopNetworkStatus::systemConnected() const
{
    if (QNetworkInformation* info = reachability()) {
        return counts(info->reachability());
    }
    return true;
}

} // namespace platform::device
