#pragma once

#include "platform/device/RemoteNotifications.h"

namespace platform::device {

// The desktop has no push messaging: nothing is supported and every call does nothing.
class DesktopRemoteNotifications final : public RemoteNotifications {
    Q_OBJECT

public:
    using RemoteNotifications::RemoteNotifications;

    bool isSupported() const override { return false; }
    QStringList supportedNotificationStyles() const override { return {}; }
    void subscribe(const QStringList&) override {}
    void deviceReady() override {}
    void registerForPush() override {}
};

} // namespace platform::device
