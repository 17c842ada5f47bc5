/*
 * Keeps one pointer to the registered application object, without owning it, and returns it on
 * request.
 */
#include "browse/SideMenuApplication.h"

namespace browse {

namespace {
SideMenuApplication* s_application = nullptr;
}

SideMenuApplication* SideMenuApplication::instance()
{
    return s_application;
}

void SideMenuApplication::setInstance(SideMenuApplication* application)
{
    s_application = application;
}

} // namespace browse
