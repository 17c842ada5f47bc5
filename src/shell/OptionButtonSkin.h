#pragma once

#include "platform/ui/ButtonSkin.h"

namespace shell {

// Small option buttons: 70 × 30, the standard button fill with the picture OptionButtonSkin_up
// over it in every state. The button's hit area stays at least 44 high around it.
class OptionButtonSkin final : public platform::ui::ButtonSkin {
public:
    static constexpr int WIDTH = 70;
    static constexpr int HEIGHT = 30;
    static inline const QString UP_PICTURE = QStringLiteral("OptionButtonSkin_up");

    OptionButtonSkin();
};

} // namespace shell
