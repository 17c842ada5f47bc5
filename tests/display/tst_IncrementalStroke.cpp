/*
 * Paints the same drawing along two routes and compares the results pixel by pixel. One route
 * appends segments with paints in between, or paints under tight raster budgets or a shifted view;
 * the other draws in one go, under the usual budgets or near the origin. The intermediate paints
 * matter even where their images are thrown away, because they make the later segments land on a
 * shape that has already been painted. The raster budgets and the held byte counts are static
 * state of GraphicsRaster that outlives a single test, so tests that change the budgets do it
 * through a scoped object that restores them.
 */
#include "DisplayFixture.h"

#include "platform/display/BitmapData.h"
#include "platform/display/GraphicsRaster.h"

#include <QPainterPath>
#include <QtTest>

#include <cmath>
#include <vector>

using namespace displaytest;

namespace {

// A wiggly stroke that crosses itself several times.
std::vector<QPointF> wigglyPoints(int count)
{
    std::vector<QPointF> points;
    for (int i = 0; i < count; ++i) {
        // t stays below 1, so the count sets how finely the same curve is sampled, not how far it
        // runs. The sine and cosine terms bound x to 10..190 and y to 30..170, which leaves room
        // for the pen width in a 200 by 200 image.
        const double t = i / double(count);
        points.emplace_back(100 + 80 * std::sin(t * 19.0) + 10 * std::cos(t * 63.0),
                            100 + 70 * std::sin(t * 13.0 + 1.0));
    }
    return points;
}

// Both counters stay at zero when the images are identical, so exact tests check pixels alone,
// while the tolerant test also limits largest.
struct Difference {
    int pixels = 0;
    int largest = 0;
};

// Walks the pixels of a and reads b at the same coordinates, so b must be at least as large as a.
// Two blank images also compare as equal, which is why some tests check separately that something
// was painted.
Difference compare(const QImage& a, const QImage& b)
{
    Difference d;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            if (p != q) {
                ++d.pixels;
                d.largest = std::max({d.largest, qAbs(qAlpha(p) - qAlpha(q)),
                                      qAbs(qRed(p) - qRed(q)), qAbs(qBlue(p) - qBlue(q))});
            }
        }
    }
    return d;
}

} // namespace

// A stroke appended tick by tick, as the animated tools draw it, looks exactly like the same
// stroke drawn at once, and a stroke at partial opacity has no darker joins.
class tst_IncrementalStroke : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs a slot ending in _data first to fill the table for the test of the same name,
    // then runs that test once per row. The two names must be changed together.
    void appendedTicksMatchOneDraw_data();
    void appendedTicksMatchOneDraw();
    void partialAlphaStrokeHasNoDarkerOverlaps();
    void cachedLookMatchesAPlainStroke();
    void flattenedCopyMatchesTheCanvas();
    void clearStartsAgain();
    void redrawnEachTickMatchesOneDraw();
    void tracedFillMatchesOneDraw();
    void packedAndDroppedRastersPaintTheSamePixels_data();
    void packedAndDroppedRastersPaintTheSamePixels();
    void packedStrokeDrawnOnMatchesOneDraw();
    void strokesBeingDrawnKeepTheirImages();
    void strokeFarFromTheOriginLooksTheSame();
};

void tst_IncrementalStroke::appendedTicksMatchOneDraw_data()
{
    // The column names and types here must match the QFETCH lines of the test, which look the
    // values up by name at run time.
    QTest::addColumn<double>("alpha");
    QTest::addColumn<double>("width");
    QTest::addColumn<bool>("curves");
    QTest::addColumn<QTransform>("view");
    QTest::newRow("opaque") << 1.0 << 6.0 << false << QTransform();
    QTest::newRow("half alpha") << 0.5 << 6.0 << false << QTransform();
    QTest::newRow("half alpha, curves") << 0.5 << 9.0 << true << QTransform();
    QTest::newRow("hairline") << 1.0 << 0.0 << false << QTransform();
    // The scale differs between x and y and the offset is fractional, so stroke edges fall between
    // pixels. The rightmost stroke still fits the 360 pixel wide image: its points reach at most x
    // = 210, which maps to 210 * 1.6 + 10.25 = 346.25.
    QTest::newRow("scaled canvas")
        << 0.5 << 5.0 << false << QTransform(1.6, 0, 0, 1.0667, 10.25, 3.5);
}

// Covers two kinds of transparency side by side: one stroke has an opaque line on a shape with
// alpha 0.8, the other carries the alpha in its line style. Both are built in 100 painted ticks
// and then again without a paint before the end.
void tst_IncrementalStroke::appendedTicksMatchOneDraw()
{
    QFETCH(double, alpha);
    QFETCH(double, width);
    QFETCH(bool, curves);
    QFETCH(QTransform, view);
    // 401 points give 400 segments, exactly 100 ticks of 4.
    const std::vector<QPointF> points = wigglyPoints(401);
    auto drawSegment = [&](Graphics& g, std::size_t i) {
        // A curve uses the previous point as its control point and ends halfway to the current
        // one, so neighbouring curves join smoothly at the midpoints. The first segment has no
        // earlier midpoint to start from and stays a line.
        if (curves && i >= 2) {
            const QPointF mid = (points[i - 1] + points[i]) / 2;
            g.curveTo(points[i - 1].x(), points[i - 1].y(), mid.x(), mid.y());
        } else {
            g.lineTo(points[i].x(), points[i].y());
        }
    };

    Container animatedCanvas;
    auto animated = strokeShape(width, 0x2266cc, 1.0);
    animated->setAlpha(0.8);
    auto runAlpha = strokeShape(width, 0xcc3300, alpha); // the line style's own alpha
    animatedCanvas.addChild(animated);
    animatedCanvas.addChild(runAlpha);
    animated->graphics().moveTo(points[0].x(), points[0].y());
    runAlpha->graphics().moveTo(points[0].x() + 20, points[0].y());
    QImage animatedImage;
    for (int tick = 0; tick < 100; ++tick) {
        // Index 0 was used by moveTo, so tick 0 appends points 1 to 4 and tick 99 appends points
        // 397 to 400. No segment is skipped or drawn twice.
        for (std::size_t i = std::size_t(tick) * 4 + 1; i <= std::size_t(tick) * 4 + 4; ++i) {
            drawSegment(animated->graphics(), i);
            runAlpha->graphics().lineTo(points[i].x() + 20, points[i].y());
        }
        // Painting inside the loop is what makes this the incremental case; only the image of the
        // last tick is compared.
        animatedImage = renderToImage(animatedCanvas, QSize(360, 260), Qt::transparent, view);
    }

    Container instantCanvas;
    auto instant = strokeShape(width, 0x2266cc, 1.0);
    instant->setAlpha(0.8);
    auto instantRun = strokeShape(width, 0xcc3300, alpha);
    // The children go in the same order as on the animated canvas, because the two strokes overlap
    // and the later child covers the earlier one.
    instantCanvas.addChild(instant);
    instantCanvas.addChild(instantRun);
    instant->graphics().moveTo(points[0].x(), points[0].y());
    instantRun->graphics().moveTo(points[0].x() + 20, points[0].y());
    for (std::size_t i = 1; i < points.size(); ++i) {
        drawSegment(instant->graphics(), i);
        instantRun->graphics().lineTo(points[i].x() + 20, points[i].y());
    }
    const QImage instantImage =
        renderToImage(instantCanvas, QSize(360, 260), Qt::transparent, view);

    const Difference d = compare(animatedImage, instantImage);
    QVERIFY2(
        d.pixels == 0,
        qPrintable(QStringLiteral("%1 pixels differ, by up to %2").arg(d.pixels).arg(d.largest)));
}

// At alpha 0.5 a covered pixel should have an alpha of about 0.5 * 255 = 127.5, however often the
// pen passed over it. Blending two passes separately would give 0.75 instead, or about 191, far
// outside the tolerance of 1.
void tst_IncrementalStroke::partialAlphaStrokeHasNoDarkerOverlaps()
{
    // Back and forth over the same line, tick by tick: one coverage, one alpha.
    auto shape = strokeShape(10, 0x000000, 0.5);
    shape->graphics().moveTo(20, 50);
    for (int i = 0; i < 60; ++i) {
        // Even steps go right to x = 180 and odd ones back to x = 20, so after step 59 the pen is
        // at the left end again.
        shape->graphics().lineTo(i % 2 ? 20 : 180, 50);
        renderToImage(*shape);
    }
    shape->graphics().lineTo(100, 50);
    shape->graphics().lineTo(100, 150); // a join in the middle of a chunk
    const QImage image = renderToImage(*shape);
    // The three samples are a stretch covered by the repeated passes, the corner where the pen
    // turns down, and a part of the vertical line that was passed only once.
    QVERIFY(qAbs(alphaAt(image, 60, 50) - 128) <= 1);
    QVERIFY(qAbs(alphaAt(image, 100, 50) - 128) <= 1);
    QVERIFY(qAbs(alphaAt(image, 100, 100) - 128) <= 1);
}

// Uses Qt's own path stroking as an independent reference, with the same width and round caps and
// joins. The other tests compare the raster with itself and would miss an error common to both
// routes.
void tst_IncrementalStroke::cachedLookMatchesAPlainStroke()
{
    const std::vector<QPointF> points = wigglyPoints(300);
    auto shape = strokeShape(5, 0x000000);
    shape->graphics().moveTo(points[0].x(), points[0].y());
    QPainterPath path(points[0]);
    for (std::size_t i = 1; i < points.size(); ++i) {
        shape->graphics().lineTo(points[i].x(), points[i].y());
        path.lineTo(points[i]);
    }
    const QImage cached = renderToImage(*shape);
    QImage plain(200, 200, QImage::Format_ARGB32_Premultiplied);
    plain.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the image is read.
        QPainter painter(&plain);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.strokePath(path, QPen(Qt::black, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }
    // Where chunks meet or cross, an edge pixel's coverage may differ a little; nowhere else.
    const Difference d = compare(cached, plain);
    // Both limits must hold: fewer than 300 of the 40,000 pixels may differ, and none of them by
    // more than 80. A wrong width or a missing piece of the stroke would touch far more pixels
    // than that.
    QVERIFY2(
        d.largest <= 80 && d.pixels < 300,
        qPrintable(QStringLiteral("%1 pixels differ, by up to %2").arg(d.pixels).arg(d.largest)));
}

// Only alpha is compared, on every third pixel in both directions, which is 67 * 67 = 4489
// samples.
void tst_IncrementalStroke::flattenedCopyMatchesTheCanvas()
{
    Container layer;
    auto shape = strokeShape(4, 0x336699);
    layer.addChild(shape);
    shape->graphics().moveTo(10, 10);
    for (int i = 0; i < 50; ++i) {
        shape->graphics().lineTo(10 + 3 * i, 10 + (i % 7) * 9);
        // These paints use twice the scale of the copy below, so the copy is made at a size that
        // differs from the one last painted.
        renderToImage(layer, QSize(200, 200), Qt::transparent, QTransform::fromScale(2, 2));
    }
    BitmapData copy(200, 200);
    copy.draw(layer);
    const QImage canvas = renderToImage(layer).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < 200; y += 3) {
        for (int x = 0; x < 200; x += 3) {
            QCOMPARE(copy.getPixel32(x, y) >> 24, canvas.pixel(x, y) >> 24);
        }
    }
}

// The old and new lines lie 90 pixels apart, so anything left over from before the clear shows up
// at y = 10.
void tst_IncrementalStroke::clearStartsAgain()
{
    auto shape = strokeShape(6, 0xff0000);
    shape->graphics().moveTo(10, 10);
    shape->graphics().lineTo(190, 10);
    renderToImage(*shape);
    shape->graphics().clear();
    // The style is set again after clear so that the new line does not depend on the old red one.
    shape->graphics().lineStyle(6, 0x0000ff);
    shape->graphics().moveTo(10, 100);
    shape->graphics().lineTo(190, 100);
    const QImage image = renderToImage(*shape);
    QCOMPARE(alphaAt(image, 100, 10), 0);
    // An exact colour can be expected because the 6 pixel line covers y from 97 to 103, and the
    // sampled pixel lies wholly inside it, away from the antialiased edges.
    QCOMPARE(argbAt(image, 100, 100), 0xff0000ffu);
}

void tst_IncrementalStroke::redrawnEachTickMatchesOneDraw()
{
    // The smoothed pen clears and redraws its whole curve on every tick.
    const std::vector<QPointF> points = wigglyPoints(60);
    // Draws the curve up to points[last], which must be at least 1 and a valid index. With last =
    // 1 or 2 the loop does not run and a single curve is drawn. With last = 3 one curve ends
    // midway between points 1 and 2, and the closing curve then runs to point 3.
    auto drawCurve = [&](Graphics& g, std::size_t last) {
        g.clear();
        g.lineStyle(7, 0x008800);
        g.moveTo(points[0].x(), points[0].y());
        for (std::size_t k = 1; k + 1 < last; ++k) {
            const QPointF mid = (points[k] + points[k + 1]) / 2;
            g.curveTo(points[k].x(), points[k].y(), mid.x(), mid.y());
        }
        g.curveTo(points[last - 1].x(), points[last - 1].y(), points[last].x(), points[last].y());
    };
    auto animated = std::make_shared<Shape>();
    animated->setAlpha(0.5);
    // The final pass has last = 59, the same value the instant shape is drawn with, so the two
    // shapes end with identical commands.
    for (std::size_t last = 1; last < points.size(); ++last) {
        drawCurve(animated->graphics(), last);
        renderToImage(*animated);
    }
    auto instant = std::make_shared<Shape>();
    instant->setAlpha(0.5);
    drawCurve(instant->graphics(), points.size() - 1);
    QCOMPARE(compare(renderToImage(*animated), renderToImage(*instant)).pixels, 0);
}

void tst_IncrementalStroke::tracedFillMatchesOneDraw()
{
    // The polygon fill traces its outline point by point; the fill shows closed meanwhile.
    const std::vector<QPointF> points = wigglyPoints(90);
    auto begin = [&](Graphics& g) {
        g.lineStyle(0.01, 0xaa00aa, 0.5);
        g.beginFill(0xaa00aa, 0.5);
        g.moveTo(points[0].x(), points[0].y());
    };
    auto animated = std::make_shared<Shape>();
    begin(animated->graphics());
    for (std::size_t i = 1; i < points.size(); ++i) {
        animated->graphics().lineTo(points[i].x(), points[i].y());
        // Paints after every third point, up to i = 87. The last two points are therefore added to
        // an outline that has already been painted.
        if (i % 3 == 0) {
            renderToImage(*animated);
        }
    }
    auto instant = std::make_shared<Shape>();
    begin(instant->graphics());
    for (std::size_t i = 1; i < points.size(); ++i) {
        instant->graphics().lineTo(points[i].x(), points[i].y());
    }
    // The first comparison happens while both fills are still open, the second after endFill, so
    // both states must agree between the two shapes.
    QCOMPARE(compare(renderToImage(*animated), renderToImage(*instant)).pixels, 0);
    animated->graphics().endFill();
    instant->graphics().endFill();
    const QImage closed = renderToImage(*animated);
    QCOMPARE(compare(closed, renderToImage(*instant)).pixels, 0);
    // Equality alone would also hold for two empty images, so this makes sure that something was
    // painted at the starting point.
    QVERIFY(alphaAt(closed, int(points[0].x()), int(points[0].y())) > 0);
}

namespace {

// Sets the raster budgets for one test and puts the usual ones back after it.
class Budgets final {
public:
    // The first number is the room for full working images and the second the room for packed
    // tiles, both in bytes. setBudgets returns the pair it replaces, which is kept for the
    // destructor.
    Budgets(std::size_t working, std::size_t packed)
        : m_previous(GraphicsRaster::setBudgets(working, packed))
    {
    }
    // Restoring in the destructor matters because a failing QVERIFY or QCOMPARE returns from the
    // test at once, and the small budgets would otherwise carry over into the tests that follow.
    ~Budgets() { GraphicsRaster::setBudgets(m_previous.first, m_previous.second); }

private:
    std::pair<std::size_t, std::size_t> m_previous;
};

// A canvas of mixed shapes: a settled run below a half-transparent live one, an open fill, a
// blurred stroke (as the airbrush draws it) and a scaled child.
std::unique_ptr<Container> mixedCanvas()
{
    auto canvas = std::make_unique<Container>();
    const std::vector<QPointF> points = wigglyPoints(300);
    auto two = strokeShape(7, 0x2266cc, 1.0);
    two->graphics().moveTo(points[0].x(), points[0].y());
    for (std::size_t i = 1; i < 150; ++i) {
        two->graphics().lineTo(points[i].x(), points[i].y());
    }
    // Changing the style in the middle of the path starts a second run from the current point, so
    // its first segment links points[149] to points[150] moved 15 to the right.
    two->graphics().lineStyle(5, 0xcc3300, 0.5);
    for (std::size_t i = 150; i < points.size(); ++i) {
        two->graphics().lineTo(points[i].x() + 15, points[i].y());
    }
    canvas->addChild(two);
    auto fill = std::make_shared<Shape>();
    // endFill is left out on purpose of the scene: the triangle has to be painted while its
    // outline is still open.
    fill->graphics().beginFill(0x33aa55, 0.7);
    fill->graphics().moveTo(200, 40);
    fill->graphics().lineTo(320, 60);
    fill->graphics().lineTo(260, 180);
    canvas->addChild(fill);
    auto air = strokeShape(8, 0x993399, 1.0);
    air->setFilters({BlurFilter(10, 10, 2)});
    air->setAlpha(0.6);
    air->graphics().moveTo(30, 200);
    for (std::size_t i = 0; i < 120; ++i) {
        air->graphics().lineTo(30 + 2.5 * double(i), 200 + 30 * std::sin(double(i) / 9));
    }
    canvas->addChild(air);
    auto scaled = strokeShape(3, 0x000000, 1.0);
    scaled->setScale(1.5, 1.25);
    // The position is a fraction of a pixel, which together with the uneven scale puts the edges
    // of this child off the pixel grid.
    scaled->setPosition(0.5, 0.25);
    scaled->graphics().moveTo(10, 10);
    scaled->graphics().curveTo(120, 20, 60, 150);
    canvas->addChild(scaled);
    return canvas;
}

} // namespace

void tst_IncrementalStroke::packedAndDroppedRastersPaintTheSamePixels_data()
{
    // Room for packed tiles: all of them, some of them, none.
    QTest::addColumn<std::size_t>("packedRoom");
    QTest::addColumn<QTransform>("view");
    const QTransform scaled(1.6, 0, 0, 1.0667, 10.25, 3.5);
    QTest::newRow("packed") << (std::size_t(1) << 30) << QTransform();
    QTest::newRow("packed, scaled canvas") << (std::size_t(1) << 30) << scaled;
    // This room is meant to hold part of the packed tiles only, yet the test still expects some
    // packed bytes to be held.
    QTest::newRow("some dropped") << std::size_t(150000) << QTransform();
    QTest::newRow("dropped") << std::size_t(1) << QTransform();
    QTest::newRow("dropped, scaled canvas") << std::size_t(1) << scaled;
}

// The reference is painted under the usual budgets before the small ones take effect. A second,
// separately built canvas then has to reproduce it on its first paint, on two repaints and through
// a clip.
void tst_IncrementalStroke::packedAndDroppedRastersPaintTheSamePixels()
{
    QFETCH(std::size_t, packedRoom);
    QFETCH(QTransform, view);
    // Separates the rows with a room of 1 byte from those with 150000 or more; only the latter can
    // be expected to hold packed tiles.
    const bool dropped = packedRoom < 1000;
    const QSize size(560, 420);
    const QRect region(90, 70, 150, 120);
    auto renderClipped = [&](const Container& canvas) {
        QImage clipped(size, QImage::Format_ARGB32_Premultiplied);
        clipped.fill(Qt::white);
        QPainter painter(&clipped);
        // The clip is set before the transform because a painter reads a clip rectangle in its
        // current coordinates. Set afterwards, it would be scaled along with the view and no
        // longer match the region copied out below.
        painter.setClipRect(region);
        painter.setTransform(view);
        render(painter, canvas);
        painter.end();
        return clipped.copy(region);
    };
    const auto keptCanvas = mixedCanvas();
    const QImage kept = renderToImage(*keptCanvas, size, Qt::white, view);
    // Painting through a clip gives the same pixels within it.
    QCOMPARE(renderClipped(*keptCanvas), kept.copy(region));

    // With no room for full images every raster but the last painted is packed (and with no
    // room for packed tiles either, dropped and rasterised again on the next paint).
    const Budgets budgets(1, packedRoom);
    const auto canvas = mixedCanvas();
    QImage first = renderToImage(*canvas, size, Qt::white, view);
    QCOMPARE(compare(first, kept).pixels, 0);
    if (!dropped) {
        QVERIFY(GraphicsRaster::heldBytes().second > 0);
    }
    // The first paint rasterises the shapes afresh. The repaints have to bring back what was
    // packed or dropped since, and two rounds show that doing so repeatedly does not change the
    // pixels.
    for (int repaint = 0; repaint < 2; ++repaint) {
        const QImage again = renderToImage(*canvas, size, Qt::white, view);
        QCOMPARE(compare(again, kept).pixels, 0);
    }
    // A packed raster paints only its tiles that hold pixels: much less than the full images.
    if (!dropped) {
        // The limit is one full image of the view at 4 bytes per pixel: 560 * 420 * 4 = 940,800
        // bytes.
        QVERIFY(GraphicsRaster::heldBytes().second < std::size_t(size.width()) * size.height() * 4);
    }
    QCOMPARE(renderClipped(*canvas), kept.copy(region));
}

void tst_IncrementalStroke::packedStrokeDrawnOnMatchesOneDraw()
{
    // A stroke packed between ticks (another shape took the working room) and then drawn on
    // ends with the pixels of the same stroke drawn at once.
    const std::vector<QPointF> points = wigglyPoints(240);
    const Budgets budgets(1, std::size_t(1) << 30);
    Container canvas;
    auto stroke = strokeShape(6, 0x2266cc, 0.5);
    auto other = strokeShape(4, 0x000000, 1.0);
    other->graphics().moveTo(10, 10);
    other->graphics().lineTo(300, 200);
    canvas.addChild(stroke);
    // This child is painted last, so it is the one that keeps the working room while the stroke
    // below it is packed.
    canvas.addChild(other);
    stroke->graphics().moveTo(points[0].x(), points[0].y());
    QImage animated;
    for (std::size_t i = 1; i < points.size(); ++i) {
        stroke->graphics().lineTo(points[i].x(), points[i].y());
        // Paints at points 40, 80, 120, 160 and 200. The remaining 39 segments are then added to a
        // stroke that was packed.
        if (i % 40 == 0) {
            // The stroke has just changed when this paint runs. The second paint finds it
            // unchanged, and a stroke at rest may be packed.
            animated = renderToImage(canvas, QSize(360, 260));
            animated = renderToImage(canvas, QSize(360, 260)); // now packed
        }
    }
    animated = renderToImage(canvas, QSize(360, 260));

    Container instantCanvas;
    auto instant = strokeShape(6, 0x2266cc, 0.5);
    instant->graphics().moveTo(points[0].x(), points[0].y());
    for (std::size_t i = 1; i < points.size(); ++i) {
        instant->graphics().lineTo(points[i].x(), points[i].y());
    }
    instantCanvas.addChild(instant);
    auto instantOther = strokeShape(4, 0x000000, 1.0);
    instantOther->graphics().moveTo(10, 10);
    instantOther->graphics().lineTo(300, 200);
    instantCanvas.addChild(instantOther);
    QCOMPARE(compare(animated, renderToImage(instantCanvas, QSize(360, 260))).pixels, 0);
}

void tst_IncrementalStroke::strokesBeingDrawnKeepTheirImages()
{
    // Two strokes drawn tick by tick over a budget smaller than their images: neither is packed
    // while both change (each tick would otherwise rasterise one again from the start). Once one
    // stops changing, it gives its images up.
    const std::vector<QPointF> points = wigglyPoints(200);
    Container canvas;
    auto body = strokeShape(6, 0x2266cc, 0.5);
    auto tail = strokeShape(3, 0x000000, 1.0);
    canvas.addChild(body);
    canvas.addChild(tail);
    body->graphics().moveTo(points[0].x(), points[0].y());
    tail->graphics().moveTo(points[0].x() + 30, points[0].y());
    for (std::size_t i = 1; i < 100; ++i) {
        body->graphics().lineTo(points[i].x(), points[i].y());
        tail->graphics().lineTo(points[i].x() + 30, points[i].y());
    }
    // Measures what the two strokes need by taking the held working bytes before and after their
    // first paint. The budget is then what was held before plus half of that, so both sets of
    // images cannot fit whatever their actual size.
    const std::size_t before = GraphicsRaster::heldBytes().first;
    renderToImage(canvas, QSize(360, 260));
    const std::size_t images = GraphicsRaster::heldBytes().first - before;
    const Budgets budgets(before + images / 2, std::size_t(1) << 30);
    for (std::size_t i = 100; i < 150; ++i) {
        body->graphics().lineTo(points[i].x(), points[i].y());
        tail->graphics().lineTo(points[i].x() + 30, points[i].y());
        renderToImage(canvas, QSize(360, 260));
        // The packed total is compared with zero outright, not with an earlier reading, so nothing
        // may still be packed from elsewhere when this test runs.
        QCOMPARE(GraphicsRaster::heldBytes().second, std::size_t(0));
    }
    // From here only body grows while tail stays as it is, which makes tail the one that can be
    // packed.
    for (std::size_t i = 150; i < points.size(); ++i) {
        body->graphics().lineTo(points[i].x(), points[i].y());
        renderToImage(canvas, QSize(360, 260));
    }
    QVERIFY(GraphicsRaster::heldBytes().second > 0);
}

void tst_IncrementalStroke::strokeFarFromTheOriginLooksTheSame()
{
    // The raster covers only the stroke, wherever it lies: a stroke 30,000 pixels away, seen
    // through a view moved as far, looks like the stroke near the origin.
    const std::vector<QPointF> points = wigglyPoints(200);
    auto near = strokeShape(6, 0x2266cc, 0.5);
    auto far = strokeShape(6, 0x2266cc, 0.5);
    auto nearAir = strokeShape(6, 0x993399, 1.0);
    auto farAir = strokeShape(6, 0x993399, 1.0);
    nearAir->setFilters({BlurFilter(8, 8, 2)});
    farAir->setFilters({BlurFilter(8, 8, 2)});
    // Whole numbers keep each edge at the same place within its pixel, so the antialiasing can
    // match exactly. The first point, near (110, 158.9), moves to about (30110, -23841.1), and the
    // view translation brings it back.
    const QPointF away(30000, -24000);
    near->graphics().moveTo(points[0].x(), points[0].y());
    far->graphics().moveTo(points[0].x() + away.x(), points[0].y() + away.y());
    nearAir->graphics().moveTo(points[0].x(), points[0].y() + 40);
    farAir->graphics().moveTo(points[0].x() + away.x(), points[0].y() + 40 + away.y());
    for (std::size_t i = 1; i < points.size(); ++i) {
        near->graphics().lineTo(points[i].x(), points[i].y());
        far->graphics().lineTo(points[i].x() + away.x(), points[i].y() + away.y());
        nearAir->graphics().lineTo(points[i].x(), points[i].y() + 40);
        farAir->graphics().lineTo(points[i].x() + away.x(), points[i].y() + 40 + away.y());
    }
    Container nearCanvas;
    nearCanvas.addChild(near);
    nearCanvas.addChild(nearAir);
    Container farCanvas;
    farCanvas.addChild(far);
    farCanvas.addChild(farAir);
    const QImage expected = renderToImage(nearCanvas, QSize(300, 300));
    const QImage seen = renderToImage(farCanvas, QSize(300, 300), Qt::transparent,
                                      QTransform::fromTranslate(-away.x(), -away.y()));
    QCOMPARE(compare(seen, expected).pixels, 0);
    // Guards against two blank images passing the comparison: the stroke runs through points[100],
    // so that pixel must be painted.
    QVERIFY(alphaAt(expected, int(points[100].x()), int(points[100].y())) > 0);
}

// Supplies main and runs the private slots. As the class with Q_OBJECT is defined in a source
// file, the generated moc file has to be included after it.
QTEST_MAIN(tst_IncrementalStroke)
#include "tst_IncrementalStroke.moc"
