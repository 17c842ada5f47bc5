/*
 * Leaves measuring and painting to a skin and keeps the hit area, least height and cursor to
 * itself. m_skin is never null: the constructor makes a standard skin and setSkin() puts one in
 * place of null, so the other methods use it unchecked.
 */
#include "platform/ui/RadioButton.h"

#include "platform/ui/RadioButtonSkin.h"

#include <QPainter>

#include <cmath>

namespace platform::ui {

RadioButton::RadioButton(QWidget* parent) : RadioButton(QString(), parent) {}

RadioButton::RadioButton(const QString& text, QWidget* parent)
    : QRadioButton(text, parent), m_skin(std::make_unique<RadioButtonSkin>())
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
}

RadioButton::~RadioButton() = default;

void RadioButton::setSkin(std::unique_ptr<RadioButtonSkin> skin)
{
    m_skin = skin ? std::move(skin) : std::make_unique<RadioButtonSkin>();
    updateGeometry();
    update();
}

QSize RadioButton::sizeHint() const
{
    const QSize look = m_skin->measure(*this);
    // A look 24 high still gives a button 44 high; a look 50 high gives 50.
    return {look.width(), std::max(look.height(), MIN_HIT)};
}

QSize RadioButton::minimumSizeHint() const
{
    // A long label may be cut short; the icon and the hit height stay.
    return {int(std::ceil(m_skin->iconSize().width())), sizeHint().height()};
}

void RadioButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    m_skin->paint(painter, *this);
}

bool RadioButton::hitButton(const QPoint& pos) const
{
    // The skin's layout is its own, so the style's idea of the clickable part is replaced by the
    // full rectangle.
    return rect().contains(pos);
}

} // namespace platform::ui
