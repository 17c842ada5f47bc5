#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include "shell/Palette.h"

class QPainter;
class QPushButton;
class QRect;
class QWidget;

namespace shell {

// What every dialog of the app shares: how it goes on and off the pop-up layer (modal over its
// parent or the top-level application screen, centred, in front; never waiting for the user),
// keeping the one instance of a dialog class until the application ends, and the look (the
// app's face and palette, a rounded white card, a header band like the screens' bars, the
// form button for the main action and a plain button for the other, each a finger high).
//
// The top-level application screen is the widget registered with
// platform::ui::PopUpManager::setTopLevelApplication; without one, the active window.
class Dialogs final {
public:
    Dialogs() = delete;

    // Whether widgets can be built at all (a QApplication runs); dialogs are skipped otherwise.
    static bool canShow();

    // Places dialog as a modal pop-up over parent (nullptr or gone: the top-level application
    // screen), centres it there and brings it to the front. A dialog already shown moves under
    // the same cover.
    static void placeModal(QWidget* dialog, QWidget* parent);
    // Takes dialog off the pop-up layer and lifts its cover; the dialog itself lives on.
    static void remove(QWidget* dialog);
    // Deletes dialog when the application ends, unless it is gone before.
    static void deleteAtExit(QWidget* dialog);

    enum class ButtonRole { Primary, Secondary };

    static QFont font(int pixelSize, bool bold = false);
    static QPushButton* makeButton(const QString& text, ButtonRole role, QWidget* parent);
    static void paintCard(QPainter& painter, const QRect& rect);
    // The header background of a card: a blue band across its rounded top, height high.
    static void paintHeaderBand(QPainter& painter, const QRect& card, int height);

    static inline const QColor TEXT_COLOUR = Palette::ink;
    static inline const QColor ACCENT_COLOUR = Palette::primary;
    static constexpr int CARD_RADIUS = 18;
};

} // namespace shell
