#pragma once

#include "platform/ui/Effect.h"

#include <QList>

namespace platform::ui {

// Plays several effects together; it ends when the last of them has ended. The child effects are
// owned by this effect (Qt parent).
class ParallelEffect final : public Effect {
    Q_OBJECT

public:
    explicit ParallelEffect(QObject* parent = nullptr);

    // Takes ownership.
    void addChild(Effect* effect);
    const QList<Effect*>& children() const { return m_children; }

    void play() override;
    void end() override;
    void stop() override;

protected:
    void apply(qreal) override {}

private:
    void childEnded();

    QList<Effect*> m_children;
    int m_running = 0;
    bool m_playingChildren = false;
};

} // namespace platform::ui
