/*
 * Puts dialogs on and off the pop-up layer, keeps some of them until the application ends, and
 * paints their shared look. Dialogs passed to deleteAtExit go into one list of guarded pointers,
 * which a Qt post routine empties at shutdown. The painting helpers share one card outline, so a
 * header band fits the corners of the card beneath it.
 */
#include "shell/Dialogs.h"

#include "platform/ui/Button.h"
#include "platform/ui/ButtonSkin.h"
#include "shell/AppLook.h"
#include "shell/CustomActionBarSkin.h"
#include "shell/FormButtonSkin.h"
#include "shell/Palette.h"
#include "shell/SkinPictures.h"

#include "platform/ui/PopUpManager.h"

#include <QApplication>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>

#include <utility>

namespace shell {

namespace {

// QPointer turns null when its widget is deleted elsewhere, so the list never holds a dangling
// pointer.
QList<QPointer<QWidget>>& keptDialogs()
{
    static QList<QPointer<QWidget>> dialogs;
    return dialogs;
}

// Runs from QApplication's destructor before the window system goes away.
void deleteKeptDialogs()
{
    // The list is emptied before the first delete, so a destructor that reaches it cannot disturb
    // the loop. A dialog deleted meanwhile reads as null, and deleting null does nothing.
    const QList<QPointer<QWidget>> dialogs = std::exchange(keptDialogs(), {});
    for (const QPointer<QWidget>& dialog : dialogs) {
        delete dialog.data();
    }
}

} // namespace

bool Dialogs::canShow()
{
    // The cast fails for a plain QCoreApplication as well as for no application at all.
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

void Dialogs::placeModal(QWidget* dialog, QWidget* parent)
{
    using platform::ui::PopUpManager;
    PopUpManager::addPopUp(dialog, parent, true);
    PopUpManager::centerPopUp(dialog);
    PopUpManager::bringToFront(dialog);
}

void Dialogs::remove(QWidget* dialog)
{
    if (dialog) {
        platform::ui::PopUpManager::removePopUp(dialog);
    }
}

void Dialogs::deleteAtExit(QWidget* dialog)
{
    static bool registered = false;
    // Qt would run the routine once per registration, so it is added on the first call only.
    if (!registered) {
        registered = true;
        qAddPostRoutine(deleteKeptDialogs);
    }
    // Drops the entries of dialogs already deleted, so the list does not grow with dead ones.
    keptDialogs().removeAll(nullptr);
    keptDialogs().append(dialog);
}

QFont Dialogs::font(int pixelSize, bool bold)
{
    return AppLook::font(pixelSize, bold);
}

QPushButton* Dialogs::makeButton(const QString& text, ButtonRole role, QWidget* parent)
{
    // The main action wears the form button; the other one the standard button in the app's
    // colours (white, a blue label).
    auto* button = new platform::ui::Button(text, parent);
    button->setFont(font(AppLook::BODY_SIZE, true));
    if (role == ButtonRole::Primary) {
        button->setSkin(std::make_unique<FormButtonSkin>());
    } else {
        auto skin = std::make_unique<platform::ui::ButtonSkin>();
        using State = platform::ui::ButtonSkin::State;
        // Label colours are held per state, so each of the four needs its own call.
        for (State state : {State::Up, State::Down, State::UpAndSelected, State::DownAndSelected}) {
            skin->setLabelColor(state, ACCENT_COLOUR);
        }
        button->setSkin(std::move(skin));
    }
    return button;
}

void Dialogs::paintCard(QPainter& painter, const QRect& rect)
{
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    // The half-unit inset puts the 1-wide outline fully inside rect: on a width of 200 the path
    // runs from 0.5 to 199.5 and the line covers 0 to 200.
    card.addRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), CARD_RADIUS, CARD_RADIUS);
    painter.fillPath(card, Palette::paper);
    painter.setPen(QPen(Palette::lineDark, 1));
    painter.drawPath(card);
}

void Dialogs::paintHeaderBand(QPainter& painter, const QRect& card, int height)
{
    // The bars' own picture, so that a dialog's header looks like the screens' bars.
    static const platform::ui::SkinPicture band =
        SkinPictures::picture(CustomActionBarSkin::BG_PICTURE);
    // Restoring at the end lifts the clip again, so the caller can paint outside the card's
    // outline afterwards.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), CARD_RADIUS, CARD_RADIUS);
    painter.setClipPath(clip);
    band.draw(painter, QRectF(card.left(), card.top(), card.width(), height));
    painter.restore();
}

} // namespace shell
