#pragma once

#include "platform/core/Observable.h"

#include <QString>

namespace shell {

// The app's debug log: one observable text, held in memory by a single instance for the life
// of the process. It starts empty and is never absent. There is no append: a writer that adds
// to the log sets the old text followed by its own. Secrets never reach it (key= and token=
// values and registered secrets are blotted out on the way in).
class DebugHelper final : public platform::core::Observable {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DebugHelper)

public:
    static inline const QString DEBUG_TEXT = QStringLiteral("debugText");

    // The one instance, built on the first call.
    static DebugHelper* getInstance();

    const QString& debugText() const { return m_debugText; }
    // No value leaves the log empty.
    void setDebugText(const QString& text);

private:
    DebugHelper() = default;

    QString m_debugText = QStringLiteral("");
};

} // namespace shell
