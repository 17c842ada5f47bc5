/*
 * Passes its static calls to one ExtensionBridge shared by the whole process; each instance
 * registers a callback there that turns the extension's status events into the status signal.
 */
#include "device/ShareIntent.h"

#include "device/ExtensionBridge.h"

namespace services {

ExtensionBridge& ShareIntent::bridge()
{
    // Built on the first call to bridge() and kept until the process ends.
    static ExtensionBridge bridge(extensionID);
    return bridge;
}

ShareIntent::ShareIntent(QObject* parent) : QObject(parent)
{
    bridge().constructed(
        this, [this](const QString& code, const QString& level) { emit status(code, level); });
}

ShareIntent::~ShareIntent() = default;

bool ShareIntent::isSupported()
{
    return bridge().isSupported();
}

platform::device::ExtensionContext* ShareIntent::context()
{
    return bridge().context();
}

void ShareIntent::shareText(const QString& message)
{
    bridge().send(QStringLiteral("shareText"), {message});
}

} // namespace services
