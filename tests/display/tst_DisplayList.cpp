/*
 * Checks the tree of display nodes: the order and ownership of children, the mapping of points,
 * container bounds, and the dirty rectangles that changes below a root produce. The tests of dirty
 * areas start from a Canvas, whose layer sits at (100, 50) with scale 2, so a layer point (x, y)
 * lands on the root at (100 + 2x, 50 + 2y). A change to a shape, a bitmap's pixels or a text is
 * reported upwards through the parents and mapped on the way. Dirty areas add up until resetDirty,
 * which is why tests call it between steps.
 */
#include "DisplayFixture.h"

#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/TextField.h"

#include <QtTest>

#include <functional>

using namespace displaytest;

namespace {

// A canvas with one layer placed and scaled as the player places its layers.
struct Canvas {
    Container root;
    // The tree shares ownership of its children, so a child is made as a shared pointer; the root
    // itself can be a plain member.
    std::shared_ptr<Container> layer = std::make_shared<Container>();

    Canvas()
    {
        layer->setPosition(100, 50);
        layer->setScale(2, 2);
        root.addChild(layer);
        // Tests start with nothing dirty, whatever the placing and adding above reported.
        root.resetDirty();
    }
};

std::shared_ptr<Shape> namedShape(const QString& name)
{
    auto shape = std::make_shared<Shape>();
    shape->setName(name);
    return shape;
}

} // namespace

// A test table can hold a column of this type only once it is declared to Qt, and the macro has to
// stand outside any namespace. The alias Change further down names the same type.
Q_DECLARE_METATYPE(std::function<void(platform::display::Container&)>)

// The tree the tools build and the dirty areas a canvas repaints.
class tst_DisplayList : public QObject {
    Q_OBJECT

private slots:
    void childrenKeepTheirOrder();
    void removeLastTakesTheNewestChildren();
    void removeChildrenFromAnIndexKeepsTheFirst();
    void addingToAnotherContainerMovesTheChild();
    void aContainerCannotHoldItsAncestor();
    void layersOnlyGrow();
    void pointsMapThroughTheTree();
    void appendedSegmentDirtiesOnlyItsOwnArea();
    void propertyChangesDirtyOldAndNewPlaces();
    void hiddenNodesReportNothingUntilShown();
    void bitmapPixelsDirtyTheirViewers();
    void listenerHearsEveryChange();
    void textChangesDirtyTheField();
    void boundsFollowEveryChangeBelow_data();
    void boundsFollowEveryChangeBelow();
    void drawingCommandsReadBackAsGiven();
};

void tst_DisplayList::childrenKeepTheirOrder()
{
    Container layer;
    layer.addChild(namedShape("a"));
    layer.addChild(namedShape("c"));
    layer.addChildAt(namedShape("b"), 1);
    // An index below 0 is taken as the front, which gives the order first, a, b, c.
    layer.addChildAt(namedShape("first"), -5);
    QCOMPARE(layer.numChildren(), 4);
    QCOMPARE(layer.getChildAt(0)->name(), QStringLiteral("first"));
    QCOMPARE(layer.getChildAt(2)->name(), QStringLiteral("b"));
    QCOMPARE(layer.getChildAt(3)->name(), QStringLiteral("c"));
    // An index past the end gives null, so callers can probe without checking the count first.
    QVERIFY(!layer.getChildAt(4));
    QCOMPARE(layer.getChildAt(1)->parent(), &layer);
    QVERIFY(!layer.addChild(nullptr));

    const auto removed = layer.removeChildAt(1);
    QCOMPARE(removed->name(), QStringLiteral("a"));
    // The caller's shared pointer keeps the removed node alive, but its link to the parent is
    // cleared.
    QVERIFY(!removed->parent());
    QVERIFY(!layer.removeChildAt(7));
    QCOMPARE(layer.numChildren(), 3);
}

void tst_DisplayList::removeLastTakesTheNewestChildren()
{
    Container layer;
    for (int i = 0; i < 20; ++i) {
        layer.addChild(namedShape(QString::number(i)));
    }
    // 20 - 16 leaves the four oldest, named 0 to 3.
    layer.removeLast(16);
    QCOMPARE(layer.numChildren(), 4);
    QCOMPARE(layer.getChildAt(3)->name(), QStringLiteral("3"));
    // Asking for more than there are empties the container, with no error.
    layer.removeLast(10);
    QCOMPARE(layer.numChildren(), 0);
    layer.removeLast(1); // nothing left: no harm
}

void tst_DisplayList::removeChildrenFromAnIndexKeepsTheFirst()
{
    Container layer;
    auto kept = namedShape("kept");
    layer.addChild(kept);
    layer.addChild(namedShape("x"));
    layer.addChild(namedShape("y"));
    // Removes from index 1 to the end; called without an index, as below, it removes every child.
    layer.removeChildren(1);
    QCOMPARE(layer.numChildren(), 1);
    QCOMPARE(layer.getChildAt(0), std::shared_ptr<DisplayObject>(kept));
    layer.removeChildren();
    QCOMPARE(layer.numChildren(), 0);
}

void tst_DisplayList::addingToAnotherContainerMovesTheChild()
{
    Container first;
    Container second;
    auto shape = namedShape("pen");
    first.addChild(shape);
    // A node has one parent at a time, so adding it here takes it out of the first container
    // without a separate removal.
    second.addChild(shape);
    QCOMPARE(first.numChildren(), 0);
    QCOMPARE(second.numChildren(), 1);
    QCOMPARE(shape->parent(), &second);
    QVERIFY(second.contains(shape.get()));
    QVERIFY(second.removeChild(shape.get()));
    QVERIFY(!second.removeChild(shape.get()));
}

void tst_DisplayList::aContainerCannotHoldItsAncestor()
{
    auto outer = std::make_shared<Container>();
    auto inner = std::make_shared<Container>();
    outer->addChild(inner);
    // Accepting this would close a loop: a walk up the parents would not end, and the two shared
    // pointers would keep each other alive.
    QVERIFY(!inner->addChild(outer));
    QVERIFY(!inner->addChild(inner));
    QCOMPARE(inner->numChildren(), 0);
}

void tst_DisplayList::layersOnlyGrow()
{
    Container layer;
    layer.setSize(600, 400);
    // Each side is compared on its own: 600 stays because 500 is smaller, and 400 gives way to
    // 450.
    layer.growTo(500, 450);
    QCOMPARE(layer.width(), 600.0);
    QCOMPARE(layer.height(), 450.0);
    // NaN must not reach the stored width, since every later size comparison against it would be
    // false.
    layer.growTo(qQNaN(), 100);
    QCOMPARE(layer.width(), 600.0);
}

void tst_DisplayList::pointsMapThroughTheTree()
{
    Canvas canvas;
    auto pen = std::make_shared<Shape>();
    pen->setPosition(5, 0);
    canvas.layer->addChild(pen);
    // The pen's offset gives (15, 10) in the layer, then 100 + 2 × 15 = 130 and 50 + 2 × 10 = 70.
    QCOMPARE(pen->localToGlobal(QPointF(10, 10)), QPointF(130, 70));
    QCOMPARE(pen->globalToLocal(QPointF(130, 70)), QPointF(10, 10));
}

void tst_DisplayList::appendedSegmentDirtiesOnlyItsOwnArea()
{
    Canvas canvas;
    auto pen = strokeShape(4, 0x000000);
    canvas.layer->addChild(pen);
    pen->graphics().moveTo(0, 0);
    for (int i = 1; i <= 100; ++i) {
        // The zigzag ends at (300, 0), as step 100 is even, so the stroke is already 600 wide on
        // the canvas before the segment under test.
        pen->graphics().lineTo(i * 3, (i % 2) * 10);
    }
    canvas.root.resetDirty();
    const std::uint64_t before = canvas.root.changeCount();

    pen->graphics().lineTo(310, 40);
    const QRectF dirty = canvas.root.dirtyRect();
    QVERIFY(canvas.root.changeCount() > before);
    // The segment from (300, 0) to (310, 40), in canvas coordinates: x 700…720, y 50…130.
    QVERIFY(dirty.contains(QRectF(700, 50, 20, 80)));
    // The new segment measures 20 × 80 there, and the line adds 4 × 2 = 8 for its width. The
    // limits leave room for that and some margin, but not for repainting the whole stroke.
    QVERIFY2(dirty.width() < 40 && dirty.height() < 110,
             qPrintable(QStringLiteral("%1 x %2").arg(dirty.width()).arg(dirty.height())));
    // The layer gathers a dirty rectangle of its own, besides the root's.
    QCOMPARE(canvas.layer->dirtyRect().isNull(), false);
    canvas.root.resetDirty();
    QVERIFY(canvas.root.dirtyRect().isNull());
}

void tst_DisplayList::propertyChangesDirtyOldAndNewPlaces()
{
    Canvas canvas;
    auto box = std::make_shared<Shape>();
    box->graphics().beginFill(0xff0000);
    box->graphics().drawRect(0, 0, 10, 10);
    canvas.layer->addChild(box);
    canvas.root.resetDirty();

    // A move of 20 in the layer is 40 on the canvas. Both places have to be repainted, or the box
    // would leave its old picture behind at x 100.
    box->setPosition(20, 0);
    const QRectF moved = canvas.root.dirtyRect();
    QVERIFY(moved.contains(QRectF(100, 50, 20, 20))); // where it was
    QVERIFY(moved.contains(QRectF(140, 50, 20, 20))); // where it is
    canvas.root.resetDirty();

    box->setPosition(20, 0);
    box->setAlpha(1.0);
    QVERIFY(canvas.root.dirtyRect().isNull()); // no change, nothing dirty

    canvas.layer->removeLast(1);
    // The child is gone from the tree by now, so its last place has to be reported as part of the
    // removal.
    QVERIFY(canvas.root.dirtyRect().contains(QRectF(140, 50, 20, 20)));
}

void tst_DisplayList::hiddenNodesReportNothingUntilShown()
{
    Canvas canvas;
    auto pen = strokeShape(2, 0);
    pen->setVisible(false);
    canvas.layer->addChild(pen);
    pen->graphics().moveTo(0, 0);
    pen->graphics().lineTo(50, 0);
    QVERIFY(canvas.root.dirtyRect().isNull());
    pen->setVisible(true);
    QVERIFY(canvas.root.dirtyRect().contains(QRectF(100, 50, 100, 1)));
}

void tst_DisplayList::bitmapPixelsDirtyTheirViewers()
{
    Canvas canvas;
    auto data = BitmapData::create(100, 100);
    canvas.layer->addChild(std::make_shared<Bitmap>(data));
    canvas.root.resetDirty();
    data->setPixel32(10, 20, 0xffffffff);
    // The pixel at (10, 20) is a 2 × 2 square from (120, 90). The comparison is exact, so no
    // margin may be added. The data knows nothing of the canvas: the change arrives through the
    // Bitmap that shows it.
    QCOMPARE(canvas.root.dirtyRect(), QRectF(120, 90, 2, 2));
    canvas.root.resetDirty();
    // The white pixel set above is not filled, but the reported area is one rectangle around the
    // fill and so spans the whole bitmap.
    data->floodFill(0, 0, 0xff000000);
    QCOMPARE(canvas.root.dirtyRect(), QRectF(100, 50, 200, 200));
}

void tst_DisplayList::listenerHearsEveryChange()
{
    Canvas canvas;
    QList<QRectF> heard;
    canvas.root.setChangeListener([&heard](const QRectF& rect) { heard.append(rect); });
    auto pen = strokeShape(2, 0);
    canvas.layer->addChild(pen); // empty: nothing to repaint
    pen->graphics().moveTo(0, 0);
    pen->graphics().lineTo(10, 0);
    pen->graphics().lineTo(10, 10);
    // The empty pen and the moveTo paint nothing, which leaves one report for each of the two
    // lines.
    QCOMPARE(heard.size(), 2);
    QVERIFY(heard.at(1).contains(QRectF(120, 50, 1, 20)));
}

void tst_DisplayList::textChangesDirtyTheField()
{
    Canvas canvas;
    auto field = std::make_shared<TextField>();
    field->setWidth(50);
    field->setHeight(20);
    canvas.layer->addChild(field);
    canvas.root.resetDirty();
    field->setText(QStringLiteral("Hi"));
    // The whole field is reported, 50 × 20 at scale 2, and not just the extent of the letters.
    QCOMPARE(canvas.root.dirtyRect(), QRectF(100, 50, 100, 40));
}

using Change = std::function<void(Container& layer)>;

void tst_DisplayList::boundsFollowEveryChangeBelow_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<QRectF>("bounds");
    // The layer holds a 10 × 10 bitmap at (0, 0) and a group at (50, 0) holding another one.
    QTest::newRow("as built") << Change([](Container&) {}) << QRectF(0, 0, 60, 10);
    // The new bitmap runs from y 90 to 100, so the height grows to 100 while the width stays 60.
    QTest::newRow("child added") << Change([](Container& layer) {
        auto more = std::make_shared<Bitmap>(BitmapData::create(10, 10));
        more->setPosition(0, 90);
        layer.addChild(more);
    }) << QRectF(0, 0, 60, 100);
    QTest::newRow("child removed")
        << Change([](Container& layer) { layer.removeChildAt(1); }) << QRectF(0, 0, 10, 10);
    QTest::newRow("all removed") << Change([](Container& layer) { layer.removeChildren(); })
                                 << QRectF();
    // The left edge moves to -20 and the right one stays at 60 with the group, hence a width of
    // 80.
    QTest::newRow("child moved") << Change([](Container& layer) {
        layer.getChildAt(0)->setPosition(-20, 0);
    }) << QRectF(-20, 0, 80, 10);
    QTest::newRow("child hidden") << Change([](Container& layer) {
        layer.getChildAt(1)->setVisible(false);
    }) << QRectF(0, 0, 10, 10);
    // The cast relies on the order in which the test builds the layer: index 1 is the group. Its
    // bitmap now ends at y 40 + 10 = 50, a change two levels below the bounds that are read.
    QTest::newRow("grandchild moved") << Change([](Container& layer) {
        static_cast<Container&>(*layer.getChildAt(1)).getChildAt(0)->setPosition(0, 40);
    }) << QRectF(0, 0, 60, 50);
    // Index 0 is the bitmap. At 30 high it sets the new height, while the group still sets the
    // right edge.
    QTest::newRow("pixels replaced") << Change([](Container& layer) {
        static_cast<Bitmap&>(*layer.getChildAt(0)).setBitmapData(BitmapData::create(30, 30));
    }) << QRectF(0, 0, 60, 30);
}

// A container's bounds (kept between changes) are those of its children as they are now.
void tst_DisplayList::boundsFollowEveryChangeBelow()
{
    QFETCH(Change, change);
    QFETCH(QRectF, bounds);
    Container layer;
    layer.addChild(std::make_shared<Bitmap>(BitmapData::create(10, 10)));
    auto group = std::make_shared<Container>();
    group->setPosition(50, 0);
    group->addChild(std::make_shared<Bitmap>(BitmapData::create(10, 10)));
    layer.addChild(group);
    // This read matters beyond its check: it makes the layer work out its bounds before the
    // change, so that the later read fails if a kept result is not dropped.
    QCOMPARE(layer.bounds(), QRectF(0, 0, 60, 10));
    change(layer);
    QCOMPARE(layer.bounds(), bounds);
}

void tst_DisplayList::drawingCommandsReadBackAsGiven()
{
    using Op = Graphics::Op;
    Shape shape;
    Graphics& g = shape.graphics();
    g.lineStyle(3.5, 0x123456, 0.25);
    g.beginFill(0xff0000, 0.5);
    g.moveTo(1.25, 2.5);
    g.lineTo(-3.75, 1e4 + 0.125);
    g.curveTo(5, 6, 7.5, 8.5);
    g.endFill();
    // A gradient is recorded as the same BeginFill command as a plain colour; fillIndex 0 or 1
    // tells which entry of fills() belongs to it.
    g.beginGradientFill(GradientType::Radial, {0x00ff00, 0x0000ff}, {1, 1}, {0, 255});
    g.curveTo(9, 10, 11, 12);
    g.noLineStyle();
    g.lineStyle(0, 0xabcdef, 1);
    g.lineTo(13, 14);

    struct Expected {
        Op op;
        double a, b, c, d;
        int fillIndex;
    };
    // Unused numbers read as 0, and commands that start no fill carry a fillIndex of -1. A line
    // style keeps width, colour and alpha in a, b and c.
    const std::vector<Expected> expected{
        {Op::LineStyle, 3.5, double(0x123456), 0.25, 0, -1},
        {Op::BeginFill, 0, 0, 0, 0, 0},
        {Op::MoveTo, 1.25, 2.5, 0, 0, -1},
        {Op::LineTo, -3.75, 1e4 + 0.125, 0, 0, -1},
        {Op::CurveTo, 5, 6, 7.5, 8.5, -1},
        {Op::EndFill, 0, 0, 0, 0, -1},
        {Op::BeginFill, 0, 0, 0, 0, 1},
        {Op::CurveTo, 9, 10, 11, 12, -1},
        {Op::NoLineStyle, 0, 0, 0, 0, -1},
        {Op::LineStyle, 0, double(0xabcdef), 1, 0, -1},
        {Op::LineTo, 13, 14, 0, 0, -1},
    };
    const auto& commands = g.commands();
    QCOMPARE(commands.size(), expected.size());
    auto it = commands.begin();
    for (std::size_t i = 0; i < expected.size(); ++i, ++it) {
        const Expected& e = expected[i];
        // The command list can be read by index and by iterator, and both ways must give the same
        // commands.
        for (const Graphics::Command& c : {commands[i], *it}) {
            QCOMPARE(c.op, e.op);
            QCOMPARE(c.a, e.a);
            QCOMPARE(c.b, e.b);
            QCOMPARE(c.c, e.c);
            QCOMPARE(c.d, e.d);
            QCOMPARE(c.fillIndex, e.fillIndex);
        }
    }
    QVERIFY(it == commands.end());
    QCOMPARE(commands.back().op, Op::LineTo);
    QCOMPARE(g.fills().size(), std::size_t(2));
    g.clear();
    // commands is a reference taken before the clear, so the emptied list is seen through it.
    QVERIFY(commands.empty());
}

QTEST_MAIN(tst_DisplayList)
#include "tst_DisplayList.moc"
