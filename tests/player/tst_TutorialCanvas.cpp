/*
 * Plays generated recordings through a player driven by virtual time, then compares rendered
 * images and layer counts at chosen moments of a seek. A test builds a recording, loads it and
 * advances the clock until playback settles, which gives the state to seek from or compare with.
 * Seeks only start their redraw in the calling code, so checks made right after the call, or a few
 * milliseconds later, see it half done, while those after a long advance see the settled canvas.
 * The order of seek, check and advance is therefore part of what is tested.
 */
#include "ImageDifference.h"
#include "PlayerFixture.h"
#include "RecordingBuilder.h"

#include "player/Tutorial.h"
#include "player/TutorialEvent.h"

#include "platform/display/RasterImage.h"
#include "platform/timing/VirtualTime.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using player::Tutorial;
using testsupport::FakeHost;
using testsupport::makePlayer;

namespace {

constexpr double W = 400;
constexpr double H = 300;
// The screen's area: the canvas is shown scaled by 1.5.
constexpr double SCREEN_W = 600;
constexpr double SCREEN_H = 450;

// The colour is given as plain RGB, so opacity travels separately in alpha. Fields not set here
// keep the defaults of RecordingPen.
RecordingPen pen(QRgb colour, double alpha = 1, int width = 6)
{
    RecordingPen p;
    p.lineColor = colour;
    p.pxLine = width;
    p.alphaLine = alpha;
    return p;
}

// A horizontal line of n points spaced 20 apart. With the defaults x runs from 20 to 220, so a
// test can probe x = 100 and be sure of hitting the line.
std::vector<QPointF> stroke(double y, int n = 11, double x0 = 20)
{
    std::vector<QPointF> out;
    for (int i = 0; i < n; ++i) {
        out.emplace_back(x0 + 20 * i, y);
    }
    return out;
}

// Many short uses in three steps, over several bands of 800 time units, so that every seek
// yields to the event loop a few times.
// With layerAlpha below 1, every use plays with the drawing layer at that opacity.
RecordingBuilder longRecording(double layerAlpha = 1.0)
{
    RecordingBuilder rec;
    for (int k = 0; k < 60; ++k) {
        // Colour, opacity and width cycle with different periods, so neighbouring uses differ and
        // a missing or reordered one is likely to change the picture.
        const QRgb colour = k % 3 == 0 ? 0xcc2200 : k % 3 == 1 ? 0x2266cc : 0x22aa44;
        std::vector<QPointF> at;
        for (int i = 0; i < 40; ++i) {
            // The points stay inside the 400 by 300 canvas: x lies between 20 and 379, and y
            // reaches at most 20 + 59 * 4 + 4 * 3 = 268.
            at.emplace_back(20 + (i * 9 + k * 13) % 360, 20 + k * 4 + (i % 5) * 3);
        }
        RecordingPen use = pen(colour, k % 2 ? 0.6 : 1.0, 3 + k % 4);
        use.alphaHolst2 = layerAlpha;
        rec.draw(at, use);
        // Ends a step after uses 19, 39 and 59, so the last use also closes the last step.
        if (k % 20 == 19) {
            rec.stepEnd();
        }
    }
    return rec;
}

// Looks at alpha alone: a pixel of any colour counts as blank when fully transparent. An image
// without pixels is blank too.
bool isBlank(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 0) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

// What the player's canvas shows while its layers keep what the tools have drawn flattened:
// seeks over a CLEAR, the snapshot shown during a redraw, uses resumed from a flattened layer.
class TstTutorialCanvas final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void seekAcrossAClearShowsOnlyWhatCameAfterIt();
    void snapshotShowsTheCanvasAsItWasDuringTheRedraw_data();
    void snapshotShowsTheCanvasAsItWasDuringTheRedraw();
    void stepListJumpShowsAnEmptyCanvasDuringItsRedraw();
    void redrawFlattensAsItGoes();
    void lineResumedAfterASeekLeavesOneWholeLine();

private:
    void load(const RecordingBuilder& rec)
    {
        m_player->initXML(W, H, rec.arrTool, rec.arrDraw, rec.arrTimeTool, rec.arrPoint,
                          Tutorial::MODE_VIEW, Tutorial::FILE_DRA);
    }
    // The default is meant to outlast any playback or redraw here; a test that needs to look
    // inside a redraw advances m_time by a few milliseconds instead.
    void finish(double ms = 5000) { m_time->advance(ms); }

    std::unique_ptr<platform::timing::VirtualTime> m_time;
    std::unique_ptr<FakeHost> m_host;
    std::unique_ptr<Tutorial> m_player;
};

void TstTutorialCanvas::init()
{
    m_time = std::make_unique<platform::timing::VirtualTime>();
    m_host = std::make_unique<FakeHost>();
    m_player = makePlayer(*m_host, SCREEN_W, SCREEN_H);
}

// The player was built on the host, so it goes first, and the virtual clock outlives both.
void TstTutorialCanvas::cleanup()
{
    m_player.reset();
    m_host.reset();
    m_time.reset();
}

void TstTutorialCanvas::seekAcrossAClearShowsOnlyWhatCameAfterIt()
{
    RecordingBuilder rec;
    rec.draw(stroke(50), pen(0xff0000)).draw(stroke(100), pen(0x00ff00, 0.5)).stepEnd();
    rec.clear().draw(stroke(200), pen(0x0000ff));
    load(rec);
    finish();
    // The reference holds just the stroke that follows the CLEAR, played by a second player on the
    // same host and clock. Exact equality then shows that nothing drawn earlier is left behind.
    RecordingBuilder after;
    after.draw(stroke(200), pen(0x0000ff));
    auto reference = makePlayer(*m_host, SCREEN_W, SCREEN_H);
    reference->initXML(W, H, after.arrTool, after.arrDraw, after.arrTimeTool, {},
                       Tutorial::MODE_VIEW, Tutorial::FILE_DRA);
    finish();
    const QImage onlyBlue = reference->renderView();
    QCOMPARE(m_player->renderView(), onlyBlue);

    m_player->goDragScroll(191, 300); // to time 21, the end of the first step, before the CLEAR
    finish();
    QCOMPARE(m_player->getGoToTime(), 21.0);
    const QImage beforeClear = m_player->renderView();
    // Canvas points are multiplied by the 1.5 scale to find their pixel: (100, 50) on the first
    // red stroke becomes (150, 75), and (100, 200) on the later blue one becomes (150, 300).
    QVERIFY(qAlpha(beforeClear.pixel(int(1.5 * 100), int(1.5 * 50))) > 0);
    QVERIFY(qAlpha(beforeClear.pixel(int(1.5 * 100), int(1.5 * 200))) == 0);

    m_player->goDragScroll(300, 300); // across the CLEAR to the end
    finish();
    QCOMPARE(m_player->renderView(), onlyBlue);
}

void TstTutorialCanvas::snapshotShowsTheCanvasAsItWasDuringTheRedraw_data()
{
    QTest::addColumn<QString>("seek");
    QTest::addColumn<double>("layerAlpha");
    QTest::newRow("back") << "back" << 1.0;
    QTest::newRow("forward") << "forward" << 1.0;
    QTest::newRow("slider") << "slider" << 1.0;
    // With the layer at half opacity, a snapshot that applied the fading twice, or not at all,
    // would differ from the picture before the seek.
    QTest::newRow("slider, the drawing layer faded") << "slider" << 0.5;
}

void TstTutorialCanvas::snapshotShowsTheCanvasAsItWasDuringTheRedraw()
{
    QFETCH(QString, seek);
    QFETCH(double, layerAlpha);
    const RecordingBuilder rec = longRecording(layerAlpha);
    load(rec);
    finish();
    m_player->clickForward();
    finish();
    m_player->clickForward();
    finish();
    // Taken once everything has settled, as this is the picture the snapshot has to keep showing
    // while the layers beneath are redrawn.
    const QImage before = m_player->renderView();

    if (seek == "back") {
        m_player->clickBack();
    } else if (seek == "forward") {
        m_player->clickForward();
    } else {
        m_player->goDragScroll(200, 300);
    }
    // Guards the checks below: if the redraw had ended within the call, there would be no snapshot
    // left to examine.
    QVERIFY2(m_player->isDrawingAtOnce(), "the redraw yields to the event loop");
    QVERIFY(m_player->scr().visible());
    QVERIFY(!m_player->base().visible());
    // Lets part of the redraw run, so the comparison is made while the hidden layers are already
    // changing. The seek must still be under way afterwards.
    m_time->advance(17);
    QVERIFY(m_player->isDrawingAtOnce());
    const auto shown = testsupport::imageDifference(m_player->renderView(), before);
    QVERIFY2(shown.withinRounding(),
             "the snapshot shows the picture as it was: " + shown.describe());
    finish();
    QVERIFY(!m_player->scr().visible());
    // The snapshot has to be removed as well as hidden, or its image would stay in the display
    // tree after each seek.
    QCOMPARE(m_player->scr().numChildren(), 0);
}

void TstTutorialCanvas::stepListJumpShowsAnEmptyCanvasDuringItsRedraw()
{
    load(longRecording());
    finish();
    // Unlike the other seeks, this one clears the layers before the snapshot is taken, so the view
    // is empty until the redraw ends.
    m_player->stepsList_clickHandler(2);
    QVERIFY(m_player->isDrawingAtOnce());
    QVERIFY(m_player->scr().visible());
    QVERIFY2(isBlank(m_player->renderView()), "the snapshot of the cleared layers is empty");
    finish(100);
    QVERIFY(!m_player->isDrawingAtOnce());
    QVERIFY(!isBlank(m_player->renderView()));
}

// Each slice of a redraw flattens what it drew, so that the paint after it has little to do.
void TstTutorialCanvas::redrawFlattensAsItGoes()
{
    const RecordingBuilder rec = longRecording();
    load(rec);
    finish();
    const int uses = int(rec.arrTool.size());
    QCOMPARE(m_player->holst2().numChildren(), uses);
    // After ordinary playback the last use is still unflattened, hence one less than the number of
    // children.
    QCOMPARE(m_player->holst2().flattenedCount(), uses - 1);

    m_player->goDragScroll(300, 300);
    m_time->advance(17 * 2);
    QVERIFY(m_player->isDrawingAtOnce());
    QVERIFY(m_player->holst2().numChildren() > 0);
    // In mid-redraw no use is left over, in contrast to the count after playback. The check for
    // children above keeps this from passing as 0 equals 0.
    QCOMPARE(m_player->holst2().flattenedCount(), m_player->holst2().numChildren());
}

void TstTutorialCanvas::lineResumedAfterASeekLeavesOneWholeLine()
{
    RecordingBuilder rec;
    rec.draw(stroke(50), pen(0xff0000)).stepEnd();
    std::vector<QPointF> line;
    for (int i = 0; i < 20; ++i) {
        line.emplace_back(20 + 15 * i, 150 + 5 * i);
    }
    rec.line(line, pen(0x0000ff, 0.5));
    load(rec);
    finish();
    const QImage whole = m_player->renderView();

    // A seek that stops inside the line, then Play: the half line goes and the line is drawn
    // again from its first point.
    const double middle = rec.arrTimeTool[1] + 8;
    m_player->goDragScroll(middle / rec.endTime() * 300, 300);
    finish();
    QCOMPARE(m_player->getCurTime(), middle + 1);
    m_player->goPlay();
    finish();
    // One child for each of the two uses: the half line must be replaced, not joined by a second
    // copy.
    QCOMPARE(m_player->holst2().numChildren(), 2);
    const auto d = testsupport::imageDifference(m_player->renderView(), whole);
    QVERIFY2(d.largest <= 1,
             "a half-transparent line drawn twice would show darker: " + d.describe());
}

// The Q_OBJECT class is defined in this source file, so the moc output has to be included here,
// after the class.
QTEST_MAIN(TstTutorialCanvas)
#include "tst_TutorialCanvas.moc"
