#pragma once

#include "platform/timing/Clock.h"

#include <QElapsedTimer>
#include <QTimer>

namespace platform::timing {

// Wall time on the Qt event loop: one precise single-shot QTimer set to the scheduler's
// earliest due time (rounded up to the millisecond), or to zero for next-turn work.
// Needs a running QCoreApplication event loop to fire.
class RealClock final : public Clock {
public:
    RealClock();

    double now() const override;

private:
    void wakeUpChanged(bool nextTurn, std::optional<double> nextDue) override;

    QElapsedTimer m_elapsed;
    QTimer m_timer;
};

} // namespace platform::timing
