/*
 * Sets up the radio button's two icons and paints a coloured disc beneath them.
 */
#include "shell/CustomRadioButtonSkin.h"

#include "platform/ui/RadioButton.h"
#include "platform/ui/Styles.h"
#include "shell/SkinPictures.h"

#include <QPainter>

namespace shell {

QRectF CustomRadioButtonSkin::discRect(const QRectF& icon)
{
    // One unit comes off each side, so the size loses two: an icon of 24 × 24 at 0, 0 gives a disc
    // of 22 × 22 at 1, 1.
    return {icon.x() + 1, icon.y() + 1, icon.width() - 2, icon.height() - 2};
}

CustomRadioButtonSkin::CustomRadioButtonSkin()
{
    setIcons(SkinPictures::picture(NORMAL_PICTURE), SkinPictures::picture(SELECTED_PICTURE));
    setGap(GAP);
    setMinimumSize(QSize(MINIMUM, MINIMUM));
}

void CustomRadioButtonSkin::drawBackground(QPainter& painter,
                                           const platform::ui::RadioButton& button,
                                           const QRectF& iconBounds) const
{
    // The standard background has to come first, as it would otherwise be painted over the disc.
    RadioButtonSkin::drawBackground(painter, button, iconBounds);
    // White when the style is not set.
    const QColor chrome =
        platform::ui::Styles::get(&button, "chromeColor", QColor(Qt::white)).value<QColor>();
    // Pen and brush are restored so that the disc's settings do not reach what is drawn next.
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(chrome);
    painter.drawEllipse(discRect(iconBounds));
    painter.restore();
}

} // namespace shell
