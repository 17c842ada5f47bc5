/*
 * Forwards calls to one ExtensionBridge shared by the whole class, and turns the status events the
 * bridge hands to an instance into that instance's status signal.
 */
#include "device/GCM.h"

#include "device/ExtensionBridge.h"

namespace services {

ExtensionBridge& GCM::bridge()
{
    // Built on first use and kept until the program exits, so static calls and instances share one
    // bridge.
    static ExtensionBridge bridge(EXTENSION_ID);
    return bridge;
}

GCM::GCM(QObject* parent) : QObject(parent)
{
    bridge().constructed(
        this, [this](const QString& code, const QString& level) { emit status(code, level); });
}

GCM::~GCM() = default;

bool GCM::isSupported()
{
    return bridge().isSupported();
}

platform::device::ExtensionContext* GCM::context()
{
    return bridge().context();
}

void GCM::init(const QString& gcmSender, const QString& devAppKey, const QString& devAppSecret,
               bool inProd, const QString& prodAppKey, const QString& prodAppSecret)
{
    bridge().send(QStringLiteral("init"),
                  {gcmSender, devAppKey, devAppSecret, inProd, prodAppKey, prodAppSecret});
}

} // namespace services
