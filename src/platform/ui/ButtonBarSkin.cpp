#include "platform/ui/ButtonBarSkin.h"

#include "platform/ui/Button.h"
#include "platform/ui/ButtonBar.h"

#include <algorithm>

namespace platform::ui {

ButtonBarSkin::~ButtonBarSkin() = default;

void ButtonBarSkin::attach(ButtonBar&)
{
    // A bar without producers makes standard buttons.
}

QSize ButtonBarSkin::measure(const ButtonBar& bar) const
{
    const QList<Button*> buttons = bar.buttons();
    int width = std::max(0, int(buttons.size()) - 1) * gap();
    int height = 0;
    for (const Button* button : buttons) {
        const QSize hint = button->sizeHint();
        width += hint.width();
        height = std::max(height, hint.height());
    }
    return {width, height};
}

void ButtonBarSkin::layout(ButtonBar& bar) const
{
    // The row fills the bar from (0, 0).
    const QList<Button*> buttons = bar.buttons();
    const int count = int(buttons.size());
    if (count == 0) {
        return;
    }
    const int room = std::max(0, bar.width() - (count - 1) * gap());
    int x = 0;
    for (int i = 0; i < count; ++i) {
        // Shares rounded so that the last button ends exactly at the bar's right edge.
        const int end = room * (i + 1) / count + i * gap();
        buttons[i]->setGeometry(x, 0, std::max(0, end - x), bar.height());
        x = end + gap();
    }
}

} // namespace platform::ui
