/*
 * Computes a button's preferred size and paints its look in layers: fill, state picture, then icon
 * and label. paint() takes the rectangle from the button, whose chromeRect() calls back into
 * chromeSize(), and derives one state that selects the picture, the label colour and the fill. The
 * pictures and label colours sit in arrays indexed by that state.
 */
#include "platform/ui/ButtonSkin.h"

#include "platform/ui/Button.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace platform::ui {

namespace {

int indexOf(ButtonSkin::State state)
{
    // The enumerators count from 0 and index arrays of STATE_COUNT entries, so a new state needs
    // that constant raised too.
    return static_cast<int>(state);
}

} // namespace

ButtonSkin::~ButtonSkin() = default;

ButtonSkin::State ButtonSkin::stateOf(const Button& button)
{
    // Disabled wins over checked and pressed, so a disabled button does not show that it is
    // selected.
    if (!button.isEnabled()) {
        return State::Disabled;
    }
    const bool selected = button.isCheckable() && button.isChecked();
    if (button.isDown()) {
        return selected ? State::DownAndSelected : State::Down;
    }
    return selected ? State::UpAndSelected : State::Up;
}

void ButtonSkin::setPicture(State state, const SkinPicture& picture)
{
    m_pictures[indexOf(state)] = picture;
}

const SkinPicture& ButtonSkin::picture(State state) const
{
    return m_pictures[indexOf(state)];
}

void ButtonSkin::setPictures(const SkinPicture& picture)
{
    m_pictures.fill(picture);
}

void ButtonSkin::setLabelColor(State state, const QColor& colour)
{
    m_labelColors[indexOf(state)] = colour;
}

QColor ButtonSkin::labelColor(State state) const
{
    return m_labelColors[indexOf(state)];
}

QSize ButtonSkin::measure(const Button& button) const
{
    const QFontMetrics metrics(button.font());
    // A 60 wide label with a 20 wide icon gives 28 + 60 + 20 + 8 = 116. A fixed width or height
    // replaces the computed value at the end.
    int width = 2 * LABEL_PADDING;
    if (!button.text().isEmpty()) {
        width += metrics.horizontalAdvance(button.text());
    }
    if (!button.icon().isNull()) {
        width += button.iconSize().width() + (button.text().isEmpty() ? 0 : 8);
    }
    const int height = std::max(STANDARD_HEIGHT, metrics.height() + 12);
    return {m_fixedWidth.value_or(width), m_fixedHeight.value_or(height)};
}

QSize ButtonSkin::chromeSize(QSize buttonSize) const
{
    // The bound keeps a fixed size inside the button: 80 × 30 in a 60 × 44 button becomes 60 × 30.
    return QSize(m_fixedWidth.value_or(buttonSize.width()),
                 m_fixedHeight.value_or(buttonSize.height()))
        .boundedTo(buttonSize);
}

void ButtonSkin::paint(QPainter& painter, const Button& button) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF chrome(button.chromeRect());
    const State state = stateOf(button);
    if (m_standardFill) {
        drawStandardFill(painter, button, chrome, state);
    }
    // The picture comes after the fill and before the content, so it can cover the panel but not
    // the label.
    picture(state).draw(painter, chrome);
    drawContent(painter, button, chrome, state);
}

void ButtonSkin::drawStandardFill(QPainter& painter, const Button& button, const QRectF& chrome,
                                  State state) const
{
    const QPalette& palette = button.palette();
    // A selected button keeps the pressed fill after release, so pressing it again does not change
    // the panel.
    const bool down =
        state == State::Down || state == State::DownAndSelected || state == State::UpAndSelected;
    // The corner radius stops at half the height: a 16 high chrome gets 8 instead of 10. The half
    // unit inset below keeps the 1 wide outline inside the chrome.
    const qreal radius = std::min<qreal>(10, chrome.height() / 2);
    QPainterPath panel;
    panel.addRoundedRect(chrome.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    painter.fillPath(panel, down ? palette.color(QPalette::Midlight).darker(106)
                                 : palette.color(QPalette::Button));
    painter.setPen(QPen(palette.color(QPalette::Dark), 1));
    painter.drawPath(panel);
}

void ButtonSkin::drawContent(QPainter& painter, const Button& button, const QRectF& chrome,
                             State state) const
{
    const QIcon icon = button.icon();
    const QSize iconSize = icon.isNull() ? QSize() : button.iconSize();
    const QFontMetricsF metrics(button.font());
    const int gap = (!icon.isNull() && !button.text().isEmpty()) ? 8 : 0;
    // The label is cut short only when it does not fit the chrome less a little room at its ends.
    const qreal room = std::max<qreal>(0, chrome.width() - 12 - iconSize.width() - gap);
    // With a 120 wide chrome, a 20 wide icon and a gap of 8, the label has 80 units of room. A 50
    // wide label makes 78 of content, so the icon starts at 21 and the label at 49.
    QString text = button.text();
    qreal textWidth = text.isEmpty() ? 0 : std::ceil(metrics.horizontalAdvance(text));
    if (textWidth > room) {
        text = metrics.elidedText(text, Qt::ElideRight, room);
        // Measured again after the cut, so that the shortened label is what gets centred.
        textWidth = std::ceil(metrics.horizontalAdvance(text));
    }
    const qreal contentWidth = iconSize.width() + gap + textWidth;
    qreal x = chrome.center().x() - contentWidth / 2;
    if (!icon.isNull()) {
        const QRectF iconRect(x, chrome.center().y() - iconSize.height() / 2.0, iconSize.width(),
                              iconSize.height());
        icon.paint(&painter, iconRect.toAlignedRect(), Qt::AlignCenter,
                   state == State::Disabled ? QIcon::Disabled : QIcon::Normal);
        x += iconSize.width() + gap;
    }
    if (!text.isEmpty()) {
        QColor colour = labelColor(state);
        if (!colour.isValid()) {
            // Only the disabled state has a palette group of its own here; the label keeps its
            // active colour when the window loses focus.
            colour = button.palette().color(state == State::Disabled ? QPalette::Disabled
                                                                     : QPalette::Active,
                                            QPalette::ButtonText);
        }
        painter.setPen(colour);
        painter.setFont(button.font());
        painter.drawText(QRectF(x, chrome.top(), textWidth + 1, chrome.height()),
                         Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, text);
    }
}

} // namespace platform::ui
