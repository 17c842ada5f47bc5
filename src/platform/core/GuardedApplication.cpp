/*
 * Catches what event delivery throws, reports it from inside the catch block and returns false to
 * Qt.
 */
#include "platform/core/GuardedApplication.h"

#include "platform/core/UncaughtError.h"

namespace platform::core {

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        reportCurrentException(QStringLiteral("event"));
    }
    return false;
}

} // namespace platform::core
