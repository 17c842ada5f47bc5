#include "browse/BrowseApplication.h"

#include "platform/core/EventDispatcher.h"
#include "platform/device/DeviceServices.h"
#include "platform/device/NetworkStatus.h"
#include "platform/ui/View.h"

namespace browse {

namespace {

BrowseApplication* s_application = nullptr;

// Stands in for the application object where there is none: online as the device says, its
// own channel, and a bare screen for a tutorial.
class StandaloneApplication final : public BrowseApplication {
public:
    bool isInternetConnected() const override
    {
        return platform::device::DeviceServices::networkStatus().isConnected();
    }
    void initSideMenuView() override {}
    void sideMenu_toggle() override {}
    void apptentiveInit() override {}
    void apptentiveShowRating() override {}
    void showStatusBar() override {}
    void setLogoImageVisible(bool) override {}
    void setFavImageVisible(bool) override {}
    platform::core::EventDispatcher& dispatcher() override { return m_dispatcher; }
    platform::ui::View* createTutorialView() override { return new platform::ui::View; }

private:
    platform::core::EventDispatcher m_dispatcher;
};

} // namespace

BrowseApplication* BrowseApplication::instance()
{
    return s_application;
}

void BrowseApplication::setInstance(BrowseApplication* application)
{
    s_application = application;
}

BrowseApplication& BrowseApplication::current()
{
    if (s_application) {
        return *s_application;
    }
    static StandaloneApplication standalone;
    return standalone;
}

} // namespace browse
