#pragma once

#include <QSize>

class QPainter;

namespace platform::ui {

class ActionBar;

// How an ActionBar is dressed when the app gives it a look of its own: the skin measures the bar,
// places its groups (navigation, title content, actions) and its title label inside the bar's
// rectangle, and paints the background beneath them. The bar asks again whenever its size or its
// contents change.
class ActionBarSkin {
public:
    virtual ~ActionBarSkin() = default;

    virtual QSize sizeHint(const ActionBar& bar) const = 0;
    virtual void layout(ActionBar& bar) = 0;
    virtual void paint(QPainter& painter, const ActionBar& bar) = 0;
};

} // namespace platform::ui
