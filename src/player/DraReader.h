#pragma once

#include "player/DecodedRecording.h"

#include "platform/amf3/Value.h"
#include "platform/core/BackgroundTask.h"
#include "platform/core/Result.h"
#include "platform/net/ReplyBody.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <functional>
#include <optional>

namespace player {

// Reads a compressed recording: the reply of the site's loader is Base64 text of one zlib
// stream whose inflated bytes hold one AMF3 value, the recording array. Its dense slots are
// 0 the id, 2 the step end times, 3 the tool objects, 4 the item lists (parallel to 3),
// 5 the tool start times (parallel to 3), 8 and 9 the canvas size; 1, 6 and 7 are not read.
//
// The whole reply is decoded in one go: Base64 in one pass, then inflate, then the recording
// array straight into its records (LoadArrReader) when it has the site's own shape, or through
// the general AMF3 reader when it has not. Each entry point ends in exactly one call of the
// loaded callback (with initXML's arguments) or of the failed callback (with a message for
// the debug log); the call is the last thing the reader does, so a callback may destroy it.
// Every layer is bounded: bad Base64, a broken, truncated or oversized zlib stream, AMF3 that
// is not a recording array of the shape above, wrong types and absurd canvas sizes fail.
class DraReader final {
public:
    using LoadedCallback = std::function<void(DecodedRecording recording)>;
    using FailedCallback = std::function<void(const QString& message)>;

    static inline const QString FILE_TYPE = QStringLiteral("dra");
    // Largest recording the inflated stream may hold; a stream that inflates past it fails.
    static constexpr qsizetype MAX_RECORDING_BYTES = 64 * 1024 * 1024;
    // Most values the general AMF3 reader builds for a recording it reads.
    static constexpr qint64 GENERAL_READER_MAX_NODES = 4 * 1024 * 1024;

    DraReader() = default;
    Q_DISABLE_COPY_MOVE(DraReader)

    void setOnLoaded(LoadedCallback callback) { m_onLoaded = std::move(callback); }
    void setOnFailed(FailedCallback callback) { m_onFailed = std::move(callback); }

    // The loader's reply text: Base64, inflate, then processBytes.
    void processReply(QStringView text);
    // Recording bytes (inflated AMF3), as downloaded or as a favourite stored them.
    void processBytes(const QByteArray& bytes);
    // The decoded recording array: builds the records and hands them over.
    void processLoadArr(const platform::amf3::Value& loadArr);
    // processReply and processBytes with the decoding on a worker thread: the call returns at
    // once and the callback comes from the event loop once the records are built. A later
    // call, or destroying the reader, drops a decode still running.
    void processReplyInBackground(const QString& text);
    // The reply as the bytes of its body, its text read on the worker thread too; a body that
    // came in blocks is joined there as well.
    void processReplyInBackground(const QByteArray& body);
    void processReplyInBackground(platform::net::ReplyBody body);
    void processBytesInBackground(const QByteArray& bytes);
    // Drops a decode still running on its worker thread: nothing is handed over.
    void stop() { m_decode.cancel(); }

    // The recording bytes of the last recording this reader handed over (what a favourite
    // stores); emptied when a later one fails, so bad bytes are never kept.
    QByteArray currentByteArray;
    // True once a recording has been handed over; never cleared.
    bool tutorialLoaded = false;

    // The layers one by one, for the screen, the tools and tests.
    // Standard alphabet, padded to whole groups of four; ASCII white space is skipped.
    static platform::core::Result<QByteArray> decodeBase64(QStringView text);
    // One zlib (RFC 1950) stream; bytes after its end are ignored.
    static platform::core::Result<QByteArray> inflate(QByteArrayView stream,
                                                      qsizetype maxBytes = MAX_RECORDING_BYTES);
    // Base64 and inflate: the recording bytes of a reply.
    static platform::core::Result<QByteArray> decodeReply(QStringView text);
    // The same for the body of the reply (UTF-8 text, perhaps after a byte-order mark), and its
    // first layer alone.
    static platform::core::Result<QByteArray> decodeReplyBody(QByteArrayView body);
    static platform::core::Result<QByteArray> decodeBase64Body(QByteArrayView body);
    // Recording bytes of the site's own shape straight into the records; nothing for any other.
    static std::optional<platform::core::Result<DecodedRecording>>
    decodeRecording(QByteArrayView bytes);
    // Recording bytes into the records, by whichever reader fits: what processBytes hands over
    // or its failure. Safe on any thread.
    static platform::core::Result<DecodedRecording> decode(const QByteArray& bytes);
    // The general AMF3 reader's value of recording bytes.
    static platform::core::Result<platform::amf3::Value> decodeBytes(const QByteArray& bytes);
    static platform::core::Result<DecodedRecording>
    toRecording(const platform::amf3::Value& loadArr);

private:
    // A decode's outcome: the records and the recording bytes they came from, or a failure.
    struct Decoded {
        platform::core::Result<DecodedRecording> recording =
            platform::core::Result<DecodedRecording>::failure(QString());
        QByteArray bytes;
    };
    // The recording bytes of a reply, decoded; or the failure to get them.
    static Decoded decodedFrom(platform::core::Result<QByteArray> bytes);
    void inBackground(std::function<Decoded()> work);
    void fail(const QString& message);
    void hand(DecodedRecording recording, const QByteArray& bytes);

    LoadedCallback m_onLoaded;
    FailedCallback m_onFailed;
    // The bytes processBytes is decoding, until processLoadArr takes them.
    QByteArray m_pendingBytes;
    platform::core::BackgroundTask<Decoded> m_decode;
};

} // namespace player
