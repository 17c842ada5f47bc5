/*
 * Forwards sharing calls by name to a native extension through one bridge shared by the whole
 * class. Instances matter only for status events, which the bridge relays through the first one
 * constructed.
 */
#include "device/ANESocial.h"

#include "device/ExtensionBridge.h"

namespace services {

ExtensionBridge& ANESocial::bridge()
{
    // Created on first use, so static calls work even before an instance exists.
    static ExtensionBridge bridge(extensionID);
    return bridge;
}

ANESocial::ANESocial(QObject* parent) : QObject(parent)
{
    bridge().constructed(
        this, [this](const QString& code, const QString& level) { emit status(code, level); });
}

ANESocial::~ANESocial() = default;

bool ANESocial::isSupported()
{
    return bridge().isSupported();
}

platform::device::ExtensionContext* ANESocial::context()
{
    return bridge().context();
}

void ANESocial::facebookShare(const QString& message)
{
    bridge().send(QStringLiteral("facebookShare"), {message});
}

void ANESocial::twitterShare(const QString& message)
{
    bridge().send(QStringLiteral("twitterShare"), {message});
}

void ANESocial::mailShare(const QString& subject, const QString& message)
{
    // Arguments travel by position: subject first, then message.
    bridge().send(QStringLiteral("mailShare"), {subject, message});
}

void ANESocial::messageShare(const QString& message)
{
    bridge().send(QStringLiteral("messageShare"), {message});
}

} // namespace services
