#include "drawing/ITool.h"

#include <cmath>

namespace drawing {

ITool::ITool(QObject* parent) : QObject(parent)
{
    qRegisterMetaType<drawing::StopTimerEvent>();
}

ITool::~ITool() = default;

int ITool::batchSize(double period)
{
    if (!(period > 0.0)) {
        return 1;
    }
    const double limit = MIN_ESSENTIAL_TIMER_DELLAY / period;
    // The count of k = 0, 1, … with k < limit; huge limits are cut, the walk stops at its
    // target anyway.
    if (!(limit < 1e6)) {
        return 1000000;
    }
    return std::max(1, static_cast<int>(std::ceil(limit)));
}

void ITool::report(const QString& type, const TypeDrawAllPtr& point)
{
    emit stopTimerEvent(StopTimerEvent(type, point ? double(point->time) : 0.0, point));
}

} // namespace drawing
