#pragma once

#include "devtools/writers/Recording.h"

#include "platform/amf3/Value.h"
#include "platform/core/Result.h"

#include <QByteArray>
#include <QByteArrayView>

namespace devtools {

// Writes the compressed recording form: the ten-slot recording array as AMF3 (tools typed
// "Ascript.TypeTool", points "Ascript.TypeDrawAll", balloon states anonymous), one zlib
// stream of it at a fixed level, and the Base64 text the site's loader replies with.
// Output depends on nothing but the recording, so regenerated files compare byte for byte.
class DraWriter final {
public:
    DraWriter() = delete;

    static constexpr int COMPRESSION_LEVEL = 9;
    static inline const QString TOOL_ALIAS = QStringLiteral("Ascript.TypeTool");
    static inline const QString POINT_ALIAS = QStringLiteral("Ascript.TypeDrawAll");

    // Slots: 0 id, 2 step ends, 3 tools, 4 item lists, 5 start times, 8 width, 9 height;
    // 1, 6 and 7 hold null.
    static platform::amf3::Value toLoadArr(const Recording& recording);
    // The recording bytes: what a favourite stores. Fails when a tool's line type is 0 after
    // a tool with another one, since a reader carries the earlier one over.
    static platform::core::Result<QByteArray> recordingBytes(const Recording& recording);
    // One zlib (RFC 1950) stream of data.
    static platform::core::Result<QByteArray> deflate(QByteArrayView data,
                                                      int level = COMPRESSION_LEVEL);
    // The file the site keeps: the zlib stream of the recording bytes.
    static platform::core::Result<QByteArray> siteFile(const Recording& recording);
    // What the loader replies: Base64 (standard alphabet, padded, no line breaks).
    static platform::core::Result<QByteArray> reply(const Recording& recording);
};

} // namespace devtools
