/*
 * Starts the children together and counts down as they report their ends; the last report ends the
 * group.
 */
#include "platform/ui/ParallelEffect.h"

namespace platform::ui {

ParallelEffect::ParallelEffect(QObject* parent) : EffectGroup(parent) {}

void ParallelEffect::play()
{
    if (isPlaying()) {
        stop();
    }
    // Set before any child plays, since a child of duration 0 can end inside its own play() call.
    m_running = static_cast<int>(m_children.size());
    if (m_running == 0) {
        m_playingChildren = false;
        Effect::play(); // duration 0: starts and ends at once
        return;
    }
    m_playingChildren = true;
    markPlaying(true);
    emit effectStart();
    for (Effect* child : m_children) {
        child->play();
    }
}

void ParallelEffect::end()
{
    // Loops over a copy, so a handler that changes m_children during a child's end can't upset the
    // loop.
    const QList<Effect*> children = m_children;
    for (Effect* child : children) {
        child->end();
    }
}

void ParallelEffect::stop()
{
    const QList<Effect*> children = m_children;
    for (Effect* child : children) {
        child->stop();
    }
}

void ParallelEffect::childEnded()
{
    if (!m_playingChildren) {
        return;
    }
    if (--m_running <= 0) {
        m_playingChildren = false;
        markPlaying(false);
        emit effectEnd();
    }
}

} // namespace platform::ui
