/*
 * Keeps one pointer to the application object and answers the screen's questions through it,
 * falling back to the device services and the settings while none is registered.
 */
#include "player/TutorialApplication.h"

#include "platform/device/DeviceServices.h"
#include "platform/device/NetworkStatus.h"
#include "shell/Config.h"

namespace player {

namespace {
// Not owned: nothing here deletes it, so whoever registers an object unregisters it before
// destroying it.
TutorialApplication* s_application = nullptr;
}

TutorialApplication* TutorialApplication::instance()
{
    return s_application;
}

void TutorialApplication::setInstance(TutorialApplication* application)
{
    s_application = application;
}

bool TutorialApplication::internetConnected()
{
    if (s_application) {
        return s_application->isInternetConnected();
    }
    return platform::device::DeviceServices::networkStatus().isConnected();
}

QString TutorialApplication::site()
{
    return s_application ? s_application->siteUrl() : shell::Config::SITE_URL();
}

} // namespace player
