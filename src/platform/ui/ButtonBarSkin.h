#pragma once

#include <QSize>

namespace platform::ui {

class ButtonBar;

// The standard mobile skin of a button bar, and the base of the app's own: a skin may give the
// bar button producers where it has none yet (the standard one gives none: standard buttons),
// and lays the buttons out in one row over the whole bar, sharing the width equally less the
// gaps between them.
class ButtonBarSkin {
public:
    ButtonBarSkin() = default;
    virtual ~ButtonBarSkin();
    ButtonBarSkin(const ButtonBarSkin&) = delete;
    ButtonBarSkin& operator=(const ButtonBarSkin&) = delete;

    // May set the producers of the first, middle and last buttons, each where the bar has none.
    virtual void attach(ButtonBar& bar);
    virtual int gap() const { return 0; }
    virtual QSize measure(const ButtonBar& bar) const;
    virtual void layout(ButtonBar& bar) const;
};

} // namespace platform::ui
