#pragma once

#include "platform/ui/ButtonBarSkin.h"

namespace shell {

// The app's button bars (the sort bar): first, middle and last buttons all wear
// CustomButtonBarButtonSkin, in one row over the whole bar with a gap of 1 between them.
class CustomButtonBarSkin final : public platform::ui::ButtonBarSkin {
public:
    static constexpr int GAP = 1;

    void attach(platform::ui::ButtonBar& bar) override;
    int gap() const override { return GAP; }
};

} // namespace shell
