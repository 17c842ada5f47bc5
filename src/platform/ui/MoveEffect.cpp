/*
 * prepare() fixes the start and end points, and apply() then puts the widget on the straight line
 * between them for the given progress.
 */
#include "platform/ui/MoveEffect.h"

#include <cmath>

namespace platform::ui {

MoveEffect::MoveEffect(QWidget* target, QObject* parent) : Effect(target, parent) {}

void MoveEffect::prepare()
{
    const QPoint current = target() ? target()->pos() : QPoint();
    m_start = QPoint(m_xFrom.value_or(current.x()), m_yFrom.value_or(current.y()));
    // The offset counts from the resolved start: from 10 by 5 ends at 15. A set end ignores the
    // offset.
    m_end = QPoint(m_xTo.value_or(m_start.x() + m_xBy), m_yTo.value_or(m_start.y() + m_yBy));
}

void MoveEffect::apply(qreal progress)
{
    if (!target()) {
        return;
    }
    const int x = static_cast<int>(std::lround(m_start.x() + (m_end.x() - m_start.x()) * progress));
    const int y = static_cast<int>(std::lround(m_start.y() + (m_end.y() - m_start.y()) * progress));
    target()->move(x, y);
}

} // namespace platform::ui
