/*
 * Plays children in list order, with m_current as the index of the running one and -1 when idle. A
 * child's end reaches childEnded(), which starts the next child or finishes the sequence.
 */
#include "platform/ui/SequenceEffect.h"

namespace platform::ui {

SequenceEffect::SequenceEffect(QObject* parent) : EffectGroup(parent) {}

void SequenceEffect::play()
{
    if (isPlaying()) {
        stop();
    }
    if (m_children.isEmpty()) {
        Effect::play(); // duration 0: starts and ends at once
        return;
    }
    markPlaying(true);
    m_current = 0;
    emit effectStart();
    // A handler of effectStart may have stopped the sequence, which resets m_current; then no
    // child may start.
    if (isPlaying() && m_current == 0) {
        m_children.first()->play();
    }
}

void SequenceEffect::end()
{
    if (!isPlaying()) {
        return;
    }
    // Each child's end moves the sequence on to the next, which is then ended in turn.
    m_ending = true;
    while (isPlaying() && m_current >= 0 && m_current < m_children.size()) {
        Effect* child = m_children[m_current];
        // While m_ending is set childEnded() only advances the index, so later children have to be
        // started here before they can be ended.
        if (!child->isPlaying()) {
            child->play();
        }
        child->end();
    }
    m_ending = false;
}

void SequenceEffect::stop()
{
    if (!isPlaying()) {
        return;
    }
    // A child's stop can report an end, as a nested sequence's does; the flag keeps that from
    // starting the next child.
    m_stopping = true;
    if (m_current >= 0 && m_current < m_children.size()) {
        m_children[m_current]->stop();
    }
    m_stopping = false;
    finishSequence();
}

void SequenceEffect::childEnded()
{
    // Only the end of the current child counts; late or stray reports must not advance the index.
    if (!isPlaying() || m_stopping || m_current < 0 || m_current >= m_children.size() ||
        sender() != m_children[m_current]) {
        return;
    }
    ++m_current;
    if (m_current >= m_children.size()) {
        finishSequence();
        return;
    }
    if (!m_ending) {
        m_children[m_current]->play();
    }
}

void SequenceEffect::finishSequence()
{
    m_current = -1;
    markPlaying(false);
    emit effectEnd();
}

} // namespace platform::ui
