#pragma once

#include <memory>

namespace platform::device {

class Analytics;
class ExtensionRegistry;
class LocalNotifications;
class NetworkStatus;
class PushClient;
class RemoteNotifications;
struct DesktopActions;

// The process's device services. Each starts as its desktop variant on first use; tests and
// the demo put in their own through the setters. Fetch a service at each use rather than
// keeping the reference, since a setter replaces (and destroys) the previous one.
class DeviceServices final {
public:
    DeviceServices() = delete;

    static NetworkStatus& networkStatus();
    static Analytics& analytics();
    static LocalNotifications& localNotifications();
    static RemoteNotifications& remoteNotifications();
    static PushClient& pushClient();
    static ExtensionRegistry& extensions();
    static const DesktopActions& desktopActions();

    static void setNetworkStatus(std::unique_ptr<NetworkStatus> service);
    static void setAnalytics(std::unique_ptr<Analytics> service);
    static void setLocalNotifications(std::unique_ptr<LocalNotifications> service);
    static void setRemoteNotifications(std::unique_ptr<RemoteNotifications> service);
    static void setPushClient(std::unique_ptr<PushClient> service);
    static void setExtensions(std::unique_ptr<ExtensionRegistry> registry);
    static void setDesktopActions(const DesktopActions& actions);

    // Drops every service; the next use makes the desktop variants again.
    static void reset();
};

} // namespace platform::device
