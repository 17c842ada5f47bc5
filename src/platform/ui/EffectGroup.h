#pragma once

#include "platform/ui/Effect.h"

#include <QList>

namespace platform::ui {

// Base of the effects that play others rather than their own clock: it owns its child effects
// (Qt parent) and hears each of them end.
class EffectGroup : public Effect {
    Q_OBJECT

public:
    // Takes ownership.
    void addChild(Effect* effect);
    const QList<Effect*>& children() const { return m_children; }

protected:
    explicit EffectGroup(QObject* parent);

    void apply(qreal) override {}
    // One of the children has sent effectEnd (it is sender()).
    virtual void childEnded() = 0;

    QList<Effect*> m_children;
};

} // namespace platform::ui
