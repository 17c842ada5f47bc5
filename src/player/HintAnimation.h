#pragma once

#include "platform/timing/TimerHandle.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

namespace player {

// One animation of the first-run hints: it plays on its target for a fixed time on the
// player's clock, sliding the target along x when it is given a move, and calls its end
// handler once it has played through. play() starts it again from the beginning; stop()
// ends it at once and calls nothing.
class HintAnimation final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HintAnimation)

public:
    static constexpr double TICK_MS = 33;

    HintAnimation(QWidget* target, double durationMs, QObject* parent = nullptr);
    ~HintAnimation() override;

    double durationMs() const { return m_durationMs; }
    // The target slides from x fromX to toX over the animation; without a move it stays put.
    void setMove(std::optional<int> fromX, std::optional<int> toX);
    void setEndHandler(std::function<void()> handler) { m_end = std::move(handler); }

    void play();
    void stop();
    bool isPlaying() const { return m_playing; }

private:
    void tick();
    void complete();

    QPointer<QWidget> m_target;
    double m_durationMs;
    std::optional<int> m_fromX;
    std::optional<int> m_toX;
    std::function<void()> m_end;
    double m_start = 0;
    bool m_playing = false;
    platform::timing::TimerHandle m_tick{};
    platform::timing::TimerHandle m_done{};
};

} // namespace player
