// Bad recordings of both formats: each ends in one failure report that says what is wrong,
// never in a crash, a hang, a hand-over or an unbounded allocation.

#include "DraRecordingWriter.h"
#include "TxtParse.h"

#include "player/DraReader.h"
#include "player/TxtReader.h"

#include <QtTest>

#include <limits>
#include <optional>

using platform::amf3::Array;
using platform::amf3::Object;
using platform::amf3::Value;
using player::DecodedRecording;
using player::DraReader;
using testsupport::DraRecordingWriter;

namespace {

// One item of a tool's item list. All three numbers are written as integers, so the only bad items
// in this test are those a row builds itself.
Value point(int time, int x, int y)
{
    return Object{{QStringLiteral("time"), Value(time)},
                  {QStringLiteral("x"), Value(x)},
                  {QStringLiteral("y"), Value(y)}};
}

Value tool(const char* name = "DRAW")
{
    return Object{{QStringLiteral("holst"), "Drawing"},
                  {QStringLiteral("name"), name},
                  {QStringLiteral("pxLine"), Value(3)}};
}

// A playable recording: one pen with two points on a 100 × 80 canvas.
Value good()
{
    // Ten slots, read by position: slot 2 holds the step end times, 3 the tools, 4 one item list
    // per tool, 5 one start time per tool, 8 the width and 9 the height. Slots 3, 4 and 5 run in
    // parallel, so a change to the length of one needs the same change in the others unless the
    // mismatch is the fault under test.
    return Array{Value(1),
                 Value(),
                 Array{Value(1)},
                 Array{tool()},
                 Array{Value(Array{point(0, 1, 1), point(1, 5, 5)})},
                 Array{Value(0)},
                 Value(),
                 Value(),
                 Value(100),
                 Value(80)};
}

// Starts from a new good() on each call, so no row sees another's change. The slot index must be
// one that good() fills, because the assignment replaces an element and adds none.
Value withSlot(qsizetype slot, const Value& value)
{
    Value loadArr = good();
    loadArr.mutableArray().dense[slot] = value;
    return loadArr;
}

// Plain AMF3 without compression or Base64, for rows that enter through processBytes and so test
// the decoding alone.
QByteArray bytesOf(const Value& loadArr)
{
    return DraRecordingWriter::amf3(loadArr);
}

// The outermost layer only: the argument may be a damaged stream, or no stream at all, and still
// becomes valid Base64, so the fault is met in the zlib step.
QByteArray replyOf(const QByteArray& zlib)
{
    return zlib.toBase64();
}

} // namespace

class tst_MalformedRecordings final : public QObject {
    Q_OBJECT

private slots:
    // The rows follow the layers of a reply from the outside in: Base64, then zlib, then AMF3 and
    // the recording's own rules, then the text format. The failure column is only a part of the
    // expected message, so the wording around it may change freely.
    void failures_data()
    {
        QTest::addColumn<QString>("format"); // "reply" (load.php text), "bytes" (AMF3), "txt"
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("failure");

        const QByteArray zlib = DraRecordingWriter::compress(bytesOf(good()));
        // The rows below cut this stream and index it from its end, which an empty array would not
        // allow.
        QVERIFY(!zlib.isEmpty());

        // Base64.
        QTest::newRow("empty reply") << "reply" << QByteArray() << "empty";
        // Four characters make a whole group, so the length is right and only the alphabet is
        // wrong.
        QTest::newRow("not Base64") << "reply" << QByteArray("@@@@") << "not Base64";
        QTest::newRow("not whole groups of four") << "reply" << QByteArray("QUJ") << "whole groups";
        // Eight characters, again whole groups: the fault is the data that follows the padding.
        QTest::newRow("padding inside") << "reply" << QByteArray("QQ==QUJD") << "not Base64";
        QTest::newRow("too much padding") << "reply" << QByteArray("Q===") << "padding";
        // These 27 characters are not whole groups of four either, yet the failure named is the
        // alphabet one, so a web page is not reported as a length problem.
        QTest::newRow("a web page")
            << "reply" << QByteArray("<html><body>x</body></html>") << "not Base64";
        // zlib.
        QTest::newRow("not a zlib stream")
            << "reply" << replyOf("plain text, not compressed") << "broken";
        QTest::newRow("truncated zlib stream")
            << "reply" << replyOf(zlib.left(zlib.size() / 2)) << "truncated";
        // A zlib stream ends in a four-byte checksum. All the compressed data is still there, but
        // without those bytes the stream counts as unfinished.
        QTest::newRow("zlib stream without its checksum")
            << "reply" << replyOf(zlib.left(zlib.size() - 4)) << "truncated";
        QByteArray corrupt = zlib;
        // The second byte from the end lies inside the checksum, and an XOR with a nonzero value
        // is sure to change it. The length stays right, so the result is broken, not truncated.
        corrupt[corrupt.size() - 2] = char(corrupt.at(corrupt.size() - 2) ^ 0x5a);
        QTest::newRow("corrupt zlib stream") << "reply" << replyOf(corrupt) << "broken";
        // One byte more than the limit. Zeros compress very well, so a short reply stands for a
        // large output and only the count of inflated bytes can reveal it.
        QTest::newRow("zip bomb") << "reply"
                                  << replyOf(DraRecordingWriter::compress(
                                         QByteArray(DraReader::MAX_RECORDING_BYTES + 1, '\0'), 9))
                                  << "inflates to more than";
        // A complete, valid stream that inflates to nothing: it passes the zlib step and is still
        // refused as empty.
        QTest::newRow("empty zlib stream")
            << "reply" << replyOf(DraRecordingWriter::compress(QByteArray())) << "empty";

        // AMF3.
        QTest::newRow("not AMF3") << "bytes" << QByteArray("\x0c\xff\xff\xff\x7f", 5) << "not AMF3";
        QByteArray nested;
        // Each round opens an array whose single element is the next array, and the byte after the
        // loop supplies the innermost value. The data is complete, so the depth of 300 is the only
        // fault.
        for (int i = 0; i < 300; ++i) {
            nested += QByteArray("\x09\x03\x01", 3);
        }
        nested += '\x01';
        QTest::newRow("nested too deep") << "bytes" << nested << "not AMF3";
        QTest::newRow("a number, not an array") << "bytes" << bytesOf(Value(5)) << "not an array";
        Value nine = good();
        nine.mutableArray().dense.removeLast();
        QTest::newRow("nine slots") << "bytes" << bytesOf(nine) << "9 slots";
        QTest::newRow("tools not an array")
            << "bytes" << bytesOf(withSlot(3, Value("x"))) << "tools of the recording";
        QTest::newRow("items missing")
            << "bytes" << bytesOf(withSlot(4, Value())) << "items of the recording";
        QTest::newRow("fewer item lists than tools")
            << "bytes" << bytesOf(withSlot(4, Array{})) << "item lists";
        QTest::newRow("start times missing")
            << "bytes" << bytesOf(withSlot(5, Value::null())) << "start times is not an array";
        QTest::newRow("fewer start times than tools")
            << "bytes" << bytesOf(withSlot(5, Array{})) << "start times";
        // Text is not converted, even where it reads as a number; the message gives the index of
        // the bad entry.
        QTest::newRow("a step time that is text")
            << "bytes" << bytesOf(withSlot(2, Array{Value("4")})) << "step end times: entry 0";
        QTest::newRow("a start time that is not finite")
            << "bytes" << bytesOf(withSlot(5, Array{Value(qQNaN())})) << "start times: entry 0";
        QTest::newRow("a tool that is no object")
            << "bytes" << bytesOf(withSlot(3, Array{Value(5)})) << "tool 0 is not an object";
        QTest::newRow("an item list that is no array")
            << "bytes" << bytesOf(withSlot(4, Array{Value("x")})) << "item list of tool 0";
        // The item before it is good, so the message has to count to item 1 and not just name the
        // list.
        QTest::newRow("an item that is no object")
            << "bytes" << bytesOf(withSlot(4, Array{Value(Array{point(0, 1, 1), Value(2)})}))
            << "item 1 of tool 0";
        // Slots 3, 4 and 5 are emptied together. With only the tools removed, the lists would no
        // longer match in number and a different failure could come first.
        Value none = withSlot(3, Array{});
        none.mutableArray().dense[4] = Array{};
        none.mutableArray().dense[5] = Array{};
        QTest::newRow("no tool") << "bytes" << bytesOf(none) << "no tool";
        // One list for one tool, so the numbers match; it is the list itself that is empty.
        QTest::newRow("last tool without items")
            << "bytes" << bytesOf(withSlot(4, Array{Value(Array{})})) << "no item";
        QTest::newRow("zero width") << "bytes" << bytesOf(withSlot(8, Value(0))) << "canvas";
        QTest::newRow("negative height") << "bytes" << bytesOf(withSlot(9, Value(-80))) << "canvas";
        QTest::newRow("canvas size as text")
            << "bytes" << bytesOf(withSlot(8, Value("640"))) << "canvas";
        // Positive and finite, so this row meets the upper bound of the canvas and not the checks
        // for sign or type.
        QTest::newRow("huge canvas") << "bytes" << bytesOf(withSlot(8, Value(1e9))) << "canvas";
        QTest::newRow("infinite canvas")
            << "bytes" << bytesOf(withSlot(9, Value(std::numeric_limits<double>::infinity())))
            << "canvas";

        // Text.
        QTest::newRow("no data=") << "txt" << QByteArray("stepdat=___1||2,") << "no \"data=\"";
        QTest::newRow("empty text") << "txt" << QByteArray() << "no \"data=\"";
        QTest::newRow("points before the first tool")
            << "txt" << QByteArray("data=_1,1B5Aff,l,100B2,2") << "before the first tool";
        QTest::newRow("no record at all") << "txt" << QByteArray("data=_") << "no tool";
        // The kind q makes no tool, and with no points following, the parse ends with an empty
        // tool list.
        QTest::newRow("only tools of unknown kinds")
            << "txt" << QByteArray("data=_5Aff,q,100") << "no tool";
        // Only the last tool needs a point; tst_TxtReader has a row where an earlier tool without
        // points is accepted.
        QTest::newRow("last tool without points")
            << "txt" << QByteArray("data=_5Aff,l,100B1,1B5Aff,l,100") << "has no point";
        QTest::newRow("huge canvas")
            << "txt" << QByteArray("data=_5Aff,l,100B100000,5") << "canvas";
        QTest::newRow("step entry not a number")
            << "txt" << QByteArray("data=_5Aff,l,100B1,1&stepdata=___a||b,c||d,") << "step entry";
        // The first entry is complete, so this covers the check on entries after the first.
        QTest::newRow("later step entry without its second number")
            << "txt" << QByteArray("data=_5Aff,l,100B1,1&stepdata=___1||2,3,") << "step entry";
        QByteArray manyPoints("data=_5Aff,l,100");
        // The bound is inclusive, which gives MAX_POINTS + 1 points. "B1" is a one-field point,
        // which keeps the text short for so many records.
        for (std::size_t i = 0; i <= player::RecordingLimits::MAX_POINTS; ++i) {
            manyPoints += "B1";
        }
        QTest::newRow("more points than a recording may hold")
            << "txt" << manyPoints << "more than";
        QTest::newRow("a record past its bound")
            << "txt"
            << QByteArray("data=_5Aff,l,100B1,1B") +
                   QByteArray(qsizetype(player::TxtReader::MAX_RECORD_LENGTH) + 1, '7')
            << "record longer than";
        QTest::newRow("too long") << "txt"
                                  << QByteArray("data=_5Aff,l,100B") +
                                         QByteArray(player::TxtReader::MAX_TEXT_LENGTH, '1')
                                  << "longer than";
    }

    void failures()
    {
        QFETCH(QString, format);
        QFETCH(QByteArray, input);
        QFETCH(QString, failure);

        // An optional tells "no report came" apart from a report with an empty message.
        std::optional<QString> failed;
        int calls = 0;
        bool loaded = false;
        if (format == QLatin1String("txt")) {
            const auto outcome = formatstest::parseTxt(QString::fromLatin1(input));
            failed = outcome.failure;
            calls = outcome.calls;
            loaded = outcome.recording.has_value();
        } else {
            DraReader reader;
            // Both callbacks raise the same counter, so a second report of either kind, or one of
            // each, breaks the check for exactly one call. The checks follow at once with no event
            // loop, so the report has to come before the process call returns.
            reader.setOnLoaded([&](DecodedRecording) {
                loaded = true;
                ++calls;
            });
            reader.setOnFailed([&](const QString& message) {
                failed = message;
                ++calls;
            });
            if (format == QLatin1String("reply")) {
                // The body of a reply says the same as its text.
                const auto fromBody = DraReader::decodeReplyBody(input);
                const auto fromText = DraReader::decodeReply(QString::fromUtf8(input));
                QCOMPARE(fromBody.ok(), fromText.ok());
                // The line before has made sure that both sides succeeded or both failed, so this
                // compares bytes with bytes or message with message.
                QCOMPARE(fromBody ? *fromBody : fromBody.error().toUtf8(),
                         fromText ? *fromText : fromText.error().toUtf8());
                reader.processReply(QString::fromLatin1(input));
            } else {
                reader.processBytes(input);
            }
            // A failed load leaves no bytes behind and does not mark the reader as loaded.
            QVERIFY(reader.currentByteArray.isEmpty());
            QVERIFY(!reader.tutorialLoaded);
        }
        QCOMPARE(calls, 1);
        QVERIFY(!loaded);
        QVERIFY(failed);
        QVERIFY2(failed->contains(failure), qPrintable(*failed));
    }

    // The good recording the cases start from does load, so each case fails by its own fault.
    void theStartingPointLoads()
    {
        DraReader reader;
        bool loaded = false;
        reader.setOnLoaded([&](DecodedRecording) { loaded = true; });
        reader.processReply(
            QString::fromLatin1(replyOf(DraRecordingWriter::compress(bytesOf(good())))));
        QVERIFY(loaded);
        // Line breaks in the Base64 text are skipped.
        loaded = false;
        QByteArray wrapped = replyOf(DraRecordingWriter::compress(bytesOf(good())));
        // After eight characters, that is between two groups of four. The same reader is used
        // again, so this also shows that a second load works after the first.
        wrapped.insert(8, "\r\n");
        reader.processReply(QString::fromLatin1(wrapped));
        QVERIFY(loaded);
        const auto outcome = formatstest::parseTxt(QStringLiteral("data=_5Aff,l,100B1,1"));
        QVERIFY(outcome.recording);
    }
};

QTEST_GUILESS_MAIN(tst_MalformedRecordings)
#include "tst_MalformedRecordings.moc"
