#pragma once

#include "drawing/TypeDrawAll.h"

#include <QMetaType>
#include <QString>

namespace drawing {

// A tool's report to the player: "cur_time" after each tick of an animated run that drew,
// "stop_exit_cur_time" once when the run has reached its target. curTime is the reported
// point's time and cur the shared point itself (the speech balloon reports a new point made
// from its state). The event always bubbles and cannot be cancelled; in this build it travels
// as the argument of ITool::stopTimerEvent.
class StopTimerEvent final {
public:
    static inline const QString CUR_TIME = QStringLiteral("cur_time");
    // Declared for completeness; no tool sends it.
    static inline const QString EXIT_CUR_TIME = QStringLiteral("exit_cur_time");
    static inline const QString STOP_EXIT_CUR_TIME = QStringLiteral("stop_exit_cur_time");

    QString type;
    double curTime = 0;
    TypeDrawAllPtr cur;

    StopTimerEvent() = default;
    StopTimerEvent(const QString& type_, double curTime_, TypeDrawAllPtr cur_)
        : type(type_), curTime(curTime_), cur(std::move(cur_))
    {
    }

    bool bubbles() const { return true; }
    bool cancelable() const { return false; }
    bool isCurTime() const { return type == CUR_TIME; }
    bool isStopExitCurTime() const { return type == STOP_EXIT_CUR_TIME; }
};

} // namespace drawing

Q_DECLARE_METATYPE(drawing::StopTimerEvent)
