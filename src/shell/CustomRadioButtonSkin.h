#pragma once

#include "platform/ui/RadioButtonSkin.h"

#include <QRectF>

namespace shell {

// The app's radio buttons: the icon CustomRadioButtonSkin_normal when not selected and
// CustomRadioButtonSkin_selected when selected (pressed or not), at least 24 × 24, 10 between
// icon and label. Beneath the icon, after the standard background, a disc in the "chromeColor"
// style fills the icon's bounds less one unit all round; it shows only through the icon's
// transparent parts.
class CustomRadioButtonSkin final : public platform::ui::RadioButtonSkin {
public:
    static constexpr int GAP = 10;
    static constexpr int MINIMUM = 24;
    static inline const QString NORMAL_PICTURE = QStringLiteral("CustomRadioButtonSkin_normal");
    static inline const QString SELECTED_PICTURE = QStringLiteral("CustomRadioButtonSkin_selected");

    // The disc for an icon with these bounds.
    static QRectF discRect(const QRectF& iconBounds);

    CustomRadioButtonSkin();

protected:
    void drawBackground(QPainter& painter, const platform::ui::RadioButton& button,
                        const QRectF& iconBounds) const override;
};

} // namespace shell
