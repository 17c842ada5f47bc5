#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>

class QLabel;
class QPainter;
class QPushButton;
class QRect;
class QWidget;

namespace browse {

// How the catalogue screens, their rows, the side menu and the offline dialog are drawn: the
// colours, faces and pictures they share, kept apart from what the screens do so that one
// place dresses them all. The pictures are drawn in code.
class BrowseLook final {
public:
    BrowseLook() = delete;

    enum class Icon { Menu, Back, Search, Settings, Remove, Arrow, ArrowSelected };

    // Every tappable control is at least this many units on each side.
    static constexpr int HIT_SIZE = 44;
    static constexpr int ACTION_BAR_HEIGHT = 48;

    static inline const QColor ACCENT{0x2f, 0x80, 0xd1};
    static inline const QColor TEXT{0x33, 0x33, 0x33};
    static inline const QColor SECONDARY_TEXT{0x6b, 0x75, 0x80};
    static inline const QColor PAGE{0xf5, 0xf7, 0xfa};
    static inline const QColor LINE{0xdd, 0xe2, 0xe8};
    static inline const QColor DELETE{0xd9, 0x3b, 0x3b};
    static inline const QColor MENU_BACKGROUND{0x2b, 0x33, 0x3d};
    static inline const QColor MENU_SELECTED{0x3d, 0x8b, 0xd9};

    static QFont font(int pixelSize, bool bold = false);
    // The picture of an icon, size units square, in a colour.
    static QPixmap icon(Icon which, int size, const QColor& colour);

    // A button that shows an icon, HIT_SIZE square, with press feedback unless told otherwise.
    static QPushButton* makeIconButton(Icon which, const QColor& colour, QWidget* parent,
                                       bool pressFeedback = true);
    // A plain label for outside text.
    static QLabel* makeLabel(int pixelSize, bool bold, const QColor& colour, QWidget* parent);
    // Styles a text field of a search bar.
    static void styleSearchField(QWidget* field);

    // Fills widget's own background (not its children's) with a colour.
    static void setBackground(QWidget* widget, const QColor& colour);
    // A picture scaled to fill rect (cropped to its aspect), or a placeholder when null.
    static void paintThumbnail(QPainter& painter, const QRect& rect, const QPixmap& picture);
};

} // namespace browse
