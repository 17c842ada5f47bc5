/*
 * Holds one extension context for a bridge class and routes calls and status events through it.
 * Both constructed() and send() go through open(), which creates the context when there is none;
 * asking for support does not open it.
 */
#include "device/ExtensionBridge.h"

#include "platform/device/DeviceServices.h"
#include "platform/device/ExtensionContext.h"
#include "platform/device/ExtensionRegistry.h"

#include <QCoreApplication>

namespace services {

using platform::device::DeviceServices;
using platform::device::ExtensionContext;

ExtensionBridge::ExtensionBridge(QString extensionId) : m_extensionId(std::move(extensionId)) {}

// The context lives with the application (its Qt child) and is never closed before.
ExtensionBridge::~ExtensionBridge() = default;

bool ExtensionBridge::isSupported() const
{
    return DeviceServices::extensions().isSupported(m_extensionId);
}

ExtensionContext& ExtensionBridge::open()
{
    // The QPointer turns null when the context is destroyed, so a later call opens a new one.
    if (!m_context) {
        std::unique_ptr<ExtensionContext> context =
            DeviceServices::extensions().createContext(m_extensionId);
        // The application becomes the owner, which is why the unique_ptr can release the context
        // next.
        context->setParent(QCoreApplication::instance());
        m_context = context.release();
        // A new context has no status connection yet, so the next instance constructed may become
        // the relay.
        m_relayAttached = false;
    }
    return *m_context;
}

void ExtensionBridge::constructed(QObject* instance, Relay relay)
{
    ExtensionContext& context = open();
    // Separate from the null check in open(), because send() may have opened the context before
    // any instance existed.
    if (m_relayAttached) {
        return;
    }
    m_relayAttached = true;
    // Using the instance as context object ends the relay when that instance is destroyed; the
    // flag stays set.
    QObject::connect(&context, &ExtensionContext::status, instance,
                     [relay = std::move(relay)](const QString& code, const QString& level) {
                         relay(code, level);
                     });
}

void ExtensionBridge::send(const QString& name, const QVariantList& arguments)
{
    (void)open().callWithArguments(name, arguments);
}

} // namespace services
