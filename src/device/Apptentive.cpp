/*
 * Passes rating, feedback and survey calls to a native extension by name, over a single class-wide
 * bridge. Constructing an instance opens the extension's context and offers that instance as the
 * relay for status events.
 */
#include "device/Apptentive.h"

#include "device/ExtensionBridge.h"

namespace services {

ExtensionBridge& Apptentive::bridge()
{
    static ExtensionBridge bridge(EXTENSION_ID);
    return bridge;
}

Apptentive::Apptentive(QObject* parent) : QObject(parent)
{
    // The bridge keeps this callback only if no earlier instance has become the relay.
    bridge().constructed(
        this, [this](const QString& code, const QString& level) { emit status(code, level); });
}

Apptentive::~Apptentive() = default;

bool Apptentive::isSupported()
{
    return bridge().isSupported();
}

platform::device::ExtensionContext* Apptentive::context()
{
    return bridge().context();
}

void Apptentive::init(const QString& apptentiveApiKey, const QString& appId)
{
    // The native call is named "apptentiveInit", unlike the method and the "init" status code.
    bridge().send(QStringLiteral("apptentiveInit"), {apptentiveApiKey, appId});
}

void Apptentive::showRating()
{
    bridge().send(QStringLiteral("showRating"));
}

void Apptentive::logSignificantEvent()
{
    bridge().send(QStringLiteral("logSignificantEvent"));
}

void Apptentive::showFeedback()
{
    bridge().send(QStringLiteral("showFeedback"));
}

void Apptentive::showSurvey()
{
    bridge().send(QStringLiteral("showSurvey"));
}

} // namespace services
