#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>

#include "shell/Palette.h"

class QLabel;
class QPainter;
class QPushButton;
class QRect;
class QWidget;

namespace browse {

// How the catalogue screens, their rows, the side menu and the offline dialog are drawn: the
// colours, faces and pictures they share, kept apart from what the screens do so that one
// place dresses them all: the app's palette and face, the bars' own icon pictures and buttons.
// The other pictures are drawn in code.
class BrowseLook final {
public:
    BrowseLook() = delete;

    enum class Icon { Menu, Back, Search, Settings, Remove, Arrow, ArrowSelected, Clear };

    // Every tappable control is at least this many units on each side.
    static constexpr int HIT_SIZE = 44;
    static constexpr int ACTION_BAR_HEIGHT = 48;

    // The app's palette, as these screens use it.
    static inline const QColor ACCENT = shell::Palette::primary;
    static inline const QColor TEXT = shell::Palette::ink;
    static inline const QColor SECONDARY_TEXT = shell::Palette::inkSoft;
    static inline const QColor PAGE = shell::Palette::desk;
    static inline const QColor LINE = shell::Palette::line;
    static inline const QColor DELETE = shell::Palette::coralDark;
    static inline const QColor MENU_BACKGROUND = shell::Palette::primaryDark;
    static inline const QColor MENU_SELECTED = shell::Palette::primary;
    static inline const QColor MENU_LINE{0x2a, 0x5e, 0x9c};

    static QFont font(int pixelSize, bool bold = false);
    // The picture of an icon, size units square, in a colour; it holds the pixels of a dense
    // screen (ICON_DENSITY per unit), so that it stays crisp there.
    static constexpr qreal ICON_DENSITY = 2;
    static QPixmap icon(Icon which, int size, const QColor& colour);

    // A button that shows an icon, HIT_SIZE square, with press feedback unless told otherwise.
    static QPushButton* makeIconButton(Icon which, const QColor& colour, QWidget* parent,
                                       bool pressFeedback = true);
    // A plain label for outside text.
    static QLabel* makeLabel(int pixelSize, bool bold, const QColor& colour, QWidget* parent);
    // Shows text on a one-line label, cut short with an ellipsis when the label is too narrow;
    // elide() cuts the same text again for the label's new width.
    static void setElidedText(QLabel* label, const QString& text);
    static void elide(QLabel* label);
    // Styles a text field of a search bar.
    static void styleSearchField(QWidget* field);

    // Fills widget's own background (not its children's) with a colour.
    static void setBackground(QWidget* widget, const QColor& colour);
    // A picture scaled to fill rect (cropped to its aspect), or a placeholder when null.
    static void paintThumbnail(QPainter& painter, const QRect& rect, const QPixmap& picture);
};

} // namespace browse
