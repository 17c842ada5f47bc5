/*
 * Runs a hint for a fixed time on the shared scheduler: play() arms a repeating tick that slides
 * the target and a one-shot that ends the run, and stop() disarms both.
 */
#include "player/HintAnimation.h"

#include "platform/timing/Scheduler.h"

#include <algorithm>
#include <cmath>

namespace player {

using platform::timing::Scheduler;

HintAnimation::HintAnimation(QWidget* target, double durationMs, QObject* parent)
    : QObject(parent), m_target(target), m_durationMs(durationMs)
{
}

HintAnimation::~HintAnimation()
{
    stop();
}

void HintAnimation::setMove(std::optional<int> fromX, std::optional<int> toX)
{
    m_fromX = fromX;
    m_toX = toX;
}

void HintAnimation::play()
{
    stop();
    auto& scheduler = Scheduler::instance();
    m_playing = true;
    m_start = scheduler.now();
    if (m_fromX && m_toX && *m_fromX != *m_toX) {
        tick();
        m_tick = scheduler.repeating(TICK_MS, this, [this] { tick(); });
    }
    m_done = scheduler.singleShot(m_durationMs, this, [this] { complete(); });
}

void HintAnimation::stop()
{
    auto& scheduler = Scheduler::instance();
    scheduler.cancel(m_tick);
    scheduler.cancel(m_done);
    m_playing = false;
}

void HintAnimation::tick()
{
    if (!m_target || !m_fromX || !m_toX) {
        return;
    }
    // The position follows the elapsed time, not a tick count, so late ticks do not slow the
    // slide: from 10 to 40, halfway gives 25.
    const double f =
        std::clamp((Scheduler::instance().now() - m_start) / m_durationMs, 0.0, 1.0);
    m_target->move(int(std::lround(*m_fromX + (*m_toX - *m_fromX) * f)), m_target->y());
}

void HintAnimation::complete()
{
    tick();
    // Must come before the handler, or a play() made by the handler would be cancelled at once.
    stop();
    if (m_end) {
        m_end();
    }
}

} // namespace player
