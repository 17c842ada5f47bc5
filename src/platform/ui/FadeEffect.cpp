/*
 * Interpolates opacity linearly from a start fixed in prepare() to m_alphaTo; going from 1.0 to
 * 0.0, progress 0.25 gives 0.75.
 */
#include "platform/ui/FadeEffect.h"

#include "platform/ui/ControlGraphicsEffect.h"

namespace platform::ui {

FadeEffect::FadeEffect(QWidget* target, QObject* parent) : Effect(target, parent) {}

void FadeEffect::prepare()
{
    m_start = m_alphaFrom.value_or(ControlGraphicsEffect::opacityOf(target()));
}

void FadeEffect::apply(qreal progress)
{
    if (!target()) {
        return;
    }
    ControlGraphicsEffect::of(target())->setOpacity(m_start + (m_alphaTo - m_start) * progress);
}

} // namespace platform::ui
