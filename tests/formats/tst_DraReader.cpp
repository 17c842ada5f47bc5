// The compressed recording format: a recording written with the AMF3 writer, compressed and
// served by the catalogue server's loader comes back as exactly its records; the rules for
// line types, balloon states, numbers and field lookup; the favourite's stored bytes; and the
// brush list.

#include "CatalogueServerProcess.h"
#include "DraRecordingWriter.h"
#include "RecordingBuilder.h"
#include "RecordingText.h"

#include "player/BrushList.h"
#include "player/DraReader.h"
#include "player/Tutorial.h"
#include "player/TutorialHost.h"
#include "player/TxtReader.h"

#include "platform/amf3/ClassAliases.h"
#include "platform/amf3/Reader.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/UrlPolicy.h"
#include "platform/timing/VirtualTime.h"
#include "shell/Constants.h"

#include <QtTest>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QThreadPool>

#include <cmath>
#include <functional>
#include <optional>

using platform::amf3::Array;
using platform::amf3::Member;
using platform::amf3::Object;
using platform::amf3::Value;
using player::DecodedRecording;
using player::DraReader;
using testsupport::DraRecordingWriter;

namespace {

// Both optionals can be set at once: a reader that loads and later fails leaves the earlier
// recording in place. calls counts hand-overs and failures together, so a double report shows.
struct DraOutcome {
    std::optional<DecodedRecording> recording;
    std::optional<QString> failure;
    int calls = 0;
};

// Call this before feeding the reader, because the direct process calls report before they return.
// The callbacks keep a reference to outcome, which must live as long as the reader may still
// report.
void watch(DraReader& reader, DraOutcome& outcome)
{
    reader.setOnLoaded([&outcome](DecodedRecording r) {
        outcome.recording = std::move(r);
        ++outcome.calls;
    });
    reader.setOnFailed([&outcome](const QString& message) {
        outcome.failure = message;
        ++outcome.calls;
    });
}

// Everything a reader handed over, or its failure, as one text.
QString describe(const DraOutcome& outcome)
{
    // A recording takes precedence over a failure. When neither arrived the text is "failed:
    // nothing", so a silent reader can still be compared with another.
    if (!outcome.recording) {
        return QStringLiteral("failed: ") + outcome.failure.value_or(QStringLiteral("nothing"));
    }
    const DecodedRecording& r = *outcome.recording;
    // The start times appear inside tools() as well, but only up to the number of tools. Listing
    // the whole vector here shows surplus entries too.
    QStringList parts{formatstest::tools(r), formatstest::canvas(r),
                      formatstest::numbers(r.arrTimeTool), formatstest::numbers(r.arrPoint),
                      r.fileType};
    // tools() prints only the time, position and align of a balloon, so the remaining fields are
    // added here. Lists of plain points are already complete there and are skipped.
    for (const auto& list : r.arrDraw) {
        if (!list.states) {
            continue;
        }
        for (const auto& s : *list.states) {
            const auto n = [](double v) { return formatstest::num(v); };
            // Two missing numbers both print as "nan" and therefore agree, which comparing the
            // doubles with == would not give. The last column separates a null txt from an empty
            // one, since both join as nothing.
            parts << QStringList{s->holst,
                                 n(s->pxLine),
                                 n(s->lineColor),
                                 n(s->bgColor),
                                 n(s->sizeText),
                                 n(s->textColor),
                                 s->typeText,
                                 n(s->wi),
                                 n(s->he),
                                 n(s->wiTri),
                                 n(s->heTri),
                                 n(s->offs),
                                 s->type,
                                 s->align,
                                 s->txt,
                                 n(s->alphaColor),
                                 s->txt.isNull() ? "null" : "text"}
                         .join(u'/');
        }
    }
    return parts.join(QStringLiteral(" | "));
}

// The reader is destroyed on return, so feed must use the calls that finish at once. A background
// call would be dropped with its reader and leave calls at 0.
DraOutcome readWith(const std::function<void(DraReader&)>& feed)
{
    DraReader reader;
    DraOutcome outcome;
    watch(reader, outcome);
    feed(reader);
    return outcome;
}

// Reads a recording array both ways: as a value tree (the general path) and as the AMF3 bytes
// a reply or a favourite holds (straight into the records when it has the site's shape). The
// two must agree; what they give is returned, or a failure that shows both.
DraOutcome readArray(const Value& loadArr)
{
    // This path starts from the value tree itself, so neither serialising nor parsing of bytes
    // takes part in it.
    const DraOutcome tree = readWith([&](DraReader& r) { r.processLoadArr(loadArr); });
    const QByteArray bytes = DraRecordingWriter::amf3(loadArr);
    const DraOutcome straight = readWith([&](DraReader& r) { r.processBytes(bytes); });
    // Two equal failures also count as agreement, and the failed outcome is then returned. Callers
    // therefore still have to check recording before using it.
    if (describe(tree) != describe(straight)) {
        DraOutcome differ;
        // The two-argument form replaces both markers in one pass, so a percent sign within the
        // first description cannot be mistaken for a marker.
        differ.failure = QStringLiteral("the readers disagree:\n  tree  %1\n  bytes %2")
                             .arg(describe(tree), describe(straight));
        // No recording is set here, so a caller's usual check of recording fails and prints both
        // descriptions.
        differ.calls = 1;
        return differ;
    }
    return straight;
}

// A recording array of the given tool objects, each with the given item list, start times
// 0, 1, 2 … and a 100 × 100 canvas.
Value recordingOf(const QList<Value>& tools, const QList<Value>& lists)
{
    // One start time per tool, equal to its index: three tools give 0, 1, 2. The lists are not
    // padded, so callers pass one for each tool.
    Array starts;
    for (qsizetype k = 0; k < tools.size(); ++k) {
        starts.dense.append(Value(int(k)));
    }
    // The position is the meaning: slot 2 holds the step times, 3 the tools, 4 the item lists, 5
    // the start times, and 8 and 9 the canvas size. Slots 0, 1, 6 and 7 are not read, and tests
    // overwrite them to prove it.
    return Array{Value(7), Value(), Array{}, Array(tools), Array(lists),
                 starts,   Value(), Value(), Value(100),   Value(100)};
}

// Takes Values rather than numbers so a case can pass text, null or a boolean where a number
// belongs.
Value point(const Value& time, const Value& x, const Value& y)
{
    return Object{
        {QStringLiteral("time"), time}, {QStringLiteral("x"), x}, {QStringLiteral("y"), y}};
}

// A complete tool except for typeLine, which is left out unless given. Leaving it out is a case of
// its own: the tool then takes over the line type in force.
Value pen(std::optional<Value> typeLine = std::nullopt)
{
    Object tool{{QStringLiteral("holst"), "Drawing"}, {QStringLiteral("name"), "DRAW"},
                {QStringLiteral("pxLine"), 3},        {QStringLiteral("lineColor"), 0},
                {QStringLiteral("bgColor"), 0},       {QStringLiteral("alphaLine"), 1},
                {QStringLiteral("alphaBg"), 1},       {QStringLiteral("sizeAirSmugleBrush"), 0},
                {QStringLiteral("posBrush"), 0},      {QStringLiteral("alphaHolst1"), 1},
                {QStringLiteral("alphaHolst2"), 1}};
    // The member is added only when there is a value, so the default is a truly absent name and
    // not a present one with an empty value.
    if (typeLine) {
        tool.insert(QStringLiteral("typeLine"), *typeLine);
    }
    return tool;
}

// Cases vary only align and alphaColor. The rest is fixed, and items() checks against these very
// values, so a change here must be made there too.
Value balloonItem(const Value& align, std::optional<Value> alphaColor)
{
    // The values differ from one another and offs is negative, so a field read into the wrong
    // place or stripped of its sign is noticed.
    Object item{{QStringLiteral("holst"), "Drawing"},
                {QStringLiteral("time"), 0},
                {QStringLiteral("x"), 10},
                {QStringLiteral("y"), 20},
                {QStringLiteral("pxLine"), 2},
                {QStringLiteral("lineColor"), 0x112233},
                {QStringLiteral("bgColor"), 0xffffff},
                {QStringLiteral("sizeText"), 14},
                {QStringLiteral("textColor"), 0x445566},
                {QStringLiteral("typeText"), "Regular"},
                {QStringLiteral("wi"), 90},
                {QStringLiteral("he"), 60},
                {QStringLiteral("wiTri"), 20},
                {QStringLiteral("heTri"), 25},
                {QStringLiteral("offs"), -5},
                {QStringLiteral("type"), "down"},
                {QStringLiteral("align"), align},
                {QStringLiteral("txt"), "Hello"}};
    // As with typeLine in pen(), nullopt means the name does not occur at all.
    if (alphaColor) {
        item.insert(QStringLiteral("alphaColor"), *alphaColor);
    }
    return item;
}

// Every field of every record, compared with what was written.
void compareRecords(const DecodedRecording& got, const RecordingBuilder& want)
{
    // A failed QCOMPARE returns from this helper only: the test is marked as failed, but its
    // caller carries on. Within the helper that return is what keeps the loops below from indexing
    // past a shorter vector.
    QCOMPARE(got.arrTool.size(), want.arrTool.size());
    for (std::size_t k = 0; k < want.arrTool.size(); ++k) {
        const auto& a = got.arrTool[k];
        const auto& b = want.arrTool[k];
        QCOMPARE(a.holst, b.holst);
        QCOMPARE(a.name, b.name);
        // QCOMPARE treats doubles as equal within a tiny relative tolerance, so this is not a
        // bit-for-bit check.
        QCOMPARE(a.pxLine, b.pxLine);
        QCOMPARE(a.lineColor, b.lineColor);
        QCOMPARE(a.bgColor, b.bgColor);
        QCOMPARE(a.alphaLine, b.alphaLine);
        QCOMPARE(a.alphaBg, b.alphaBg);
        QCOMPARE(a.sizeAirSmugleBrush, b.sizeAirSmugleBrush);
        QCOMPARE(a.posBrush, b.posBrush);
        QCOMPARE(a.alphaHolst1, b.alphaHolst1);
        QCOMPARE(a.alphaHolst2, b.alphaHolst2);
        QCOMPARE(a.typeLine, b.typeLine);
    }
    QCOMPARE(got.arrDraw.size(), want.arrDraw.size());
    for (std::size_t k = 0; k < want.arrDraw.size(); ++k) {
        const auto& a = got.arrDraw[k];
        const auto& b = want.arrDraw[k];
        // Presence is compared before anything is dereferenced and the count before anything is
        // indexed, so a mismatch ends here as a failed check.
        QCOMPARE(bool(a.points), bool(b.points));
        QCOMPARE(bool(a.states), bool(b.states));
        QCOMPARE(a.count(), b.count());
        for (int j = 0; j < b.count(); ++j) {
            const auto& p = (*a.points)[std::size_t(j)];
            const auto& q = (*b.points)[std::size_t(j)];
            QCOMPARE(p.time, q.time);
            QCOMPARE(p.x, q.x);
            QCOMPARE(p.y, q.y);
        }
        // Looking at want alone is enough, because the check above has shown that got has states
        // exactly when want does.
        if (b.states) {
            for (int j = 0; j < b.count(); ++j) {
                // The list elements are pointers, so both sides are dereferenced twice to compare
                // the contents and not the addresses.
                const auto& s = *(*a.states)[std::size_t(j)];
                const auto& t = *(*b.states)[std::size_t(j)];
                QCOMPARE(s.holst, t.holst);
                QCOMPARE(s.pxLine, t.pxLine);
                QCOMPARE(s.lineColor, t.lineColor);
                QCOMPARE(s.bgColor, t.bgColor);
                QCOMPARE(s.sizeText, t.sizeText);
                QCOMPARE(s.textColor, t.textColor);
                QCOMPARE(s.typeText, t.typeText);
                QCOMPARE(s.wi, t.wi);
                QCOMPARE(s.he, t.he);
                QCOMPARE(s.wiTri, t.wiTri);
                QCOMPARE(s.heTri, t.heTri);
                QCOMPARE(s.offs, t.offs);
                QCOMPARE(s.type, t.type);
                QCOMPARE(s.align, t.align);
                QCOMPARE(s.x, t.x);
                QCOMPARE(s.y, t.y);
                QCOMPARE(s.time, t.time);
                QCOMPARE(s.txt, t.txt);
                QCOMPARE(s.alphaColor, t.alphaColor);
            }
        }
    }
    // Whole vectors are compared, so a missing or surplus time fails as well as a changed one.
    QCOMPARE(got.arrTimeTool, want.arrTimeTool);
    QCOMPARE(got.arrPoint, want.arrPoint);
}

// A recording with every kind of tool use, reals with fractions, both layers, line types that
// the running rule keeps as they are, a balloon and a CLEAR.
RecordingBuilder sampleRecording()
{
    // The order of the pens matters. Once a part has line type 1, a later part with 0 would be
    // read back as 1, so the parts from the curve onwards use only 1 or 3 and come back as
    // written.
    RecordingBuilder rec;
    RecordingBuilder::Pen red;
    red.lineColor = 0xff0000;
    // 2.5 and 0.35 cannot be stored as AMF3 integers, so these fields travel as doubles.
    red.pxLine = 2.5;
    red.alphaLine = 0.35;
    rec.draw({{10, 10}, {20, 15}, {30, 25}}, red).stepEnd();
    RecordingBuilder::Pen sketch;
    sketch.holst = QStringLiteral("Sketching");
    sketch.alphaHolst1 = 0.4;
    sketch.alphaHolst2 = 0.7;
    rec.air({{5, 5}, {600, 5}}, sketch);
    RecordingBuilder::Pen curve;
    curve.typeLine = 1;
    // The two points are opposite corners of the 640 by 480 canvas that most tests give this
    // recording.
    rec.line({{0, 0}, {639, 479}}, curve).stepEnd();
    rec.balloon({{100, 100}, {110, 120}}, curve);
    RecordingBuilder::Pen smooth;
    smooth.typeLine = 3;
    rec.clear(smooth);
    // Starts as a copy of smooth to keep line type 3, then gives the brush and background fields
    // values that differ from one another, so a swap between them would show.
    RecordingBuilder::Pen brush = smooth;
    brush.posBrush = 2;
    brush.sizeAirSmugleBrush = 12;
    brush.bgColor = 0x00ff00;
    brush.alphaBg = 0.25;
    rec.use(QStringLiteral("BRUSH"), {{50, 60}, {70, 80}, {90, 100}}, brush).stepEnd();
    return rec;
}

// The least a player needs as its host: it remembers the busy flag it was given and ignores the
// request for further tutorials.
class QuietHost final : public player::TutorialHost {
public:
    bool busy = false;
    void setBusyIndicatorVisible(bool visible) override { busy = visible; }
    bool busyIndicatorVisible() const override { return busy; }
    void showNextTutorials() override {}
};

// Hands a recording to a player the way the screen does and waits for its first render.
void playFirstRender(DecodedRecording r, double expectedEnd)
{
    // Declared before the player so that it is destroyed after it; the player is handed a plain
    // pointer to this host.
    QuietHost host;
    player::Tutorial tutorial;
    tutorial.setHost(&host);
    // The vectors are moved out, while width, height and fileType are read from members that no
    // move touches, so the order in which the arguments are evaluated does not matter. The
    // recording is spent afterwards.
    tutorial.initXML(r.width, r.height, std::move(r.arrTool), std::move(r.arrDraw),
                     std::move(r.arrTimeTool), std::move(r.arrPoint), player::Tutorial::MODE_VIEW,
                     r.fileType);
    // Read directly after initXML, so the end time must be known by the time that call returns.
    QCOMPARE(tutorial.getEndTime(), expectedEnd);
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A short write counts as failure. The file is closed when the function returns, which flushes
    // it before another process reads it.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

// Qt Test runs each private slot as a test, after initTestCase. A slot whose name ends in _data
// fills the table for the slot named before that ending, which then runs once per row.
class tst_DraReader final : public QObject {
    Q_OBJECT

private slots:
    // Registers the class names in the shared registry before any test writes or reads typed
    // objects. The names with "Ascript." are the ones that stand in the bytes; the short ones are
    // used in the code, as in the typed points below.
    void initTestCase()
    {
        auto& aliases = platform::amf3::ClassAliases::shared();
        aliases.registerAlias(QStringLiteral("Ascript.TypeTool"), QStringLiteral("TypeTool"));
        aliases.registerAlias(QStringLiteral("Ascript.TypeDrawAll"), QStringLiteral("TypeDrawAll"));
    }

    // Written here, compressed, served by load.php as Base64, and read back.
    void servedRecordingReadsBackExactly()
    {
        // Declared before the server, so the folder is removed only after the server object is
        // gone.
        QTemporaryDir root;
        QVERIFY(root.isValid());
        QVERIFY(QDir(root.path()).mkpath(QStringLiteral("site/recordings")));
        const RecordingBuilder rec = sampleRecording();
        const Value loadArr = DraRecordingWriter::recordingArray(rec, 640, 480);
        const QByteArray bytes = DraRecordingWriter::amf3(loadArr);
        // Makes sure the tools are written under their registered class name. Without this, a
        // writer that fell back to anonymous objects could pass unnoticed.
        QVERIFY(bytes.contains("Ascript.TypeTool"));
        QVERIFY(writeFile(root.filePath(QStringLiteral("site/recordings/5001.dra")),
                          DraRecordingWriter::compress(bytes)));
        const QJsonArray categories{QJsonObject{{"category_id", "1"}, {"name", "Animals"}}};
        // xml_file is relative to the site folder: "recordings/5001.dra" is the file written above
        // as site/recordings/5001.dra, and the request below asks for the same path under the
        // server's origin.
        const QJsonArray tutorials{QJsonObject{{"video_id", "5001"},
                                               {"title", "Round trip"},
                                               {"category_id", "1"},
                                               {"xml_file", "recordings/5001.dra"}}};
        QVERIFY(writeFile(root.filePath(QStringLiteral("categories.json")),
                          QJsonDocument(categories).toJson()));
        QVERIFY(writeFile(root.filePath(QStringLiteral("tutorials.json")),
                          QJsonDocument(tutorials).toJson()));

        // Started only after the recording and both catalogue files are in place.
        testsupport::CatalogueServerProcess server(root.path());
        QVERIFY2(server.start(), qPrintable(server.failure()));

        platform::net::HttpRequest request(QUrl(server.origin() + "/quorvex/load.php"),
                                           platform::net::HttpRequest::Method::Post);
        request.setVariable(QStringLiteral("path"), server.origin() + "/recordings/5001.dra");
        // Both spies are attached before send(), so neither signal can be missed.
        QSignalSpy result(&request, &platform::net::HttpRequest::result);
        QSignalSpy fault(&request, &platform::net::HttpRequest::fault);
        request.send();
        // Waits for either signal, so a fault ends the wait at once and its text is shown by the
        // next check instead of a bare timeout.
        QTRY_VERIFY_WITH_TIMEOUT(!result.isEmpty() || !fault.isEmpty(), 10000);
        // value(0) gives an empty default on an empty list, so forming the message is harmless
        // when no fault came.
        QVERIFY2(fault.isEmpty(), qPrintable(fault.value(0).value(0).toString()));

        DraReader reader;
        DraOutcome outcome;
        watch(reader, outcome);
        reader.processReply(result.at(0).at(0).toString());
        // processReply reports before it returns, so there is no wait here, and exactly one report
        // is allowed.
        QCOMPARE(outcome.calls, 1);
        QVERIFY2(outcome.recording, qPrintable(outcome.failure.value_or(QString())));
        compareRecords(*outcome.recording, rec);
        QCOMPARE(outcome.recording->width, 640.0);
        QCOMPARE(outcome.recording->height, 480.0);
        QCOMPARE(outcome.recording->fileType, QStringLiteral("dra"));
        // The inflated bytes are kept for a favourite.
        QCOMPARE(reader.currentByteArray, bytes);
        QVERIFY(reader.tutorialLoaded);
    }

    // A favourite's stored bytes enter at the AMF3 step.
    void storedBytesReplay()
    {
        // The canvas is 300 by 200 here, and the bytes go in neither compressed nor Base64
        // encoded.
        const RecordingBuilder rec = sampleRecording();
        const QByteArray bytes =
            DraRecordingWriter::amf3(DraRecordingWriter::recordingArray(rec, 300, 200));
        DraReader reader;
        DraOutcome outcome;
        watch(reader, outcome);
        reader.processBytes(bytes);
        QVERIFY2(outcome.recording, qPrintable(outcome.failure.value_or(QString())));
        compareRecords(*outcome.recording, rec);
        QCOMPARE(reader.currentByteArray, bytes);

        // A later bad recording leaves no bytes behind to be stored.
        reader.processBytes(QByteArray("\x04\x05", 2));
        // The outcome still holds the first recording at this point, so the failure and the
        // emptied bytes are what show the second result.
        QVERIFY(outcome.failure);
        QVERIFY(reader.currentByteArray.isEmpty());
    }

    // The line type in force carries over from tool to tool. A tool with no typeLine, or with 0,
    // takes the current one; 1 and 3 replace it.
    void lineTypes()
    {
        // Absent, 3, absent, 0, 1, absent.
        const QList<Value> tools{pen(),         pen(Value(3)),   pen(),
                                 pen(Value(0)), pen(Value(1.0)), pen()};
        QList<Value> lists;
        for (int k = 0; k < tools.size(); ++k) {
            // The point's time equals the tool's index and so its start time, which keeps each
            // part consistent with recordingOf().
            lists << Value(Array{point(Value(k), Value(1), Value(1))});
        }
        const auto outcome = readArray(recordingOf(tools, lists));
        QVERIFY2(outcome.recording, qPrintable(outcome.failure.value_or(QString())));
        QList<int> got;
        for (const auto& t : outcome.recording->arrTool) {
            got << t.typeLine;
        }
        // Traced: the first tool has nothing to take over and gives 0; 3 is then set and kept
        // through the absent one and the explicit 0; 1.0, a double, switches to 1, which the last
        // tool keeps.
        QCOMPARE(got, (QList<int>{0, 3, 3, 3, 1, 1}));
    }

    void items_data()
    {
        QTest::addColumn<Value>("item");
        QTest::addColumn<QString>("expected");
        QTest::newRow("align makes a balloon, alphaColor absent is 1")
            << balloonItem("center", std::nullopt) << "balloon center alpha 1";
        // Zero is treated as if it were missing, so a stored 0 comes back as fully opaque.
        QTest::newRow("alphaColor 0 is 1")
            << balloonItem("center", Value(0)) << "balloon center alpha 1";
        QTest::newRow("alphaColor not a number is 1")
            << balloonItem("left", Value("x")) << "balloon left alpha 1";
        QTest::newRow("alphaColor 0.5 stays")
            << balloonItem("right", Value(0.5)) << "balloon right alpha 0.5";
        // Only a non-empty text in align makes a balloon. This item carries all the other balloon
        // fields and is still read as a point.
        QTest::newRow("empty align is a point") << balloonItem("", Value(0.5)) << "point 0:10,20";
        QTest::newRow("align that is no text is a point")
            << balloonItem(Value(3), Value(0.5)) << "point 0:10,20";
        // Coordinates become unsigned 32-bit integers: 12.9 is cut to 12, not rounded to 13, and
        // -1 wraps to 2^32 - 1 = 4294967295.
        QTest::newRow("fraction dropped, negative wraps")
            << point(Value(0), Value(12.9), Value(-1)) << "point 0:12,4294967295";
        // AMF3 has separate encodings for integers and doubles, and a writer may use either for a
        // whole number, so 2.0 and 7 must both be accepted.
        QTest::newRow("integers and doubles alike")
            << point(Value(2.0), Value(7), Value(8.0)) << "point 2:7,8";
        // Members of a typed object are listed in its class description and not beside each value.
        // The order y, time, x shows that values are matched by name and not by position.
        QTest::newRow("sealed members of a typed point")
            << Value(
                   Object::typed(QStringLiteral("TypeDrawAll"), {{QStringLiteral("y"), Value(5)},
                                                                 {QStringLiteral("time"), Value(0)},
                                                                 {QStringLiteral("x"), Value(4)}}))
            << "point 0:4,5";
        // Both time and y are absent here. Points read a missing number as 0, unlike tools, where
        // it becomes not-a-number.
        QTest::newRow("missing numbers read as 0")
            << Value(Object{{QStringLiteral("x"), Value(4)}}) << "point 0:4,0";
    }
    void items()
    {
        QFETCH(Value, item);
        QFETCH(QString, expected);
        // One tool with one list of one item, so the item under test is found at index 0
        // throughout.
        const auto outcome = readArray(recordingOf({pen()}, {Value(Array{item})}));
        QVERIFY2(outcome.recording, qPrintable(outcome.failure.value_or(QString())));
        const auto& list = outcome.recording->arrDraw.at(0);
        QString got;
        // states is set only when some item in the list is a balloon, so its presence tells which
        // form this single item took.
        if (list.states) {
            const auto& s = *list.states->at(0);
            got =
                QStringLiteral("balloon %1 alpha %2").arg(s.align, formatstest::num(s.alphaColor));
            // The other fields land in their own places, whatever the constructor's order.
            QCOMPARE((std::array<std::uint32_t, 3>{s.time, s.x, s.y}),
                     (std::array<std::uint32_t, 3>{0, 10, 20}));
            // Expected values are those fixed in balloonItem().
            QCOMPARE(s.lineColor, double(0x112233));
            QCOMPARE(s.textColor, double(0x445566));
            QCOMPARE(s.typeText, QStringLiteral("Regular"));
            QCOMPARE(s.heTri, 25.0);
            QCOMPARE(s.offs, -5.0);
            QCOMPARE(s.type, QStringLiteral("down"));
            QCOMPARE(s.txt, QStringLiteral("Hello"));
        } else {
            const auto& p = (*list.points)[0];
            got = QStringLiteral("point %1:%2,%3").arg(p.time).arg(p.x).arg(p.y);
        }
        // For a balloon this covers align and alphaColor, for a point its time and position. A row
        // that took the wrong form fails here because the texts begin differently.
        QCOMPARE(got, expected);
    }

    // Each item is what its own align makes it: a balloon's list may hold points among its
    // states, and they stay on the timeline in their places.
    void pointsAmongBalloonStates()
    {
        // The object is copied out of the temporary within this statement, while the temporary
        // still exists; the changes below touch only the copy.
        Object withoutAlign = *balloonItem("", Value(0.5)).object();
        withoutAlign.insert(QStringLiteral("time"), Value(1));
        withoutAlign.insert(QStringLiteral("x"), Value(11));
        Object last = *balloonItem("left", std::nullopt).object();
        last.insert(QStringLiteral("time"), Value(2));
        // Items in order: a plain point, a balloon with an empty align and hence a point, then two
        // real balloons.
        const Value list(Array{point(Value(0), Value(5), Value(6)), Value(withoutAlign),
                               balloonItem("center", std::nullopt), Value(last)});
        Value balloonTool = pen();
        balloonTool.mutableObject().insert(QStringLiteral("name"), Value("BALLOON"));
        const auto outcome = readArray(recordingOf({balloonTool}, {list}));
        QVERIFY2(outcome.recording, qPrintable(outcome.failure.value_or(QString())));
        // The third item has time 0 after an item with time 1, and it stays third: items keep the
        // order of the file and are not sorted by time.
        QCOMPARE(formatstest::tools(*outcome.recording),
                 QStringLiteral("BALLOON w3 c0x0/0x0 a1/1 s0 p0 h1/1 t0 @0 "
                                "[0:5,6 1:11,20 0:10,20 balloon center 2:10,20 balloon left]"));
        const drawing::ToolItems& items = outcome.recording->arrDraw.at(0);
        // Two balloons are enough to give the whole list states, and the points are counted among
        // them, so an index means the same item in either view.
        QVERIFY(items.states);
        QCOMPARE(items.count(), 4);
        QCOMPARE(items.states->size(), std::size_t(4));
        QCOMPARE(items.timeAt(1), std::optional<std::uint32_t>(1));
        QCOMPARE(items.positionAt(3), (std::optional<std::pair<std::uint32_t, std::uint32_t>>(
                                          std::make_pair(10u, 20u))));
        // The points keep nothing of the balloon fields an empty align leaves behind.
        QVERIFY(!items.states->at(1)->isState());
        // The item was written with the text "Hello", so a null txt shows that it was dropped and
        // not copied along.
        QVERIFY(items.states->at(1)->txt.isNull());
        // A list without any state is points alone.
        const auto plain = readArray(recordingOf(
            {pen()},
            {Value(Array{point(Value(0), Value(1), Value(1)), balloonItem("", std::nullopt)})}));
        QVERIFY(plain.recording);
        // The second item has an empty align, so neither item is a balloon and no states are
        // created.
        QVERIFY(!plain.recording->arrDraw.at(0).states);
        QCOMPARE(plain.recording->arrDraw.at(0).count(), 2);
    }

    // What the site writes is read straight from the bytes; anything else goes through the
    // value tree. Either way both readers agree (readArray checks it).
    void siteShapeIsReadStraight_data()
    {
        QTest::addColumn<Value>("loadArr");
        QTest::addColumn<bool>("straight");

        QTest::newRow("every kind of tool use")
            << DraRecordingWriter::recordingArray(sampleRecording(), 640, 480) << true;

        // The x values 20.5, 21.5 and 22.5 are doubles beside integer times and y values, and the
        // members are not in the usual order; neither sends the bytes to the value tree.
        Array ordered;
        for (int i = 0; i < 3; ++i) {
            ordered.dense.append(Object::typed(QStringLiteral("TypeDrawAll"),
                                               {{QStringLiteral("y"), Value(10 + i)},
                                                {QStringLiteral("time"), Value(i)},
                                                {QStringLiteral("x"), Value(20.5 + i)}}));
        }
        QTest::newRow("typed points with members in their own order")
            << recordingOf({pen()}, {Value(ordered)}) << true;

        // "extra" is a name the records do not use. The direct reader has to step over its value
        // and still pick up the time and x that follow.
        const Value anonymous(Object{{QStringLiteral("y"), Value(3)},
                                     {QStringLiteral("extra"), Value("x")},
                                     {QStringLiteral("time"), Value(0)},
                                     {QStringLiteral("x"), Value(2.75)}});
        QTest::newRow("anonymous items, members in any order")
            << recordingOf({pen()}, {Value(Array{anonymous})}) << true;

        // x is 1 as a sealed member and 99 as a dynamic one, and align is first empty and then
        // "center". With the first of each counting, this is a point at 1,2; taking the later ones
        // would give a balloon at x 99.
        Object twice = Object::typed(
            QStringLiteral("TypeDrawAll"),
            {{QStringLiteral("time"), 0}, {QStringLiteral("x"), 1}, {QStringLiteral("y"), 2}});
        // The object must be marked dynamic for the members appended below to belong to its shape.
        twice.dynamic = true;
        twice.dynamicMembers.append(Member{QStringLiteral("x"), Value(99)});
        twice.dynamicMembers.append(Member{QStringLiteral("align"), Value("")});
        twice.dynamicMembers.append(Member{QStringLiteral("align"), Value("center")});
        QTest::newRow("a name given twice: the first counts")
            << recordingOf({pen()}, {Value(Array{Value(twice)})}) << true;

        // These values are of the wrong type but not of the wrong shape, so they are converted in
        // place without turning to the value tree.
        QTest::newRow("numbers as text, booleans and nothing read as 0")
            << recordingOf({pen()}, {Value(Array{point(Value("12"), Value(true), Value::null())})})
            << true;

        // The object under "meta" has its own y of 50, which must not be taken for the item's y.
        // The plain point after this item shows that reading resumes at the right byte once the
        // nested values are passed.
        Object nested{{QStringLiteral("time"), Value(0)},
                      {QStringLiteral("x"), Value(Array{Value(1), Value(Object{})})},
                      {QStringLiteral("meta"), Value(Object{{QStringLiteral("y"), Value(50)}})},
                      {QStringLiteral("y"), Value(QByteArray("\x01"))}};
        QTest::newRow("members holding arrays, objects and bytes")
            << recordingOf({pen()},
                           {Value(Array{Value(nested), point(Value(1), Value(4), Value(5))})})
            << true;

        // Slots that are not read still occupy bytes in front of those that are. A date, an object
        // and nested arrays must each be stepped over at their full length to reach the tools, the
        // lists and the canvas size.
        Value odd = recordingOf({pen()}, {Value(Array{point(Value(0), Value(1), Value(1))})});
        odd.mutableArray().dense[0] = Value(platform::amf3::Date{1e12});
        odd.mutableArray().dense[1] = Value(Object{{QStringLiteral("time"), Value(7)}});
        odd.mutableArray().dense[6] = Value(Array{Value("x"), Value(Array{Value(2.5)})});
        odd.mutableArray().dense.append(Value(QByteArray("\x01\x02")));
        odd.mutableArray().insert(QStringLiteral("extra"), Value(Object{}));
        QTest::newRow("unread slots holding anything") << odd << true;

        Array withNamed{point(Value(0), Value(1), Value(1))};
        // AMF3 writes the named entries of an array before its numbered ones, so the reader must
        // pass "note" to get to the point.
        withNamed.insert(QStringLiteral("note"), Value("ignored"));
        QTest::newRow("an item list with named entries")
            << recordingOf({pen()}, {Value(withNamed)}) << true;

        // The second use of the same object is written as a reference to the first. The direct
        // reader gives up on this, and the recording still loads through the value tree.
        const Value shared = point(Value(0), Value(8), Value(9));
        QTest::newRow("one point object given twice")
            << recordingOf({pen()}, {Value(Array{shared, shared})}) << false;
        Value sharedTools =
            recordingOf({pen()}, {Value(Array{point(Value(0), Value(1), Value(1))})});
        // Slot 1 comes before slot 3, so the full array is written in the unread slot, and the
        // slot where the tools are looked for holds only a reference to it.
        sharedTools.mutableArray().dense[1] = sharedTools.array()->at(3);
        QTest::newRow("the tools array given twice") << sharedTools << false;
    }
    void siteShapeIsReadStraight()
    {
        QFETCH(Value, loadArr);
        QFETCH(bool, straight);
        const auto outcome = readArray(loadArr);
        // Rows expecting false must load as well: straight tells which path is taken, not whether
        // the recording is valid.
        QVERIFY2(outcome.recording, qPrintable(outcome.failure.value_or(QString())));
        const QByteArray bytes = DraRecordingWriter::amf3(loadArr);
        // processBytes does not reveal which path it took, so the direct reader is called on its
        // own. An empty result means it declined the shape.
        QCOMPARE(DraReader::decodeRecording(bytes).has_value(), straight);
    }

    // More items than a recording may hold fail before they are read, whatever their shape.
    void tooManyPoints()
    {
        // The limit is tested from both sides: one point more must fail, and exactly this number
        // must load.
        const std::uint32_t most = std::uint32_t(player::RecordingLimits::MAX_POINTS);
        const auto outcome = readWith(
            [&](DraReader& r) { r.processBytes(DraRecordingWriter::pointsRecording(most + 1)); });
        QVERIFY(!outcome.recording);
        // The failure is tested for presence before its text is searched, so a reader that
        // reported nothing gives a failed check and not a bad access.
        QVERIFY2(outcome.failure && outcome.failure->contains(QStringLiteral("more than")),
                 qPrintable(outcome.failure.value_or(QString())));
        const auto loaded = readWith(
            [&](DraReader& r) { r.processBytes(DraRecordingWriter::pointsRecording(most)); });
        QVERIFY2(loaded.recording, qPrintable(loaded.failure.value_or(QString())));
        QCOMPARE(std::size_t(loaded.recording->arrDraw.at(0).count()),
                 player::RecordingLimits::MAX_POINTS);
        // The general reader agrees on a few.
        QCOMPARE(describe(readWith([&](DraReader& r) {
                     // decodeBytes gives the value tree, which then takes the general path, while
                     // the other side lets processBytes choose its own way.
                     r.processLoadArr(
                         DraReader::decodeBytes(DraRecordingWriter::pointsRecording(3)).value());
                 })),
                 describe(readWith([&](DraReader& r) {
                     r.processBytes(DraRecordingWriter::pointsRecording(3));
                 })));
    }

    // The screen's way: decoded on a worker thread, handed over from the event loop, exactly
    // as at once; stopped or destroyed, the reader hands nothing over.
    void decodesInTheBackground()
    {
        const QString reply = DraRecordingWriter::replyText(
            DraRecordingWriter::recordingArray(sampleRecording(), 640, 480));
        // The result of the direct call is the reference that each background result below is
        // compared with.
        const DraOutcome atOnce = readWith([&](DraReader& r) { r.processReply(reply); });
        QVERIFY(atOnce.recording);

        DraReader reader;
        DraOutcome outcome;
        watch(reader, outcome);
        reader.processReplyInBackground(reply);
        // The report is delivered from the event loop, which has not run since the call, so the
        // count is 0 even if the worker has already finished.
        QCOMPARE(outcome.calls, 0);
        // Runs the event loop until the report arrives, or fails after the default timeout.
        QTRY_COMPARE(outcome.calls, 1);
        QCOMPARE(describe(outcome), describe(atOnce));
        QCOMPARE(reader.currentByteArray, DraReader::decodeReply(reply).value());
        QVERIFY(reader.tutorialLoaded);

        // The body of the reply, with or without a byte-order mark, as the screen passes it.
        for (const QByteArray& body : {reply.toLatin1(), "\xEF\xBB\xBF" + reply.toLatin1()}) {
            // A new reader and outcome for each body, so the count of 1 cannot come from the
            // previous round.
            DraReader fromBody;
            DraOutcome got;
            watch(fromBody, got);
            fromBody.processReplyInBackground(body);
            QTRY_COMPARE(got.calls, 1);
            QCOMPARE(describe(got), describe(atOnce));
        }

        // The outcome is declared before its reader and so outlives it, as watch() needs.
        DraOutcome bad;
        DraReader failing;
        watch(failing, bad);
        failing.processBytesInBackground(QByteArray("\x04\x05", 2));
        QTRY_COMPARE(bad.calls, 1);
        QVERIFY(bad.failure);

        // Two readers share this outcome, so a single report from either makes the count at the
        // end wrong.
        DraOutcome dropped;
        DraReader stopped;
        watch(stopped, dropped);
        stopped.processReplyInBackground(reply);
        // Called before the event loop runs again, so at this moment the hand-over cannot have
        // happened yet.
        stopped.stop();
        // Held by pointer so that it can be destroyed while its decoding may still be under way.
        auto destroyed = std::make_unique<DraReader>();
        watch(*destroyed, dropped);
        destroyed->processReplyInBackground(reply);
        destroyed.reset();
        // Lets the jobs in the global pool end, then runs the event loop for 50 ms so that a
        // report already queued would arrive. Without these two steps a count of 0 would prove
        // nothing.
        QThreadPool::globalInstance()->waitForDone();
        QTest::qWait(50);
        QCOMPARE(dropped.calls, 0);
    }

    // Tool fields are found by name in any order, and a missing number becomes not-a-number and
    // not 0, so it stays distinguishable from a stored 0. Several fields of pen() are left out on
    // purpose.
    void toolFieldsByName()
    {
        // A dynamic anonymous object with integers, in an order of its own.
        const Value tool(Object{{QStringLiteral("alphaHolst2"), Value(0.5)},
                                {QStringLiteral("name"), "BRUSH"},
                                {QStringLiteral("posBrush"), Value(3)},
                                {QStringLiteral("holst"), "Sketching"},
                                {QStringLiteral("sizeAirSmugleBrush"), Value(14)},
                                {QStringLiteral("lineColor"), Value(0xabcdef)},
                                {QStringLiteral("pxLine"), Value(4.5)}});
        const auto outcome =
            readArray(recordingOf({tool}, {Value(Array{point(Value(0), Value(1), Value(1))})}));
        QVERIFY2(outcome.recording, qPrintable(outcome.failure.value_or(QString())));
        const auto& t = outcome.recording->arrTool.at(0);
        QCOMPARE(t.name, QStringLiteral("BRUSH"));
        QCOMPARE(t.holst, QStringLiteral("Sketching"));
        QCOMPARE(t.posBrush, 3.0);
        QCOMPARE(t.sizeAirSmugleBrush, 14.0);
        QCOMPARE(t.lineColor, double(0xabcdef));
        QCOMPARE(t.pxLine, 4.5);
        QCOMPARE(t.alphaHolst2, 0.5);
        // Missing numbers read as not-a-number.
        QVERIFY(std::isnan(t.alphaLine));
        // A comparison with == is false for not-a-number even against itself, hence isnan.
        QVERIFY(std::isnan(t.bgColor));
    }

    void unreadSlotsMayHoldAnything()
    {
        Value loadArr = recordingOf({pen()}, {Value(Array{point(Value(0), Value(1), Value(1))})});
        // A reference into loadArr, so the edits below change the array that is read afterwards.
        Array& slotList = loadArr.mutableArray();
        slotList.dense[0] = Value("not a number");
        slotList.dense[1] = Value(Object{{QStringLiteral("a"), Value(1)}});
        slotList.dense[6] = Value(QByteArray("\x01\x02"));
        slotList.dense[7] = Value::null();
        // Entries after the tenth, and named ones, are ignored; the length of the array need not
        // be exactly ten.
        slotList.dense.append(Value("an eleventh slot"));
        slotList.insert(QStringLiteral("extra"), Value(1));
        const auto outcome = readArray(loadArr);
        QVERIFY2(outcome.recording, qPrintable(outcome.failure.value_or(QString())));
        // The canvas size comes from slots 8 and 9, behind the altered ones, so it would be wrong
        // if the changes had shifted anything.
        QCOMPARE(formatstest::canvas(*outcome.recording), QStringLiteral("100x100"));
    }

    void stepTimesStayUnchanged()
    {
        Value loadArr =
            recordingOf({pen(), pen()}, {Value(Array{point(Value(0), Value(1), Value(1))}),
                                         Value(Array{point(Value(1), Value(1), Value(1))})});
        // The times are out of order, one has a fraction and the last is 0. They must come back
        // just so, neither sorted, rounded nor trimmed.
        loadArr.mutableArray().dense[2] = Value(Array{Value(9), Value(2.5), Value(0)});
        const auto outcome = readArray(loadArr);
        QVERIFY(outcome.recording);
        QCOMPARE(outcome.recording->arrPoint, (std::vector<double>{9, 2.5, 0}));
        QCOMPARE(outcome.recording->arrTimeTool, (std::vector<double>{0, 1}));
    }

    // What each reader hands over is what the player's initXML takes.
    void bothReadersFeedThePlayer()
    {
        // Declared first so that the virtual clock exists before the reader and the players, and
        // is destroyed after them.
        platform::timing::VirtualTime time;
        const RecordingBuilder rec = sampleRecording();
        DraOutcome dra = readArray(DraRecordingWriter::recordingArray(rec, 640, 480));
        QVERIFY(dra.recording);
        // The recording is moved into the player, so dra.recording must not be used after this
        // line.
        playFirstRender(std::move(*dra.recording), rec.endTime());

        std::optional<DecodedRecording> txt;
        player::TxtReader reader;
        reader.setOnLoaded([&](DecodedRecording r) { txt = std::move(r); });
        reader.processStr(QStringLiteral("data=_5Aff0000,l,100BD,EBF,G&stepdata=___1||2,"));
        // The text reader works on the virtual clock, so its hand-over is awaited by advancing
        // time and not by waiting.
        time.advance(1000);
        QVERIFY(txt);
        playFirstRender(std::move(*txt), 1);
        // Both players are gone by now. Another second gives anything still scheduled the chance
        // to run while the test is watching.
        time.advance(1000);
    }

    void brushList_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QStringList>("arrBrush"); // empty with a failure text: fails
        QTest::addColumn<QString>("failure");
        const QString p = QStringLiteral("http://site/quorvex/");
        QTest::newRow("in document order")
            << QByteArray("<list><instrument>b/one.png</instrument>"
                          "<instrument>b/two.png</instrument></list>")
            << QStringList{p + "b/one.png", p + "b/two.png"} << QString();
        QTest::newRow("blanks trimmed, other elements ignored")
            << QByteArray("<?xml version=\"1.0\"?>\n<list>\n  <name>x</name>\n"
                          "  <instrument>\n    b/one.png\n  </instrument>\n</list>")
            << QStringList{p + "b/one.png"} << QString();
        // The instrument within group is skipped; only those directly under the root count,
        // whatever the root contains besides.
        QTest::newRow("only children of the root")
            << QByteArray("<list><group><instrument>deep.png</instrument></group>"
                          "<instrument>top.png</instrument></list>")
            << QStringList{p + "top.png"} << QString();
        // No entries is a valid result and differs from a failure: the read succeeds with an empty
        // list.
        QTest::newRow("empty list") << QByteArray("<list/>") << QStringList{} << QString();
        QTest::newRow("not well-formed") << QByteArray("<list><instrument>a.png</list>")
                                         << QStringList{} << QStringLiteral("not well-formed");
        // Input of zero bytes has no root element, so it is an error, unlike the empty list above.
        QTest::newRow("no root") << QByteArray("") << QStringList{}
                                 << QStringLiteral("not well-formed");
        // The document is refused for declaring an entity, and the message must name the DTD, so a
        // mere complaint about the unknown name would not satisfy this row.
        QTest::newRow("entity declarations refused")
            << QByteArray("<!DOCTYPE l [<!ENTITY a \"aaaa\">]><l><instrument>&a;</instrument></l>")
            << QStringList{} << QStringLiteral("DTD");
    }
    void brushList()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QStringList, arrBrush);
        QFETCH(QString, failure);
        const auto result = player::BrushList::read(xml, QStringLiteral("http://site/quorvex/"));
        // An empty failure text marks the rows that must succeed; in the others it is a part of
        // the expected message.
        if (failure.isEmpty()) {
            // error() is asked for only when the read failed, since the message may be formed even
            // if the check passes.
            QVERIFY2(result.ok(), qPrintable(result.ok() ? QString() : result.error()));
            QCOMPARE(*result, arrBrush);
        } else {
            QVERIFY(!result.ok());
            QVERIFY2(result.error().contains(failure), qPrintable(result.error()));
        }
    }

    void appBrushListIsUnderTheDrawingFolder()
    {
        const auto result = player::BrushList::readAppList();
        QVERIFY2(result.ok(), qPrintable(result.ok() ? QString() : result.error()));
        // The size is checked first because the next line reads the first entry.
        QVERIFY(result->size() >= 4);
        QCOMPARE(result->at(0), shell::Constants::PATH() + QStringLiteral("brushes/brush1.png"));
        for (const QString& url : *result) {
            // The address is given as the message, so a failure names the entry that was refused.
            QVERIFY2(platform::net::isFetchableUrl(QUrl(url)), qPrintable(url));
        }
    }
};

// Supplies main() with an application object, which the waits on the event loop need. The
// generated moc file is included after it because the class with Q_OBJECT is defined in this
// source file and not in a header.
QTEST_MAIN(tst_DraReader)
#include "tst_DraReader.moc"
