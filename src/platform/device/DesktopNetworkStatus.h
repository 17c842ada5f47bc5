#pragma once

#include "platform/device/NetworkStatus.h"

namespace platform::device {

// Network status from the system's reachability (QNetworkInformation): only "disconnected"
// counts as offline. Without a backend, or while the reachability is unknown, the device
// counts as online.
class DesktopNetworkStatus final : public NetworkStatus {
    Q_OBJECT

public:
    explicit DesktopNetworkStatus(QObject* parent = nullptr);

protected:
    bool systemConnected() const override;

private:
    bool m_lastSystem = true;
};

} // namespace platform::device
