#pragma once

#include <QString>

namespace player {

// What the tutorial screen needs of the application around it: whether the device is online,
// the site root, the application's logo and favourites buttons (hidden while a tutorial plays)
// and the status bar. The application object registers itself with setInstance(); without
// one (a screen on its own, as in tests) the screen asks the device services and the settings
// directly and has no buttons to hide.
class TutorialApplication {
public:
    virtual ~TutorialApplication() = default;

    virtual bool isInternetConnected() const = 0;
    virtual QString siteUrl() const = 0;
    virtual void setLogoImageVisible(bool visible) = 0;
    virtual void setFavImageVisible(bool visible) = 0;
    virtual void hideStatusBar() = 0;

    // The registered application, or nullptr.
    static TutorialApplication* instance();
    // nullptr unregisters.
    static void setInstance(TutorialApplication* application);

    // What the screen uses: the registered application's answers, else the defaults.
    static bool internetConnected();
    static QString site();
};

} // namespace player
