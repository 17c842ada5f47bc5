#pragma once

#include <QHash>
#include <QString>

#include <functional>
#include <memory>

namespace platform::device {

class ExtensionContext;
class NativeExtension;

// Which extensions have a native side on this system, and how to make one. Every context
// gets a native side of its own from the registered factory.
class ExtensionRegistry final {
    Q_DISABLE_COPY(ExtensionRegistry)

public:
    using Factory = std::function<std::unique_ptr<NativeExtension>()>;

    ExtensionRegistry() = default;

    // Replaces any side registered for the id.
    void registerNativeSide(const QString& extensionId, Factory factory);
    void unregisterNativeSide(const QString& extensionId);
    bool isSupported(const QString& extensionId) const;

    // Never null: an id without a native side gives an unsupported context.
    std::unique_ptr<ExtensionContext> createContext(const QString& extensionId) const;

    // A registry with the desktop's own sides: social sharing and the share intent.
    static std::unique_ptr<ExtensionRegistry> desktop();

private:
    QHash<QString, Factory> m_factories;
};

} // namespace platform::device
