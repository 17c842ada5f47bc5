#pragma once

#include "catalogue/Output.h"

#include "platform/amf3/Value.h"
#include "platform/core/Result.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

#include <variant>

namespace devtools {

// Writes the app's built-in offline files: the favourites list (one AMF3 array of tutorial
// records typed "output") and, per built-in tutorial, one AMF3 object whose one member, named
// by the id, is the stored copy: `bytes` (the recording bytes of a compressed recording) or
// `str` (the text of a text recording), and `thumbnailBitmapData` {`byteArray`, `width`,
// `height`}, the pixels as non-premultiplied ARGB, most significant byte first, row by row.
class FavWriter final {
public:
    FavWriter() = delete;

    struct RecordingBytes {
        QByteArray bytes;
    };
    struct RecordingText {
        QString str;
    };
    using StoredRecording = std::variant<RecordingBytes, RecordingText>;

    static platform::core::Result<QByteArray>
    favoritesFile(const QList<catalogue::OutputPtr>& records);
    static platform::core::Result<QByteArray> offlineTutorialFile(const QString& videoId,
                                                                  const StoredRecording& recording,
                                                                  const QImage& thumbnail);

    static platform::amf3::Value thumbnailBitmapData(const QImage& image);
};

} // namespace devtools
