#pragma once

#include <QString>

namespace shell {

// Values shared by the catalogue screens and the requests: the catalogue filters (each the
// text of its own name), the site's drawing-application folder and the offline message.
class Constants final {
public:
    Constants() = delete;

    // Folder of the site's drawing application: the site root + "/quorvex/".
    static QString PATH();
    // The site's playlist page: the site root + "/playlist/". Nothing reads it.
    static QString PLAYLIST_URL();

    static inline const QString LEVEL_ALL = QStringLiteral("LEVEL_ALL");
    static inline const QString LEVEL_BEGINNER = QStringLiteral("LEVEL_BEGINNER");
    static inline const QString LEVEL_INTERMEDIATE = QStringLiteral("LEVEL_INTERMEDIATE");
    static inline const QString LEVEL_ADVANCED = QStringLiteral("LEVEL_ADVANCED");

    static inline const QString CREATED_BY_ALL = QStringLiteral("CREATED_BY_ALL");
    static inline const QString CREATED_BY_ILLUSTRATORS = QStringLiteral("CREATED_BY_ILLUSTRATORS");
    static inline const QString CREATED_BY_USERS = QStringLiteral("CREATED_BY_USERS");

    static inline const QString SORT_BY_LATEST = QStringLiteral("SORT_BY_LATEST");
    static inline const QString SORT_BY_MOST_DISCUSSED = QStringLiteral("SORT_BY_MOST_DISCUSSED");
    static inline const QString SORT_BY_MOST_VIEWED = QStringLiteral("SORT_BY_MOST_VIEWED");

    static inline const QString OFFLINE_MESSAGE =
        QStringLiteral("Not connected to the internet. Please try again later.");

    static inline const QString TYPE = QStringLiteral("view");
};

} // namespace shell
