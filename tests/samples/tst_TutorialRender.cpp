/*
 * Runs the renderer program as a separate process and judges it by its exit code, its error output
 * and the pixels of the PNG it writes. The set-up stores the same strokes in several file forms in
 * a temporary folder, so one table of expected pixels serves them all. Other tests render
 * committed samples, layers with different opacities and damaged input. An exit code of 0 goes
 * with a drawn image, 2 with a recording that cannot be drawn and 1 with a wrong option or a
 * missing file.
 */
#include "SampleRecordings.h"

#include "devtools/writers/DraWriter.h"
#include "devtools/writers/FavWriter.h"
#include "devtools/writers/TxtWriter.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using devtools::DraWriter;
using devtools::FavWriter;
using devtools::Recording;
using devtools::TxtWriter;

namespace {

// The default exit code of -1 matches none of the codes the tests expect, so a run that never
// finished cannot pass for a real result.
struct Run {
    int exitCode = -1;
    QString stderrText;
    QImage image;
};

// The red pen, the blue line and the green square of SampleRecordings::strokes().
const QPoint RED(60, 40);
// Lies on the centre line x = 100 of an 8 pixel stroke that runs from y = 60 to 140, well away
// from its soft edges.
const QPoint BLUE(100, 100);
// The middle of the square from (20, 90) to (60, 130).
const QPoint GREEN(40, 110);
// Away from the pen at y = 40, the line at x = 100 and the square, so it shows the bare
// background.
const QPoint EMPTY(150, 110);

QString sourceFile(const QString& relative)
{
    return qEnvironmentVariable("TUTORIALS_SOURCE_DIR") + u'/' + relative;
}

// The strokes recording with a pale sketch stroke under it, on a sketch layer at half opacity.
Recording withSketch()
{
    Recording recording;
    recording.width = 200;
    recording.height = 150;
    std::vector<QPointF> line;
    for (int x = 20; x <= 180; x += 20) {
        line.emplace_back(x, 20);
    }
    // The 0.5 is the sketch layer's opacity; the stroke itself is fully opaque. Its nine points
    // take times 0 to 8.
    SampleRecordings::add(recording,
                          drawing::TypeTool(QStringLiteral("Sketching"), drawing::ToolNames::DRAW,
                                            6, 0x00ff00, 0, 1, 0, 0, 0, 0.5, 1, 0),
                          line);
    const Recording strokes = SampleRecordings::strokes();
    for (std::size_t k = 0; k < strokes.arrTool.size(); ++k) {
        std::vector<QPointF> at;
        // The strokes consist of point lists only, so points can be used here without a null
        // check.
        for (const auto& p : *strokes.arrDraw[k].points) {
            at.emplace_back(p.x, p.y);
        }
        auto tool = strokes.arrTool[k];
        // Each tool carries the opacity of both layers, and the strokes come with 1 for the sketch
        // layer. They repeat 0.5 here so that the value stays the same to the end.
        tool.alphaHolst1 = 0.5;
        // Adding the points again gives them new times after the sketch stroke: the pen now starts
        // at 9 and the last point lies at 34.
        SampleRecordings::add(recording, tool, at);
    }
    recording.arrPoint = {SampleRecordings::lastTime(recording)};
    return recording;
}

} // namespace

class tst_TutorialRender final : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // Returns the full path so that the result can go straight to render(). The file is closed on
    // return, so the renderer sees it complete.
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            // Stops the whole run, since later tests would otherwise report a missing fixture as a
            // fault of the renderer.
            qFatal("cannot write a fixture");
        }
        return path;
    }

    Run render(const QString& input, const QStringList& options = {})
    {
        Run run;
        const QString output = m_dir.filePath(QStringLiteral("out.png"));
        // The same output name is used for each run. Removing the old file first means that an
        // image found afterwards comes from this run, which the check for a null image on failure
        // depends on.
        QFile::remove(output);
        QProcess process;
        process.start(QStringLiteral(TUTORIAL_RENDER_BINARY), QStringList(options)
                                                                  << input << output);
        // This is also false when the program could not be started; in both cases the caller gets
        // the default Run with its exit code of -1.
        if (!process.waitForFinished(60000)) {
            process.kill();
            return run;
        }
        run.exitCode = process.exitCode();
        run.stderrText = QString::fromUtf8(process.readAllStandardError());
        // A missing output file gives a null image, and converting that leaves it null.
        run.image = QImage(output).convertToFormat(QImage::Format_ARGB32);
        return run;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const Recording strokes = SampleRecordings::strokes();
        write(QStringLiteral("strokes.dra"), *DraWriter::reply(strokes));
        write(QStringLiteral("stream.dra"), *DraWriter::siteFile(strokes));
        write(QStringLiteral("strokes.txt"), TxtWriter::write(strokes)->toUtf8());
        // The thumbnail plays no part in the rendering, but the favourites writer refuses a null
        // image.
        QImage thumbnail(2, 2, QImage::Format_ARGB32);
        thumbnail.fill(Qt::white);
        write(QStringLiteral("strokes.fav"),
              *FavWriter::offlineTutorialFile(
                  QStringLiteral("119157"),
                  FavWriter::RecordingBytes{*DraWriter::recordingBytes(strokes)}, thumbnail));
        write(QStringLiteral("text.fav"),
              *FavWriter::offlineTutorialFile(QStringLiteral("119352"),
                                              FavWriter::RecordingText{*TxtWriter::write(strokes)},
                                              thumbnail));
        write(QStringLiteral("sketch.dra"), *DraWriter::reply(withSketch()));
    }

    void drawsKnownStrokes_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<bool>("red");
        QTest::addColumn<bool>("blue");
        QTest::addColumn<bool>("green");
        const QStringList formats{QStringLiteral("strokes.dra"), QStringLiteral("stream.dra"),
                                  QStringLiteral("strokes.txt"), QStringLiteral("strokes.fav"),
                                  QStringLiteral("text.fav")};
        for (const QString& file : formats) {
            const QByteArray name = file.toUtf8();
            // A step number draws that step and those before it: step 2 shows red and blue, and
            // green comes with step 3. A number past the last step, such as 9, gives the whole
            // drawing.
            QTest::newRow(name + " whole") << file << QStringList() << true << true << true;
            QTest::newRow(name + " step 1")
                << file << QStringList{QStringLiteral("--step"), QStringLiteral("1")} << true
                << false << false;
            QTest::newRow(name + " step 2")
                << file << QStringList{QStringLiteral("--step"), QStringLiteral("2")} << true
                << true << false;
            QTest::newRow(name + " past the last step")
                << file << QStringList{QStringLiteral("--step"), QStringLiteral("9")} << true
                << true << true;
        }
    }

    void drawsKnownStrokes()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, options);
        QFETCH(bool, red);
        QFETCH(bool, blue);
        QFETCH(bool, green);
        const Run run = render(m_dir.filePath(file), options);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.image.size(), QSize(200, 150));
        // Where a stroke is not yet drawn, the pixel must be 0, which is fully transparent and not
        // white.
        QCOMPARE(run.image.pixel(RED), red ? qRgba(255, 0, 0, 255) : 0u);
        QCOMPARE(run.image.pixel(BLUE), blue ? qRgba(0, 0, 255, 255) : 0u);
        QCOMPARE(run.image.pixel(GREEN), green ? qRgba(0, 255, 0, 255) : 0u);
        QCOMPARE(qAlpha(run.image.pixel(EMPTY)), 0);
    }

    void layersShowAtTheirOpacities()
    {
        const Run run = render(m_dir.filePath(QStringLiteral("sketch.dra")));
        QCOMPARE(run.exitCode, 0);
        // The sketch layer plays at half opacity; the drawing layer at full.
        const QRgb sketch = run.image.pixel(60, 20);
        // Half of 255 is 127.5, so alpha may fall on either side of 128; the margin of 2 leaves
        // room for rounding in blending.
        QVERIFY2(std::abs(qAlpha(sketch) - 128) <= 2, qPrintable(QString::number(qAlpha(sketch))));
        // QImage::pixel() gives colours that are not multiplied by alpha, so a half-transparent
        // green still reads 255.
        QCOMPARE(qGreen(sketch), 255);
        QCOMPARE(run.image.pixel(RED), qRgba(255, 0, 0, 255));
    }

    void rendersTheCommittedSamples_data()
    {
        QTest::addColumn<QString>("file");
        // The text form lays a sheet of paper over its whole canvas; the others leave the
        // sides of the landscape canvas bare.
        QTest::addColumn<bool>("paper");
        QTest::newRow("dra") << sourceFile(QStringLiteral("samples/site/recordings/1001.dra"))
                             << false;
        QTest::newRow("txt") << sourceFile(QStringLiteral("samples/site/recordings/1004.txt"))
                             << true;
        QTest::newRow("fav") << sourceFile(QStringLiteral("assets/offline/120044.fav")) << false;
    }

    void rendersTheCommittedSamples()
    {
        QFETCH(QString, file);
        QFETCH(bool, paper);
        const Run run = render(file, {QStringLiteral("--brushes"),
                                      sourceFile(QStringLiteral("samples/site/quorvex"))});
        QCOMPARE(run.exitCode, 0);
        // Landscape in the player's 3 : 2, so it shows undistorted.
        QCOMPARE(run.image.size(), QSize(1200, 800));
        // The drawing sits in the middle: something drawn there, the far sides as the
        // format leaves them.
        bool drawnInTheMiddle = false;
        // Looks down the middle column for one opaque pixel that is not the paper colour. Opacity
        // alone would not do, because the text form's paper is opaque too.
        for (int y = 0; y < 800 && !drawnInTheMiddle; y += 4) {
            drawnInTheMiddle = qAlpha(run.image.pixel(600, y)) == 255 &&
                               (run.image.pixel(600, y) & 0xffffffu) != 0xfffdf6u;
        }
        QVERIFY(drawnInTheMiddle);
        for (int y = 10; y < 790; y += 10) {
            // The two columns mirror each other: 10 from the left edge and 1189, which is 10 from
            // the last column, 1199.
            for (const int x : {10, 1189}) {
                const QRgb side = run.image.pixel(x, y);
                QVERIFY2(paper ? side == qRgba(0xff, 0xfd, 0xf6, 255) : qAlpha(side) == 0,
                         qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
            }
        }
        const Run first = render(file, {QStringLiteral("--step"), QStringLiteral("1"),
                                        QStringLiteral("--brushes"),
                                        sourceFile(QStringLiteral("samples/site/quorvex"))});
        QCOMPARE(first.exitCode, 0);
        // If the step option were ignored, both runs would give the same picture.
        QVERIFY(first.image != run.image);
    }

    void badRecordingExitsTwoWithOneLine_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        const QByteArray reply = *DraWriter::reply(SampleRecordings::strokes());
        QTest::newRow("not Base64") << "a.dra" << QByteArray("@@ not a recording @@");
        // The reply starts correctly and breaks off halfway, so the fault shows only once decoding
        // is under way.
        QTest::newRow("truncated stream") << "b.dra" << reply.left(reply.size() / 2);
        QTest::newRow("no data") << "c.txt" << QByteArray("stepdata=___1||2,");
        QTest::newRow("no stored copy") << "d.fav" << QByteArray("\x0a\x0b\x01\x01", 4);
        QTest::newRow("empty") << "e.dra" << QByteArray();
        // A timeline that starts late: nothing is found at time 0, so nothing ever draws.
        Recording late = SampleRecordings::strokes();
        // Points and tool starts move by the same 5, so they still agree with each other: the
        // starts 0, 17, 20 and 24 become 5, 22, 25 and 29. The file itself remains readable, and
        // the gap before time 5 is what makes it fail.
        for (auto& list : late.arrDraw) {
            for (auto& point : *list.points) {
                point.setTime(point.time + 5);
            }
        }
        for (double& start : late.arrTimeTool) {
            start += 5;
        }
        QTest::newRow("timeline gap") << "f.dra" << *DraWriter::reply(late);
    }

    void badRecordingExitsTwoWithOneLine()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        const Run run = render(write(name, content));
        QCOMPARE(run.exitCode, 2);
        // One newline means one message line, with no further output from the program or its
        // libraries.
        QCOMPARE(run.stderrText.count(u'\n'), 1);
        QVERIFY(run.stderrText.startsWith(QStringLiteral("tutorial-render: ")));
        // No picture may be left behind, not even an empty or partial one that could be loaded.
        QVERIFY(run.image.isNull());
    }

    // Steps count from 1, so 0 is a usage error. An input file that does not exist also gives 1,
    // which sets it apart from a file that exists but holds no drawable recording.
    void usageErrorsExitOne()
    {
        QCOMPARE(render(m_dir.filePath(QStringLiteral("strokes.dra")),
                        {QStringLiteral("--step"), QStringLiteral("0")})
                     .exitCode,
                 1);
        QCOMPARE(render(m_dir.filePath(QStringLiteral("missing.dra"))).exitCode, 1);
    }
};

// The drawing happens in the other process; this one only loads images, so it needs no GUI
// application.
QTEST_GUILESS_MAIN(tst_TutorialRender)
#include "tst_TutorialRender.moc"
