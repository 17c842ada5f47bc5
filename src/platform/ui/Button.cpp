/*
 * Leaves measuring and painting to the button's skin and itself keeps only the tappable minimum
 * size. The skin in turn asks chromeRect() where to draw, so a look smaller than the button stays
 * centred.
 */
#include "platform/ui/Button.h"

#include "platform/ui/ButtonSkin.h"

#include <QPainter>

#include <algorithm>

namespace platform::ui {

Button::Button(QWidget* parent) : Button(QString(), parent) {}

Button::Button(const QString& text, QWidget* parent)
    : QPushButton(text, parent), m_skin(std::make_unique<ButtonSkin>())
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover, false);
}

Button::~Button() = default;

void Button::setSkin(std::unique_ptr<ButtonSkin> skin)
{
    // m_skin is never null, which is why the other methods use it unchecked.
    m_skin = skin ? std::move(skin) : std::make_unique<ButtonSkin>();
    updateGeometry();
    update();
}

QRect Button::chromeRect() const
{
    // A skin fixed at 80 × 40 in a 100 × 60 button gets the rectangle at (10, 10).
    const QSize look = m_skin->chromeSize(size());
    return QRect(QPoint((width() - look.width()) / 2, (height() - look.height()) / 2), look);
}

QSize Button::sizeHint() const
{
    return m_skin->measure(*this).expandedTo(QSize(MIN_HIT, MIN_HIT));
}

QSize Button::minimumSizeHint() const
{
    // A long label may be cut short; the hit area stays.
    return QSize(MIN_HIT, sizeHint().height());
}

void Button::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    m_skin->paint(painter, *this);
}

} // namespace platform::ui
