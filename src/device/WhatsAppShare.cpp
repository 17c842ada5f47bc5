/*
 * Passes its static calls to one ExtensionBridge shared by the whole process, as named messages
 * with their arguments; each instance registers a callback there that turns the extension's status
 * events into the status signal.
 */
#include "device/WhatsAppShare.h"

#include "device/ExtensionBridge.h"

namespace services {

ExtensionBridge& WhatsAppShare::bridge()
{
    // Built on the first call to bridge() and kept until the process ends.
    static ExtensionBridge bridge(EXTENSION_ID);
    return bridge;
}

WhatsAppShare::WhatsAppShare(QObject* parent) : QObject(parent)
{
    bridge().constructed(
        this, [this](const QString& code, const QString& level) { emit status(code, level); });
}

WhatsAppShare::~WhatsAppShare() = default;

bool WhatsAppShare::isSupported()
{
    return bridge().isSupported();
}

platform::device::ExtensionContext* WhatsAppShare::context()
{
    return bridge().context();
}

void WhatsAppShare::init()
{
    bridge().send(QStringLiteral("init"));
}

void WhatsAppShare::openShareSheet(const QString& messageToShare)
{
    bridge().send(QStringLiteral("openShareSheet"), {messageToShare});
}

} // namespace services
