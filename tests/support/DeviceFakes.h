#pragma once

#include "platform/device/Analytics.h"
#include "platform/device/DesktopActions.h"
#include "platform/device/ExtensionRegistry.h"
#include "platform/device/NativeExtension.h"
#include "platform/device/NetworkStatus.h"
#include "platform/device/PushClient.h"
#include "platform/device/RemoteNotifications.h"

#include <QList>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <memory>

namespace device_fakes {

// A native extension side that records every call and answers with a set value; a test
// sends its status events with sendStatus.
class FakeNativeExtension final : public platform::device::NativeExtension {
public:
    struct Call {
        QString name;
        QVariantList arguments;
    };

    QVariant call(const QString& name, const QVariantList& arguments) override
    {
        calls.append({name, arguments});
        return answer;
    }

    void sendStatus(const QString& code, const QString& level) { emit status(code, level); }

    QList<Call> calls;
    QVariant answer = true;
};

// A registry in which only the extension `id` has a native side: a fake, whose latest made
// instance `*side` points at (every context gets one of its own).
inline std::unique_ptr<platform::device::ExtensionRegistry>
registryWithFake(const QString& id, FakeNativeExtension** side)
{
    auto registry = std::make_unique<platform::device::ExtensionRegistry>();
    registry->registerNativeSide(id, [side] {
        auto made = std::make_unique<FakeNativeExtension>();
        *side = made.get();
        return made;
    });
    return registry;
}

// A network status whose system answer the test sets.
class FakeNetworkStatus final : public platform::device::NetworkStatus {
public:
    void setSystemConnected(bool connected)
    {
        const bool was = m_connected;
        m_connected = connected;
        noteSystemChange(was);
    }

protected:
    bool systemConnected() const override { return m_connected; }

private:
    bool m_connected = true;
};

// Analytics kept in memory: one entry per call, "kind name" or "error id message".
class RecordingAnalytics final : public platform::device::Analytics {
public:
    struct Entry {
        QString kind;
        QString name;
        QVariantMap params;
    };

    bool isAvailable() const override { return available; }
    void startSession(const QString& appKey) override { entries.append({"session", appKey, {}}); }
    void logEvent(const QString& name, const QVariantMap& params = {}) override
    {
        entries.append({"event", name, params});
    }
    void logTimedEvent(const QString& name, const QVariantMap& params = {}) override
    {
        entries.append({"timedEvent", name, params});
    }
    void endTimedEvent(const QString& name, const QVariantMap& params = {}) override
    {
        entries.append({"endTimedEvent", name, params});
    }
    void logError(const QString& errorId, const QString& message) override
    {
        entries.append({"error", errorId, {{"message", message}}});
    }

    bool available = true;
    QList<Entry> entries;
};

// Desktop actions that only record what would have been opened, copied or said.
struct RecordedActions {
    QList<QUrl> opened;
    QStringList copied;
    QStringList notices;
    bool openSucceeds = true;

    platform::device::DesktopActions actions()
    {
        platform::device::DesktopActions result;
        result.openUrl = [this](const QUrl& url) {
            opened.append(url);
            return openSucceeds;
        };
        result.copyToClipboard = [this](const QString& text) { copied.append(text); };
        result.showNotice = [this](const QString& text) { notices.append(text); };
        return result;
    }
};

// The OS's remote notifications of a phone: offers the styles a test sets, records each
// subscription; a test sends tokens and notifications with the signals.
class FakeRemoteNotifications final : public platform::device::RemoteNotifications {
public:
    QStringList supportedNotificationStyles() const override { return styles; }
    void subscribe(const platform::device::RemoteNotificationSubscribeOptions& options) override
    {
        subscriptions.append(options.notificationStyles);
    }

    QStringList styles{STYLE_ALERT, STYLE_BADGE, STYLE_SOUND};
    QList<QStringList> subscriptions;
};

// A push-messaging client that records its calls in order ("deviceReady", "registerForPush").
class FakePushClient final : public platform::device::PushClient {
public:
    bool isSupported() const override { return true; }
    void deviceReady() override { calls.append(QStringLiteral("deviceReady")); }
    void registerForPush() override { calls.append(QStringLiteral("registerForPush")); }

    QStringList calls;
};

} // namespace device_fakes
