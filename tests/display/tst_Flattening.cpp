/*
 * Compares a container that flattens its settled children into one raster with the same content
 * composited child by child. A Pair holds both trees: a test fills them alike, paints the flat one
 * so that children enter its raster, applies the same change to both, and compares the pictures.
 * Painting is thus a step with an effect, since it raises flattenedCount, and the number and order
 * of renderToImage calls matter. Where pictures cannot show that work was saved, CountingBox
 * counts how often a child was drawn.
 */
#include "DisplayFixture.h"
#include "ImageDifference.h"

#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/PaintOnce.h"
#include "platform/display/RasterImage.h"
#include "platform/display/TextField.h"

#include <QtTest>

#include <cmath>
#include <functional>

using namespace displaytest;
using testsupport::imageDifference;

namespace {

const QSize kSize(260, 200);

// A layer of mixed children, built the same way each time: strokes at several alphas (some
// crossing each other), a filled shape, a blurred stroke, a bitmap and a text.
void fill(Container& layer)
{
    // The layer ends up with eleven children: these strokes at 0 to 5, the filled shape at 6, the
    // blurred stroke at 7, the bitmap at 8, the text at 9 and the last stroke at 10. The table
    // rows below pick children by these indexes, so a new child in the middle would change what
    // they test.
    for (int k = 0; k < 6; ++k) {
        // Widths run from 3 to 8. Odd strokes have a half-transparent line, and strokes 2 and 5
        // are faded as shapes too, so stroke 5 has both kinds of alpha.
        auto shape = strokeShape(3 + k, 0x204080 + 0x301000u * std::uint32_t(k), k % 2 ? 0.5 : 1.0);
        shape->setAlpha(k % 3 == 2 ? 0.7 : 1.0);
        Graphics& g = shape->graphics();
        g.moveTo(20 + 10 * k, 20);
        for (int i = 1; i <= 12; ++i) {
            // The wobble depends on i and k alone, so a second call draws exactly the same lines.
            g.lineTo(20 + 10 * k + 15 * i, 20 + 13 * i + 9 * std::sin(i + k));
        }
        layer.addChild(shape);
    }
    auto filled = std::make_shared<Shape>();
    filled->graphics().lineStyle(2, 0x000000);
    filled->graphics().beginFill(0xff8800, 0.6);
    filled->graphics().drawRoundRect(60, 90, 90, 50, 20);
    filled->graphics().endFill();
    layer.addChild(filled);

    auto blurred = strokeShape(8, 0x00aa44);
    blurred->setFilters({BlurFilter(10, 10, 2)});
    blurred->setAlpha(0.6);
    blurred->graphics().moveTo(30, 170);
    blurred->graphics().lineTo(220, 120);
    layer.addChild(blurred);

    auto pixels = BitmapData::create(30, 20, true, 0x80ff00ffu);
    auto bitmap = std::make_shared<Bitmap>(pixels, true);
    bitmap->setPosition(180, 30);
    layer.addChild(bitmap);

    auto text = std::make_shared<TextField>();
    text->setText(QStringLiteral("Hi there"));
    text->setPosition(150, 150);
    layer.addChild(text);

    // This line runs across the layer over earlier children. As the topmost child it is the one an
    // ordinary paint leaves out of the raster.
    auto last = strokeShape(5, 0x880000, 0.8);
    last->graphics().moveTo(10, 190);
    last->graphics().lineTo(250, 10);
    layer.addChild(last);
}

// Two trees, one flattening its layer and one not, changed the same way.
struct Pair {
    Container flatRoot;
    Container plainRoot;
    std::shared_ptr<Container> flat = std::make_shared<Container>();
    std::shared_ptr<Container> plain = std::make_shared<Container>();

    // Only the scale and the offset of place are used, so it must hold no rotation or shear.
    explicit Pair(const QTransform& place = QTransform())
    {
        // This is the one setting in which the two layers differ.
        flat->setFlattening(true);
        for (auto& [root, layer] : {std::pair{&flatRoot, flat}, std::pair{&plainRoot, plain}}) {
            layer->setSize(kSize.width(), kSize.height());
            root->addChild(layer);
            layer->setScale(place.m11(), place.m22());
            layer->setPosition(place.dx(), place.dy());
        }
    }
    void both(const std::function<void(Container&)>& change)
    {
        // The change runs once for each tree, so it has to make new nodes inside itself: a node
        // captured from outside would be moved out of the first layer when it is added to the
        // second.
        change(*flat);
        change(*plain);
    }
};

using Change = std::function<void(Container&)>;

// A box that counts the times it is drawn.
class CountingBox final : public DisplayObject {
public:
    QRectF bounds() const override { return {10, 10, 50, 40}; }
    void paintContent(QPainter& painter) const override
    {
        ++paints;
        painter.fillRect(bounds(), QColor(200, 40, 40));
    }
    // Counts paints into a raster and paints straight to the target alike. It is mutable because
    // paintContent is const.
    mutable int paints = 0;
};

} // namespace

// Needed before the type can be a table column; the macro has to stand outside the unnamed
// namespace.
Q_DECLARE_METATYPE(Change)

// A layer that keeps its settled children flattened paints what its children, composited one
// by one, paint (within the rounding of one step of a channel), whatever happens to them after
// they were flattened.
class tst_Flattening : public QObject {
    Q_OBJECT

private slots:
    void flattenedLayerPaintsWhatItsChildrenPaint_data();
    void flattenedLayerPaintsWhatItsChildrenPaint();
    void strokePaintedOnceMatchesItsRaster_data();
    void strokePaintedOnceMatchesItsRaster();
    void aPaintFlattensAllButTheLastChild();
    void aChildChangingAfterItWasFlattenedStaysOutUntilItRests();
    void aCopyAtAnotherScaleLeavesTheRasterAlone();
    void pictureShowsTheLayerAsItWas();
    void clearingTheLayerDropsItsRaster();
    void aGroupLayerFadesAsAWhole_data();
    void aGroupLayerFadesAsAWhole();
    void aGroupLayersAlphaChangesNoChild();
    void aGroupLayerSettlesAtFullOpacity_data();
    void aGroupLayerSettlesAtFullOpacity();
    void removingAnOldChildRedrawsOnlyWhatItCovered();
    void addingAChildBelowOldOnesRedrawsOnlyWhatItCovers();
};

void tst_Flattening::flattenedLayerPaintsWhatItsChildrenPaint_data()
{
    QTest::addColumn<QTransform>("place");
    QTest::addColumn<Change>("change");
    const Change nothing = [](Container&) {};
    // The offsets 10.25 and 3.5 put the layer between whole pixels, where a raster placed on the
    // wrong fraction would blur or shift edges.
    const QTransform scaled(1.6, 0, 0, 1.0667, 10.25, 3.5);
    QTest::newRow("settled") << QTransform() << nothing;
    QTest::newRow("settled, scaled and placed on a fraction") << scaled << nothing;
    QTest::newRow("an old node removed")
        << QTransform() << Change([](Container& layer) { layer.removeChildAt(2); });
    QTest::newRow("an old node's alpha changed")
        << scaled << Change([](Container& layer) { layer.getChildAt(1)->setAlpha(0.3); });
    QTest::newRow("an old node hidden")
        << QTransform() << Change([](Container& layer) { layer.getChildAt(6)->setVisible(false); });
    QTest::newRow("a filter set on an old node")
        << QTransform()
        << Change([](Container& layer) { layer.getChildAt(0)->setFilters({BlurFilter(6, 6, 1)}); });
    // The cast holds because fill puts a Shape at index 3. The new line goes on from where the
    // stroke ended, so a child already in the raster grows past its old bounds.
    QTest::newRow("an old stroke drawn on") << QTransform() << Change([](Container& layer) {
        static_cast<Shape&>(*layer.getChildAt(3)).graphics().lineTo(10, 10);
    });
    // Inserting at index 0 shifts every other child up by one and puts new paint beneath all that
    // is flattened.
    QTest::newRow("a child added below the others") << scaled << Change([](Container& layer) {
        auto under = strokeShape(20, 0x999999);
        under->graphics().moveTo(0, 100);
        under->graphics().lineTo(260, 100);
        layer.addChildAt(under, 0);
    });
    // Takes out the bitmap, the text and the last stroke: two children that are in the raster and
    // the one that is not yet.
    QTest::newRow("the last ones taken out, as a resumed balloon is")
        << QTransform() << Change([](Container& layer) { layer.removeLast(3); });
    // The new children look like the old ones but are different nodes, so the layer has to flatten
    // them anew.
    QTest::newRow("the layer cleared and drawn again") << scaled << Change([](Container& layer) {
        layer.removeChildren();
        fill(layer);
    });
    QTest::newRow("the layer cleared but for its first child")
        << QTransform() << Change([](Container& layer) { layer.removeChildren(1); });
    QTest::newRow("the layer's alpha changed")
        << QTransform() << Change([](Container& layer) { layer.setAlpha(0.45); });
    QTest::newRow("a filter on the layer")
        << QTransform()
        << Change([](Container& layer) { layer.setFilters({BlurFilter(4, 4, 2)}); });
    // From (10.25, 3.5) the layer goes to (17.25, 0.5): the fractions stay the same, so the
    // children fall on the pixel grid as before.
    QTest::newRow("the layer moved by whole pixels")
        << scaled
        << Change([](Container& layer) { layer.setPosition(layer.x() + 7, layer.y() - 3); });
    // The raster was made at 1.6 by 1.0667, so at 0.8 its pixels no longer match what the children
    // would paint.
    QTest::newRow("the layer scaled again")
        << scaled << Change([](Container& layer) { layer.setScale(0.8, 0.8); });
}

void tst_Flattening::flattenedLayerPaintsWhatItsChildrenPaint()
{
    QFETCH(QTransform, place);
    QFETCH(Change, change);
    const QSize size(460, 320);
    Pair pair(place);
    pair.both(fill);
    // Painted once: everything but the last child is flattened.
    renderToImage(pair.flatRoot, size);
    // Without this check a layer that flattened nothing would pass every row, since it would
    // simply paint its children.
    QVERIFY(pair.flat->flattenedCount() > 0);

    pair.both(change);
    const QImage expected = renderToImage(pair.plainRoot, size, Qt::white);
    // This paint meets a raster made before the change, and must not show what the change has made
    // out of date.
    const QImage once = renderToImage(pair.flatRoot, size, Qt::white);
    auto d = imageDifference(once, expected);
    // Equality would be too strict: children gathered in a raster first and then laid over white
    // are rounded at other moments than children laid over white one by one.
    QVERIFY2(d.withinRounding(), d.describe());
    // And again, from what that paint flattened.
    const QImage twice = renderToImage(pair.flatRoot, size, Qt::white);
    d = imageDifference(twice, expected);
    QVERIFY2(d.withinRounding(), d.describe());
}

void tst_Flattening::strokePaintedOnceMatchesItsRaster_data()
{
    QTest::addColumn<double>("runAlpha");
    QTest::addColumn<double>("shapeAlpha");
    QTest::addColumn<bool>("blurred");
    QTest::addColumn<QTransform>("view");
    const QTransform scaled(1.2, 0, 0, 1.2, 0.4, 7.75);
    QTest::newRow("opaque") << 1.0 << 1.0 << false << QTransform();
    QTest::newRow("opaque, scaled") << 1.0 << 1.0 << false << scaled;
    QTest::newRow("half-transparent line style") << 0.5 << 1.0 << false << scaled;
    QTest::newRow("faded shape") << 1.0 << 0.6 << false << QTransform();
    // A blur together with the shape's own alpha, so the order in which the two are applied shows
    // in the pixels.
    QTest::newRow("airbrush") << 1.0 << 0.6 << true << QTransform();
    QTest::newRow("airbrush, scaled") << 1.0 << 0.6 << true << scaled;
}

// A stroke painted once (flattened, or into a copy) has the pixels its kept raster paints.
void tst_Flattening::strokePaintedOnceMatchesItsRaster()
{
    QFETCH(double, runAlpha);
    QFETCH(double, shapeAlpha);
    QFETCH(bool, blurred);
    QFETCH(QTransform, view);
    // Makes a new shape on every call, so a raster kept by one copy cannot serve another.
    auto make = [&] {
        auto shape = strokeShape(7, 0x3366aa, runAlpha);
        shape->setAlpha(shapeAlpha);
        if (blurred) {
            shape->setFilters({BlurFilter(10, 10, 2)});
        }
        Graphics& g = shape->graphics();
        g.moveTo(20, 30);
        for (int i = 1; i <= 150; ++i) {
            g.lineTo(20 + (i * 37) % 200, 30 + i * 1.1);
        }
        return shape;
    };
    Container kept;
    kept.addChild(make());
    // Painted outside any PaintOnce scope, so this is the picture from the raster that the shape
    // keeps.
    const QImage fromRaster = renderToImage(kept, kSize, Qt::transparent, view);
    Container once;
    once.addChild(make());
    QImage painted(kSize, QImage::Format_ARGB32_Premultiplied);
    painted.fill(Qt::transparent);
    {
        // The object works through its lifetime: the paints up to the closing brace count as
        // one-off paints.
        PaintOnce scope;
        // First a large stroke, then one that runs far off a small device: what the one-off
        // paints leave behind for the next one must be nothing.
        QImage large(kSize * 2, QImage::Format_ARGB32_Premultiplied);
        large.fill(Qt::transparent);
        {
            QPainter p(&large);
            p.setTransform(view);
            render(p, *make());
        }
        auto across = strokeShape(9, 0xaa2200, runAlpha);
        across->setAlpha(shapeAlpha);
        across->setFilters(blurred ? std::vector<BlurFilter>{BlurFilter(10, 10, 2)}
                                   : std::vector<BlurFilter>{});
        // The line runs from x -300 to 800 over an image 100 wide, so most of it has to be
        // clipped.
        across->graphics().moveTo(-300, 50);
        for (int i = 0; i < 12; ++i) {
            across->graphics().lineTo(-300 + 100 * i, i % 2 ? 200 : 60);
        }
        QImage small(QSize(100, 100), QImage::Format_ARGB32_Premultiplied);
        small.fill(Qt::transparent);
        QPainter p(&small);
        render(p, *across);
    }
    {
        // A second scope, entered after the first has ended, shows whether anything was carried
        // over from the paints before.
        PaintOnce scope;
        QPainter painter(&painted);
        painter.setTransform(view);
        render(painter, once);
    }
    // Here the images must be equal to the bit, not just within rounding.
    QCOMPARE(painted, fromRaster);
}

void tst_Flattening::aPaintFlattensAllButTheLastChild()
{
    Pair pair;
    pair.both(fill);
    // Adding children flattens nothing by itself; it takes a paint or a settle.
    QCOMPARE(pair.flat->flattenedCount(), 0);
    renderToImage(pair.flatRoot, kSize);
    QCOMPARE(pair.flat->flattenedCount(), pair.flat->numChildren() - 1);
    // Unlike a paint, settle takes in the topmost child as well: eleven of eleven instead of ten.
    pair.flat->settle();
    QCOMPARE(pair.flat->flattenedCount(), pair.flat->numChildren());
}

// A child that is still being drawn after it was flattened (a balloon that takes its next
// state) is painted as itself until it stops changing.
void tst_Flattening::aChildChangingAfterItWasFlattenedStaysOutUntilItRests()
{
    Pair pair;
    pair.both(fill);
    renderToImage(pair.flatRoot, kSize);
    const int moving = 2;
    for (int tick = 0; tick < 3; ++tick) {
        pair.both([tick](Container& layer) {
            // The child goes to (3, 2), (6, 4) and (9, 6), a real change before every paint.
            layer.getChildAt(moving)->setPosition(tick * 3 + 3, tick * 2 + 2);
        });
        const QImage painted = renderToImage(pair.flatRoot, kSize);
        // The raster holds an unbroken run of children from the bottom up. With child 2 moving,
        // only children 0 and 1 can stay in it; those above must be composited over the moving one
        // and so wait too.
        QCOMPARE(pair.flat->flattenedCount(), moving);
        const auto d = imageDifference(painted, renderToImage(pair.plainRoot, kSize));
        QVERIFY2(d.withinRounding(), d.describe());
    }
    // One paint without a change before it is enough for the child and those above it to go back
    // in.
    renderToImage(pair.flatRoot, kSize);
    QCOMPARE(pair.flat->flattenedCount(), pair.flat->numChildren() - 1);
}

// A copy of the layer into a bitmap at scale 1 (as the flood fill takes) paints the children
// themselves and keeps the raster made for the screen's scale.
void tst_Flattening::aCopyAtAnotherScaleLeavesTheRasterAlone()
{
    Pair pair(QTransform::fromScale(1.5, 1.5));
    pair.both(fill);
    // No paint came before, so settle alone has to build the raster, for the scale of 1.5 that the
    // layer has in its tree.
    pair.flat->settle();
    const int flattened = pair.flat->flattenedCount();
    QCOMPARE(flattened, pair.flat->numChildren());

    BitmapData fromFlat(kSize.width(), kSize.height());
    fromFlat.draw(*pair.flat);
    BitmapData fromPlain(kSize.width(), kSize.height());
    fromPlain.draw(*pair.plain);
    // The copy is at scale 1. Resampling the raster made for 1.5 would give other pixels, so exact
    // equality shows that the children were painted.
    QCOMPARE(fromFlat.image(), fromPlain.image());
    // An unchanged count means that the next paint on the screen need not flatten the children
    // again.
    QCOMPARE(pair.flat->flattenedCount(), flattened);
}

void tst_Flattening::pictureShowsTheLayerAsItWas()
{
    const QTransform place(1.25, 0, 0, 1.25, 3.5, 2.25);
    Pair pair(place);
    pair.both(fill);
    const QSize size(360, 280);
    const QImage before = renderToImage(pair.plainRoot, size, Qt::white);
    // No paint or settle came first: asking for the picture is enough to have all children
    // flattened.
    auto picture = pair.flat->flattenedPicture();
    QVERIFY(picture);
    // The picture must keep its pixels although the layer it was taken from is emptied.
    pair.flat->removeChildren();

    Container root;
    // toLocal takes raster pixels back to the layer's own coordinates, so giving the node the
    // layer's scale and position puts the picture where the layer was.
    auto shown = std::make_shared<RasterImage>(picture->image, picture->toLocal);
    shown->setScale(place.m11(), place.m22());
    shown->setPosition(place.dx(), place.dy());
    root.addChild(shown);
    const auto d = imageDifference(renderToImage(root, size, Qt::white), before);
    QVERIFY2(d.withinRounding(), d.describe());
    // The emptied layer must look like a container that has had no children, with nothing left
    // over from the raster.
    QCOMPARE(renderToImage(pair.flatRoot, size, Qt::white),
             renderToImage(Container(), size, Qt::white));
}

void tst_Flattening::clearingTheLayerDropsItsRaster()
{
    Pair pair;
    pair.both(fill);
    pair.flat->settle();
    QVERIFY(pair.flat->flattenedPicture());
    pair.flat->removeChildren();
    QCOMPARE(pair.flat->flattenedCount(), 0);
    // With no children left there is no picture to hand out, so callers have to expect null.
    QVERIFY(!pair.flat->flattenedPicture());
}

void tst_Flattening::aGroupLayerFadesAsAWhole_data()
{
    QTest::addColumn<QTransform>("place");
    // With 0 there is no raster when the alpha changes; with 1 all children but the last are in
    // one.
    QTest::addColumn<int>("paintsBefore");
    QTest::addColumn<bool>("settled");
    const QTransform scaled(1.6, 0, 0, 1.0667, 10.25, 3.5);
    QTest::newRow("faded before its first paint") << QTransform() << 0 << false;
    QTest::newRow("faded once all but its last child are flattened") << QTransform() << 1 << false;
    QTest::newRow("faded once settled") << QTransform() << 1 << true;
    QTest::newRow("faded, scaled and placed on a fraction") << scaled << 2 << false;
}

// A layer faded as a whole paints its children composited at full opacity, drawn at its
// alpha, whether they are flattened or not: a child flattened later changes no pixel.
void tst_Flattening::aGroupLayerFadesAsAWhole()
{
    QFETCH(QTransform, place);
    QFETCH(int, paintsBefore);
    QFETCH(bool, settled);
    const QSize size(460, 320);
    Pair pair(place);
    pair.flat->setGroupOpacity(true);
    pair.both(fill);
    for (int i = 0; i < paintsBefore; ++i) {
        renderToImage(pair.flatRoot, size);
    }
    if (settled) {
        pair.flat->settle();
    }
    // The alpha is set after the paints, so a raster made at full opacity has to serve at 0.45.
    pair.flat->setAlpha(0.45);

    // The plain layer keeps full alpha and is faded here as one finished picture. Fading two
    // overlapping opaque children separately would instead cover 1 - 0.55 × 0.55, about 0.70,
    // where they overlap, and let the lower one show through.
    const QImage whole = renderToImage(pair.plainRoot, size);
    QImage expected(size, QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::white);
    {
        QPainter painter(&expected);
        painter.setOpacity(0.45);
        painter.drawImage(0, 0, whole);
    }
    // The first paint may still flatten children; the second then has to give the same picture
    // from the raster.
    for (int paint = 0; paint < 2; ++paint) {
        const auto d = imageDifference(renderToImage(pair.flatRoot, size, Qt::white), expected);
        QVERIFY2(d.withinRounding(), qPrintable(QString::number(paint) + ": " + d.describe()));
    }
}

// A layer faded as a whole keeps its flattened raster through a change of its alpha: none of
// its children is drawn again, however many there are.
void tst_Flattening::aGroupLayersAlphaChangesNoChild()
{
    Container root;
    auto layer = std::make_shared<Container>();
    layer->setFlattening(true);
    layer->setGroupOpacity(true);
    layer->setSize(kSize.width(), kSize.height());
    root.addChild(layer);
    auto first = std::make_shared<CountingBox>();
    layer->addChild(first);
    layer->addChild(std::make_shared<CountingBox>());
    renderToImage(root, kSize);
    QCOMPARE(layer->flattenedCount(), 1);
    // Taken after the paint that flattened the box, so the drawing needed to fill the raster is
    // not counted against the fades.
    const int paints = first->paints;
    // Going back to 1.0 is part of the check: returning to full opacity must not rebuild the
    // raster either.
    for (const double alpha : {0.5, 0.2, 1.0}) {
        layer->setAlpha(alpha);
        renderToImage(root, kSize);
    }
    // Only the first box is compared. The second is outside the raster and has to be drawn in its
    // own right.
    QCOMPARE(first->paints, paints);
    QCOMPARE(layer->flattenedCount(), 1);
}

void tst_Flattening::aGroupLayerSettlesAtFullOpacity_data()
{
    QTest::addColumn<int>("paintsBefore");
    QTest::newRow("faded before its first paint") << 0;
    QTest::newRow("faded after a paint") << 1;
}

// A layer faded as a whole settles at full opacity whatever its alpha, so that the paint after
// the settle serves from that raster and draws no child again.
void tst_Flattening::aGroupLayerSettlesAtFullOpacity()
{
    QFETCH(int, paintsBefore);
    Container root;
    auto layer = std::make_shared<Container>();
    layer->setFlattening(true);
    layer->setGroupOpacity(true);
    layer->setSize(kSize.width(), kSize.height());
    root.addChild(layer);
    auto first = std::make_shared<CountingBox>();
    auto last = std::make_shared<CountingBox>();
    layer->addChild(first);
    layer->addChild(last);
    for (int i = 0; i < paintsBefore; ++i) {
        renderToImage(root, kSize);
    }
    layer->setAlpha(0.4);
    // The layer is at 0.4 when it settles. A raster that held this alpha would not fit the next
    // paint, and the boxes would have to be drawn once more.
    layer->settle();
    QCOMPARE(layer->flattenedCount(), 2);
    // The baseline comes after the settle, which itself has to draw the boxes.
    const int paints = first->paints + last->paints;
    renderToImage(root, kSize);
    QCOMPARE(first->paints + last->paints, paints);
    QCOMPARE(layer->flattenedCount(), 2);
}

// Taking an old child out of a long layer draws again only the children it overlapped, within
// its bounds, and leaves the pixels the children drawn one by one give.
void tst_Flattening::removingAnOldChildRedrawsOnlyWhatItCovered()
{
    Pair pair;
    std::vector<std::shared_ptr<CountingBox>> boxes;
    pair.both([&](Container& layer) {
        // A box covers 10 to 60 by 10 to 50 from its position. The first two therefore overlap at
        // x 40 to 60 and y 20 to 50, while the other two start at x 190 and touch nothing.
        const QPointF places[] = {{0, 0}, {30, 10}, {180, 0}, {180, 120}};
        for (const QPointF& at : places) {
            auto box = std::make_shared<CountingBox>();
            box->setPosition(at.x(), at.y());
            layer.addChild(box);
            // Only the boxes of the flattening layer are kept for counting; painting the plain
            // tree draws its own boxes and leaves these counts alone.
            if (&layer == pair.flat.get()) {
                boxes.push_back(box);
            }
        }
    });
    renderToImage(pair.flatRoot, kSize);
    QCOMPARE(pair.flat->flattenedCount(), 3);
    const int overlapping = boxes[1]->paints;
    const int apart = boxes[2]->paints;

    pair.both([](Container& layer) { layer.removeChildAt(0); });
    const auto d = imageDifference(renderToImage(pair.flatRoot, kSize, Qt::white),
                                   renderToImage(pair.plainRoot, kSize, Qt::white));
    QVERIFY2(d.withinRounding(), d.describe());
    // One more paint repairs the area that the removed box shared with this one. The box at x 180
    // stays in the raster untouched.
    QCOMPARE(boxes[1]->paints, overlapping + 1);
    QCOMPARE(boxes[2]->paints, apart);
    // Three children are left, and the topmost is still the one outside the raster.
    QCOMPARE(pair.flat->flattenedCount(), 2);
}

// Putting a child in under old ones of a long layer draws again only the children it overlaps,
// within its bounds, keeps them all flattened, and leaves the pixels the children drawn one by
// one give.
void tst_Flattening::addingAChildBelowOldOnesRedrawsOnlyWhatItCovers()
{
    Pair pair;
    std::vector<std::shared_ptr<CountingBox>> boxes;
    pair.both([&](Container& layer) {
        const QPointF places[] = {{0, 0}, {30, 10}, {180, 0}, {180, 120}};
        for (const QPointF& at : places) {
            auto box = std::make_shared<CountingBox>();
            box->setPosition(at.x(), at.y());
            layer.addChild(box);
            if (&layer == pair.flat.get()) {
                boxes.push_back(box);
            }
        }
    });
    renderToImage(pair.flatRoot, kSize);
    QCOMPARE(pair.flat->flattenedCount(), 3);
    const int overlapping = boxes[1]->paints;
    const int apart = boxes[2]->paints;

    pair.both([](Container& layer) {
        auto under = std::make_shared<CountingBox>();
        // The new box covers x 30 to 80 and y 15 to 55, so it overlaps the two boxes at the left,
        // one below it and one above, and is clear of the others.
        under->setPosition(20, 5);
        layer.addChildAt(under, 1);
    });
    // Checked before any paint: the count goes from 3 to 4 at the insertion itself, so the new
    // child joins the flattened run instead of cutting it off at index 1.
    QCOMPARE(pair.flat->flattenedCount(), 4);
    const auto d = imageDifference(renderToImage(pair.flatRoot, kSize, Qt::white),
                                   renderToImage(pair.plainRoot, kSize, Qt::white));
    QVERIFY2(d.withinRounding(), d.describe());
    // The box above the new one is drawn once more to cover it again; the insertion and the paint
    // together must cost no more than that.
    QCOMPARE(boxes[1]->paints, overlapping + 1);
    QCOMPARE(boxes[2]->paints, apart);
    QCOMPARE(pair.flat->flattenedCount(), 4);
}

QTEST_MAIN(tst_Flattening)
#include "tst_Flattening.moc"
