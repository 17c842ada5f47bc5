#pragma once

#include "platform/device/RemoteNotifications.h"

namespace platform::device {

// The desktop has no remote notifications: no styles are offered and subscribing does nothing.
class DesktopRemoteNotifications final : public RemoteNotifications {
    Q_OBJECT

public:
    using RemoteNotifications::RemoteNotifications;

    QStringList supportedNotificationStyles() const override { return {}; }
    void subscribe(const RemoteNotificationSubscribeOptions&) override {}
};

} // namespace platform::device
