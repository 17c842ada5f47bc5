#include "platform/ui/GlowEffect.h"

#include "platform/ui/ControlGraphicsEffect.h"

#include <cmath>
#include <numbers>

namespace platform::ui {

GlowEffect::GlowEffect(QWidget* target, QObject* parent) : Effect(target, parent)
{
    setDuration(600);
}

void GlowEffect::apply(qreal progress)
{
    if (!target()) {
        return;
    }
    // Swells to the peak halfway through the run and fades back out.
    const qreal level = m_strength * std::sin(progress * std::numbers::pi);
    ControlGraphicsEffect::of(target())->setGlow(m_color, m_blurRadius, level);
}

void GlowEffect::finish()
{
    if (target()) {
        ControlGraphicsEffect::of(target())->setGlow(m_color, m_blurRadius, 0.0);
    }
}

} // namespace platform::ui
