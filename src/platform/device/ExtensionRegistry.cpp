/*
 * Maps extension ids to factories for their native sides and builds contexts from them. Each
 * createContext() call runs the factory anew, so no two contexts get the same object from the
 * desktop factories.
 */
#include "platform/device/ExtensionRegistry.h"

#include "platform/device/DesktopShareIntent.h"
#include "platform/device/DesktopSocialSharing.h"
#include "platform/device/ExtensionContext.h"

namespace platform::device {

void ExtensionRegistry::registerNativeSide(const QString& extensionId, Factory factory)
{
    // An empty factory removes the entry instead of being stored, so every stored factory can be
    // called; createContext() relies on this. Registering an id again replaces its factory.
    if (factory) {
        m_factories.insert(extensionId, std::move(factory));
    } else {
        m_factories.remove(extensionId);
    }
}

void ExtensionRegistry::unregisterNativeSide(const QString& extensionId)
{
    m_factories.remove(extensionId);
}

bool ExtensionRegistry::isSupported(const QString& extensionId) const
{
    return m_factories.contains(extensionId);
}

std::unique_ptr<ExtensionContext> ExtensionRegistry::createContext(const QString& extensionId) const
{
    std::unique_ptr<NativeExtension> nativeSide;
    const auto factory = m_factories.constFind(extensionId);
    // An unknown id still yields a context, never null: its native side stays empty, and its
    // isSupported() is false.
    if (factory != m_factories.constEnd()) {
        nativeSide = (*factory)();
    }
    return std::make_unique<ExtensionContext>(extensionId, std::move(nativeSide));
}

std::unique_ptr<ExtensionRegistry> ExtensionRegistry::desktop()
{
    auto registry = std::make_unique<ExtensionRegistry>();
    // These factories capture nothing, so they depend on no object's lifetime.
    registry->registerNativeSide(DesktopSocialSharing::EXTENSION_ID,
                                 [] { return std::make_unique<DesktopSocialSharing>(); });
    registry->registerNativeSide(DesktopShareIntent::EXTENSION_ID,
                                 [] { return std::make_unique<DesktopShareIntent>(); });
    return registry;
}

} // namespace platform::device
