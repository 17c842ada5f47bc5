/*
 * Flood-fills a layer from one point and checks the bitmap that takes the place of the layer's
 * children. A test draws simple shapes on a layer, creates the tool through the dispatch table,
 * starts it, and compares pixels of the resulting bitmap with fixed colours or with a snapshot
 * taken before the run. The work is done inside start, without a clock, so results can be read as
 * soon as it returns. One context is reused for every use, and each create call points it at
 * another layer, pen and list of points.
 */
#include "ToolFixture.h"

#include "drawing/Fill_.h"
#include "drawing/ToolNames.h"
#include "drawing/ToolTable.h"

#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Shape.h"

#include <QTest>

using namespace drawing;
using platform::display::Bitmap;
using platform::display::BitmapData;
using platform::display::Container;
using platform::display::Shape;
using Pen = RecordingBuilder::Pen;

namespace {

constexpr double kCentre = 50;
constexpr double kRadius = 30;
constexpr double kRingWidth = 6;

// A 100 × 100 layer holding one closed black ring around (50, 50).
std::shared_ptr<Container> ringLayer(const QString& name = QString())
{
    auto layer = makeLayer(100, 100);
    layer->setName(name);
    auto ring = std::make_shared<Shape>();
    ring->graphics().lineStyle(kRingWidth, 0x000000);
    ring->graphics().drawCircle(kCentre, kCentre, kRadius);
    layer->addChild(ring);
    return layer;
}

// One FILL use started the way the player starts it, through the dispatch table.
struct FillUse {
    // Kept for the whole test, because repeated uses must go through the same table to get the
    // same tool object back.
    ToolTable table = ToolTable::standard();
    ToolContext context;
    std::shared_ptr<ITool> tool;

    // Overwrites the shared context, so whatever an earlier use needed from it must be read before
    // this call. The start time numbers the points: three points from 40 carry the times 40, 41
    // and 42.
    std::shared_ptr<ITool> create(std::shared_ptr<Container> layer, const Pen& pen,
                                  const std::vector<QPointF>& at, double startTime = 0)
    {
        context.layer = std::move(layer);
        context.record = RecordingBuilder::record(ToolNames::FILL, pen);
        context.items = ToolItems(RecordingBuilder::points(at, startTime));
        // The tool comes from the table and is not constructed here, which lets a test check
        // whether two uses receive the same object.
        tool = table.find(ToolNames::FILL)->create(context);
        return tool;
    }
    // The player's arguments; the fill ignores them.
    void start(bool instant, double goToPos = 0)
    {
        tool->speed(17);
        ToolStart run;
        run.curPosForTool = 0;
        run.goToPosForTool = goToPos;
        run.speedDraw = instant;
        table.find(ToolNames::FILL)->start(*tool, context, run);
    }
};

std::shared_ptr<BitmapData> onlyBitmap(const Container& layer)
{
    // Gives null unless the layer holds exactly one child and that child is a bitmap, so a test
    // that gets a result also knows that the old children are gone.
    if (layer.numChildren() != 1) {
        return nullptr;
    }
    auto bitmap = std::dynamic_pointer_cast<Bitmap>(layer.getChildAt(0));
    return bitmap ? bitmap->bitmapData() : nullptr;
}

} // namespace

class tst_Fill_ : public QObject {
    Q_OBJECT

private slots:
    void alphaByteFromOpacity_data();
    void alphaByteFromOpacity();
    void floodsInsideRingOnly_data();
    void floodsInsideRingOnly();
    void floodsEveryConnectedTransparentPixel();
    void floodsAScaledLayerWhole();
    void keepsFirstChildOfNamedContainers_data();
    void keepsFirstChildOfNamedContainers();
    void oneObjectServesEveryUseAndMayRestartInsideItsReport();
    void layerSizeIsCappedOrLeftAlone();
    void noColourFloodsNothing();
};

void tst_Fill_::alphaByteFromOpacity_data()
{
    QTest::addColumn<double>("alphaBg");
    QTest::addColumn<uint>("alphaByte");
    // The expected bytes agree with the opacity times 255 cut down to a whole number: 0.5 gives
    // 127.5 and so 127, 0.25 gives 63.75 and so 63. Rounding to the nearest would give 128 and 64.
    QTest::newRow("1") << 1.0 << 255u;
    QTest::newRow("0.5") << 0.5 << 127u;
    QTest::newRow("0.25") << 0.25 << 63u;
    // This row and the next lie on either side of the smallest visible alpha: 1.99 is cut to 1,
    // and 0.996 to 0.
    QTest::newRow("2/256") << 2.0 / 256 << 1u;
    QTest::newRow("1/256") << 1.0 / 256 << 0u;
    QTest::newRow("just above 0") << 0.001 << 0u;
    QTest::newRow("0 is invisible") << 0.0 << 0u;
    // Values outside 0 to 1 are limited and do not wrap round into another alpha byte.
    QTest::newRow("negative") << -0.5 << 0u;
    QTest::newRow("above 1 is opaque") << 1.5 << 255u;
}

void tst_Fill_::alphaByteFromOpacity()
{
    QFETCH(double, alphaBg);
    QFETCH(uint, alphaByte);
    // The alpha byte goes above the 24-bit colour: opacity 0.5 gives 0x7f123456.
    QCOMPARE(Fill_::fillColorOf(0x123456, alphaBg), (alphaByte << 24) | 0x123456u);
}

void tst_Fill_::floodsInsideRingOnly_data()
{
    QTest::addColumn<double>("alphaBg");
    QTest::addColumn<uint>("expected");
    QTest::addColumn<bool>("instant");
    QTest::newRow("opaque, animated play") << 1.0 << 0xffff0000u << false;
    QTest::newRow("half, animated play") << 0.5 << 0x7fff0000u << false;
    QTest::newRow("quarter, instant") << 0.25 << 0x3fff0000u << true;
}

void tst_Fill_::floodsInsideRingOnly()
{
    QFETCH(double, alphaBg);
    QFETCH(uint, expected);
    QFETCH(bool, instant);

    auto layer = ringLayer();
    // Taken before the run, since the fill replaces the ring shape. It is the reference that
    // unchanged pixels are compared with.
    const auto before = Fill_::layerSnapshot(*layer);
    QVERIFY(before);
    // The fill point must be transparent to begin with, or the test would not exercise the flood
    // inside the ring.
    QCOMPARE(before->getPixel32(int(kCentre), int(kCentre)), 0u);

    Pen pen;
    pen.bgColor = 0xff0000;
    pen.alphaBg = alphaBg;
    FillUse use;
    // The first point lies outside the ring: only the last one counts.
    auto tool = use.create(layer, pen, {{3, 3}, {20, 90}, {kCentre, kCentre}}, 40);
    ReportLog log(*tool, [] { return 0.0; });
    // The goal position 0 is passed even though the last of three points is the one used, which
    // shows that the fill does not go by the range.
    log.start([&] { use.start(instant, 0); });

    // The end carries the time of the last point, 42, and arrives inside start for the animated
    // rows too.
    QCOMPARE(log.text(), QStringLiteral("stop_exit_cur_time:42@0*"));
    QCOMPARE(log.entries().front().event.cur.get(), &use.context.items.points->back());

    const auto after = onlyBitmap(*layer);
    QVERIFY2(after, "the layer should hold one bitmap in place of its children");
    // The bitmap has to be smoothed, as the layer may be shown at another scale.
    QVERIFY(std::static_pointer_cast<Bitmap>(layer->getChildAt(0))->smoothing());
    QCOMPARE(after->width(), 100);
    QCOMPARE(after->height(), 100);

    int filled = 0;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x) {
            const std::uint32_t was = before->getPixel32(x, y);
            const std::uint32_t now = after->getPixel32(x, y);
            // Measured from the pixel's centre, hence the added half.
            const double d = std::hypot(x + 0.5 - kCentre, y + 0.5 - kCentre);
            // Nearer than 24 lies a full 3 pixels inside the ring's inner edge at 27, so every
            // pixel here must have exactly the fill colour.
            if (d < kRadius - kRingWidth) {
                QCOMPARE(now, std::uint32_t(expected));
            }
            // From the inner edge outwards, and wherever the snapshot had any paint, the pixel
            // must be unchanged. Transparent pixels between 24 and 27 are left unchecked, because
            // the ring's soft edge decides how far the flood gets there.
            if (d > kRadius - kRingWidth / 2 || was != 0) {
                if (now != was) {
                    QFAIL(qPrintable(QStringLiteral("ring or outside changed at %1,%2: %3 -> %4")
                                         .arg(x)
                                         .arg(y)
                                         .arg(was, 8, 16)
                                         .arg(now, 8, 16)));
                }
            }
            filled += now == expected ? 1 : 0;
        }
    }
    // A disc of radius 24 has about 1810 pixels, so this guards against a loop that compared too
    // little.
    QVERIFY(filled > 1500);
    QCOMPARE(after->getPixel32(0, 0), 0u);
    QCOMPARE(after->getPixel32(99, 99), 0u);
}

void tst_Fill_::floodsEveryConnectedTransparentPixel()
{
    auto layer = makeLayer(40, 30);
    // A bar splits the layer: the fill stays on its side.
    auto bar = std::make_shared<Shape>();
    bar->graphics().beginFill(0x0000ff);
    // The bar covers columns 20 to 23 from top to bottom on whole pixels, so it has no
    // half-covered edge and leaves no way round. Columns 0 to 19 must then match exactly, and
    // column 30 on the far side must stay clear.
    bar->graphics().drawRect(20, 0, 4, 30);
    bar->graphics().endFill();
    layer->addChild(bar);

    Pen pen;
    pen.bgColor = 0x00ff00;
    pen.alphaBg = 0.5;
    FillUse use;
    use.create(layer, pen, {{5, 5}});
    use.start(true);

    const auto after = onlyBitmap(*layer);
    QVERIFY(after);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 20; ++x) {
            QCOMPARE(after->getPixel32(x, y), 0x7f00ff00u);
        }
        QCOMPARE(after->getPixel32(22, y), 0xff0000ffu);
        QCOMPARE(after->getPixel32(30, y), 0u);
    }
}

void tst_Fill_::floodsAScaledLayerWhole()
{
    // The player scales its canvas; a layer's own width and height stay unscaled, and so does
    // the copy the fill makes of it.
    auto layer = makeLayer(40, 30);
    // Different factors for the two axes, so that a mix-up of width and height would show as well.
    layer->setScale(2, 3);
    auto bar = std::make_shared<Shape>();
    bar->graphics().beginFill(0x0000ff);
    bar->graphics().drawRect(30, 0, 10, 30);
    bar->graphics().endFill();
    layer->addChild(bar);
    Pen pen;
    pen.bgColor = 0x00ff00;
    FillUse use;
    // The point is in unscaled layer coordinates. Multiplied by the scale it would be (50, 75),
    // outside the 40 × 30 copy.
    use.create(layer, pen, {{25, 25}});
    use.start(true);

    const auto after = onlyBitmap(*layer);
    QVERIFY(after);
    QCOMPARE(after->width(), 40);
    QCOMPARE(after->height(), 30);
    QCOMPARE(after->getPixel32(25, 25), 0xff00ff00u);
    QCOMPARE(after->getPixel32(35, 29), 0xff0000ffu);
}

void tst_Fill_::keepsFirstChildOfNamedContainers_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("children");
    // For the two container names the first child stays below the bitmap, which makes two
    // children; under another name the bitmap is alone.
    QTest::newRow("_container1") << QStringLiteral("_container1") << 2;
    QTest::newRow("_container2") << QStringLiteral("_container2") << 2;
    QTest::newRow("other layer") << QStringLiteral("holst2") << 1;
}

void tst_Fill_::keepsFirstChildOfNamedContainers()
{
    QFETCH(QString, name);
    QFETCH(int, children);
    auto layer = ringLayer(name);
    auto first = layer->getChildAt(0);
    // A second child that has to go in every case. Without it, a fill that removed nothing could
    // not be told apart by the count.
    layer->addChild(std::make_shared<Shape>());
    FillUse use;
    use.create(layer, Pen(), {{kCentre, kCentre}});
    use.start(true);
    QCOMPARE(layer->numChildren(), children);
    // The bitmap is the topmost child, so it is drawn over a kept first child.
    QVERIFY(std::dynamic_pointer_cast<Bitmap>(layer->getChildAt(children - 1)));
    if (children == 2) {
        QCOMPARE(layer->getChildAt(0), first);
    }
}

void tst_Fill_::oneObjectServesEveryUseAndMayRestartInsideItsReport()
{
    auto first = ringLayer();
    auto second = ringLayer();
    Pen red;
    red.bgColor = 0xff0000;
    Pen blue;
    blue.bgColor = 0x0000ff;

    FillUse use;
    auto tool = use.create(first, red, {{kCentre, kCentre}}, 10);
    int ends = 0;
    ReportLog log(*tool, [] { return 0.0; });
    log.onReport = [&](const StopTimerEvent&) {
        // The counter limits the restart to the first report; the second use reports through the
        // same callback and would otherwise start a third.
        if (++ends == 1) {
            // The player starts the next use from inside this report.
            QCOMPARE(use.create(second, blue, {{kCentre, kCentre}}, 20), tool);
            use.start(true);
        }
    };
    log.start([&] { use.start(true); });

    QCOMPARE(log.text(), QStringLiteral("stop_exit_cur_time:10@0* stop_exit_cur_time:20@0*"));
    // The second use changes the context while the first one is still inside its report, so each
    // layer is checked to hold its own colour: the first red, the second blue.
    QCOMPARE(onlyBitmap(*first)->getPixel32(int(kCentre), int(kCentre)), 0xffff0000u);
    QCOMPARE(onlyBitmap(*second)->getPixel32(int(kCentre), int(kCentre)), 0xff0000ffu);
    // speed and stopDraw have nothing to do.
    tool->stopDraw();
    QCOMPARE(log.count(), 2);
}

void tst_Fill_::layerSizeIsCappedOrLeftAlone()
{
    // A layer wider than any bitmap gets a copy of the largest width.
    auto wide = makeLayer(1e7, 4);
    FillUse use;
    use.create(wide, Pen(), {{1, 1}});
    use.start(true);
    const auto copy = onlyBitmap(*wide);
    QVERIFY(copy);
    // The width is cut to the largest a bitmap can have, while the height, which is within the
    // limit, stays 4.
    QCOMPARE(copy->width(), BitmapData::maxSide());
    QCOMPARE(copy->height(), 4);

    // A layer without an area keeps its children and still ends the run.
    auto empty = makeLayer(0, 0);
    empty->addChild(std::make_shared<Shape>());
    // There is nothing to copy at size 0 × 0. The end report is still required, or the player
    // would wait for this use without end.
    auto tool = use.create(empty, Pen(), {{1, 1}});
    ReportLog log(*tool, [] { return 0.0; });
    log.start([&] { use.start(false); });
    QCOMPARE(log.text(), QStringLiteral("stop_exit_cur_time:0@0*"));
    QCOMPARE(empty->numChildren(), 1);
    QVERIFY(std::dynamic_pointer_cast<Shape>(empty->getChildAt(0)));
}

void tst_Fill_::noColourFloodsNothing()
{
    auto layer = ringLayer();
    const auto before = Fill_::layerSnapshot(*layer);
    Pen pen;
    pen.bgColor = -1;
    FillUse use;
    auto tool = use.create(layer, pen, {{kCentre, kCentre}});
    ReportLog log(*tool, [] { return 0.0; });
    log.start([&] { use.start(true); });
    QVERIFY(log.ended());
    // Without a colour the layer is still turned into a bitmap, but its pixels equal those of the
    // snapshot.
    const auto after = onlyBitmap(*layer);
    QVERIFY(after);
    QCOMPARE(after->image(), before->image());
}

QTEST_MAIN(tst_Fill_)
#include "tst_Fill_.moc"
