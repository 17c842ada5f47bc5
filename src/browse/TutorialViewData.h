#pragma once

#include <QString>

namespace browse {

// The keys of the tutorial screen's data object {tutorialObj, isShowingFavorites,
// nextTutorials} and of the object it hands back when popped {fromShowingFavorites}: the
// catalogue screens build the one and read the other.
struct TutorialViewData final {
    TutorialViewData() = delete;

    static inline const QString TUTORIAL_OBJ = QStringLiteral("tutorialObj");
    static inline const QString IS_SHOWING_FAVORITES = QStringLiteral("isShowingFavorites");
    static inline const QString NEXT_TUTORIALS = QStringLiteral("nextTutorials");
    static inline const QString FROM_SHOWING_FAVORITES = QStringLiteral("fromShowingFavorites");
};

} // namespace browse
