/*
 * Runs the pixel operations on very small bitmaps and compares the results as exact 32-bit values,
 * with alpha in the top byte and the colour below it. Expected values are worked out by hand,
 * including the rounding of blends, so a change of rounding shows up as a failure. Tests share no
 * bitmap and can run in any order; two rules recur in them, that reads outside a bitmap give 0 and
 * that writes outside are ignored.
 */
#include "DisplayFixture.h"

#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"

#include <QtTest>

using namespace displaytest;

// The pixel operations of the tools: exact 32-bit values where the tools give them.
class tst_BitmapData : public QObject {
    Q_OBJECT

private slots:
    void pixelsReadBackExactly_data();
    void pixelsReadBackExactly();
    void setPixelKeepsAlpha();
    void badSizesGiveANullBitmap();
    void floodFillStopsAtAnExactColourChange();
    void floodFillIsFourConnected();
    void floodFillSeedOutsideChangesNothing();
    void floodFillOfATransparentLayer();
    void copyPixelsReplacesOrMerges();
    void maskedCopy();
    void maskedCopyWithinOneBitmapReadsTheOldPixels();
    void copyPixelsClipsAtEdges();
    void nearestScaling();
    void tintAndAlphaOfAStamp();
    void applyBlurSpreads();
};

void tst_BitmapData::pixelsReadBackExactly_data()
{
    QTest::addColumn<quint32>("argb");
    QTest::newRow("opaque") << quint32(0xff336699);
    QTest::newRow("half red") << quint32(0x7fff0000);
    QTest::newRow("nearly transparent") << quint32(0x01ff00ff);
    // A store with premultiplied channels keeps no colour at alpha 0, so reading 0x123456 back
    // requires the channels to be kept as they were given.
    QTest::newRow("transparent with colour") << quint32(0x00123456);
}

void tst_BitmapData::pixelsReadBackExactly()
{
    QFETCH(quint32, argb);
    BitmapData bitmap(4, 4);
    bitmap.setPixel32(1, 2, argb);
    QCOMPARE(bitmap.getPixel32(1, 2), argb);
    // The short form drops alpha: 0x7fff0000 reads as 0xff0000.
    QCOMPARE(bitmap.getPixel(1, 2), argb & 0xffffffu);
    QCOMPARE(bitmap.getPixel32(0, 0), 0u);
    QCOMPARE(bitmap.getPixel32(-1, 0), 0u); // outside reads 0
    QCOMPARE(bitmap.getPixel32(4, 0), 0u);
}

void tst_BitmapData::setPixelKeepsAlpha()
{
    BitmapData bitmap(3, 3, true, 0x40aabbcc);
    // The argument carries colour only; the pixel's own top byte, 0x40, stays above 0x112233.
    bitmap.setPixel(1, 1, 0x112233);
    QCOMPARE(bitmap.getPixel32(1, 1), 0x40112233u);
    bitmap.setPixel(7, 7, 0x112233); // outside: ignored
    // With false as third argument the bitmap is opaque: the alpha 0x00 of the fill colour is read
    // back as 0xff, and a later write of 0x10000000 becomes 0xff000000 in the same way.
    BitmapData opaque(2, 2, false, 0x00ffffff);
    QCOMPARE(opaque.getPixel32(0, 0), 0xffffffffu);
    opaque.setPixel32(0, 0, 0x10000000);
    QCOMPARE(opaque.getPixel32(0, 0), 0xff000000u);
}

void tst_BitmapData::badSizesGiveANullBitmap()
{
    // Zero, a negative side and one past the largest side must all give the null state instead of
    // failing.
    for (QSize size : {QSize(0, 10), QSize(10, -1), QSize(BitmapData::maxSide() + 1, 2)}) {
        BitmapData bitmap(size.width(), size.height());
        QVERIFY(bitmap.isNull());
        bitmap.setPixel32(0, 0, 1);
        bitmap.floodFill(0, 0, 1);
        QCOMPARE(bitmap.getPixel32(0, 0), 0u);
        // Scaling a null bitmap still returns an object that can be dereferenced, and it reads as
        // 0 too.
        QVERIFY(bitmap.scaledNearest(2, 2)->getPixel32(0, 0) == 0u);
    }
}

void tst_BitmapData::floodFillStopsAtAnExactColourChange()
{
    // Left half 0xff000000, right half differs by one in blue: the fill must not cross.
    BitmapData bitmap(20, 10, true, 0xff000000);
    bitmap.fillRect(QRect(10, 0, 10, 10), 0xff000001);
    bitmap.floodFill(2, 5, 0x7fff0000);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 20; ++x) {
            // Column 9 is the last one filled and column 10 the first left alone, which pins both
            // sides of the border.
            QCOMPARE(bitmap.getPixel32(x, y), x < 10 ? 0x7fff0000u : 0xff000001u);
        }
    }
}

void tst_BitmapData::floodFillIsFourConnected()
{
    // A closed ring of diagonal steps blocks a 4-connected fill.
    BitmapData bitmap(9, 9, true, 0x00000000);
    // Neighbours in the ring touch only at corners. Between (4, 1) and (5, 2), a fill that also
    // went diagonally would slip from (4, 2) inside to (5, 1) outside.
    const QPoint ring[] = {{4, 1}, {5, 2}, {6, 3}, {7, 4}, {6, 5}, {5, 6},
                           {4, 7}, {3, 6}, {2, 5}, {1, 4}, {2, 3}, {3, 2}};
    for (const QPoint& p : ring) {
        bitmap.setPixel32(p.x(), p.y(), 0xff000000);
    }
    bitmap.floodFill(4, 4, 0xff00ff00);
    QCOMPARE(bitmap.getPixel32(4, 4), 0xff00ff00u);
    QCOMPARE(bitmap.getPixel32(3, 4), 0xff00ff00u);
    QCOMPARE(bitmap.getPixel32(0, 0), 0u);
    QCOMPARE(bitmap.getPixel32(8, 8), 0u);
    QCOMPARE(bitmap.getPixel32(4, 1), 0xff000000u);
}

void tst_BitmapData::floodFillSeedOutsideChangesNothing()
{
    BitmapData bitmap(5, 5);
    // The seeds include those just past an edge: in a 5 × 5 bitmap the last valid index is 4, so 5
    // is already outside.
    for (QPoint seed : {QPoint(-1, 0), QPoint(0, 5), QPoint(5, 0), QPoint(2, -100)}) {
        bitmap.floodFill(seed.x(), seed.y(), 0xffffffff);
    }
    QCOMPARE(bitmap.getPixel32(0, 0), 0u);
    bitmap.floodFill(0, 0, 0); // already that colour: nothing to do, and no endless loop
    QCOMPARE(bitmap.getPixel32(4, 4), 0u);
}

void tst_BitmapData::floodFillOfATransparentLayer()
{
    // A black ring drawn by a shape; the fill seeded inside colours only the inside.
    Container layer;
    auto ring = strokeShape(6, 0x000000);
    // A stroke 6 wide on radius 30 covers distances 27 to 33 from the centre. So (60, 50) lies
    // inside the ring, at distance 10, and (80, 50) in the middle of the stroke.
    ring->graphics().drawCircle(50, 50, 30);
    layer.addChild(ring);
    BitmapData snapshot(100, 100);
    snapshot.draw(layer);
    const std::uint32_t outside = snapshot.getPixel32(2, 2);
    snapshot.floodFill(50, 50, 0x7fff0000);
    // The fill colour replaces the pixel and is not blended with it, so its alpha 0x7f arrives
    // unchanged.
    QCOMPARE(snapshot.getPixel32(50, 50), 0x7fff0000u);
    QCOMPARE(snapshot.getPixel32(60, 50), 0x7fff0000u);
    QCOMPARE(snapshot.getPixel32(80, 50), 0xff000000u);
    QCOMPARE(snapshot.getPixel32(2, 2), outside);
}

void tst_BitmapData::copyPixelsReplacesOrMerges()
{
    BitmapData source(2, 1);
    source.setPixel32(0, 0, 0x80ff0000);
    source.setPixel32(1, 0, 0x00000000);
    BitmapData replaced(2, 1, true, 0xff0000ff);
    // Without the merge flag alpha is copied like any channel, so the transparent source pixel
    // wipes out the blue at x 1.
    replaced.copyPixels(source, QRect(0, 0, 2, 1), QPoint(0, 0));
    QCOMPARE(replaced.getPixel32(0, 0), 0x80ff0000u);
    QCOMPARE(replaced.getPixel32(1, 0), 0x00000000u);

    BitmapData merged(2, 1, true, 0xff0000ff);
    merged.copyPixels(source, QRect(0, 0, 2, 1), QPoint(0, 0), nullptr, QPoint(), true);
    // The source alpha is 128: red gives 255 × 128 / 255 = 128 = 0x80, and blue keeps 255 × 127 /
    // 255 = 127 = 0x7f.
    QCOMPARE(merged.getPixel32(0, 0), 0xff80007fu); // half red over opaque blue
    QCOMPARE(merged.getPixel32(1, 0), 0xff0000ffu); // transparent adds nothing

    BitmapData onEmpty(1, 1);
    onEmpty.copyPixels(source, QRect(0, 0, 1, 1), QPoint(0, 0), nullptr, QPoint(), true);
    // Over an empty pixel the source must come through whole, not darkened by the black of
    // 0x00000000.
    QCOMPARE(onEmpty.getPixel32(0, 0), 0x80ff0000u);
}

void tst_BitmapData::maskedCopy()
{
    BitmapData source(4, 1, true, 0xff00ff00);
    BitmapData mask(6, 1);
    mask.setPixel32(2, 0, 0xff000000);
    mask.setPixel32(3, 0, 0x80000000);
    mask.setPixel32(4, 0, 0x00ffffff);
    // mask pixel 5 stays transparent; mask pixel 6 would be outside.
    BitmapData dest(4, 1);
    // The mask is read from x 2 on, so destination x looks at mask x + 2. Pixel 0 meets alpha 0xff
    // and is copied in full, pixel 1 meets 0x80 and gets alpha 0x80, and pixel 2 meets white with
    // alpha 0 and gets nothing: only the mask's alpha counts, not its colour.
    dest.copyPixels(source, QRect(0, 0, 4, 1), QPoint(0, 0), &mask, QPoint(2, 0), true);
    QCOMPARE(dest.getPixel32(0, 0), 0xff00ff00u);
    QCOMPARE(dest.getPixel32(1, 0), 0x8000ff00u);
    QCOMPARE(dest.getPixel32(2, 0), 0u);
    QCOMPARE(dest.getPixel32(3, 0), 0u);
}

void tst_BitmapData::maskedCopyWithinOneBitmapReadsTheOldPixels()
{
    BitmapData bitmap(6, 1);
    bitmap.setPixel32(0, 0, 0xffff0000);
    bitmap.setPixel32(1, 0, 0xff00ff00);
    // Overlapping copy to the right by one: the source is read as it was.
    bitmap.copyPixels(bitmap, QRect(0, 0, 3, 1), QPoint(1, 0), nullptr, QPoint(), true);
    // Copying in place from left to right would write red to pixel 1, read it again from there,
    // and carry it on into pixels 2 and 3.
    QCOMPARE(bitmap.getPixel32(1, 0), 0xffff0000u);
    QCOMPARE(bitmap.getPixel32(2, 0), 0xff00ff00u);
    QCOMPARE(bitmap.getPixel32(3, 0), 0u);
}

void tst_BitmapData::copyPixelsClipsAtEdges()
{
    BitmapData stamp(4, 4, true, 0xffffffff);
    BitmapData dest(10, 10);
    // The stamp covers x -2 to 1 and y 8 to 11, so only its part at x 0 to 1 and y 8 to 9 lands in
    // the bitmap.
    dest.copyPixels(stamp, stamp.rect(), QPoint(-2, 8), nullptr, QPoint(), true);
    QCOMPARE(dest.getPixel32(0, 8), 0xffffffffu);
    QCOMPARE(dest.getPixel32(1, 9), 0xffffffffu);
    QCOMPARE(dest.getPixel32(2, 8), 0u);
    QCOMPARE(dest.getPixel32(0, 7), 0u);
}

void tst_BitmapData::nearestScaling()
{
    BitmapData source(2, 2);
    source.setPixel32(0, 0, 0xffff0000);
    source.setPixel32(1, 0, 0xff00ff00);
    source.setPixel32(0, 1, 0xff0000ff);
    source.setPixel32(1, 1, 0x80ffffff);
    // Each source pixel becomes a block 2 wide and 3 high: (1, 2) still belongs to source (0, 0),
    // while (0, 3) opens the block of source (0, 1).
    const auto big = source.scaledNearest(4, 6);
    QCOMPARE(big->width(), 4);
    QCOMPARE(big->height(), 6);
    QCOMPARE(big->getPixel32(1, 2), 0xffff0000u);
    QCOMPARE(big->getPixel32(2, 0), 0xff00ff00u);
    QCOMPARE(big->getPixel32(0, 3), 0xff0000ffu);
    QCOMPARE(big->getPixel32(3, 5), 0x80ffffffu);
    // Scaling down picks one pixel out of each block and mixes none, so the source comes back
    // exactly.
    const auto small = big->scaledNearest(2, 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x) {
            QCOMPARE(small->getPixel32(x, y), source.getPixel32(x, y));
        }
    }
}

void tst_BitmapData::tintAndAlphaOfAStamp()
{
    BitmapData stamp(2, 1);
    stamp.setPixel32(0, 0, 0xff123456);
    stamp.setPixel32(1, 0, 0x80abcdef);
    stamp.setRgbKeepingAlpha(0xffffff);
    QCOMPARE(stamp.getPixel32(0, 0), 0xffffffffu);
    QCOMPARE(stamp.getPixel32(1, 0), 0x80ffffffu);
    stamp.multiplyAlpha(127 / 255.0);
    QCOMPARE(stamp.getPixel32(0, 0), 0x7fffffffu);
    // 128 × 127 / 255 = 63.75, which rounds to 64; cutting off the fraction would give 63.
    QCOMPARE(stamp.getPixel32(1, 0) >> 24, 64u);
}

void tst_BitmapData::applyBlurSpreads()
{
    BitmapData bitmap(30, 30);
    bitmap.fillRect(QRect(10, 10, 10, 10), 0xff000000);
    bitmap.applyBlur(BlurFilter(4, 4, 2));
    // The square starts at x 10, so x 8 is two pixels outside it and must pick up some alpha. The
    // middle stays nearly opaque, and (2, 2), eight pixels off on both axes, stays untouched.
    QVERIFY((bitmap.getPixel32(8, 15) >> 24) > 0);
    QVERIFY((bitmap.getPixel32(15, 15) >> 24) > 200);
    QCOMPARE(bitmap.getPixel32(2, 2), 0u);
    QCOMPARE(bitmap.getPixel32(15, 15) & 0xffffffu, 0u); // black stays black
}

QTEST_MAIN(tst_BitmapData)
#include "tst_BitmapData.moc"
