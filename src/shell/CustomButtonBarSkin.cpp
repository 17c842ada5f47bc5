#include "shell/CustomButtonBarSkin.h"

#include "platform/ui/Button.h"
#include "platform/ui/ButtonBar.h"
#include "shell/CustomButtonBarButtonSkin.h"

namespace shell {

void CustomButtonBarSkin::attach(platform::ui::ButtonBar& bar)
{
    const auto dressed = [](QWidget* parent) {
        auto* button = new platform::ui::Button(parent);
        button->setSkin(std::make_unique<CustomButtonBarButtonSkin>());
        return button;
    };
    // Only where the bar has no producer of its own yet.
    for (platform::ui::ButtonBar::ButtonProducer* producer :
         {&bar.firstButton, &bar.middleButton, &bar.lastButton}) {
        if (!*producer) {
            *producer = dressed;
        }
    }
}

} // namespace shell
