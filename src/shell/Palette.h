#pragma once

#include <QColor>

namespace shell {

// The app's colours, one set for every screen, picture and skin. Text colours are chosen for a
// contrast of at least 4.5:1 on the surfaces they are used on: white on the bars (primary,
// primaryLight), ink and inkSoft on paper, desk and sun.
class Palette final {
public:
    Palette() = delete;

    // Bars, primary buttons, links.
    static inline const QColor primary{0x2f, 0x6d, 0xb5};
    static inline const QColor primaryLight{0x3a, 0x78, 0xc2};
    static inline const QColor primaryDark{0x1f, 0x4f, 0x8a};
    // Selection and highlights.
    static inline const QColor sun{0xff, 0xc5, 0x3d};
    static inline const QColor sunDark{0xe0, 0x9e, 0x12};
    // Favourites.
    static inline const QColor coral{0xe8, 0x50, 0x5b};
    static inline const QColor coralDark{0xb8, 0x3a, 0x45};
    // Text.
    static inline const QColor ink{0x2d, 0x2a, 0x32};
    static inline const QColor inkSoft{0x5e, 0x5a, 0x66};
    // Surfaces: cards and the drawing sheet, the app's background, wells and lines.
    static inline const QColor paper{0xff, 0xff, 0xff};
    static inline const QColor desk{0xff, 0xf4, 0xdf};
    static inline const QColor well{0xf3, 0xeb, 0xdd};
    static inline const QColor line{0xe2, 0xd6, 0xc2};
    static inline const QColor lineDark{0xb9, 0xac, 0x96};
    // The shadow of white text on the bars.
    static inline const QColor textShadow{0x12, 0x33, 0x5c};
    // The cover under a modal dialog.
    static inline const QColor cover{0x1b, 0x24, 0x33, 0x8c};
};

} // namespace shell
