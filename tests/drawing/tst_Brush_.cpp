/*
 * Drives the brush and eraser tools end to end and checks the pixels they leave, the progress they
 * report and how they use the shared image cache. Each run builds a tool on a layer, starts it
 * through the tool table and gets its brush image from a local HTTP server. Two clocks are at
 * work: image loading goes by the real event loop, so tests wait for it with QTRY macros, while
 * drawing ticks follow a virtual clock that moves when a test advances it. Timed tests therefore
 * wait for the start stamp first and advance the clock after. The cache outlives a single test, so
 * test images are served under fresh paths.
 */
#include "TestHttpServer.h"
#include "ToolFixture.h"

#include "drawing/BrushCache.h"
#include "drawing/Brush_.h"
#include "drawing/Lastic_.h"
#include "drawing/ToolTable.h"

#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Shape.h"
#include "platform/timing/VirtualTime.h"

#include <QBuffer>
#include <QTest>

using namespace drawing;
using platform::display::Bitmap;
using platform::display::BitmapData;
using platform::display::Container;
using Pen = RecordingBuilder::Pen;

namespace {

// The buffer writes straight into the returned array. PNG is lossless and keeps alpha, so a test
// can compare a loaded image with the exact colour it was filled with.
QByteArray png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// An opaque square brush image; its colour is of no account, the brush tints it.
QByteArray squareImage(int side = 8)
{
    // One flat colour, so scaling the image to any brush size still gives a uniform stamp and one
    // sampled pixel speaks for its neighbours.
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(0xff20c040);
    return png(image);
}

// A brush image whose left half is opaque and right half clear, or, made upright, whose top
// half is opaque and bottom half clear: only the alpha shapes a stamp.
QByteArray halfImage(int width, int height, bool upright)
{
    QImage image(width, height, QImage::Format_ARGB32);
    // Alpha 0 with the same colour as the opaque half. ARGB32 is not premultiplied, so the two
    // halves differ in alpha alone.
    image.fill(0x0020c040);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Integer halves: an 8 × 8 image gets columns 0 … 3 opaque, an upright 16 × 4 one gets
            // rows 0 and 1.
            if (upright ? y < height / 2 : x < width / 2) {
                image.setPixel(x, y, 0xff20c040);
            }
        }
    }
    return png(image);
}

// A 40 × 30 layer painted red all over.
std::shared_ptr<Container> redLayer()
{
    auto layer = makeLayer(40, 30);
    auto shape = std::make_shared<platform::display::Shape>();
    shape->graphics().beginFill(0xff0000);
    shape->graphics().drawRect(0, 0, 40, 30);
    shape->graphics().endFill();
    layer->addChild(shape);
    return layer;
}

// The alpha of n stamps of alpha a laid source-over on a transparent pixel, in the bitmap's
// own integer arithmetic.
int stackedAlpha(int a, int n)
{
    int out = 0;
    for (int i = 0; i < n; ++i) {
        // Adding 127 before the division rounds to the nearest integer, and rounding at every step
        // lets the error build up as it does in the bitmap. For a = 32 the results run 32, 60, 84,
        // 105; a single formula rounded once at the end could differ by one.
        out = (a * 255 + out * (255 - a) + 127) / 255;
    }
    return out;
}

// One brush or eraser built and started the way the player does it, through the table.
struct BrushRun : ToolRun {
    // Without a layer given, the run gets a blank 100 × 80 one. The callback holds the brush list
    // by reference, and callers pass temporaries, so it must be called before the constructor
    // returns and not kept for later.
    BrushRun(platform::timing::VirtualTime& time, const QString& name,
             const std::vector<QPointF>& at, const QStringList& brushes, const Pen& pen,
             std::shared_ptr<Container> onLayer = nullptr)
        : ToolRun(time, onLayer ? onLayer : makeLayer(100, 80), name, at, pen,
                  [&brushes](ToolContext& context) { context.brushList = brushes; })
    {
    }

    // Runs the tool from point index from to point index to; instant draws without ticks. The
    // delay is set before the start. Starting through the log lets it tell reports made inside the
    // start call, which carry a trailing * in its text, from later ones.
    void start(double delay, int from, int to, bool instant)
    {
        tool->speed(delay);
        ToolStart run;
        run.curPosForTool = from;
        run.goToPosForTool = to;
        run.speedDraw = instant;
        log->start([&] { table().find(context.record.name)->start(*tool, context, run); });
    }

    // The bitmap the tool has put in place of the layer's children, or null while child 0 is
    // something else.
    std::shared_ptr<BitmapData> copy() const
    {
        auto bitmap = std::dynamic_pointer_cast<Bitmap>(layer->getChildAt(0));
        return bitmap ? bitmap->bitmapData() : nullptr;
    }
    // A missing copy reads as 0, the same as a transparent pixel, so waiting for a non-zero pixel
    // covers both the copy and the stamp.
    quint32 pixel(int x, int y) const { return copy() ? copy()->getPixel32(x, y) : 0; }
};

// posBrush 0 picks the first image of the brush list, which is the single one in the lists built
// by servedBrush().
Pen brushPen(double size, double alpha, double color = 0x3366cc)
{
    Pen pen;
    pen.sizeAirSmugleBrush = size;
    pen.alphaLine = alpha;
    pen.lineColor = color;
    pen.posBrush = 0;
    return pen;
}

} // namespace

// Rows of a _data slot feed the test of the same name. Most tests build a BrushRun, start it, wait
// for the image and then compare pixels and log text; log entries read as event, point index, @
// and virtual time.
class tst_Brush_ : public QObject {
    Q_OBJECT

private:
    testsupport::TestHttpServer server;
    int m_unique = 0;

    // A brush list of one image served under a path no other test uses (the cache is
    // process-wide).
    QStringList servedBrush(const testsupport::CannedReply& reply)
    {
        // The counter goes up before use, so two calls cannot give the same path and a test that
        // needs an unloaded image gets one.
        const QString path = QStringLiteral("/quorvex/brushes/b%1.png").arg(++m_unique);
        server.route(path, reply);
        return {server.url(path).toString()};
    }
    QStringList squareBrush()
    {
        return servedBrush(testsupport::CannedReply::bytes(squareImage(), "image/png"));
    }
    // The list holds full URLs while the server counts requests by path.
    static QString pathOf(const QStringList& brushes) { return QUrl(brushes.first()).path(); }

private slots:
    // A failure here makes Qt Test skip the remaining tests, so a server that cannot listen shows
    // up once and not as a row of timeouts.
    void initTestCase() { QVERIFY(server.isListening()); }

    void stampsAreTintedWithTheAlphaRule_data()
    {
        // Below 1 the stamp gets a quarter of alphaLine, at 1 the full alpha, so the rule jumps:
        // 0.999 gives 64 and 1.0 gives 255.
        QTest::addColumn<double>("alphaLine");
        QTest::addColumn<int>("stampAlpha");
        QTest::newRow("alphaLine 1: the image's own alpha") << 1.0 << 255;
        QTest::newRow("alphaLine 0.5: an eighth") << 0.5 << 32;     // 255 × 0.125, rounded
        QTest::newRow("alphaLine 0.999: a quarter") << 0.999 << 64; // 255 × 0.24975
    }
    void stampsAreTintedWithTheAlphaRule()
    {
        QFETCH(double, alphaLine);
        QFETCH(int, stampAlpha);
        platform::timing::VirtualTime time;
        BrushRun run(time, ToolNames::BRUSH, {{30, 30}}, squareBrush(), brushPen(9, alphaLine));
        run.start(17, 0, 0, true);
        QTRY_VERIFY(run.log->ended());
        // No * after the time: the image came through the event loop after start had returned. The
        // time is 0 because nothing has advanced the virtual clock.
        QCOMPARE(run.log->text(), QStringLiteral("stop_exit_cur_time:0@0"));
        // A one-point stroke is the start stamp alone: 9 × 9 pixels from (25, 25).
        QCOMPARE(run.pixel(30, 30), (quint32(stampAlpha) << 24) | 0x3366ccu);
        // Opposite corners of the 25 … 33 square, then one pixel beyond it on the left and on the
        // right, which fixes both size and position.
        QCOMPARE(run.pixel(25, 25), (quint32(stampAlpha) << 24) | 0x3366ccu);
        QCOMPARE(run.pixel(33, 33), (quint32(stampAlpha) << 24) | 0x3366ccu);
        QCOMPARE(run.pixel(24, 30), 0u);
        QCOMPARE(run.pixel(34, 30), 0u);
        QCOMPARE(run.layer->numChildren(), 1);
    }

    void oneStampPerPixelOfTheLongerAxis()
    {
        platform::timing::VirtualTime time;
        const QStringList brushes = squareBrush();
        // (30, 30) to (33, 31): the start stamp, then three stamps at x = 31, 32, 33 with y
        // rising by a third each; then a repeated point adds nothing.
        BrushRun run(time, ToolNames::BRUSH, {{30, 30}, {33, 31}, {33, 31}}, brushes,
                     brushPen(9, 0.5));
        run.start(17, 0, 2, true);
        QTRY_VERIFY(run.log->ended());
        const int a = 32;
        // Row 30 is read across the stroke. Stamps centred on x = 30, 31, 32, 33 cover 25 … 33, 26
        // … 34, 27 … 35 and 28 … 36, so the alpha of a pixel tells how many of them lie over it.
        QCOMPARE(qAlpha(run.pixel(25, 30)), stackedAlpha(a, 1)); // the start stamp only
        QCOMPARE(qAlpha(run.pixel(30, 30)), stackedAlpha(a, 4)); // under all four
        QCOMPARE(qAlpha(run.pixel(34, 30)), stackedAlpha(a, 3)); // stamps at 31, 32, 33
        // This also catches the repeated point: a second stamp at (33, 31) would raise the alpha
        // here from 32 to 60.
        QCOMPARE(qAlpha(run.pixel(36, 30)), stackedAlpha(a, 1)); // the last stamp only
        QCOMPARE(qAlpha(run.pixel(37, 30)), 0);
        // Stacking changes the alpha but leaves the tint as it was.
        QCOMPARE(run.pixel(30, 30) & 0xffffffu, 0x3366ccu);
        QCOMPARE(run.log->text(), QStringLiteral("stop_exit_cur_time:2@0"));
    }

    void flattensTheLayerIntoOneBitmap()
    {
        platform::timing::VirtualTime time;
        auto layer = makeLayer(100, 80);
        // Were the opacity baked into the copy, the red pixel below would have an alpha near 77
        // and not 255, and the layer would then fade it a second time.
        layer->setAlpha(0.3); // the layer's own opacity stays out of the copy
        auto shape = std::make_shared<platform::display::Shape>();
        shape->graphics().beginFill(0xff0000);
        shape->graphics().drawRect(0, 0, 50, 80);
        shape->graphics().endFill();
        layer->addChild(shape);
        // A second, empty child, so the later count of 1 shows that both were replaced and not
        // just one.
        layer->addChild(std::make_shared<platform::display::Shape>());
        BrushRun run(time, ToolNames::BRUSH, {{80, 40}}, squareBrush(), brushPen(9, 1), layer);
        // At construction already, before the image is there.
        QCOMPARE(layer->numChildren(), 1);
        QCOMPARE(run.pixel(10, 10), 0xffff0000u);
        QCOMPARE(run.copy()->width(), 100);
        run.start(34, 0, 0, false);
        QTRY_COMPARE(run.pixel(80, 40), 0xff3366ccu); // the start stamp, once loaded
        // Delay 34 puts the first tick at 17, half the delay. A run from 0 to 0 has no point left
        // to walk, so that tick ends it.
        time.advance(17);
        QVERIFY(run.log->ended());
        QCOMPARE(run.pixel(10, 10), 0xffff0000u);
        QCOMPARE(run.pixel(80, 40), 0xff3366ccu);
        QCOMPARE(layer->numChildren(), 1);
    }

    void aScaledLayerIsCopiedWhole_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::newRow("brush") << ToolNames::BRUSH;
        QTest::newRow("eraser") << ToolNames::LASTIC;
    }
    void aScaledLayerIsCopiedWhole()
    {
        QFETCH(QString, tool);
        platform::timing::VirtualTime time;
        // The player scales its canvas; a layer's own width and height stay unscaled.
        auto layer = makeLayer(100, 80);
        // If the scale leaked into the copy, pixel (90, 70) would show what lies at (45, 35),
        // which is blank, or the copy would not measure 100 × 80. The red part starts at x = 60 to
        // tell these apart.
        layer->setScale(2, 2);
        auto shape = std::make_shared<platform::display::Shape>();
        shape->graphics().beginFill(0xff0000);
        shape->graphics().drawRect(60, 0, 40, 80);
        shape->graphics().endFill();
        layer->addChild(shape);
        BrushRun run(time, tool, {{20, 40}}, squareBrush(), brushPen(9, 1), layer);
        run.start(17, 0, 0, true);
        QTRY_VERIFY(run.log->ended());
        QCOMPARE(run.copy()->width(), 100);
        QCOMPARE(run.copy()->height(), 80);
        QCOMPARE(run.pixel(90, 70), 0xffff0000u);
    }

    void stampsTakeTheImagesAlphaAndASquareShape_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<bool>("upright");
        QTest::addColumn<quint32>("stamped");
        // Brush: the tint; eraser: white.
        QTest::newRow("brush, half clear") << ToolNames::BRUSH << false << 0xff3366ccu;
        QTest::newRow("eraser, half clear") << ToolNames::LASTIC << false << 0xffffffffu;
        QTest::newRow("brush, wide image stretched square") << ToolNames::BRUSH << true
                                                             << 0xff3366ccu;
        QTest::newRow("eraser, wide image stretched square") << ToolNames::LASTIC << true
                                                              << 0xffffffffu;
    }
    void stampsTakeTheImagesAlphaAndASquareShape()
    {
        QFETCH(QString, tool);
        QFETCH(bool, upright);
        QFETCH(quint32, stamped);
        platform::timing::VirtualTime time;
        // An 8 × 8 image, or a 16 × 4 one that scales to 8 × 2 and is then stretched to 8 × 8.
        const QByteArray image = upright ? halfImage(16, 4, true) : halfImage(8, 8, false);
        const QStringList brushes =
            servedBrush(testsupport::CannedReply::bytes(image, "image/png"));
        BrushRun run(time, tool, {{20, 15}}, brushes, brushPen(8, 1), redLayer());
        run.start(17, 0, 0, true);
        QTRY_VERIFY(run.log->ended());
        // The stamp covers 16 … 23 × 11 … 18; its clear half leaves the red as it was.
        const QPoint opaque = upright ? QPoint(20, 12) : QPoint(17, 15);
        const QPoint clear = upright ? QPoint(20, 17) : QPoint(22, 15);
        QCOMPARE(run.pixel(opaque.x(), opaque.y()), stamped);
        QCOMPARE(run.pixel(clear.x(), clear.y()), 0xffff0000u);
        // Above and below the stamp. The 16 × 4 image is wider than high, so a stamp that kept its
        // proportions or its width would not fill these exact bounds.
        QCOMPARE(run.pixel(20, 9), 0xffff0000u);
        QCOMPARE(run.pixel(20, 20), 0xffff0000u);
    }

    void theLayerCopyIsSmoothedByTheBrushOnly_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<bool>("smoothing");
        QTest::newRow("brush") << ToolNames::BRUSH << true;
        QTest::newRow("eraser") << ToolNames::LASTIC << false;
    }
    void theLayerCopyIsSmoothedByTheBrushOnly()
    {
        QFETCH(QString, tool);
        QFETCH(bool, smoothing);
        platform::timing::VirtualTime time;
        // Size and position do not matter here; the flag belongs to the flattened copy and not to
        // the stamps.
        BrushRun run(time, tool, {{20, 15}}, squareBrush(), brushPen(8, 1), redLayer());
        run.start(17, 0, 0, true);
        QTRY_VERIFY(run.log->ended());
        auto bitmap = std::dynamic_pointer_cast<Bitmap>(run.layer->getChildAt(0));
        QVERIFY(bitmap);
        QCOMPARE(bitmap->smoothing(), smoothing);
    }

    void aTimedRunFromItsTargetEndsOnItsFirstTick()
    {
        platform::timing::VirtualTime time;
        BrushRun run(time, ToolNames::BRUSH, RecordingBuilder::zigzag(5, 100, 80), squareBrush(),
                     brushPen(6, 1));
        // Starts on its own target, point 2, so there is nothing to walk. The run still waits for
        // one tick at 8.5, half of delay 17: silent at 8, ended at 9.
        run.start(17, 2, 2, false);
        QTRY_VERIFY(run.copy() && run.pixel(34, 25) != 0); // the start stamp, once loaded
        QCOMPARE(run.log->count(), 0);
        time.advance(8);
        QCOMPARE(run.log->count(), 0);
        time.advance(1);
        QCOMPARE(run.log->text(), QStringLiteral("stop_exit_cur_time:2@8.5"));
    }

    void aPauseInsideTheProgressReportStopsTheRun()
    {
        platform::timing::VirtualTime time;
        // Two points at delay 17: the one tick walks the last point, reports it and would
        // end in that same tick.
        BrushRun plain(time, ToolNames::BRUSH, RecordingBuilder::zigzag(2, 100, 80),
                       squareBrush(), brushPen(6, 1));
        plain.start(17, 0, 1, false);
        QTRY_VERIFY(plain.copy() && plain.pixel(20, 20) != 0);
        time.advance(20);
        QCOMPARE(plain.log->text(), QStringLiteral("cur_time:1@8.5 stop_exit_cur_time:1@8.5"));

        // The player pauses in its handler of the progress report: the run ends there.
        BrushRun run(time, ToolNames::BRUSH, RecordingBuilder::zigzag(2, 100, 80), squareBrush(),
                     brushPen(6, 1));
        // stopDraw() is called from inside the tool's own tick. The tool has to notice this once
        // the handler returns, or it would go on to send the end report seen in the plain run.
        run.log->onReport = [&run](const StopTimerEvent& event) {
            if (event.isCurTime()) {
                run.tool->stopDraw();
            }
        };
        run.start(17, 0, 1, false);
        QTRY_VERIFY(run.copy() && run.pixel(20, 20) != 0);
        time.advance(60);
        // The clock already stood at 20 when this run began, so the text is compared up to the
        // first @ and the time left out. A count of 1 shows that no end report followed.
        QCOMPARE(run.log->text().section(QLatin1Char('@'), 0, 0), QStringLiteral("cur_time:1"));
        QCOMPARE(run.log->count(), 1);
    }

    void stampsStayInsideTheCanvas()
    {
        platform::timing::VirtualTime time;
        // Size 20 on a 100 × 80 layer: centres are kept 10 inside.
        BrushRun run(time, ToolNames::BRUSH, {{0, 40}, {0, 50}, {50, 80}, {120, 0}}, squareBrush(),
                     brushPen(20, 1));
        run.start(17, 0, 3, true);
        QTRY_VERIFY(run.log->ended());
        // The start point is clamped for stamping only; the others keep the clamped values.
        QCOMPARE(run.point(0).x, 0u);
        QCOMPARE(run.point(1).x, 10u);
        QCOMPARE(run.point(1).y, 50u);
        QCOMPARE(run.point(2).y, 70u);
        QCOMPARE(run.point(3).x, 90u);
        QCOMPARE(run.point(3).y, 10u);
        // Compares addresses: the report must point at the recording's own point and not at a copy
        // of it.
        QCOMPARE(run.log->entries().back().event.cur.get(), &(*run.points)[3]);
        QCOMPARE(run.pixel(0, 30), 0xff3366ccu); // the start stamp, 0 … 19
        QCOMPARE(run.pixel(19, 30), 0xff3366ccu);
        // Just right of the start stamp and above the later stroke, whose stamps reach up to y =
        // 40 at this x.
        QCOMPARE(run.pixel(20, 35), 0u);
        QCOMPARE(run.pixel(99, 0), 0xff3366ccu);
        QCOMPARE(run.pixel(50, 79), 0xff3366ccu);
    }

    void timedRunWalksTwoPointsPerTickAtDelay17()
    {
        platform::timing::VirtualTime time;
        BrushRun run(time, ToolNames::BRUSH, RecordingBuilder::zigzag(5, 100, 80), squareBrush(),
                     brushPen(6, 1));
        run.start(17, 0, 4, false);
        QTRY_VERIFY(run.copy() && run.pixel(20, 20) != 0); // the start stamp, once loaded
        QCOMPARE(run.log->count(), 0);
        time.advance(60);
        // Ticks come every 8.5, half the delay, and each walks two points: 1 and 2, then 3 and 4.
        // The end is reported by a further tick at 25.5.
        QCOMPARE(run.log->text(),
                 QStringLiteral("cur_time:2@8.5 cur_time:4@17 stop_exit_cur_time:4@25.5"));
    }

    void secondUseOfAnImageMakesNoRequest()
    {
        platform::timing::VirtualTime time;
        const QStringList brushes = squareBrush();
        BrushRun first(time, ToolNames::BRUSH, {{20, 20}}, brushes, brushPen(8, 1, 0xff0000));
        first.start(17, 0, 0, true);
        // The first use waits for the image.
        QCOMPARE(first.log->count(), 0);
        // Checked before the event loop runs again, so the reply cannot have been handled yet. The
        // image enters the cache when it has loaded, not when it is asked for.
        QVERIFY(BrushCache::contains(brushes.first()) == false);
        QTRY_VERIFY(first.log->ended());
        QCOMPARE(server.count(pathOf(brushes)), 1);
        QVERIFY(BrushCache::contains(brushes.first()));

        // Later uses draw from the cache inside their start call, untinted by the first.
        BrushRun second(time, ToolNames::BRUSH, {{20, 20}}, brushes, brushPen(8, 1, 0x00ff00));
        second.start(17, 0, 0, true);
        QCOMPARE(second.log->text(), QStringLiteral("stop_exit_cur_time:0@0*"));
        QCOMPARE(second.pixel(20, 20), 0xff00ff00u);
        BrushRun eraser(time, ToolNames::LASTIC, {{20, 20}}, brushes, brushPen(8, 1, 0x0000ff));
        eraser.start(17, 0, 0, true);
        QCOMPARE(eraser.log->text(), QStringLiteral("stop_exit_cur_time:0@0*"));
        QCOMPARE(eraser.pixel(20, 20), 0xffffffffu);
        QCOMPARE(server.count(pathOf(brushes)), 1);
        // The cached image still has the colour it was served with after three uses, so tinting
        // must work on a copy; otherwise one pen's colour would reach the next tool.
        QCOMPARE(BrushCache::brushesMap.value(brushes.first()).pixel(0, 0), 0xff20c040u);
    }

    void anImageThatDoesNotComeStillEndsTheRun_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("failure");
        // Every failure is tried with both tools, 2 × 6 = 12 rows.
        for (const QString& tool : {ToolNames::BRUSH, ToolNames::LASTIC}) {
            for (const char* failure : {"404", "never arrives", "not an image", "posBrush outside",
                                        "not http", "no brush list"}) {
                QTest::addRow("%s, %s", qPrintable(tool), failure) << tool << failure;
            }
        }
    }
    void anImageThatDoesNotComeStillEndsTheRun()
    {
        QFETCH(QString, tool);
        QFETCH(QString, failure);
        platform::timing::VirtualTime time;
        const auto before = BrushCache::loadTimeout();
        // Real time, unlike the tool's ticks. It bounds the row whose reply never arrives and
        // stays far below the 3000 ms the test is ready to wait.
        BrushCache::setLoadTimeout(std::chrono::milliseconds(150));
        // Stays empty for the "no brush list" row, which has no branch of its own below.
        QStringList brushes;
        Pen pen = brushPen(10, 1);
        if (failure == "404") {
            brushes = servedBrush(testsupport::CannedReply::statusOnly(404));
        } else if (failure == "never arrives") {
            brushes = servedBrush(testsupport::CannedReply::hang());
        } else if (failure == "not an image") {
            brushes = servedBrush(testsupport::CannedReply::text(QStringLiteral("<html>")));
        } else if (failure == "posBrush outside") {
            brushes = squareBrush();
            // The list has one image, at index 0, so 1 points just past its end.
            pen.posBrush = 1;
        } else if (failure == "not http") {
            brushes = {QStringLiteral("file:///etc/hostname")};
        }
        auto layer = makeLayer(100, 80);
        auto shape = std::make_shared<platform::display::Shape>();
        // Black, because both the blue tint of the brush and the white of the eraser would show on
        // it.
        shape->graphics().beginFill(0x000000);
        shape->graphics().drawRect(0, 0, 100, 80);
        shape->graphics().endFill();
        layer->addChild(shape);
        BrushRun run(time, tool, {{20, 20}, {40, 20}, {60, 20}}, brushes, pen, layer);
        // A timed run, yet the clock is not advanced afterwards: the end comes from the failed
        // image and not from a tick. It names the target point 2 at once, with no progress reports
        // before it.
        run.start(17, 0, 2, false);
        QTRY_VERIFY_WITH_TIMEOUT(run.log->ended(), 3000);
        BrushCache::setLoadTimeout(before);
        QCOMPARE(run.log->text().section(QLatin1Char('@'), 0, 0),
                 QStringLiteral("stop_exit_cur_time:2"));
        QCOMPARE(run.log->count(), 1);
        // No stamps: the canvas looks as it did.
        const QImage image = renderLayer(*layer);
        for (const QPoint& at : {QPoint(20, 20), QPoint(40, 20), QPoint(60, 20)}) {
            QCOMPARE(image.pixel(at), 0xff000000u);
        }
        for (const QString& url : brushes) {
            // A failed load must leave no entry, or a later run would take it for a usable image.
            // With posBrush outside the list, the image is not fetched at all.
            QVERIFY(!BrushCache::contains(url));
        }
    }

    void aStopWhileLoadingLeavesNoStampsOfThatRun_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<bool>("destroyed");
        QTest::newRow("brush stopped") << ToolNames::BRUSH << false;
        QTest::newRow("brush dropped") << ToolNames::BRUSH << true;
        QTest::newRow("eraser stopped") << ToolNames::LASTIC << false;
        QTest::newRow("eraser dropped") << ToolNames::LASTIC << true;
    }
    void aStopWhileLoadingLeavesNoStampsOfThatRun()
    {
        QFETCH(QString, tool);
        QFETCH(bool, destroyed);
        platform::timing::VirtualTime time;
        const QStringList brushes =
            servedBrush(testsupport::CannedReply::bytes(squareImage(), "image/png").delayed(100));
        auto layer = makeLayer(100, 80);
        {
            BrushRun old(time, tool, {{20, 20}, {40, 20}}, brushes, brushPen(8, 1), layer);
            old.start(17, 0, 1, true);
            // The stop has to fall between request and reply. Waiting for the server to see the
            // request, with the reply held back by 100 ms, makes sure of that.
            QTRY_COMPARE(server.count(pathOf(brushes)), 1);
            old.tool->stopDraw(); // what a seek does to the current tool
            if (destroyed) {
                old.log.reset();
                old.tool.reset();
            }
            // Longer than the delay of the reply, and it keeps the event loop running, so a late
            // reply would reach the stopped or destroyed tool here if it were still connected.
            QTest::qWait(200); // the reply has come and gone
            if (!destroyed) {
                QCOMPARE(old.log->count(), 0);
            }
        }
        QVERIFY(isBlank(renderLayer(*layer)));
        // The next run starts afresh and draws only its own stroke.
        BrushRun next(time, tool, {{70, 60}}, brushes, brushPen(8, 1), layer);
        next.start(17, 0, 0, true);
        QTRY_VERIFY(next.log->ended());
        const QImage image = renderLayer(*layer);
        // The new stamp covers 66 … 73 × 56 … 63, far from the old points. Comparing alpha alone
        // serves both tools, as one stamps the tint and the other white.
        QCOMPARE(qAlpha(image.pixel(70, 60)), 255);
        QCOMPARE(qAlpha(image.pixel(20, 20)), 0);
        QCOMPARE(qAlpha(image.pixel(40, 20)), 0);
    }

    void sizesFromTheRecordingAreChecked_data()
    {
        QTest::addColumn<double>("size");
        QTest::addColumn<double>("expected");
        // Sizes are held to 0 … 1024, and one that is not a number becomes 0. A fraction such as
        // 0.5 is within range and is kept as it is.
        QTest::newRow("huge") << 1e12 << 1024.0;
        QTest::newRow("infinite") << qInf() << 1024.0;
        QTest::newRow("not a number") << qQNaN() << 0.0;
        QTest::newRow("negative") << -5.0 << 0.0;
        QTest::newRow("below a pixel") << 0.5 << 0.5;
    }
    void sizesFromTheRecordingAreChecked()
    {
        QFETCH(double, size);
        QFETCH(double, expected);
        platform::timing::VirtualTime time;
        const QStringList brushes = squareBrush();
        BrushRun run(time, ToolNames::BRUSH, {{20, 20}, {30, 30}}, brushes, brushPen(size, 1));
        // Read before the start, so the check has been made by the time the tool is built. The
        // cast is unchecked and relies on the run being made with ToolNames::BRUSH.
        QCOMPARE(static_cast<Brush_&>(*run.tool).size(), expected);
        run.start(17, 0, 1, true);
        QTRY_VERIFY(run.log->ended());
        if (expected < 1) {
            // A size under one pixel stamps nothing, but the run must still reach its end, as the
            // wait above requires.
            QVERIFY(isBlank(renderLayer(*run.layer)));
        }
    }
};

// Supplies main() with the application object whose event loop delivers the replies. As the
// Q_OBJECT class is defined in a .cpp file, its generated moc code has to be included after it.
QTEST_MAIN(tst_Brush_)
#include "tst_Brush_.moc"
