/*
 * Draws a label's text in a rounded balloon: placeUnder() sizes and places the widget and records
 * where the tail goes, and paintEvent() draws the shape from that before the label paints its
 * text.
 */
#include "player/HintBalloon.h"

#include "shell/AppLook.h"
#include "shell/Palette.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace player {

namespace {

constexpr qreal RADIUS = 14;
constexpr int TAIL_HALF_WIDTH = 9;
// The tail keeps clear of the body's rounded corners.
constexpr int TAIL_INSET = int(RADIUS) + TAIL_HALF_WIDTH;

} // namespace

HintBalloon::HintBalloon(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignCenter);
    setFont(shell::AppLook::font(shell::AppLook::BODY_SIZE, true));
    setStyleSheet(
        QStringLiteral("color: %1; background: transparent;").arg(shell::Palette::ink.name()));
    setContentsMargins(12, 8 + TAIL, 12, 8);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void HintBalloon::placeUnder(QPoint target, int left, int right)
{
    adjustSize();
    // The inner max keeps the upper bound from falling below left, which std::clamp does not
    // allow. With width 100, target x 20 and range 0 to 300, x goes from -30 to 0 and the tail to
    // 23.
    const int x = std::clamp(target.x() - width() / 2, left, std::max(left, right - width()));
    move(x, target.y());
    m_tailX = std::clamp(target.x() - x, TAIL_INSET, std::max(TAIL_INSET, width() - TAIL_INSET));
    update();
}

void HintBalloon::paintEvent(QPaintEvent* event)
{
    {
        // The scope ends this painter before QLabel opens its own on the widget.
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath body;
        body.addRoundedRect(QRectF(1, TAIL + 1, width() - 2, height() - TAIL - 2), RADIUS, RADIUS);
        QPainterPath tail;
        // The tail's foot reaches 2 pixels into the body, so united() gives one outline.
        tail.moveTo(m_tailX - TAIL_HALF_WIDTH, TAIL + 3);
        tail.lineTo(m_tailX, 1);
        tail.lineTo(m_tailX + TAIL_HALF_WIDTH, TAIL + 3);
        tail.closeSubpath();
        const QPainterPath balloon = body.united(tail);
        p.setPen(QPen(shell::Palette::sunDark, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(FILL);
        p.drawPath(balloon);
    }
    QLabel::paintEvent(event);
}

} // namespace player
