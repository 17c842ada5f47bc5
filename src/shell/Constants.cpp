/*
 * Builds both addresses on each call from what Config::SITE_URL() returns at that moment.
 */
#include "shell/Constants.h"

#include "shell/Config.h"

namespace shell {

QString Constants::PATH()
{
    return Config::SITE_URL() + QStringLiteral("/quorvex/");
}

QString Constants::PLAYLIST_URL()
{
    return Config::SITE_URL() + QStringLiteral("/playlist/");
}

} // namespace shell
