#pragma once

#include "platform/display/TextFormat.h"

#include <QFont>
#include <QString>

namespace shell {

// Dresses the whole app in one look: the embedded face (Comic Neue), the palette, the styles
// the skins read ("paddingLeft", "titleAlign", "textShadowColor", "chromeColor", …) and the
// action bar skin every view's bar wears. install() runs once at start-up, before the first
// view is made; tests that look at screens call it too.
class AppLook final {
public:
    AppLook() = delete;

    static inline const QString FONT_FAMILY = platform::display::TextFormat::DEFAULT_FONT;
    // Height of the app's bars (an action bar with its buttons).
    static constexpr int BAR_HEIGHT = 52;
    // Text sizes in layout units.
    static constexpr int BODY_SIZE = 16;
    static constexpr int TITLE_SIZE = 20;
    static constexpr int SMALL_SIZE = 14;

    // Makes the embedded pictures and faces readable (once); the skins call it.
    static void initResources();
    // Makes the embedded faces known to the font database (once); true when they are.
    static bool registerFonts();
    static void install();
    static bool isInstalled();

    static QFont font(int pixelSize, bool bold = false);
};

} // namespace shell
