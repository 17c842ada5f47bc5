#pragma once

#include "platform/core/Result.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>

namespace player {

// Reads the brush list "brush.xml" that ships with the app into arrBrush: for every
// <instrument> child of the root element, in document order, the drawing folder's address
// followed by the element's text (trimmed), the path of one brush image. An entry's position
// is the brush index a tool record's posBrush names, so entries are never dropped or
// reordered; fetching (http and https only) is the brush loader's concern.
class BrushList final {
public:
    BrushList() = delete;

    static inline const QString FILE_NAME = QStringLiteral("brush.xml");
    static constexpr qsizetype MAX_FILE_BYTES = 1024 * 1024;
    static constexpr qsizetype MAX_ENTRIES = 4096;

    // arrBrush from a document; path is the drawing folder (shell::Constants::PATH()).
    // A document that is not well-formed, declares a DTD, or is too large fails.
    static platform::core::Result<QStringList> read(QByteArrayView xml, const QString& path);
    static platform::core::Result<QStringList> readFile(const QString& filePath,
                                                        const QString& path);
    // The app's own list: assets/brush.xml of the application folder, under
    // shell::Constants::PATH().
    static platform::core::Result<QStringList> readAppList();
    static QString appListFile();
};

} // namespace player
