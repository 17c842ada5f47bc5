/*
 * Plays one recording that uses every tool through a Tutorial and checks that each way of reaching
 * a moment gives the same pixels: the first render at once, step-by-step play, seeks and replays.
 * The player's timers run on a virtual clock, while the brush image comes over real HTTP from a
 * local server. settle() bridges the two by moving the clock in slices and letting the event loop
 * run in between. allTools() builds the recording, and its coordinates, colours and step order are
 * what the pixel checks rely on.
 */
#include "PlayerFixture.h"
#include "RecordingBuilder.h"
#include "TestHttpServer.h"

#include "player/Tutorial.h"

#include "drawing/ToolNames.h"
#include "platform/timing/VirtualTime.h"

#include <QBuffer>
#include <QTest>

#include <algorithm>
#include <memory>
#include <set>

using drawing::ToolNames;
using player::Tutorial;
using testsupport::FakeHost;
using testsupport::makePlayer;

namespace {

// The stage and the recording get this same size, so the pixel checks can use the recording's own
// coordinates.
constexpr double W = 400;
constexpr double H = 300;

// An opaque black disc of radius 8 around (7.5, 7.5) on a transparent ground. Pixel (0, 7) gives
// 56.25 + 0.25 = 56.5, at most 64, and is inside; the corner (0, 0) gives 112.5 and stays clear.
// The disc is black, yet the tests expect the pen's colour on the canvas.
QByteArray roundBrushPng()
{
    QImage image(16, 16, QImage::Format_ARGB32);
    // A new QImage has undefined contents, so the corners must be cleared explicitly.
    image.fill(0);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            if ((x - 7.5) * (x - 7.5) + (y - 7.5) * (y - 7.5) <= 64) {
                image.setPixel(x, y, 0xff000000);
            }
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// `pixels` counts differing pixels and is -1 when the sizes differ, so callers must test for
// exactly 0. `largest` is the greatest difference in one channel: 0xffff0000 against 0x80ff0000
// gives 255 - 128 = 127.
struct ImageDifference {
    int pixels = 0;
    int largest = 0;
};

ImageDifference compareImages(const QImage& a, const QImage& b)
{
    ImageDifference d;
    if (a.size() != b.size()) {
        d.pixels = -1;
        return d;
    }
    const QImage ca = a.convertToFormat(QImage::Format_ARGB32);
    const QImage cb = b.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < ca.height(); ++y) {
        for (int x = 0; x < ca.width(); ++x) {
            const QRgb p = ca.pixel(x, y);
            const QRgb q = cb.pixel(x, y);
            if (p != q) {
                ++d.pixels;
                d.largest = std::max({d.largest, std::abs(qAlpha(p) - qAlpha(q)),
                                      std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                      std::abs(qBlue(p) - qBlue(q))});
            }
        }
    }
    return d;
}

RecordingPen pen(double colour, double width = 6)
{
    RecordingPen p;
    p.lineColor = colour;
    p.bgColor = colour;
    p.pxLine = width;
    return p;
}

// posBrush is 0, and both tests hand createTypeBrush() a list with a single image.
RecordingPen stamp(double colour, double size)
{
    RecordingPen p = pen(colour);
    p.sizeAirSmugleBrush = size;
    p.posBrush = 0;
    return p;
}

// Every tool and a CLEAR, opaque, each step ending between two tool uses.
RecordingBuilder allTools()
{
    // Nine steps are closed with stepEnd(). The last BRUSH use has none, so one more run is needed
    // after the ninth pause to reach the end. The first BRUSH use closes the fifth step, which the
    // second test addresses as arrPoint[4]; inserting a step before it shifts that index.
    RecordingPen sketch = pen(0x808080, 3);
    sketch.holst = drawing::TypeTool::SKETCHING;
    RecordingPen clearSketch;
    clearSketch.holst = drawing::TypeTool::SKETCHING;
    RecordingBuilder rec;
    rec.draw({{20, 20}, {380, 20}, {380, 280}}, sketch);
    rec.draw({{20, 40}, {60, 45}, {100, 40}, {140, 45}, {180, 40}}, pen(0x000000)).stepEnd();
    rec.line({{20, 70}, {120, 70}, {220, 75}}, pen(0x0000ff));
    rec.air({{40, 100}, {140, 100}, {240, 105}}, pen(0x00aa00, 8)).stepEnd();
    rec.use(ToolNames::FILL_OLD, {{250, 40}, {380, 40}, {380, 120}, {250, 120}}, pen(0xff8000))
        .stepEnd();
    // The point lies inside the polygon filled just before, so this fill must replace that orange.
    rec.use(ToolNames::FILL, {{300, 80}}, pen(0x8000ff)).stepEnd();
    rec.use(ToolNames::BRUSH, {{30, 150}, {100, 160}, {170, 150}, {200, 170}}, stamp(0xcc0000, 12))
        .stepEnd();
    // Crosses the brush stroke only from x = 60 on, which leaves the stroke's start near x = 45
    // for the check of the brush colour.
    rec.use(ToolNames::LASTIC, {{60, 155}, {80, 157}, {120, 158}}, stamp(0, 10)).stepEnd();
    rec.use(ToolNames::SMUDGE, {{150, 150}, {160, 165}, {170, 180}, {180, 195}}, stamp(0, 8))
        .stepEnd();
    rec.balloon({{230, 180}, {240, 190}}).stepEnd();
    // Clears the sketch layer alone; what the earlier steps drew elsewhere has to survive it.
    rec.clear(clearSketch);
    rec.draw({{20, 260}, {120, 250}, {220, 260}}, pen(0x004040)).stepEnd();
    rec.use(ToolNames::BRUSH, {{300, 250}, {340, 270}}, stamp(0x0040ff, 16));
    return rec;
}

} // namespace

// The server lives as long as the test object and nothing here resets its counts, so each test
// needs a path of its own. Clock, host and player are made anew for each test.
class tst_AllTools : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void rendersSeeksAndReplaysEveryTool();
    void aSeekWhileTheBrushImageLoadsLeavesNoStampsOfThatRun();

private:
    // Runs virtual time in slices, letting network events in between, until the player has
    // stopped drawing at once (first render, seek) or has paused or ended its animated run.
    bool settle(double maxMs = 20000);
    QImage canvas() const { return m_player->renderCanvas(); }
    // Pixels that differ, for the message of a failed comparison.
    static QByteArray differing(const QImage& a, const QImage& b);

    testsupport::TestHttpServer m_server;
    std::unique_ptr<platform::timing::VirtualTime> m_time;
    std::unique_ptr<FakeHost> m_host;
    std::unique_ptr<Tutorial> m_player;
};

void tst_AllTools::init()
{
    QVERIFY(m_server.isListening());
    m_time = std::make_unique<platform::timing::VirtualTime>();
    m_host = std::make_unique<FakeHost>();
    m_player = makePlayer(*m_host, W, H);
}

// Takes things down in the reverse order of init(): the player points to the host and has timers
// on the clock, so it has to go first.
void tst_AllTools::cleanup()
{
    m_player.reset();
    m_host.reset();
    m_time.reset();
}

// Spends virtual time in slices of 50 ms, at most 400 of them with the default budget. Returns
// true once the host is not busy, nothing is being drawn at once and the play button shows, and
// false when the budget runs out first.
bool tst_AllTools::settle(double maxMs)
{
    for (double spent = 0; spent < maxMs; spent += 50) {
        m_time->advance(50);
        // Network replies do not follow the virtual clock; they need the real event loop to run.
        QTest::qWait(0);
        if (!m_host->busy && !m_player->isDrawingAtOnce() && m_player->btnPlayVisible()) {
            m_time->advance(200); // anything due right after
            return true;
        }
        if (m_host->busy) {
            // Gives the server real time to answer. Without it the virtual budget could be used up
            // before a reply delayed by 50 or 100 real milliseconds arrives.
            QTest::qWait(2); // a brush image may be on its way
        }
    }
    return false;
}

QByteArray tst_AllTools::differing(const QImage& a, const QImage& b)
{
    const ImageDifference d = compareImages(a, b);
    return QByteArray::number(d.pixels) + " pixels differ, by up to " +
           QByteArray::number(d.largest);
}

void tst_AllTools::rendersSeeksAndReplaysEveryTool()
{
    const QString path = QStringLiteral("/quorvex/brushes/round.png");
    m_server.route(path, testsupport::CannedReply::bytes(roundBrushPng(), "image/png").delayed(50));
    m_player->createTypeBrush({m_server.url(path).toString()});
    const RecordingBuilder rec = allTools();
    // Guards the name of the test: a tool added to toolNames() fails here until allTools() uses
    // it.
    for (const QString& name : ToolNames::toolNames()) {
        bool used = false;
        for (const auto& tool : rec.arrTool) {
            used = used || tool.name == name;
        }
        QVERIFY2(used, qPrintable(name));
    }

    m_player->initXML(W, H, rec.arrTool, rec.arrDraw, rec.arrTimeTool, rec.arrPoint,
                      Tutorial::MODE_VIEW, Tutorial::FILE_DRA);
    // The first render waits at the brush until its image has come.
    m_time->advance(500);
    QVERIFY(m_host->busy);
    QCOMPARE(m_player->getCurTools(), ToolNames::BRUSH);
    QVERIFY(settle());
    // Two BRUSH uses, one request: the image is kept after the first.
    QCOMPARE(m_server.count(path), 1);
    const QImage whole = canvas();
    // Read it as alpha ff followed by 8000ff, the purple of the second fill, and not as the orange
    // ff8000 beneath it.
    QCOMPARE(whole.pixel(300, 80), 0xff8000ffu);  // the flood fill inside the polygon fill
    QCOMPARE(whole.pixel(45, 152), 0xffcc0000u);  // the brush
    QCOMPARE(whole.pixel(80, 157), 0xffffffffu);  // the eraser over it
    QCOMPARE(whole.pixel(340, 270), 0xff0040ffu); // the last brush
    QCOMPARE(qAlpha(whole.pixel(380, 150)), 0);   // the sketch line, cleared
    QCOMPARE(m_player->getCurTime(), rec.endTime());

    // Play the steps one after the other; each pauses at its end.
    const int steps = int(rec.arrPoint.size());
    // Holds the canvas at each step's pause, by step index, as the reference for the seeks below.
    std::vector<QImage> played;
    m_player->goPlay();
    for (int k = 0; k < steps; ++k) {
        QVERIFY2(settle(), qPrintable(QStringLiteral("step %1 pauses").arg(k + 1)));
        // A pause in play lands one past the step's recorded end.
        QCOMPARE(m_player->getCurTime(), rec.arrPoint[std::size_t(k)] + 1);
        played.push_back(canvas());
        // After the last step this starts the remaining stretch, which the settle() below the loop
        // carries to the end.
        m_player->goPlay();
    }
    QVERIFY(settle());
    QVERIFY(m_player->reachedTheEnd);
    QVERIFY(m_host->nextTutorials > 0);
    QVERIFY2(compareImages(canvas(), whole).pixels == 0, differing(canvas(), whole));

    // Seeks that stop at a step end, back from the end and forward from the start, leave the
    // pixels that playing up to it left.
    std::set<int> checked;
    // Settles, then looks up the seek's target among the step ends. A target equal to arrPoint[2]
    // gives k = 2, compares with played[2] and is reported as step 3; a target that is no step end
    // is left out. QVERIFY returns only from this lambda, so after a failure the calling loop goes
    // on.
    auto checkLanding = [&](const char* how) {
        QVERIFY(settle());
        const auto at =
            std::find(rec.arrPoint.begin(), rec.arrPoint.end(), m_player->getGoToTime());
        if (at == rec.arrPoint.end()) {
            return;
        }
        const auto k = std::size_t(at - rec.arrPoint.begin());
        checked.insert(int(k));
        QVERIFY2(compareImages(canvas(), played[k]).pixels == 0,
                 qPrintable(QStringLiteral("%1 to the end of step %2: ").arg(how).arg(k + 1) +
                            differing(canvas(), played[k])));
    };
    // One click more than there are steps, so that the seeks can run past the first step end
    // towards the start.
    for (int i = 0; i <= steps; ++i) {
        m_player->clickBack();
        checkLanding("back");
    }
    // The arguments are a position and the slider's length: 0 of 300 is the start, and 300 of 300,
    // used further down, the end.
    m_player->goDragScroll(0, 300);
    QVERIFY(settle());
    for (int i = 0; i <= steps; ++i) {
        m_player->clickForward();
        checkLanding("forward");
    }
    // Landings that match no step end are skipped silently, so this makes sure each step was
    // compared at least once. The set counts a step once even if it was reached from both sides.
    QCOMPARE(int(checked.size()), steps);

    // A replay from there, and the slider to the end, still draw the whole picture; the image
    // came only once.
    for (int i = 0; i < 4; ++i) {
        m_player->clickBack();
        checkLanding("back");
    }
    QVERIFY(m_player->getCurTime() < rec.endTime());
    // Each run may pause at the next step end, so play is pressed again until the end is reached.
    // The bound on k keeps a stuck player from looping for ever.
    for (int k = 0; k <= steps && m_player->getCurTime() < rec.endTime(); ++k) {
        m_player->goPlay();
        QVERIFY(settle());
    }
    QVERIFY(m_player->getCurTime() >= rec.endTime());
    QVERIFY(m_player->reachedTheEnd);
    QVERIFY2(compareImages(canvas(), whole).pixels == 0, differing(canvas(), whole));
    m_player->goDragScroll(150, 300);
    QVERIFY(settle());
    m_player->goDragScroll(300, 300);
    QVERIFY(settle());
    QVERIFY2(compareImages(canvas(), whole).pixels == 0, differing(canvas(), whole));
    QCOMPARE(m_server.count(path), 1);
}

// Seeks away while the first render still waits for its brush image. The late image must not stamp
// anything onto the canvas of the earlier moment, and a later seek to the brush must still work.
void tst_AllTools::aSeekWhileTheBrushImageLoadsLeavesNoStampsOfThatRun()
{
    const QString path = QStringLiteral("/quorvex/brushes/slow.png");
    m_server.route(path,
                   testsupport::CannedReply::bytes(roundBrushPng(), "image/png").delayed(100));
    m_player->createTypeBrush({m_server.url(path).toString()});
    const RecordingBuilder rec = allTools();
    m_player->initXML(W, H, rec.arrTool, rec.arrDraw, rec.arrTimeTool, rec.arrPoint,
                      Tutorial::MODE_VIEW, Tutorial::FILE_DRA);
    m_time->advance(500);
    QCOMPARE(m_player->getCurTools(), ToolNames::BRUSH);
    // The request must have reached the server before the seek, or there would be no reply on its
    // way to drop.
    QTRY_COMPARE(m_server.count(path), 1);

    // Forward to the first step while the image is on its way; it arrives, and is dropped.
    m_player->clickForward();
    QVERIFY(settle());
    QCOMPARE(m_player->getGoToTime(), rec.arrPoint[0]);
    // First real time beyond the 100 ms delay, so that the reply comes in, then virtual time for
    // whatever it might set off in the player.
    QTest::qWait(250);
    m_time->advance(1000);
    auto brushPixels = [](const QImage& image) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // Ignores alpha and matches only the colour of the first brush use. The inner
                // parentheses are needed because == binds tighter than &.
                n += (image.pixel(x, y) & 0xffffffu) == 0xcc0000u ? 1 : 0;
            }
        }
        return n;
    };
    const QImage firstStep = canvas();
    QCOMPARE(brushPixels(firstStep), 0);
    QCOMPARE(qAlpha(firstStep.pixel(300, 80)), 0); // nothing after the first step either
    QVERIFY(qAlpha(firstStep.pixel(100, 40)) > 0);

    // The brush's own step loads the image again and stamps it.
    for (int i = 0; i < 8 && m_player->getGoToTime() < rec.arrPoint[4]; ++i) {
        m_player->clickForward();
        QVERIFY(settle());
    }
    QVERIFY(m_player->getGoToTime() >= rec.arrPoint[4]);
    // The dropped image was not kept, so the brush asks for it a second time.
    QCOMPARE(m_server.count(path), 2);
    QVERIFY(brushPixels(canvas()) > 0);
}

QTEST_MAIN(tst_AllTools)
#include "tst_AllTools.moc"
