/*
 * Runs a timed effect by turning the clock of a QVariantAnimation into apply() calls with progress
 * from 0 to 1. play() calls prepare(), shows the first frame and starts the clock; a natural
 * finish, end() and stop() all close the run through finishRun(). m_playing gates the animation
 * callbacks.
 */
#include "platform/ui/Effect.h"

#include <QVariantAnimation>

namespace platform::ui {

Effect::Effect(QWidget* target, QObject* parent)
    : QObject(parent), m_target(target), m_animation(new QVariantAnimation(this))
{
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setDuration(m_duration);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        if (m_playing) {
            apply(value.toReal());
        }
    });
    connect(m_animation, &QAbstractAnimation::finished, this, [this] {
        if (m_playing) {
            finishRun(true);
        }
    });
}

Effect::~Effect() = default;

void Effect::setDuration(int milliseconds)
{
    m_duration = qMax(0, milliseconds);
    m_animation->setDuration(m_duration);
}

void Effect::play()
{
    if (m_playing) {
        // A restart drops the old run without finish() or effectEnd.
        m_animation->stop();
        m_playing = false;
    }
    m_playing = true;
    prepare();
    apply(0.0);
    emit effectStart();
    if (!m_playing) {
        return; // ended from a handler of effectStart
    }
    if (m_duration == 0) {
        finishRun(true);
        return;
    }
    m_animation->setLoopCount(m_repeatCount <= 0 ? -1 : m_repeatCount);
    m_animation->start();
}

void Effect::end()
{
    if (m_playing) {
        finishRun(true);
    }
}

void Effect::stop()
{
    if (m_playing) {
        finishRun(false);
    }
}

void Effect::finishRun(bool jumpToEnd)
{
    m_animation->stop();
    if (jumpToEnd) {
        apply(1.0);
    }
    // Cleared before finish() and effectEnd, so a handler can call play() again without being
    // taken for a restart.
    m_playing = false;
    finish();
    emit effectEnd();
}

} // namespace platform::ui
