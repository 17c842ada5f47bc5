#pragma once

#include "platform/ui/SkinPicture.h"

#include <QRectF>
#include <QSize>

class QPainter;

namespace platform::ui {

class RadioButton;

// The standard mobile skin of a radio button, and the base of the app's own: the icon at the
// left, vertically centred, the label after it, a gap between them. The icon is the skin's
// picture for the button's selection (selected whether pressed or not), or, without pictures,
// a drawn ring with a dot when selected. Beneath the icon the skin draws its background first.
class RadioButtonSkin {
public:
    static constexpr int STANDARD_ICON = 22;
    static constexpr int STANDARD_GAP = 8;

    RadioButtonSkin() = default;
    virtual ~RadioButtonSkin();
    RadioButtonSkin(const RadioButtonSkin&) = delete;
    RadioButtonSkin& operator=(const RadioButtonSkin&) = delete;

    void setIcons(const SkinPicture& normal, const SkinPicture& selected);
    const SkinPicture& icon(bool selected) const { return selected ? m_selected : m_normal; }
    void setGap(int gap) { m_gap = gap; }
    int gap() const { return m_gap; }
    void setMinimumSize(QSize size) { m_minimum = size; }
    QSize minimumSize() const { return m_minimum; }

    QSizeF iconSize() const;
    // The icon picture's bounds within the button.
    QRectF iconRect(const RadioButton& button) const;
    virtual QSize measure(const RadioButton& button) const;
    void paint(QPainter& painter, const RadioButton& button) const;

protected:
    // Beneath the icon; the standard one draws nothing.
    virtual void drawBackground(QPainter& painter, const RadioButton& button,
                                const QRectF& iconBounds) const;

private:
    SkinPicture m_normal;
    SkinPicture m_selected;
    int m_gap = STANDARD_GAP;
    QSize m_minimum{0, 0};
};

} // namespace platform::ui
