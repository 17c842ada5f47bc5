#pragma once

namespace platform::core {
class EventDispatcher;
}
namespace platform::ui {
class View;
}

namespace browse {

// What the catalogue screens and their rows need of the application around them: whether the
// device is online, the side menu (its first load and its toggle), the feedback service, the
// status bar, the logo and favourites buttons, the app-wide event channel and the tutorial
// screen they open. The application object registers itself with setInstance(); without one
// (a screen on its own, as in tests) current() answers with a stand-in that asks the device
// services whether the device is online and does nothing else.
class BrowseApplication {
public:
    virtual ~BrowseApplication() = default;

    virtual bool isInternetConnected() const = 0;
    virtual void initSideMenuView() = 0;
    virtual void sideMenu_toggle() = 0;
    virtual void apptentiveInit() = 0;
    virtual void apptentiveShowRating() = 0;
    virtual void showStatusBar() = 0;
    virtual void setLogoImageVisible(bool visible) = 0;
    virtual void setFavImageVisible(bool visible) = 0;
    // The channel of "SCROLLING_STARTED" between the catalogue screen and the tutorial rows.
    virtual platform::core::EventDispatcher& dispatcher() = 0;
    // A new tutorial screen, for a screen to push with its data object.
    virtual platform::ui::View* createTutorialView() = 0;

    // The registered application, or nullptr.
    static BrowseApplication* instance();
    // nullptr unregisters.
    static void setInstance(BrowseApplication* application);
    // The registered application, else the stand-in.
    static BrowseApplication& current();
};

} // namespace browse
