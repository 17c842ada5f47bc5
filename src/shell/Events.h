#pragma once

#include <QString>

namespace shell {

// Names of the analytics events the app logs; each is the text of its own name.
class Events final {
public:
    Events() = delete;

    static inline const QString SELECTED_CATEGORY = QStringLiteral("SELECTED_CATEGORY");
    static inline const QString SELECTED_TUTORIAL = QStringLiteral("SELECTED_TUTORIAL");
    static inline const QString FAVORITED_TUTORIAL = QStringLiteral("FAVORITED_TUTORIAL");
    static inline const QString PLAYED_TUTORIAL = QStringLiteral("PLAYED_TUTORIAL");
    static inline const QString TIMED_PLAY_TUTORIAL = QStringLiteral("TIMED_PLAY_TUTORIAL");
};

} // namespace shell
