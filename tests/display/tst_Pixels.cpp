/*
 * Builds small trees of shapes, containers, bitmaps and text fields, paints them, and compares
 * chosen pixels with values worked out from the geometry. The picture comes either from
 * renderToImage or from BitmapData::draw followed by getPixel32; where an edge or a gradient makes
 * a value soft, a range is accepted instead of one number. The box blur is checked another way: a
 * slow reference in the anonymous namespace computes the whole expected image, and the real blur
 * must match it exactly. The tests share no state, since each builds its own objects, so they can
 * run alone or in any order.
 */
#include "DisplayFixture.h"

#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/BoxBlur.h"
#include "platform/display/TextField.h"

#include <QFontInfo>
#include <QRandomGenerator>
#include <QtTest>

using namespace displaytest;

// What the drawing tools and the player see on the canvas, checked pixel by pixel.
class tst_Pixels : public QObject {
    Q_OBJECT

private slots:
    void roundCappedStroke();
    void hairlineIsOnePixelWide();
    void evenOddFill();
    void openFillClosesToItsStart();
    void fillPaintsBelowItsStroke();
    // Qt Test calls a slot whose name ends in _data before the slot of the same name, then runs
    // the latter once for each row. The two names must stay in step, or QFETCH finds no columns.
    void shapeAndLayerAlpha_data();
    void shapeAndLayerAlpha();
    void drawIntoBitmapSkipsTheContainersOwnTransformAndAlpha();
    void blurredStrokeSpreadsPastItsEdge();
    void blurredLayerSpreadsItsChildren();
    void boxBlurMatchesAPlainWindowAverage_data();
    void boxBlurMatchesAPlainWindowAverage();
    void radialGradientFadesToTheRim();
    void linearGradientFollowsItsBox();
    void wordWrappedTextOfKnownPixelSize();
    void textFieldUsesTheAppFace();
    void bitmapShowsSharedPixels();
    void outlandishCoordinatesDrawWithoutHarm();
};

void tst_Pixels::roundCappedStroke()
{
    // A width of 10 around y = 50 covers y from 45 to 55, so row 46 is solid and row 57 is empty.
    // The rows right at the edges are not probed along the line, so antialiasing cannot upset the
    // exact comparisons.
    auto shape = strokeShape(10, 0xff0000);
    shape->graphics().moveTo(40, 50);
    shape->graphics().lineTo(120, 50);
    const QImage image = renderToImage(*shape);

    QCOMPARE(argbAt(image, 80, 50), 0xffff0000u);
    QCOMPARE(argbAt(image, 80, 46), 0xffff0000u);
    QCOMPARE(alphaAt(image, 80, 57), 0);
    // The cap is a half disc of radius 5 beyond each end, not a square.
    QCOMPARE(argbAt(image, 36, 50), 0xffff0000u);
    // The cap around (120, 50) reaches x = 125. The far corner of pixel (123, 50) lies at (124,
    // 51), about 4.1 from the cap's centre, so the pixel is fully covered and the colour can be
    // compared exactly.
    QCOMPARE(argbAt(image, 123, 50), 0xffff0000u);
    // This pixel is what tells a round cap from a square one. Its nearest corner to the centre
    // (40, 50) is (37, 46), which is 3 across and 4 up, so exactly 5 away: the disc touches it
    // without covering any of it, while a square cap would fill it.
    QCOMPARE(alphaAt(image, 36, 45), 0);
    QCOMPARE(alphaAt(image, 124, 55), 0);
    QCOMPARE(alphaAt(image, 34, 50), 0);
}

void tst_Pixels::hairlineIsOnePixelWide()
{
    // The width of 0 asks for a hairline. An ordinary stroke of width 1 would come out 2 pixels
    // thick under the doubled view used below.
    auto shape = strokeShape(0, 0x000000);
    shape->graphics().moveTo(10, 20.25);
    shape->graphics().lineTo(150, 20.25);
    // Hairlines keep one device pixel under a scaled view.
    const QImage image =
        renderToImage(*shape, QSize(400, 100), Qt::transparent, QTransform::fromScale(2, 2));
    // The line's y of 20.25 doubles to 40.5, the centre of pixel row 40, so that one row takes
    // nearly the full coverage. A y of 20 would land on the border between rows 39 and 40 and
    // could split the ink between them.
    QVERIFY(alphaAt(image, 100, 40) > 200);
    QCOMPARE(alphaAt(image, 100, 42), 0);
    QCOMPARE(alphaAt(image, 100, 38), 0);
}

void tst_Pixels::evenOddFill()
{
    // Both rectangles belong to one fill, between a single beginFill and endFill, which is what
    // lets the second cut a hole in the first. The outer spans 20 to 120 and the inner 45 to 95,
    // so (70, 70) lies inside both, an even count, and stays empty, while (110, 110) lies inside
    // one and is painted.
    auto shape = std::make_shared<Shape>();
    shape->graphics().beginFill(0x00ff00);
    shape->graphics().drawRect(20, 20, 100, 100);
    shape->graphics().drawRect(45, 45, 50, 50);
    shape->graphics().endFill();
    const QImage image = renderToImage(*shape);

    QCOMPARE(argbAt(image, 30, 30), 0xff00ff00u);
    QCOMPARE(alphaAt(image, 70, 70), 0); // the inner square is a hole
    QCOMPARE(argbAt(image, 110, 110), 0xff00ff00u);
    QCOMPARE(alphaAt(image, 150, 150), 0);
}

void tst_Pixels::openFillClosesToItsStart()
{
    auto shape = std::make_shared<Shape>();
    shape->graphics().beginFill(0x0000ff, 1.0);
    shape->graphics().moveTo(10, 10);
    shape->graphics().lineTo(150, 10);
    shape->graphics().lineTo(10, 150);
    // No endFill: the triangle shows closed back to (10, 10).
    const QImage image = renderToImage(*shape);
    // The closing side runs down x = 10, and the long side is the line x + y = 160. The point (40,
    // 40) sums to 80 and is inside; (120, 120) sums to 240 and is outside.
    QCOMPARE(argbAt(image, 40, 40), 0xff0000ffu);
    QCOMPARE(alphaAt(image, 120, 120), 0);
}

void tst_Pixels::fillPaintsBelowItsStroke()
{
    // The line style is set before the fill begins, so drawRect gives both a fill and an outline.
    // The 8 pixel stroke is centred on x = 40 and covers 36 to 44, so x = 41 lies in both and
    // shows which was painted last.
    auto shape = strokeShape(8, 0x000000);
    shape->graphics().beginFill(0xffff00);
    shape->graphics().drawRect(40, 40, 100, 100);
    shape->graphics().endFill();
    const QImage image = renderToImage(*shape);
    QCOMPARE(argbAt(image, 41, 90), 0xff000000u); // stroke over the fill's edge
    QCOMPARE(argbAt(image, 90, 90), 0xffffff00u);
}

void tst_Pixels::shapeAndLayerAlpha_data()
{
    QTest::addColumn<double>("shapeAlpha");
    QTest::addColumn<double>("layerAlpha");
    QTest::addColumn<double>("expected");
    QTest::newRow("shape at half") << 0.5 << 1.0 << 0.5;
    QTest::newRow("layer at half") << 1.0 << 0.5 << 0.5;
    // The two alphas multiply: 0.5 times 0.5 gives 0.25. This row would fail if one alpha replaced
    // the other.
    QTest::newRow("both at half") << 0.5 << 0.5 << 0.25;
    QTest::newRow("layer hidden by zero") << 1.0 << 0.0 << 0.0;
}

void tst_Pixels::shapeAndLayerAlpha()
{
    QFETCH(double, shapeAlpha);
    QFETCH(double, layerAlpha);
    QFETCH(double, expected);
    // The shape sits two containers deep, so the layer's alpha has to reach it through the tree.
    // The canvas keeps its default alpha and adds nothing to the product.
    Container canvas;
    auto layer = std::make_shared<Container>();
    auto shape = std::make_shared<Shape>();
    shape->graphics().beginFill(0x000000);
    shape->graphics().drawRect(0, 0, 50, 50);
    shape->graphics().endFill();
    shape->setAlpha(shapeAlpha);
    layer->setAlpha(layerAlpha);
    layer->addChild(shape);
    canvas.addChild(layer);

    const QImage image = renderToImage(canvas, QSize(100, 100), Qt::white);
    // Black over white at opacity e leaves a grey of 255 * (1 - e). For 0.25 that is 191.25,
    // rounded to 191. The two steps of slack below allow for rounding when the two alphas are
    // applied one after the other.
    const int expectedGrey = qRound(255 * (1.0 - expected));
    QVERIFY2(qAbs(qRed(argbAt(image, 25, 25)) - expectedGrey) <= 2,
             qPrintable(QString::number(qRed(argbAt(image, 25, 25)))));
    QCOMPARE(argbAt(image, 75, 75), 0xffffffffu);
}

void tst_Pixels::drawIntoBitmapSkipsTheContainersOwnTransformAndAlpha()
{
    // These values are chosen so that applying them would show. With the full transform the
    // child's square would land at 50 to 70, off the 40 by 40 bitmap; with the scale alone it
    // would cover 20 to 40 and paint the (25, 25) probed below. Without them it covers 10 to 20.
    Container layer;
    layer.setPosition(30, 30);
    layer.setScale(2, 2);
    layer.setAlpha(0.3);
    auto shape = std::make_shared<Shape>();
    shape->graphics().beginFill(0xff0000);
    shape->graphics().drawRect(0, 0, 10, 10);
    shape->graphics().endFill();
    shape->setPosition(10, 10);
    shape->setAlpha(0.5);
    layer.addChild(shape);

    BitmapData snapshot(40, 40);
    snapshot.draw(layer);
    // The child keeps its own position and alpha; the layer's are left out.
    QCOMPARE(snapshot.getPixel32(5, 5), 0u);
    const std::uint32_t inside = snapshot.getPixel32(15, 15);
    // The colour reads back as full red although the pixel is half transparent, so getPixel32
    // gives colour that is not multiplied by alpha. The alpha itself is 0.5 * 255 = 127.5, hence
    // 128 with one step of slack.
    QCOMPARE(inside & 0xffffffu, 0xff0000u);
    QVERIFY(qAbs(int(inside >> 24) - 128) <= 1);
    QCOMPARE(snapshot.getPixel32(25, 25), 0u);
}

void tst_Pixels::blurredStrokeSpreadsPastItsEdge()
{
    // The two shapes have the same geometry and differ in the filter alone, so a difference
    // between their pixels comes from the blur. The 4 pixel stroke covers y from 48 to 52.
    auto sharp = strokeShape(4, 0x000000);
    sharp->graphics().moveTo(20, 50);
    sharp->graphics().lineTo(180, 50);
    auto blurred = strokeShape(4, 0x000000);
    blurred->graphics().moveTo(20, 50);
    blurred->graphics().lineTo(180, 50);
    blurred->setFilters({BlurFilter(10, 10, 2)});

    const QImage plain = renderToImage(*sharp);
    const QImage soft = renderToImage(*blurred);
    QCOMPARE(alphaAt(plain, 100, 57), 0);
    QVERIFY(alphaAt(soft, 100, 57) > 0);   // spread 5 px past the stroke's edge
    QVERIFY(alphaAt(soft, 100, 50) < 255); // the core is softened
    QVERIFY(alphaAt(soft, 100, 50) > alphaAt(soft, 100, 56));
    // The stroke ends at y = 52 and the blur reaches 10 further, to 62, so row 65 must be fully
    // clear.
    QCOMPARE(alphaAt(soft, 100, 65), 0); // two passes of 10 reach 10 px, no further
    QVERIFY(alphaAt(soft, 12, 50) > 0);  // past the round cap too

    // Appending to a blurred stroke reblurs only what changed, with the same result.
    blurred->graphics().lineTo(180, 150);
    // The blurred shape has been rendered once before this point was added, while the fresh shape
    // below gets the whole path before its first render. Comparing the two images pixel for pixel
    // shows whether anything kept from the earlier render leaks into the later one.
    sharp->graphics().lineTo(180, 150);
    auto fresh = strokeShape(4, 0x000000);
    fresh->graphics().moveTo(20, 50);
    fresh->graphics().lineTo(180, 50);
    fresh->graphics().lineTo(180, 150);
    fresh->setFilters({BlurFilter(10, 10, 2)});
    QCOMPARE(renderToImage(*blurred), renderToImage(*fresh));
}

void tst_Pixels::blurredLayerSpreadsItsChildren()
{
    Container canvas;
    auto layer = std::make_shared<Container>();
    // The filter goes on the layer and not on the bitmap, so the blur has to work on the layer's
    // rendered content. The opaque square covers 40 to 60 in both directions.
    auto bitmap = std::make_shared<Bitmap>(BitmapData::create(20, 20, true, 0xff000000));
    bitmap->setPosition(40, 40);
    layer->addChild(bitmap);
    layer->setFilters({BlurFilter(8, 8, 1)});
    canvas.addChild(layer);
    const QImage image = renderToImage(canvas, QSize(100, 100));
    QVERIFY(alphaAt(image, 37, 50) > 0);
    // A box of 8 reaches about 4 pixels to a side, so around the middle of a 20 pixel square the
    // window holds opaque pixels throughout and the alpha stays full.
    QVERIFY(alphaAt(image, 50, 50) > 250);
    QCOMPARE(alphaAt(image, 30, 50), 0);
    // The bounds must grow with the blur: 20 plus 4 on both sides makes 28, starting at 40 - 4 =
    // 36. Bounds that left out the spread would let a caller that sizes an image by them cut off
    // the soft edge.
    QVERIFY(canvas.bounds().contains(QRectF(36, 36, 28, 28)));
}

void tst_Pixels::radialGradientFadesToTheRim()
{
    // The smudge mask: white, opaque at the centre, transparent at radius r.
    const double r = 20;
    // Both colour stops are white and only the alpha falls, from 1 to 0. The gradient box is 2r
    // wide and starts at 0, which puts its centre at (r, r), the same as the circle's.
    Shape brush;
    brush.graphics().beginGradientFill(GradientType::Radial, {0xffffff, 0xffffff}, {1.0, 0.0},
                                       {0, 255}, Graphics::createGradientBox(2 * r, 2 * r));
    brush.graphics().drawCircle(r, r, r);
    brush.graphics().endFill();
    BitmapData mask(40, 40);
    mask.draw(brush);
    QVERIFY(int(mask.getPixel32(20, 20) >> 24) >= 245);
    // Pixel 30 is about 10 from the centre, half of the radius, so its alpha should be near 127.
    // The range is wide enough for pixel centres and the gradient's own steps, yet would fail for
    // a gradient fitted to a box of the wrong size.
    const int half = int(mask.getPixel32(30, 20) >> 24);
    QVERIFY2(half > 100 && half < 155, qPrintable(QString::number(half)));
    QVERIFY(int(mask.getPixel32(39, 20) >> 24) <= 16);
    // The corner is about 26 from the centre, outside the circle of 20, so nothing is painted
    // there.
    QCOMPARE(mask.getPixel32(1, 1), 0u);
    QCOMPARE(mask.getPixel32(20, 20) & 0xffffffu, 0xffffffu);
}

void tst_Pixels::linearGradientFollowsItsBox()
{
    Shape shape;
    // The box is 100 wide and shifted by 50, so the colours change between x = 50 and 150 while
    // the rectangle runs from 0 to 200. That leaves flat ends at 10 and 190, and puts x = 100
    // halfway, where red and blue are both near 127.
    shape.graphics().beginGradientFill(GradientType::Linear, {0xff0000, 0x0000ff}, {1.0, 1.0},
                                       {0, 255}, Graphics::createGradientBox(100, 20, 0, 50, 0));
    shape.graphics().drawRect(0, 0, 200, 20);
    shape.graphics().endFill();
    const QImage image = renderToImage(shape, QSize(200, 20));
    QCOMPARE(argbAt(image, 10, 10), 0xffff0000u);  // padded before the box
    QCOMPARE(argbAt(image, 190, 10), 0xff0000ffu); // and after it
    const QColor middle = image.pixelColor(100, 10);
    QVERIFY(middle.red() > 100 && middle.blue() > 100);
}

void tst_Pixels::wordWrappedTextOfKnownPixelSize()
{
    TextField field;
    field.setMultiline(true);
    field.setWordWrap(true);
    // Auto size together with word wrap must change the height alone. The width stays at the 120
    // set below, and the height follows the wrapped lines.
    field.setAutoSize(TextAutoSize::Center);
    field.setWidth(120);
    TextFormat format;
    format.size = 20;
    format.color = 0x000000;
    format.align = TextAlign::Center;
    field.setDefaultTextFormat(format);
    field.setText(QStringLiteral("one two three four five six seven"));

    QVERIFY2(field.numLines() >= 3, qPrintable(QString::number(field.numLines())));
    QCOMPARE(field.width(), 120.0); // wraps at its width and keeps it
    // A size of 20 has to mean pixels, so a line is expected to take between 1 and 1.5 times that.
    // The average over the lines is used because the field gives just the total.
    const double lineHeight = field.textHeight() / field.numLines();
    QVERIFY2(lineHeight >= 20 && lineHeight <= 30, qPrintable(QString::number(lineHeight)));
    QCOMPARE(field.height(), field.textHeight() + 2 * TextField::GUTTER);

    const QImage image = renderToImage(field, QSize(200, 200), Qt::white);
    // Counts a pixel as ink when its red is below 128. That works because the text is black on a
    // white ground, and faint antialiased edges stay above the limit.
    auto inkInRows = [&](int top, int bottom, int left, int right) {
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                if (qRed(image.pixel(x, y)) < 128) {
                    return true;
                }
            }
        }
        return false;
    };
    // Ink in the first and the last line's height shows that the text fills the field from top to
    // bottom; a field taller than its drawn text would fail the second check.
    QVERIFY(inkInRows(0, int(lineHeight), 0, 120));
    QVERIFY(inkInRows(int(field.height() - lineHeight), int(field.height()), 0, 120));
    QVERIFY(!inkInRows(0, 200, 120, 200)); // nothing past the wrap width
    QVERIFY(!inkInRows(int(field.height()) + 1, 200, 0, 200));

    // Setting a new text must lay the field out again, so the line count falls back to 1 instead
    // of keeping the old wrap.
    field.setText(QStringLiteral("one"));
    QCOMPARE(field.numLines(), 1);
}

void tst_Pixels::textFieldUsesTheAppFace()
{
    const TextFormat format;
    QCOMPARE(format.font, QStringLiteral("Comic Neue"));
    QFont font(format.font);
    // QFont keeps the name it was asked for even when no such face is installed. QFontInfo tells
    // which face was really matched, so this line fails when a fallback font steps in.
    QCOMPARE(QFontInfo(font).family(), QStringLiteral("Comic Neue"));
    QCOMPARE(TextFormat::alignFromName(QStringLiteral("center")), TextAlign::Center);
    // An unknown name falls back to Left and is not treated as an error.
    QCOMPARE(TextFormat::alignFromName(QStringLiteral("whatever")), TextAlign::Left);
}

void tst_Pixels::bitmapShowsSharedPixels()
{
    auto data = BitmapData::create(10, 10, true, 0xff123456);
    Container canvas;
    auto first = std::make_shared<Bitmap>(data);
    auto second = std::make_shared<Bitmap>(data, true);
    second->setPosition(20, 0);
    canvas.addChild(first);
    canvas.addChild(second);
    // The pixel is changed after both bitmaps were made from the same data, so both must show it:
    // at x = 5 in the first, and at 20 + 5 = 25 in the second. A bitmap that took its own copy
    // would still show the old colour. The second ends at x = 30, which leaves 35 clear.
    data->setPixel32(5, 5, 0xffff0000);
    const QImage image = renderToImage(canvas, QSize(40, 20));
    QCOMPARE(argbAt(image, 1, 1), 0xff123456u);
    QCOMPARE(argbAt(image, 5, 5), 0xffff0000u);
    QCOMPARE(argbAt(image, 25, 5), 0xffff0000u);
    QCOMPARE(alphaAt(image, 35, 5), 0);
}

void tst_Pixels::outlandishCoordinatesDrawWithoutHarm()
{
    // Recorded points are outside input: far-off or broken values must not break a canvas.
    Container layer;
    auto fill = std::make_shared<Shape>();
    // The path mixes values that break different things: 4294967295 is beyond the range of a
    // signed 32-bit integer, NaN compares false with everything, and infinity turns into NaN in
    // sums such as inf - inf.
    fill->graphics().lineStyle(0.01, 0xff0000);
    fill->graphics().beginFill(0xff0000);
    fill->graphics().moveTo(10, 10);
    fill->graphics().lineTo(4294967295.0, 10);
    fill->graphics().lineTo(qQNaN(), 5);
    fill->graphics().lineTo(qInf(), 5);
    fill->graphics().lineTo(10, 4294967295.0);
    // A stroke this wide covers the whole canvas, whatever becomes of the fill beneath it.
    auto stroke = strokeShape(1e9, 0x00ff00);
    stroke->graphics().moveTo(0, 0);
    stroke->graphics().lineTo(1, 1);
    layer.addChild(fill);
    layer.addChild(stroke);
    const QImage image = renderToImage(layer, QSize(100, 100));
    QCOMPARE(image.width(), 100);
    BitmapData copy(100, 100);
    copy.draw(layer);
    // Returning at all is most of this test. The one demand on the picture is that something was
    // painted in the middle, so a canvas that is dropped whole because of one bad point would
    // fail.
    QVERIFY(copy.getPixel32(50, 50) != 0);
}

namespace {

// The box blur written out pixel by pixel: each channel of each pixel the rounded average of a
// window of n pixels, transparent beyond the edges; rows, then columns, per pass.
QImage plainBoxBlur(const QImage& input, const BoxBlur& blur)
{
    // Works on a deep copy, so the caller can still hand the untouched input to the real blur.
    // Pixels are read as 32-bit words, so the input must have a 32-bit format.
    QImage image = input.copy();
    const int w = image.width();
    const int h = image.height();
    // The window for position x runs from x - before to x - before + n - 1. With n = 10 and before
    // = 5 that is 5 to the left and 4 to the right. The averages are read from a copy taken at the
    // start of the pass, because pixels already written would otherwise feed into their
    // neighbours.
    auto pass = [&](bool horizontal, int n, int before) {
        const QImage in = image.copy();
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                int sum[4] = {0, 0, 0, 0};
                for (int k = -before; k < n - before; ++k) {
                    const int sx = horizontal ? x + k : x;
                    const int sy = horizontal ? y : y + k;
                    if (sx < 0 || sy < 0 || sx >= w || sy >= h) {
                        // Samples outside the image add nothing to the sum, but the division below
                        // still uses the full n. That is what makes the area beyond the edges
                        // count as transparent and lets the picture fade there.
                        continue;
                    }
                    const QRgb p = reinterpret_cast<const QRgb*>(in.constScanLine(sy))[sx];
                    for (int c = 0; c < 4; ++c) {
                        sum[c] += (p >> (8 * c)) & 0xff;
                    }
                }
                QRgb out = 0;
                for (int c = 0; c < 4; ++c) {
                    // Adding n / 2 before the integer division rounds to the nearest value: a sum
                    // of 13 over 5 gives (13 + 2) / 5 = 3, for 2.6. The real blur must round the
                    // same way, after rows and again after columns, for the images to match
                    // exactly.
                    out |= QRgb((sum[c] + n / 2) / n) << (8 * c);
                }
                reinterpret_cast<QRgb*>(image.scanLine(y))[x] = out;
            }
        }
    };
    for (int p = 0; p < blur.passes; ++p) {
        // An even window cannot be centred, so odd-numbered passes lean the other way: for 10 the
        // first pass covers -5 to 4 and the second -4 to 5, and the shift cancels out. For an odd
        // size both formulas agree; 5 gives 2 either way.
        const bool mirrored = p % 2 == 1;
        // A window of one pixel would copy the image unchanged, so that direction is skipped.
        if (blur.sizeX > 1) {
            pass(true, blur.sizeX, mirrored ? (blur.sizeX - 1) / 2 : blur.sizeX / 2);
        }
        if (blur.sizeY > 1) {
            pass(false, blur.sizeY, mirrored ? (blur.sizeY - 1) / 2 : blur.sizeY / 2);
        }
    }
    return image;
}

} // namespace

void tst_Pixels::boxBlurMatchesAPlainWindowAverage_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("sizeX");
    QTest::addColumn<int>("sizeY");
    QTest::addColumn<int>("passes");
    QTest::addColumn<bool>("sparse");
    QTest::newRow("odd, one pass, dense") << QSize(37, 29) << 5 << 5 << 1 << false;
    QTest::newRow("even, two passes, sparse") << QSize(150, 90) << 10 << 10 << 2 << true;
    QTest::newRow("wide box, three passes") << QSize(140, 70) << 20 << 7 << 3 << true;
    // With 31 columns over a width of 12 the window runs past both ends and takes in the whole row
    // at every position, a case where code that slides a window could step outside the image.
    QTest::newRow("box wider than the image") << QSize(12, 9) << 31 << 16 << 2 << false;
    QTest::newRow("rows only") << QSize(100, 40) << 8 << 1 << 2 << true;
    QTest::newRow("columns only") << QSize(40, 100) << 1 << 9 << 2 << true;
    QTest::newRow("largest box") << QSize(300, 20) << 255 << 2 << 1 << false;
}

void tst_Pixels::boxBlurMatchesAPlainWindowAverage()
{
    QFETCH(QSize, size);
    QFETCH(int, sizeX);
    QFETCH(int, sizeY);
    QFETCH(int, passes);
    QFETCH(bool, sparse);
    // The seed depends on the row's values alone, so the same random image comes back on every run
    // and a failure can be repeated.
    QRandomGenerator random(size.width() * 7919 + sizeX);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (sparse) {
        // Thin strokes, one touching the edges, the rest far apart: the blur skips the empty
        // space between them.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(200, 40, 90, 230), 3));
        painter.drawLine(QPointF(0, 0), QPointF(size.width(), size.height() / 3.0));
        painter.setPen(QPen(QColor(10, 250, 30), 1.5));
        painter.drawLine(QPointF(size.width() - 5, size.height() - 1),
                         QPointF(size.width() - 1, size.height() - 12));
        painter.drawPoint(QPointF(size.width() / 2.0, size.height() - 2.0));
    } else {
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) {
                const int a = int(random.bounded(256));
                // The colours are drawn from 0 to a, because in a premultiplied image no colour
                // may be larger than its alpha.
                image.setPixel(x, y,
                               qRgba(int(random.bounded(a + 1)), int(random.bounded(a + 1)),
                                     int(random.bounded(a + 1)), a));
            }
        }
    }
    BoxBlur blur;
    blur.sizeX = sizeX;
    blur.sizeY = sizeY;
    blur.passes = passes;
    // The reference has to be computed first, because apply changes the image in place.
    const QImage expected = plainBoxBlur(image, blur);
    blur.apply(image);
    int differing = 0;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            // Differences are counted instead of stopping at the first, so a failure shows whether
            // a few pixels or the whole image went wrong. No tolerance is given.
            differing += reinterpret_cast<const QRgb*>(image.constScanLine(y))[x] !=
                                 reinterpret_cast<const QRgb*>(expected.constScanLine(y))[x]
                             ? 1
                             : 0;
        }
    }
    QCOMPARE(differing, 0);
}

// QTEST_MAIN creates the application object before the tests run, which font handling needs. The
// moc output is included below because the Q_OBJECT class is defined in this source file and not
// in a header.
QTEST_MAIN(tst_Pixels)
#include "tst_Pixels.moc"
