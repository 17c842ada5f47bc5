#pragma once

#include "platform/ui/ButtonSkin.h"

namespace shell {

// Every button of the app's button bars: the first-button skin of the standard bar used for
// every position, upState when released and not selected, downState when pressed and whenever
// selected (pressed or not); no standard fill.
class CustomButtonBarButtonSkin final : public platform::ui::ButtonSkin {
public:
    static inline const QString UP_PICTURE = QStringLiteral("CustomButtonBarButtonSkin_upState");
    static inline const QString DOWN_PICTURE =
        QStringLiteral("CustomButtonBarButtonSkin_downState");

    CustomButtonBarButtonSkin();
};

} // namespace shell
