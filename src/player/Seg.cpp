/*
 * Paints a text cell of fixed size; the address is stored but not drawn.
 */
#include "player/Seg.h"

#include <QPainter>

namespace player {

Seg::Seg(QString url, QString text, QWidget* parent)
    : QWidget(parent), m_url(std::move(url)), m_text(std::move(text))
{
    setFixedSize(SIDE, SIDE);
}

void Seg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0xf2, 0xf5, 0xf7));
    painter.setPen(QColor(0x33, 0x33, 0x33));
    // The inset of 6 on each side leaves 88 × 88 for the wrapped text.
    painter.drawText(rect().adjusted(6, 6, -6, -6), Qt::AlignCenter | Qt::TextWordWrap, m_text);
}

} // namespace player
