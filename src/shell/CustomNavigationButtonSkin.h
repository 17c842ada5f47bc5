#pragma once

#include "platform/ui/ButtonSkin.h"

namespace shell {

// The navigation buttons of an action bar: the transparent navigation button of the standard skin,
// wearing the picture TransparentNavigationButton_up in every state, so that the bar's icons
// sit on a soft pad; no standard fill.
class CustomNavigationButtonSkin final : public platform::ui::ButtonSkin {
public:
    static inline const QString UP_PICTURE = QStringLiteral("TransparentNavigationButton_up");

    CustomNavigationButtonSkin();
};

} // namespace shell
