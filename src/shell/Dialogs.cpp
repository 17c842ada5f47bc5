#include "shell/Dialogs.h"

#include "platform/display/TextFormat.h"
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

QList<QPointer<QWidget>>& keptDialogs()
{
    static QList<QPointer<QWidget>> dialogs;
    return dialogs;
}

// Runs from QApplication's destructor before the window system goes away.
void deleteKeptDialogs()
{
    const QList<QPointer<QWidget>> dialogs = std::exchange(keptDialogs(), {});
    for (const QPointer<QWidget>& dialog : dialogs) {
        delete dialog.data();
    }
}

QString buttonStyle(Dialogs::ButtonRole role)
{
    const bool primary = role == Dialogs::ButtonRole::Primary;
    return QStringLiteral(
               "QPushButton { background: %1; color: %2; border: %3;"
               " border-radius: 10px; padding: 6px 18px; min-height: 24px; min-width: 60px; }")
        .arg(primary ? Dialogs::ACCENT_COLOUR.name() : QStringLiteral("#eef1f4"),
             primary ? QStringLiteral("#ffffff") : Dialogs::TEXT_COLOUR.name(),
             primary ? QStringLiteral("none") : QStringLiteral("1px solid #cfd6dd"));
}

} // namespace

bool Dialogs::canShow()
{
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
    if (!registered) {
        registered = true;
        qAddPostRoutine(deleteKeptDialogs);
    }
    keptDialogs().removeAll(nullptr);
    keptDialogs().append(dialog);
}

QFont Dialogs::font(int pixelSize, bool bold)
{
    QFont face(platform::display::TextFormat::DEFAULT_FONT);
    face.setPixelSize(pixelSize);
    face.setBold(bold);
    return face;
}

QPushButton* Dialogs::makeButton(const QString& text, ButtonRole role, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setFont(font(16, true));
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(buttonStyle(role));
    return button;
}

void Dialogs::paintCard(QPainter& painter, const QRect& rect)
{
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    painter.fillPath(card, Qt::white);
    painter.setPen(QPen(QColor(0xc8, 0xd0, 0xd8), 1));
    painter.drawPath(card);
}

void Dialogs::paintHeaderBand(QPainter& painter, const QRect& card, int height)
{
    static const QColor top{0x4a, 0x9a, 0xe6};
    static const QColor bottom{0x2f, 0x80, 0xd1};
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    painter.setClipPath(clip);
    QLinearGradient gradient(0, card.top(), 0, card.top() + height);
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    painter.fillRect(QRect(card.left(), card.top(), card.width(), height), gradient);
    painter.restore();
}

} // namespace shell
