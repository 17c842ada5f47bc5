#pragma once

#include "platform/ui/SkinPicture.h"

#include <QColor>
#include <QSize>

#include <array>
#include <optional>

class QPainter;
class QRectF;

namespace platform::ui {

class Button;

// The standard mobile skin of a push button, and the base of the app's own button skins. It
// draws, within the button's chrome rectangle: the standard fill (a rounded panel in the
// button's palette colours, unless a skin turns it off), the picture of the button's state, then
// the icon and the label centred. A skin that sets nothing looks like the platform's plain button.
// Sizes are layout units.
class ButtonSkin {
public:
    enum class State { Up, Down, UpAndSelected, DownAndSelected, Disabled };
    static constexpr int STATE_COUNT = 5;
    // Height of a standard button; its width follows its label.
    static constexpr int STANDARD_HEIGHT = 44;
    static constexpr int LABEL_PADDING = 14;

    ButtonSkin() = default;
    virtual ~ButtonSkin();
    ButtonSkin(const ButtonSkin&) = delete;
    ButtonSkin& operator=(const ButtonSkin&) = delete;

    static State stateOf(const Button& button);

    // The picture a state shows; a state without one shows none.
    void setPicture(State state, const SkinPicture& picture);
    const SkinPicture& picture(State state) const;
    // The same picture in every state.
    void setPictures(const SkinPicture& picture);

    void setDrawsStandardFill(bool draws) { m_standardFill = draws; }
    bool drawsStandardFill() const { return m_standardFill; }
    void setFixedWidth(std::optional<int> width) { m_fixedWidth = width; }
    void setFixedHeight(std::optional<int> height) { m_fixedHeight = height; }
    void setLabelColor(State state, const QColor& colour);
    // The label's colour in a state; invalid: the button's palette.
    QColor labelColor(State state) const;

    // The preferred size of the look (the button's hit area may be larger, Button::MIN_HIT).
    virtual QSize measure(const Button& button) const;
    // The size of the look in a button of that size: a fixed width or height where the skin
    // has one, else the button's own.
    QSize chromeSize(QSize buttonSize) const;
    virtual void paint(QPainter& painter, const Button& button) const;

protected:
    virtual void drawStandardFill(QPainter& painter, const Button& button, const QRectF& chrome,
                                  State state) const;
    virtual void drawContent(QPainter& painter, const Button& button, const QRectF& chrome,
                             State state) const;

private:
    std::array<SkinPicture, STATE_COUNT> m_pictures;
    std::array<QColor, STATE_COUNT> m_labelColors;
    bool m_standardFill = true;
    std::optional<int> m_fixedWidth;
    std::optional<int> m_fixedHeight;
};

} // namespace platform::ui
