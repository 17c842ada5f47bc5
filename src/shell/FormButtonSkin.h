#pragma once

#include "platform/ui/ButtonSkin.h"

namespace shell {

// The dialogs' main buttons: the picture FormButtonSkin_up in every state, 120 wide, over no
// fill of the standard skin, with a white bold label.
class FormButtonSkin final : public platform::ui::ButtonSkin {
public:
    static constexpr int WIDTH = 120;
    static inline const QString UP_PICTURE = QStringLiteral("FormButtonSkin_up");

    FormButtonSkin();
};

} // namespace shell
