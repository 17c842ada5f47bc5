#pragma once

#include "platform/ui/Effect.h"

#include <QList>

namespace platform::ui {

// Plays several effects one after another; it ends when the last has ended. The child effects are
// owned by this effect (Qt parent).
class SequenceEffect final : public Effect {
    Q_OBJECT

public:
    explicit SequenceEffect(QObject* parent = nullptr);

    // Takes ownership.
    void addChild(Effect* effect);
    const QList<Effect*>& children() const { return m_children; }

    void play() override;
    // Plays every remaining child to its end at once.
    void end() override;
    void stop() override;

protected:
    void apply(qreal) override {}

private:
    void childEnded();
    void finishSequence();

    QList<Effect*> m_children;
    int m_current = -1;
    bool m_stopping = false;
    bool m_ending = false;
};

} // namespace platform::ui
