#pragma once

#include "player/DecodedRecording.h"

#include "platform/core/BackgroundTask.h"
#include "platform/core/Result.h"
#include "platform/timing/Scheduler.h"
#include "platform/timing/Timer.h"

#include <QString>
#include <QStringView>

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace player {

// Reads a text recording: "data=" and the optional "stepdata=" carry the drawing and its
// steps, shortened by a letter code (RMDuncompress). The records ("|"-separated; a tool
// record "width,colour,kind,opacity[,l]" or a point "x,y") are parsed in batches of 50 on a
// 2 ms timer, so the event loop runs between them; 50 ms after the last batch the step times
// are corrected and the recording is handed over. Kinds: "l" pen ("LINE" with a fifth field
// "l"), "f" polygon fill, "a" airbrush; other kinds make no tool.
//
// The letter code is expanded as the records are read, straight from the raw text, so that a
// batch costs what its own records do; points land side by side in their tool's Points.
// prepare() does the work before the first batch (finding the values, reading the step
// entries) and touches nothing else, so the screen may run it on a worker thread.
//
// Each parse ends in exactly one call of the loaded callback (initXML's arguments) or of the
// failed callback (a message for the debug log), made as the reader's last act so that a
// callback may destroy it; stop() ends a parse with neither. A text without "data=", a point
// before the first tool, a recording with no tool or whose last tool has no point, a step
// entry that is not a number, a text past MAX_TEXT_LENGTH, a record past MAX_RECORD_LENGTH,
// more than MAX_POINTS points and an absurd canvas size fail.
class TxtReader final {
public:
    using LoadedCallback = std::function<void(DecodedRecording recording)>;
    using FailedCallback = std::function<void(const QString& message)>;
    // The share of the data value read so far, in percent rounded up (100 after the last
    // batch); it must not destroy the reader.
    using ProgressCallback = std::function<void(int percent)>;

    static inline const QString FILE_TYPE = QStringLiteral("txt");
    static constexpr int BATCH_SIZE = 50;
    static constexpr double BATCH_PERIOD_MS = 2;
    static constexpr double HAND_OVER_DELAY_MS = 50;
    // Longest text accepted (in characters); the letter code at most triples it.
    static constexpr qsizetype MAX_TEXT_LENGTH = 16 * 1024 * 1024;
    // Longest record accepted, expanded (a real one is a few dozen characters): so a batch
    // costs what fifty short records do, whatever the text.
    static constexpr std::size_t MAX_RECORD_LENGTH = 4 * 1024;

    // A text as processStr finds it before the first batch: where its data value lies and
    // its step end times, or why it cannot be parsed.
    struct Prepared {
        QString text; // the raw text, kept as currentStr
        QString failure;
        qsizetype dataBegin = 0;
        qsizetype dataEnd = 0;
        std::vector<double> arrPoint;
    };

    explicit TxtReader(
        platform::timing::Scheduler& scheduler = platform::timing::Scheduler::instance());
    ~TxtReader();
    Q_DISABLE_COPY_MOVE(TxtReader)

    void setOnLoaded(LoadedCallback callback) { m_onLoaded = std::move(callback); }
    void setOnFailed(FailedCallback callback) { m_onFailed = std::move(callback); }
    // Called after every batch.
    void setOnProgress(ProgressCallback callback) { m_onProgress = std::move(callback); }

    // Keeps the text as currentStr, cuts out and expands both values, and starts the parse.
    // A parse already running is dropped.
    void processStr(const QString& text);
    // processStr's first part; safe on any thread.
    static Prepared prepare(const QString& text);
    // processStr's second part: keeps the text and starts the parse (or reports its failure).
    void processPrepared(Prepared prepared);
    // processStr with its first part on a worker thread; the batches follow from the event
    // loop as ever. stop() or a later parse drops it.
    void processStrInBackground(const QString& text);
    // Starts a parse of values already expanded (data and steps).
    void startOldFile(const QString& data, const QString& steps);
    // Drops the running parse: no batch and no hand-over follow.
    void stop();
    // A parse (or its first part) is under way.
    bool isParsing() const;

    // The raw text of the last recording given to processStr (what a favourite stores).
    QString currentStr;
    // True once a recording has been handed over; never cleared.
    bool tutorialLoaded = false;

    // The letter code: A ",0x", B "| ", C … Z the even numbers 10 … 56.
    static QString RMDuncompress(QStringView text);
    // A number as the text writes it: decimal, or hexadecimal after "0x"; the empty text is 0,
    // any other text NaN.
    static double readNumber(QStringView text);
    // The same for text of single bytes (a byte past ASCII stands for a character that is no
    // part of any number).
    static double readNumber(std::string_view text);
    // The step end times of an expanded step value, before the shift.
    static platform::core::Result<std::vector<double>> stepEndTimes(QStringView steps);
    // Moves the step end times onto the tools' own timeline and ends them at lastTime.
    static void correctStepTimes(const std::vector<double>& arrTimeTool,
                                 std::vector<double>& arrPoint, double lastTime);

private:
    struct Parse;

    void startParse(std::unique_ptr<Parse> parse);
    void timerComplete();
    void completeCreateXml();
    // False when the record ends the parse as a failure (the message is in the parse).
    bool readRecord(std::string_view record);
    void fail(const QString& message);

    platform::timing::Timer m_batchTimer;
    platform::timing::Timer m_completeTimer;
    std::unique_ptr<Parse> m_parse;
    platform::core::BackgroundTask<Prepared> m_prepare;
    LoadedCallback m_onLoaded;
    FailedCallback m_onFailed;
    ProgressCallback m_onProgress;
};

} // namespace player
