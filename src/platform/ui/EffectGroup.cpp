/*
 * Gathers child effects by making each one a QObject child of the group and routing its effectEnd
 * to childEnded().
 */
#include "platform/ui/EffectGroup.h"

namespace platform::ui {

EffectGroup::EffectGroup(QObject* parent) : Effect(nullptr, parent)
{
    setDuration(0);
}

void EffectGroup::addChild(Effect* effect)
{
    if (!effect || m_children.contains(effect)) {
        return;
    }
    effect->setParent(this);
    m_children.append(effect);
    connect(effect, &Effect::effectEnd, this, &EffectGroup::childEnded);
}

} // namespace platform::ui
