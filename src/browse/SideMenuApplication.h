#pragma once

#include "catalogue/RecordField.h"

namespace browse {

// What the category side menu needs of the application around it: somewhere to hand the
// category the user chose, which closes the menu and lists that category. The application
// object registers itself with setInstance(); without one a chosen category goes nowhere.
class SideMenuApplication {
public:
    virtual ~SideMenuApplication() = default;

    virtual void categoryChanged(const catalogue::OutputPtr& category) = 0;

    // The registered application, or nullptr.
    static SideMenuApplication* instance();
    // nullptr unregisters.
    static void setInstance(SideMenuApplication* application);
};

} // namespace browse
