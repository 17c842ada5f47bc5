/*
 * Stamps white squares on a bitmap copy of a layer and checks which pixels turn white and when the
 * end is reported. The brush image is put in the cache once before the tests, so a run can begin
 * without waiting for a download. Each run then builds a layer with black on its left half, starts
 * the eraser over an index range, and reads single pixels from the bitmap that has become the
 * layer's first child. Timed runs need the virtual clock to be advanced before the stamps are
 * read.
 */
#include "ToolFixture.h"

#include "drawing/BrushCache.h"
#include "drawing/Lastic_.h"
#include "drawing/ToolNames.h"
#include "drawing/ToolTable.h"

#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Shape.h"
#include "platform/timing/VirtualTime.h"

#include <QTest>

using namespace drawing;
using platform::display::Bitmap;
using platform::display::BitmapData;
using platform::display::Container;
using platform::display::Shape;
using Pen = RecordingBuilder::Pen;

namespace {

// A brush image already in the cache, so that the eraser starts at once; its colour must not
// show, the eraser paints white.
const QString kBrushUrl = QStringLiteral("http://127.0.0.1:9/quorvex/brushes/eraser.png");

void cacheBrush()
{
    // Opaque and clearly not white, so that any trace of the image's own colour in a stamp would
    // show.
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(0xff8030a0);
    BrushCache::store(kBrushUrl, image);
}

// A 100 × 80 layer: black on the left half, transparent on the right.
std::shared_ptr<Container> halfBlackLayer(const QString& name = QString())
{
    auto layer = makeLayer(100, 80);
    layer->setName(name);
    auto shape = std::make_shared<Shape>();
    shape->graphics().beginFill(0x000000);
    shape->graphics().drawRect(0, 0, 50, 80);
    shape->graphics().endFill();
    layer->addChild(shape);
    // An empty second child, so that a count of one after a run proves that both children were
    // replaced.
    layer->addChild(std::make_shared<Shape>());
    return layer;
}

Pen eraserPen(double size, double alpha)
{
    Pen pen;
    // For the eraser this is the full side of the square stamp, not a radius: size 6 gives 6
    // pixels.
    pen.sizeAirSmugleBrush = size;
    pen.alphaLine = alpha;
    pen.lineColor = 0xff0000; // plays no part
    return pen;
}

struct EraserRun : ToolRun {
    EraserRun(platform::timing::VirtualTime& time, const std::vector<QPointF>& at, double size,
              double alpha, std::shared_ptr<Container> onLayer = nullptr)
        : ToolRun(
              time, onLayer ? onLayer : halfBlackLayer(), ToolNames::LASTIC, at,
              eraserPen(size, alpha), [](ToolContext& context) {
                  // Index 1 selects the cached image. The first entry is not put in the cache
                  // here, so a tool that ignored the index would not find its image ready.
                  context.brushList = {QStringLiteral("http://127.0.0.1:9/other.png"), kBrushUrl};
                  context.record.posBrush = 1;
              })
    {
    }

    void start(double delay, int from, int to, bool instant)
    {
        tool->speed(delay);
        // Calls the eraser directly and not through the table, so the cast relies on the tool name
        // given to the base class. The speed is set first, before the run begins.
        auto& eraser = static_cast<Lastic_&>(*tool);
        log->start([&] { eraser.swichOn(from, to, to, instant, from, to); });
    }

    quint32 pixel(int x, int y) const
    {
        // Gives 0 both for a transparent pixel and when the first child is no bitmap, so an
        // expected 0 means something only next to another check that finds paint.
        auto bitmap = std::dynamic_pointer_cast<Bitmap>(layer->getChildAt(0));
        return bitmap ? bitmap->bitmapData()->getPixel32(x, y) : 0;
    }
};

} // namespace

class tst_Lastic_ : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this slot once before the others. The cache is shared by all tests in the
    // process, so the image stays there for each of them.
    void initTestCase() { cacheBrush(); }

    void erasedSpotsAreWhite_data()
    {
        QTest::addColumn<double>("alphaLine");
        QTest::addColumn<quint32>("overBlack");
        QTest::addColumn<quint32>("overTransparent");
        QTest::newRow("alphaLine 1") << 1.0 << 0xffffffffu << 0xffffffffu;
        // int(0.5 × 255) = 127: white at 127 over black, and a half-transparent white alone.
        QTest::newRow("alphaLine 0.5") << 0.5 << 0xff7f7f7fu << 0x7fffffffu;
        // 0.3 × 255 = 76.5 is cut to 76, which is 0x4c: a dark grey over opaque black, and white
        // with that alpha over nothing.
        QTest::newRow("alphaLine 0.3") << 0.3 << 0xff4c4c4cu << 0x4cffffffu;
    }
    void erasedSpotsAreWhite()
    {
        QFETCH(double, alphaLine);
        QFETCH(quint32, overBlack);
        QFETCH(quint32, overTransparent);
        platform::timing::VirtualTime time;
        EraserRun run(time, {{20, 20}, {70, 20}}, 6, alphaLine);
        run.start(17, 0, 1, true);
        QCOMPARE(run.log->text(), QStringLiteral("stop_exit_cur_time:1@0*"));
        QCOMPARE(run.layer->numChildren(), 1);
        // A 6-pixel stamp at (20, 20) covers 17 … 22.
        QCOMPARE(run.pixel(20, 20), overBlack);
        QCOMPARE(run.pixel(17, 17), overBlack);
        QCOMPARE(run.pixel(22, 22), overBlack);
        QCOMPARE(run.pixel(16, 20), 0xff000000u);
        QCOMPARE(run.pixel(23, 20), 0xff000000u);
        QCOMPARE(run.pixel(70, 20), overTransparent);
        QCOMPARE(run.pixel(80, 20), 0u);
        // Stamping must leave the stored point as it was, since it may be played again.
        QCOMPARE(run.point(0).x, 20u);
    }

    void distantPointsLeaveTheGapAlone()
    {
        platform::timing::VirtualTime time;
        EraserRun run(time, {{20, 40}, {30, 40}}, 6, 1);
        run.start(17, 0, 1, true);
        QCOMPARE(run.pixel(20, 40), 0xffffffffu);
        QCOMPARE(run.pixel(30, 40), 0xffffffffu);
        // The stamps cover columns 17 to 22 and 27 to 32. Columns 23 to 26 stay black because the
        // eraser stamps at the points and draws no line between them.
        for (int x = 23; x <= 26; ++x) {
            QCOMPARE(run.pixel(x, 40), 0xff000000u);
        }
    }

    void aStampPastTheEdgeIsCut()
    {
        platform::timing::VirtualTime time;
        EraserRun run(time, {{3, 40}}, 20, 1);
        run.start(17, 0, 0, true);
        // From -7 to 12; the point keeps its coordinates.
        QCOMPARE(run.pixel(0, 40), 0xffffffffu);
        QCOMPARE(run.pixel(12, 40), 0xffffffffu);
        QCOMPARE(run.pixel(13, 40), 0xff000000u);
        // The stamp runs from row 30 to row 49, so row 29 is still black and row 30 is the first
        // white one.
        QCOMPARE(run.pixel(3, 29), 0xff000000u);
        QCOMPARE(run.pixel(3, 30), 0xffffffffu);
        QCOMPARE(run.point(0).x, 3u);
        QCOMPARE(run.point(0).y, 40u);
    }

    void timedRunStartsOnePointEarlyAndSendsOnlyItsEnd_data()
    {
        QTest::addColumn<double>("delay");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("reports");
        QTest::addColumn<int>("firstStamped");
        // The times fit ticks of half the delay. At delay 17, points 2 to 5 go two to a tick of
        // 8.5 ms, and the end follows on the third tick: 25.5 ms.
        QTest::newRow("p 17, 3 to 5") << 17.0 << 3 << 5 << "stop_exit_cur_time:5@25.5" << 2;
        // At delay 34, the same four points go one to a tick of 17 ms, and the end follows on the
        // fifth: 85 ms.
        QTest::newRow("p 34, 3 to 5") << 34.0 << 3 << 5 << "stop_exit_cur_time:5@85" << 2;
        // There is no point before 0, so the early start is held at 0.
        QTest::newRow("p 17, 0 to 2") << 17.0 << 0 << 2 << "stop_exit_cur_time:2@25.5" << 0;
        // A one-point range at the start is stamped too, as an instant run stamps it.
        QTest::newRow("p 34, 0 to 0") << 34.0 << 0 << 0 << "stop_exit_cur_time:0@34" << 0;
        // A start beyond the target stamps nothing, marked by -1, and ends at once with the target
        // as its position.
        QTest::newRow("start past the target") << 17.0 << 4 << 2 << "stop_exit_cur_time:2@0*" << -1;
    }
    void timedRunStartsOnePointEarlyAndSendsOnlyItsEnd()
    {
        QFETCH(double, delay);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, reports);
        QFETCH(int, firstStamped);
        platform::timing::VirtualTime time;
        std::vector<QPointF> at;
        for (int i = 0; i < 6; ++i) {
            // Eight pixels apart with stamps of 4, so stamps cannot touch and each point can be
            // checked alone.
            at.emplace_back(5 + 8 * i, 40);
        }
        EraserRun run(time, at, 4, 1);
        run.start(delay, from, to, false);
        // The layer is its copy as soon as the image is ready.
        QCOMPARE(run.layer->numChildren(), 1);
        time.advance(200);
        // The whole text is compared, so a progress report for any point would fail the test.
        QCOMPARE(run.log->text(), reports);
        for (int i = 0; i < 6; ++i) {
            const bool stamped = firstStamped >= 0 && i >= firstStamped && i <= to;
            QCOMPARE(run.pixel(5 + 8 * i, 40), stamped ? 0xffffffffu : 0xff000000u);
        }
    }

    void everyChildGoesWhateverTheLayersName()
    {
        platform::timing::VirtualTime time;
        // The same name makes the fill tool keep the first child; the eraser must replace it as
        // well.
        EraserRun run(time, {{70, 70}}, 4, 1, halfBlackLayer(QStringLiteral("_container1")));
        run.start(17, 0, 0, true);
        QCOMPARE(run.layer->numChildren(), 1);
        QVERIFY(std::dynamic_pointer_cast<Bitmap>(run.layer->getChildAt(0)));
        // Black far from the stamp shows that the old children were copied into the bitmap before
        // they were removed.
        QCOMPARE(run.pixel(10, 10), 0xff000000u);
    }

    void theCachedImageIsNotChanged()
    {
        platform::timing::VirtualTime time;
        EraserRun run(time, {{70, 70}}, 4, 0.5);
        run.start(17, 0, 0, true);
        // The stamp needs another size, colour and alpha than the cached image, so it must be made
        // on a copy; a change to the shared image would carry over into later uses.
        QCOMPARE(BrushCache::brushesMap.value(kBrushUrl).pixel(1, 1), 0xff8030a0u);
    }
};

QTEST_MAIN(tst_Lastic_)
#include "tst_Lastic_.moc"
