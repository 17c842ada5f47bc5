#include "shell/Constants.h"

#include "shell/Config.h"

namespace shell {

QString Constants::PATH()
{
    return Config::SITE_URL() + QStringLiteral("/quorvex/");
}

} // namespace shell
