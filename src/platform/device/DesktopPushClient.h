#pragma once

#include "platform/device/PushClient.h"

namespace platform::device {

// The desktop has no push-messaging client: nothing is supported, every call does nothing and
// nothing reaches the network.
class DesktopPushClient final : public PushClient {
    Q_OBJECT

public:
    using PushClient::PushClient;

    bool isSupported() const override { return false; }
    void deviceReady() override {}
    void registerForPush() override {}
};

} // namespace platform::device
