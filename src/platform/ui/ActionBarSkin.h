#pragma once

#include <QByteArray>
#include <QSize>

class QPainter;

namespace platform::ui {

class ActionBar;

// How an ActionBar is dressed when the app gives it a look of its own: the skin measures the bar,
// places its groups (navigation, title content, actions) and its title label inside the bar's
// rectangle, and paints the background beneath them. The bar asks again whenever its size, its
// contents, its title or one of its styles change. A skin may add children of its own to the bar
// when it is attached; the bar deletes them with the skin's detach or its own end.
class ActionBarSkin {
public:
    virtual ~ActionBarSkin() = default;

    virtual void attach(ActionBar&) {}
    virtual void detach(ActionBar&) {}
    // A style of the bar (a dynamic property) changed; "" for all of them.
    virtual void styleChanged(ActionBar&, const QByteArray&) {}

    virtual QSize sizeHint(const ActionBar& bar) const = 0;
    virtual void layout(ActionBar& bar) = 0;
    virtual void paint(QPainter& painter, const ActionBar& bar) = 0;
};

} // namespace platform::ui
