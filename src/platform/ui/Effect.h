#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

class QVariantAnimation;

namespace platform::ui {

// Base of the timed visual effects (move, fade, wipe, glow, parallel): plays on a target widget
// for a duration, knows whether it is playing and says when it has ended. `end()` jumps to the
// final state at once, so tests and callers need not wait for the clock.
class Effect : public QObject {
    Q_OBJECT

public:
    explicit Effect(QWidget* target = nullptr, QObject* parent = nullptr);
    ~Effect() override;

    QWidget* target() const { return m_target; }
    void setTarget(QWidget* target) { m_target = target; }

    int duration() const { return m_duration; }
    void setDuration(int milliseconds);

    // Number of runs; 0 repeats until stopped or ended.
    int repeatCount() const { return m_repeatCount; }
    void setRepeatCount(int count) { m_repeatCount = count; }

    bool isPlaying() const { return m_playing; }

    // Starts from the beginning; a playing effect restarts.
    virtual void play();
    // Jumps to the final state and sends effectEnd.
    virtual void end();
    // Leaves the target where it is and sends effectEnd.
    virtual void stop();

signals:
    void effectStart();
    void effectEnd();

protected:
    // Called once at play() before the first frame: read the start values from the target.
    virtual void prepare() {}
    // Applies the state at progress 0 … 1 of one run.
    virtual void apply(qreal progress) = 0;
    // Called after the last frame or after end()/stop().
    virtual void finish() {}
    // For effects that play through others rather than their own clock.
    void markPlaying(bool playing) { m_playing = playing; }

private:
    void finishRun(bool jumpToEnd);

    QPointer<QWidget> m_target;
    QVariantAnimation* m_animation;
    int m_duration = 500;
    int m_repeatCount = 1;
    bool m_playing = false;

    Q_DISABLE_COPY(Effect)
};

} // namespace platform::ui
