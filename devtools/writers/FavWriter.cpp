/*
 * Writes two kinds of AMF3 file: a list of catalogue records, and a single stored tutorial with
 * its thumbnail. Both are encoded with one shared alias registry, which is filled on first use.
 * The recording inside a stored tutorial arrives already encoded and is embedded as it is.
 */
#include "devtools/writers/FavWriter.h"

#include "platform/amf3/ClassAliases.h"
#include "platform/amf3/Writer.h"

namespace devtools {

namespace amf3 = platform::amf3;
using platform::core::Result;

namespace {

// Static because the encoder options hold its address; the lambda registers the alias only once.
const amf3::ClassAliases& aliases()
{
    static const amf3::ClassAliases registry = [] {
        amf3::ClassAliases made;
        catalogue::Output::registerClassAlias(made);
        return made;
    }();
    return registry;
}

} // namespace

// Pixels go out row by row as alpha, red, green, blue, whatever the machine's byte order:
// 0x80FF0000 becomes 80 FF 00 00. A 2 by 3 image gives 24 bytes.
amf3::Value FavWriter::thumbnailBitmapData(const QImage& image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    QByteArray bytes;
    bytes.reserve(qsizetype(argb.width()) * argb.height() * 4);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb pixel = row[x];
            bytes.append(char(qAlpha(pixel)));
            bytes.append(char(qRed(pixel)));
            bytes.append(char(qGreen(pixel)));
            bytes.append(char(qBlue(pixel)));
        }
    }
    return amf3::Value(amf3::Object{{QStringLiteral("byteArray"), bytes},
                                    {QStringLiteral("width"), argb.width()},
                                    {QStringLiteral("height"), argb.height()}});
}

Result<QByteArray> FavWriter::favoritesFile(const QList<catalogue::OutputPtr>& records)
{
    amf3::Array list;
    // Order and duplicates are kept; the pointers must not be null.
    for (const auto& record : records) {
        list.dense.append(record->toAmf3());
    }
    return amf3::Writer::encode(amf3::Value(std::move(list)), amf3::Writer::Options{&aliases()});
}

Result<QByteArray> FavWriter::offlineTutorialFile(const QString& videoId,
                                                  const StoredRecording& recording,
                                                  const QImage& thumbnail)
{
    if (thumbnail.isNull()) {
        return Result<QByteArray>::failure(QStringLiteral("A stored copy needs its thumbnail"));
    }
    amf3::Object copy;
    // The key tells a reader which form it has: "bytes" for binary, "str" for text.
    if (const auto* bytes = std::get_if<RecordingBytes>(&recording)) {
        copy.insert(QStringLiteral("bytes"), bytes->bytes);
    } else {
        copy.insert(QStringLiteral("str"), std::get<RecordingText>(recording).str);
    }
    copy.insert(QStringLiteral("thumbnailBitmapData"), thumbnailBitmapData(thumbnail));
    amf3::Object file;
    // The video id is the file's only member, and TutorialRender refuses a file with any other
    // number of them.
    file.insert(videoId, amf3::Value(std::move(copy)));
    return amf3::Writer::encode(amf3::Value(std::move(file)), amf3::Writer::Options{&aliases()});
}

} // namespace devtools
