/*
 * Holds the process's device services in one lazily filled set of slots. A getter goes through
 * ensure(), which makes the desktop variant if the slot is empty, and a setter puts its object in
 * the slot, destroying the one before. reset() empties the slots, on request or when the
 * application object is destroyed.
 */
#include "platform/device/DeviceServices.h"

#include "platform/device/DesktopActions.h"
#include "platform/device/DesktopAnalytics.h"
#include "platform/device/DesktopLocalNotifications.h"
#include "platform/device/DesktopNetworkStatus.h"
#include "platform/device/DesktopPushClient.h"
#include "platform/device/DesktopRemoteNotifications.h"
#include "platform/device/ExtensionRegistry.h"

#include <QCoreApplication>

namespace platform::device {

namespace {

struct Services {
    std::unique_ptr<NetworkStatus> networkStatus;
    std::unique_ptr<Analytics> analytics;
    std::unique_ptr<LocalNotifications> localNotifications;
    std::unique_ptr<RemoteNotifications> remoteNotifications;
    std::unique_ptr<PushClient> pushClient;
    std::unique_ptr<ExtensionRegistry> extensions;
    std::unique_ptr<DesktopActions> desktopActions;
};

Services& services()
{
    // The holder is created once and never deleted, so no static destructor touches the services
    // after the application is gone. Emptying the slots is left to the post routine, which is
    // registered once, together with the holder.
    static Services* held = [] {
        // The services are QObjects: they go with the application, not after it.
        qAddPostRoutine([] { DeviceServices::reset(); });
        return new Services;
    }();
    return *held;
}

// An empty slot means "not made yet". It is filled on the first use and later calls return the
// same object, until a setter or reset() changes the slot. The maker may return a unique_ptr to a
// derived class, which converts on assignment.
template <typename T, typename Make> T& ensure(std::unique_ptr<T>& slot, Make make)
{
    if (slot == nullptr) {
        slot = make();
    }
    return *slot;
}

} // namespace

NetworkStatus& DeviceServices::networkStatus()
{
    return ensure(services().networkStatus,
                  [] { return std::make_unique<DesktopNetworkStatus>(); });
}

Analytics& DeviceServices::analytics()
{
    return ensure(services().analytics, [] { return std::make_unique<DesktopAnalytics>(); });
}

LocalNotifications& DeviceServices::localNotifications()
{
    return ensure(services().localNotifications,
                  [] { return std::make_unique<DesktopLocalNotifications>(); });
}

RemoteNotifications& DeviceServices::remoteNotifications()
{
    return ensure(services().remoteNotifications,
                  [] { return std::make_unique<DesktopRemoteNotifications>(); });
}

PushClient& DeviceServices::pushClient()
{
    return ensure(services().pushClient, [] { return std::make_unique<DesktopPushClient>(); });
}

ExtensionRegistry& DeviceServices::extensions()
{
    // The registry comes from its own factory function, already filled with the desktop's native
    // sides.
    return ensure(services().extensions, [] { return ExtensionRegistry::desktop(); });
}

const DesktopActions& DeviceServices::desktopActions()
{
    return ensure(services().desktopActions,
                  [] { return std::make_unique<DesktopActions>(DesktopActions::system()); });
}

void DeviceServices::setNetworkStatus(std::unique_ptr<NetworkStatus> service)
{
    // Passing null here, as in the other setters that take a pointer, leaves the slot empty, so
    // the next getter call makes the desktop variant again.
    services().networkStatus = std::move(service);
}

void DeviceServices::setAnalytics(std::unique_ptr<Analytics> service)
{
    services().analytics = std::move(service);
}

void DeviceServices::setLocalNotifications(std::unique_ptr<LocalNotifications> service)
{
    services().localNotifications = std::move(service);
}

void DeviceServices::setRemoteNotifications(std::unique_ptr<RemoteNotifications> service)
{
    services().remoteNotifications = std::move(service);
}

void DeviceServices::setPushClient(std::unique_ptr<PushClient> service)
{
    services().pushClient = std::move(service);
}

void DeviceServices::setExtensions(std::unique_ptr<ExtensionRegistry> registry)
{
    // Contexts made by the old registry own their native sides, so they keep working after it is
    // replaced.
    services().extensions = std::move(registry);
}

void DeviceServices::setDesktopActions(const DesktopActions& actions)
{
    // The functions are copied, so the caller's object need not outlive this call. The copy is
    // complete before the old set is destroyed, so the argument may be the reference that
    // desktopActions() returned.
    services().desktopActions = std::make_unique<DesktopActions>(actions);
}

void DeviceServices::reset()
{
    // Only the slots are emptied; the holder stays, so services can be set or made again
    // afterwards.
    Services& held = services();
    held.networkStatus.reset();
    held.analytics.reset();
    held.localNotifications.reset();
    held.remoteNotifications.reset();
    held.pushClient.reset();
    held.extensions.reset();
    held.desktopActions.reset();
}

} // namespace platform::device
