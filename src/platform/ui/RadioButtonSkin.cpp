/*
 * Measures and paints a radio button from the same icon size and gap, so a button of the measured
 * size has room for its label. The painting order is background, icon, label, and the button's
 * state is read afresh on each call.
 */
#include "platform/ui/RadioButtonSkin.h"

#include "platform/ui/RadioButton.h"

#include <QPainter>

#include <algorithm>

namespace platform::ui {

RadioButtonSkin::~RadioButtonSkin() = default;

void RadioButtonSkin::setIcons(const SkinPicture& normal, const SkinPicture& selected)
{
    m_normal = normal;
    m_selected = selected;
}

// The normal picture sets the size for both states, so the label doesn't shift on selection; a
// selected picture of another size is drawn into the same bounds.
QSizeF RadioButtonSkin::iconSize() const
{
    if (!m_normal.isNull()) {
        return m_normal.size();
    }
    return {STANDARD_ICON, STANDARD_ICON};
}

QRectF RadioButtonSkin::iconRect(const RadioButton& button) const
{
    const QSizeF size = iconSize();
    // Rounded to a whole unit to keep the icon sharp: a 22 high icon in a button 45 high sits at
    // 12, not 11.5.
    return {QPointF(0, std::round((button.height() - size.height()) / 2)), size};
}

QSize RadioButtonSkin::measure(const RadioButton& button) const
{
    const QSizeF icon = iconSize();
    const QFontMetrics metrics(button.font());
    int width = int(std::ceil(icon.width()));
    if (!button.text().isEmpty()) {
        // The gap counts only with a label: 22 + 8 + 60 gives 90 for a text 60 wide, and 22
        // without text.
        width += m_gap + metrics.horizontalAdvance(button.text());
    }
    const int height = std::max(int(std::ceil(icon.height())), metrics.height());
    return QSize(width, height).expandedTo(m_minimum);
}

void RadioButtonSkin::paint(QPainter& painter, const RadioButton& button) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF icon = iconRect(button);
    drawBackground(painter, button, icon);
    const bool selected = button.isChecked();
    const SkinPicture& picture = this->icon(selected);
    // Decided for the current state alone, so a skin with just a normal picture draws the ring
    // when selected.
    if (!picture.isNull()) {
        picture.draw(painter, icon);
    } else {
        const QColor ink = button.palette().color(QPalette::WindowText);
        painter.setPen(QPen(ink, 1.5));
        painter.setBrush(Qt::NoBrush);
        // The inset keeps the outer half of the 1.5 wide pen inside the icon's bounds.
        painter.drawEllipse(icon.adjusted(1, 1, -1, -1));
        if (selected) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(ink);
            // These are radii, so the dot is half as wide as the icon: 11 for an icon of 22.
            painter.drawEllipse(icon.center(), icon.width() / 4, icon.height() / 4);
        }
    }
    if (!button.text().isEmpty()) {
        painter.setFont(button.font());
        painter.setPen(button.palette().color(
            button.isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
        const qreal x = icon.right() + m_gap;
        // A button narrower than the icon and gap would give a negative width, so it stops at 0; a
        // label that doesn't fit ends in an ellipsis.
        const QRectF label(x, 0, std::max<qreal>(0, button.width() - x), button.height());
        const QFontMetrics metrics(button.font());
        painter.drawText(label, Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(button.text(), Qt::ElideRight, int(label.width())));
    }
}

void RadioButtonSkin::drawBackground(QPainter&, const RadioButton&, const QRectF&) const {}

} // namespace platform::ui
