#pragma once

#include <QString>
#include <QStringList>

namespace drawing {

// The tool names a recording's TypeTool records carry.
struct ToolNames final {
    static inline const QString DRAW = QStringLiteral("DRAW");
    static inline const QString LINE = QStringLiteral("LINE");
    static inline const QString AIR = QStringLiteral("AIR");
    static inline const QString FILL_OLD = QStringLiteral("FILL_OLD");
    static inline const QString FILL = QStringLiteral("FILL");
    static inline const QString BRUSH = QStringLiteral("BRUSH");
    static inline const QString LASTIC = QStringLiteral("LASTIC");
    static inline const QString SMUDGE = QStringLiteral("SMUDGE");
    static inline const QString BALLOON = QStringLiteral("BALLOON");
    // Handled by the player itself: it empties the layer; no tool object.
    static inline const QString CLEAR = QStringLiteral("CLEAR");

    // The nine names replayed by a tool object, in the order of the dispatch table.
    static QStringList toolNames()
    {
        return {DRAW, LINE, AIR, FILL_OLD, FILL, BRUSH, LASTIC, SMUDGE, BALLOON};
    }
};

} // namespace drawing
