#pragma once

#include "platform/device/ExtensionContext.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>

namespace services {

// The class-wide half of one native-extension bridge: the extension's one context, opened for
// good by the first instance constructed (or by the first class-wide call, if one comes
// earlier), and the relay, the first instance constructed, which alone re-sends the
// extension's status events. Each bridge class keeps one of these.
class ExtensionBridge final {
    Q_DISABLE_COPY_MOVE(ExtensionBridge)

public:
    using Relay = std::function<void(const QString& code, const QString& level)>;

    explicit ExtensionBridge(QString extensionId);
    ~ExtensionBridge();

    const QString& extensionId() const { return m_extensionId; }
    // Whether the extension has a native side on this system (the device's registry).
    bool isSupported() const;
    // The context, or nullptr before it was opened.
    platform::device::ExtensionContext* context() const { return m_context; }

    // A new bridge instance: opens the context when there is none; the first instance
    // becomes the relay, every later one holds nothing.
    void constructed(QObject* instance, Relay relay);

    // Sends the call with its arguments in order; whatever the native side answers is ignored.
    void send(const QString& name, const QVariantList& arguments = {});

private:
    platform::device::ExtensionContext& open();

    QString m_extensionId;
    QPointer<platform::device::ExtensionContext> m_context;
    bool m_relayAttached = false;
};

} // namespace services
