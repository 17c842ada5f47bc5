/*
 * Writes recordings into each stored form and reads the result back with the player's own readers,
 * so a change on either side that breaks the match shows up here. The tests share two fixtures:
 * the plain strokes, which both forms can carry, and a richer recording built on top of them for
 * the compressed form. The compressed reader calls back before its process call returns, while the
 * text reader works through a scheduler and needs virtual time to pass. Records are flattened to
 * strings before they are compared, so a failure prints the differing values. The remaining tests
 * cover the refusals of the writers and the layout of the favourites files.
 */
#include "SampleRecordings.h"

#include "devtools/writers/DraWriter.h"
#include "devtools/writers/FavWriter.h"
#include "devtools/writers/TxtWriter.h"

#include "catalogue/Output.h"
#include "player/DraReader.h"
#include "player/TxtReader.h"

#include "platform/amf3/ClassAliases.h"
#include "platform/amf3/Reader.h"
#include "platform/timing/VirtualTime.h"

#include <QJsonObject>
#include <QTest>

using devtools::DraWriter;
using devtools::FavWriter;
using devtools::Recording;
using devtools::TxtWriter;
using drawing::ToolNames;
using player::DecodedRecording;

namespace {

// Flattens a tool to one line so that QCOMPARE can print both sides; a field left out here would
// go unchecked in the round trips.
QString describe(const drawing::TypeTool& t)
{
    // The two strings fill %1 and %2 in one call, and each later arg() takes the lowest marker
    // still open, so the order of the calls has to follow the order wanted in the text.
    return QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9 %10 %11 %12")
        .arg(t.holst, t.name)
        .arg(t.pxLine)
        .arg(t.lineColor)
        .arg(t.bgColor)
        .arg(t.alphaLine)
        .arg(t.alphaBg)
        .arg(t.sizeAirSmugleBrush)
        .arg(t.posBrush)
        .arg(t.alphaHolst1)
        .arg(t.alphaHolst2)
        .arg(t.typeLine);
}

// Gives one string per point or balloon state, so a failed comparison of two lists points at the
// record that differs. Either pointer may be null; with both null the list is empty.
QStringList describeItems(const drawing::ToolItems& items)
{
    QStringList out;
    if (items.points) {
        for (const auto& p : *items.points) {
            out << QStringLiteral("%1@%2,%3").arg(p.time).arg(p.x).arg(p.y);
        }
    }
    if (items.states) {
        for (const auto& s : *items.states) {
            // Ten significant digits keep a 24-bit colour exact: 0xffffff is 16777215, which the
            // default of six digits would shorten to 1.67772e+07.
            const auto n = [](double v) { return QString::number(v, 'g', 10); };
            out << QStringList{n(s->time),      n(s->x),         n(s->y),         s->holst,
                               n(s->pxLine),    n(s->lineColor), n(s->bgColor),   n(s->sizeText),
                               n(s->textColor), s->typeText,     n(s->wi),        n(s->he),
                               n(s->wiTri),     n(s->heTri),     n(s->offs),      s->type,
                               s->align,        s->txt,          n(s->alphaColor)}
                       .join(u' ');
        }
    }
    return out;
}

// A failed QCOMPARE returns from this helper but not from the test that called it; the failure is
// still recorded. The recording's id is not compared here; the array test checks it in slot 0.
void compareRecordings(const DecodedRecording& read, const Recording& written)
{
    QCOMPARE(read.width, written.width);
    QCOMPARE(read.height, written.height);
    // The count is compared before the loop, because a mismatch returns here and so keeps the loop
    // from indexing past the end of the tools read.
    QCOMPARE(read.arrTool.size(), written.arrTool.size());
    for (std::size_t k = 0; k < written.arrTool.size(); ++k) {
        QCOMPARE(describe(read.arrTool[k]), describe(written.arrTool[k]));
        QCOMPARE(describeItems(read.arrDraw[k]), describeItems(written.arrDraw[k]));
    }
    QCOMPARE(read.arrTimeTool, written.arrTimeTool);
    QCOMPARE(read.arrPoint, written.arrPoint);
}

// Every field of every kind of record the compressed form carries.
Recording richRecording()
{
    // The strokes occupy times 0 to 25, with steps ending at 16, 19 and 25; what is added below
    // continues from there.
    Recording recording = SampleRecordings::strokes();
    // The numeric fields of this tool all differ from one another, so two fields swapped between
    // writer and reader cannot cancel out.
    SampleRecordings::add(recording,
                          drawing::TypeTool(QStringLiteral("Sketching"), ToolNames::BRUSH, 2.5,
                                            0x123456, 0x654321, 0.75, 0.25, 24, 3, 0.4, 0.9, 1),
                          {{5, 6}, {7, 8}});
    SampleRecordings::add(recording,
                          drawing::TypeTool(QStringLiteral("Sketching"), ToolNames::CLEAR, 1, 0, 0,
                                            1, 1, 0, 0, 1, 1, 1),
                          {{1, 1}});
    // Balloon states are appended by hand because SampleRecordings::add builds lists of points
    // only. The tool, its start time and its list must each be pushed once, since the three arrays
    // run in parallel.
    auto states = std::make_shared<drawing::BalloonStates>();
    // The brush takes times 26 and 27 and the clear 28, so the balloon starts at 29 and its two
    // states lie at 29 and 30.
    double time = SampleRecordings::lastTime(recording) + 1;
    recording.arrTimeTool.push_back(time);
    for (int k = 0; k < 2; ++k) {
        // Position, height and text change with k, so the two states cannot be mistaken for each
        // other, and the symbol in the text takes the strings beyond Latin-1.
        states->push_back(std::make_shared<drawing::TypeBalloon>(
            QStringLiteral("Drawing"), time + k, 30 + k, 40, 3, 0x222222, 0xffffff, 18.5, 0x111111,
            QStringLiteral("Italic"), 120, 70 + k, 20, 30, -10.5, QStringLiteral("left"),
            QStringLiteral("center"), QStringLiteral("Hi ☺ %1").arg(k), 0.5));
    }
    // The line type runs on from the last tool that names one.
    recording.arrTool.push_back(drawing::TypeTool(QStringLiteral("Drawing"), ToolNames::BALLOON, 3,
                                                  0, 0, 1, 1, 0, 0, 1, 1, 1));
    recording.arrDraw.emplace_back(drawing::BalloonStatesPtr(std::move(states)));
    // The fourth step ends at 30, the time of the last balloon state.
    recording.arrPoint.push_back(time + 1);
    return recording;
}

// Reads text the way the player does and returns nothing when the reader fails or has not called
// back within the virtual time allowed; a failure message goes to the test log.
std::optional<DecodedRecording> readText(const QString& text)
{
    platform::timing::VirtualTime time;
    // The reader is declared after the clock whose scheduler it was given, so it is destroyed
    // first.
    player::TxtReader reader(time.scheduler());
    std::optional<DecodedRecording> out;
    reader.setOnLoaded([&](DecodedRecording recording) { out = std::move(recording); });
    reader.setOnFailed([](const QString& message) { qWarning() << message; });
    reader.processStr(text);
    time.advance(10000);
    return out;
}

} // namespace

class tst_RecordingWriters final : public QObject {
    Q_OBJECT

private slots:
    void draReplyReadsBackIntoTheSameRecords()
    {
        const Recording recording = richRecording();
        const auto reply = DraWriter::reply(recording);
        QVERIFY(reply.ok());
        std::optional<DecodedRecording> read;
        player::DraReader reader;
        reader.setOnLoaded([&](DecodedRecording r) { read = std::move(r); });
        // QFAIL inside the lambda leaves only the lambda. The failure is recorded, and the check
        // on read below then ends the test.
        reader.setOnFailed([](const QString& message) { QFAIL(qPrintable(message)); });
        reader.processReply(QString::fromLatin1(*reply));
        QVERIFY(read);
        compareRecordings(*read, recording);
        // What a favourite stores is the AMF3 array itself.
        QCOMPARE(reader.currentByteArray, *DraWriter::recordingBytes(recording));
    }

    void draArrayHasTenSlotsAndTypedRecords()
    {
        const auto bytes = DraWriter::recordingBytes(richRecording());
        QVERIFY(bytes.ok());
        // No class is registered in this table, so the records can be checked as generic objects
        // that carry the class name found in the stream.
        platform::amf3::ClassAliases none;
        const auto value =
            platform::amf3::Reader::decode(*bytes, platform::amf3::Reader::Options{{}, &none});
        QVERIFY(value.ok());
        QCOMPARE(value->array()->size(), 10);
        // Slot 0 holds the id that strokes() sets. Slot 3 holds the tools and slot 4 one list of
        // items for each tool, hence the extra index there.
        QCOMPARE(value->at(0).toNumber(), 42.0);
        QCOMPARE(value->at(3).at(0).object()->className, QStringLiteral("Ascript.TypeTool"));
        QCOMPARE(value->at(4).at(0).at(0).object()->className,
                 QStringLiteral("Ascript.TypeDrawAll"));
        QCOMPARE(value->at(8).toNumber(), 200.0);
        QCOMPARE(value->at(9).toNumber(), 150.0);
    }

    void draRefusesALineTypeTheReaderWouldCarryOver()
    {
        Recording recording = richRecording();
        // The last tool is the balloon, and the clear before it has line type 1. A 0 here would
        // come back from the reader as 1, so the writer has to report an error instead.
        recording.arrTool.back().typeLine = 0;
        const auto bytes = DraWriter::recordingBytes(recording);
        QVERIFY(!bytes.ok());
        QVERIFY(bytes.error().contains(QStringLiteral("line type")));
    }

    void draFilesAreTheSameForTheSameRecording()
    {
        // Each call builds its own recording, so equal bytes mean that nothing from the moment of
        // writing, such as a clock time or an address in memory, gets into the file.
        QCOMPARE(*DraWriter::siteFile(richRecording()), *DraWriter::siteFile(richRecording()));
        const QByteArray stream = *DraWriter::siteFile(richRecording());
        QCOMPARE(quint8(stream.at(0)), quint8(0x78)); // a zlib header
        // Once inflated, the site file is the same AMF3 array that a favourite stores.
        QCOMPARE(*player::DraReader::inflate(stream), *DraWriter::recordingBytes(richRecording()));
    }

    void txtReadsBackIntoTheSameRecords()
    {
        // The plain strokes are used because the text form cannot carry the brush tool, the sketch
        // layer or the other things the refusal test below lists.
        const Recording recording = SampleRecordings::strokes();
        const auto text = TxtWriter::write(recording);
        // The condition in the message keeps error() from being called on a successful result.
        QVERIFY2(text.ok(), text.ok() ? "" : qPrintable(text.error()));
        QVERIFY(text->startsWith(QStringLiteral("data=_")));
        QVERIFY(text->contains(QStringLiteral("&stepdata=___")));
        const auto read = readText(*text);
        QVERIFY(read);
        compareRecordings(*read, recording);
    }

    void letterCode_data()
    {
        QTest::addColumn<QString>("expanded");
        QTest::addColumn<QString>("compressed");
        // Here 12, 14, 16 and 18 become D, E, F and G, and the separator made of a bar and a space
        // becomes B.
        QTest::newRow("points") << "12,14| 16,18"
                                << "D,EBF,G";
        // A stands for the comma and 0x before a colour. In 100 the leading 10 becomes C and the
        // last 0 stays, which gives C0.
        QTest::newRow("tool") << "5,0xff0000,l,100| 12,14"
                              << "5Aff0000,l,C0BD,E";
        // 9 and 57 are odd; 58 is even but lies past the numbers that have a letter, so it stays
        // as well.
        QTest::newRow("odd and large numbers stay") << "9,57,58,100"
                                                    << "9,57,58,C0";
        // Bars without a following space are left alone: 16 becomes F and 20 becomes H, but the
        // double bars stay.
        QTest::newRow("steps") << "16||16,20||20,"
                               << "F||F,H||H,";
    }

    // The writer's two directions are checked against each other, and the reader's own expansion
    // against the same text, which ties the writer to what the player will understand.
    void letterCode()
    {
        QFETCH(QString, expanded);
        QFETCH(QString, compressed);
        QCOMPARE(TxtWriter::compress(expanded), compressed);
        QCOMPARE(TxtWriter::expand(compressed), expanded);
        QCOMPARE(player::TxtReader::RMDuncompress(compressed), expanded);
    }

    // Each number selects a case in the switch of the test below, so a new row needs a new case
    // there.
    void txtRefusesWhatItCannotCarry_data()
    {
        QTest::addColumn<int>("change");
        QTest::newRow("brush tool") << 0;
        QTest::newRow("sketch layer") << 1;
        QTest::newRow("fractional width") << 2;
        QTest::newRow("canvas past the points") << 3;
        QTest::newRow("layer opacity") << 4;
        QTest::newRow("curve line type") << 5;
    }

    void txtRefusesWhatItCannotCarry()
    {
        QFETCH(int, change);
        Recording recording = SampleRecordings::strokes();
        // This is the blue line. The unchanged recording is accepted in the round trip above, so a
        // refusal here comes from the one change made.
        auto& tool = recording.arrTool[1];
        switch (change) {
        case 0:
            tool.name = ToolNames::BRUSH;
            break;
        case 1:
            tool.holst = QStringLiteral("Sketching");
            break;
        case 2:
            tool.pxLine = 2.5;
            break;
        case 3:
            // The farthest point is at x = 197 and the text form's canvas ends three pixels past
            // it, at 200, so a width of 201 has no way to be stored.
            recording.width += 1;
            break;
        case 4:
            tool.alphaHolst1 = 0.5;
            break;
        case 5:
            tool.typeLine = 1;
            break;
        }
        const auto text = TxtWriter::write(recording);
        QVERIFY(!text.ok());
        QVERIFY(!text.error().isEmpty());
    }

    // The writer has its own forecast of how the reader will shift step times; both must give the
    // same result for the same input.
    void txtStepShiftMatchesTheReader()
    {
        // Tool start times 0, 3, 7 with a last point at 9: entries 0, 8, 11 read as 0, 7, 9, 9.
        QCOMPARE(TxtWriter::readSteps({0, 8, 11}, {0, 3, 7}, 9), (std::vector<double>{0, 7, 9, 9}));
        // correctStepTimes changes this vector in place and also lengthens it: three entries go in
        // and four come out.
        std::vector<double> reader{0, 8, 11};
        player::TxtReader::correctStepTimes({0, 3, 7}, reader, 9);
        QCOMPARE(reader, (std::vector<double>{0, 7, 9, 9}));
    }

    void thumbnailPixelsAreArgbMostSignificantFirst()
    {
        QImage image(2, 1, QImage::Format_ARGB32);
        image.setPixel(0, 0, qRgba(255, 0, 0, 255));
        image.setPixel(1, 0, qRgba(0, 0, 0, 0));
        const auto data = FavWriter::thumbnailBitmapData(image);
        // Opaque red is ff ff 00 00 in the order alpha, red, green, blue. A raw copy of the image
        // memory on a little-endian machine would give 00 00 ff ff instead.
        QCOMPARE(data["byteArray"].toByteArray(), QByteArray::fromHex("ffff000000000000"));
        QCOMPARE(data["width"].toNumber(), 2.0);
        QCOMPARE(data["height"].toNumber(), 1.0);
    }

    void offlineTutorialFileHoldsOneStoredCopy()
    {
        QImage thumbnail(3, 2, QImage::Format_ARGB32);
        thumbnail.fill(qRgba(10, 20, 30, 255));
        const QByteArray bytes = *DraWriter::recordingBytes(SampleRecordings::strokes());
        const auto file = FavWriter::offlineTutorialFile(
            QStringLiteral("119682"), FavWriter::RecordingBytes{bytes}, thumbnail);
        QVERIFY(file.ok());
        const auto value = platform::amf3::Reader::decode(*file);
        QVERIFY(value.ok());
        // The file is an object with a single member whose name is the tutorial's id, and the
        // stored copy is its value.
        QCOMPARE(value->object()->memberCount(), 1);
        const auto& copy = (*value)["119682"];
        QCOMPARE(copy["bytes"].toByteArray(), bytes);
        // A copy holds either bytes or str, depending on the type handed to the writer; the text
        // case below checks the reverse.
        QVERIFY(copy["str"].isUndefined());
        // Four bytes for each of the 3 × 2 pixels make 24.
        QCOMPARE(copy["thumbnailBitmapData"]["byteArray"].toByteArray().size(), 3 * 2 * 4);

        const auto text = FavWriter::offlineTutorialFile(
            QStringLiteral("119352"), FavWriter::RecordingText{QStringLiteral("data=_x")},
            thumbnail);
        const auto textCopy = (*platform::amf3::Reader::decode(*text))["119352"];
        QCOMPARE(textCopy["str"].toString(), QStringLiteral("data=_x"));
        QVERIFY(textCopy["bytes"].isUndefined());

        // A null thumbnail is refused, so callers must supply a real image even when only the
        // recording matters to them.
        QVERIFY(!FavWriter::offlineTutorialFile(QStringLiteral("1"),
                                                FavWriter::RecordingBytes{bytes}, QImage())
                     .ok());
    }

    void favouritesListHoldsTypedRecords()
    {
        QList<catalogue::OutputPtr> records;
        for (const char* id : {"120044", "119682"}) {
            records << catalogue::Output::fromJson(
                QJsonObject{{QStringLiteral("video_id"), QString::fromLatin1(id)},
                            {QStringLiteral("title"), QStringLiteral("T")}});
        }
        const auto file = FavWriter::favoritesFile(records);
        QVERIFY(file.ok());
        QVERIFY(file->contains("output"));
        platform::amf3::ClassAliases aliases;
        // The alias has to be registered before decoding, so that the typed records can be turned
        // back into catalogue records below.
        catalogue::Output::registerClassAlias(aliases);
        const auto value =
            platform::amf3::Reader::decode(*file, platform::amf3::Reader::Options{{}, &aliases});
        QVERIFY(value.ok());
        QCOMPARE(value->array()->size(), 2);
        // Looking at the second record checks the order of the list as well as its content.
        const auto second = catalogue::Output::fromAmf3(value->at(1));
        QVERIFY(second.ok());
        QCOMPARE((*second)->video_id(), std::optional<QString>(QStringLiteral("119682")));
    }
};

// A core application is enough, since QImage works without a GUI application.
QTEST_GUILESS_MAIN(tst_RecordingWriters)
#include "tst_RecordingWriters.moc"
