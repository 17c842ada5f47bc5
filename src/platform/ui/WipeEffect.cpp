#include "platform/ui/WipeEffect.h"

#include <QRegion>

#include <cmath>

namespace platform::ui {

WipeEffect::WipeEffect(QWidget* target, QObject* parent) : Effect(target, parent) {}

void WipeEffect::prepare()
{
    if (target() && m_showTarget) {
        target()->show();
    }
}

void WipeEffect::apply(qreal progress)
{
    QWidget* widget = target();
    if (!widget) {
        return;
    }
    const qreal shown = m_showTarget ? progress : 1.0 - progress;
    const int w = widget->width();
    const int h = widget->height();
    const int sw = static_cast<int>(std::lround(w * shown));
    const int sh = static_cast<int>(std::lround(h * shown));
    QRect visible;
    // The visible edge travels in the direction; for a hide the part left behind stays visible.
    switch (m_direction) {
    case Direction::Right:
        visible = m_showTarget ? QRect(0, 0, sw, h) : QRect(w - sw, 0, sw, h);
        break;
    case Direction::Left:
        visible = m_showTarget ? QRect(w - sw, 0, sw, h) : QRect(0, 0, sw, h);
        break;
    case Direction::Down:
        visible = m_showTarget ? QRect(0, 0, w, sh) : QRect(0, h - sh, w, sh);
        break;
    case Direction::Up:
        visible = m_showTarget ? QRect(0, h - sh, w, sh) : QRect(0, 0, w, sh);
        break;
    }
    // An empty region would clear the mask: keep one pixel outside the widget instead.
    widget->setMask(visible.isEmpty() ? QRegion(-1, -1, 1, 1) : QRegion(visible));
}

void WipeEffect::finish()
{
    QWidget* widget = target();
    if (!widget) {
        return;
    }
    widget->clearMask();
    if (!m_showTarget) {
        widget->hide();
    }
}

} // namespace platform::ui
