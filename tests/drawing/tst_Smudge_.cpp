/*
 * Drags a soft round patch of a layer from point to point and checks the paint it leaves, the
 * reports and the limits on its size. A run takes a layer that is red up to column 39, starts the
 * smudge over an index range, and renders the layer again to read pixels. The bitmap copy of the
 * layer is made at the first step, so a run with no step leaves the original shapes, which several
 * tests use as proof that nothing was drawn. Points near the edge are moved inwards in the stored
 * list itself.
 */
#include "ToolFixture.h"

#include "drawing/Smudge_.h"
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

// A 100 × 100 layer, red from x = 0 to 39, transparent from 40 on.
std::shared_ptr<Container> redLeftLayer(const QString& name = QString())
{
    auto layer = makeLayer(100, 100);
    layer->setName(name);
    auto shape = std::make_shared<Shape>();
    shape->graphics().beginFill(0xff0000);
    // The red ends on a whole pixel at 40, so a patch of radius 10 around x = 30 covers columns 20
    // to 39, all of them red.
    shape->graphics().drawRect(0, 0, 40, 100);
    shape->graphics().endFill();
    layer->addChild(shape);
    return layer;
}

Pen smudgePen(double size)
{
    Pen pen;
    // The smudge takes this value as a radius: 10 gives a patch 20 pixels wide.
    pen.sizeAirSmugleBrush = size;
    return pen;
}

struct SmudgeRun : ToolRun {
    SmudgeRun(platform::timing::VirtualTime& time, const std::vector<QPointF>& at, double size,
              std::shared_ptr<Container> onLayer = nullptr)
        : ToolRun(time, onLayer ? onLayer : redLeftLayer(), ToolNames::SMUDGE, at, smudgePen(size))
    {
    }

    Smudge_& smudge() const { return static_cast<Smudge_&>(*tool); }
    void start(double delay, int from, int to, bool instant)
    {
        tool->speed(delay);
        // Calls the smudge directly, after the log is attached, so that an end sent during the
        // call is recorded.
        log->start([&] { smudge().swichOn(from, to, to, instant, from, to); });
    }
    // Renders the layer as it is now, whether it holds shapes or the bitmap copy, so it works
    // before and after the first step.
    QImage image() const { return renderLayer(*layer).convertToFormat(QImage::Format_ARGB32); }
};

} // namespace

class tst_Smudge_ : public QObject {
    Q_OBJECT

private slots:
    void thePatchMovesPaintWithASoftEdge_data()
    {
        QTest::addColumn<bool>("instant");
        QTest::addColumn<QString>("reports");
        QTest::newRow("at once") << true << "stop_exit_cur_time:1@0*";
        // One step takes one tick of 17 ms and reports progress; the end comes a tick later, at 34
        // ms. The instant run reports its end alone.
        QTest::newRow("timed, p 17") << false << "cur_time:1@17 stop_exit_cur_time:1@34";
    }
    void thePatchMovesPaintWithASoftEdge()
    {
        QFETCH(bool, instant);
        QFETCH(QString, reports);
        platform::timing::VirtualTime time;
        // Radius 10: the 20 × 20 patch around (30, 50), all red, goes to (50, 50).
        SmudgeRun run(time, {{30, 50}, {50, 50}}, 10);
        run.start(17, 0, 1, instant);
        // Has no effect on the drawing of the instant run, but would bring out a timer it had left
        // behind.
        time.advance(100);
        QCOMPARE(run.log->text(), reports);
        QCOMPARE(run.layer->numChildren(), 1);
        QVERIFY(std::dynamic_pointer_cast<Bitmap>(run.layer->getChildAt(0)));

        const QImage image = run.image();
        // The centre moves at (nearly) full strength, in the paint's own colour.
        QVERIFY2(qAlpha(image.pixel(50, 50)) > 225,
                 qPrintable(QString::number(qAlpha(image.pixel(50, 50)))));
        QCOMPARE(image.pixel(50, 50) & 0xffffffu, 0xff0000u);
        // Halfway to the rim about half of it; near the rim almost none; past it none.
        const int half = qAlpha(image.pixel(55, 50));
        QVERIFY2(half > 95 && half < 160, qPrintable(QString::number(half)));
        QVERIFY(qAlpha(image.pixel(59, 50)) < 30);
        // From the centre this pixel is about 10.6 away measured diagonally, beyond the radius of
        // 10 although inside the square patch.
        QCOMPARE(qAlpha(image.pixel(42, 42)), 0); // a corner of the patch, outside the disc
        QCOMPARE(qAlpha(image.pixel(50, 60)), 0); // ten from the centre
        QCOMPARE(qAlpha(image.pixel(61, 50)), 0);
        // The paint it came from stays.
        QCOMPARE(image.pixel(30, 50), 0xffff0000u);
        QCOMPARE(image.pixel(39, 50), 0xffff0000u);
    }

    void theMaskFallsFromTheCentreToTheRim()
    {
        platform::timing::VirtualTime time;
        SmudgeRun run(time, {{30, 50}, {50, 50}}, 10);
        run.start(17, 0, 1, true);
        const auto& mask = *run.smudge().mask();
        QCOMPARE(mask.width(), 20);
        QVERIFY(qAlpha(mask.getPixel32(10, 10)) > 225);
        // Compares columns 0, 3 and 6 pixels from the centre, so a flat disc fails even if its
        // middle and corners are right.
        QVERIFY(qAlpha(mask.getPixel32(10, 10)) > qAlpha(mask.getPixel32(13, 10)));
        QVERIFY(qAlpha(mask.getPixel32(13, 10)) > qAlpha(mask.getPixel32(16, 10)));
        QCOMPARE(qAlpha(mask.getPixel32(0, 0)), 0);
        QCOMPARE(qAlpha(mask.getPixel32(19, 19)), 0);
    }

    void aTransparentPatchAddsNothing()
    {
        platform::timing::VirtualTime time;
        auto layer = redLeftLayer();
        const QImage before = renderLayer(*layer);
        // The first step takes a clear patch from (80, 50) onto red; it must not wipe the red out.
        // The second moves red onto red at (20, 40), so the picture stays the same throughout.
        SmudgeRun run(time, {{80, 50}, {30, 50}, {20, 40}}, 10, layer);
        run.start(17, 0, 2, true);
        QCOMPARE(compareImages(renderLayer(*layer), before).pixels, 0);
        QCOMPARE(layer->numChildren(), 1);
    }

    void aRunFromTheLastPointEndsAtOnceWithItClamped_data()
    {
        QTest::addColumn<bool>("instant");
        QTest::newRow("at once") << true;
        QTest::newRow("timed") << false;
    }
    void aRunFromTheLastPointEndsAtOnceWithItClamped()
    {
        QFETCH(bool, instant);
        platform::timing::VirtualTime time;
        SmudgeRun run(time, {{0, 0}}, 10);
        run.start(17, 0, 0, instant);
        QCOMPARE(run.log->text(), QStringLiteral("stop_exit_cur_time:0@0*"));
        // The point (0, 0) moves in by the radius to (10, 10), where the whole patch lies on the
        // layer. The end report refers to this same stored point.
        QCOMPARE(run.point(0).x, 10u);
        QCOMPARE(run.point(0).y, 10u);
        QCOMPARE(run.log->entries().back().event.cur.get(), &(*run.points)[0]);
        // Nothing stepped: the layer keeps its own children.
        QVERIFY(std::dynamic_pointer_cast<Shape>(run.layer->getChildAt(0)));
    }

    void aRunThatStartsAtItsTargetDrawsNothing()
    {
        platform::timing::VirtualTime time;
        SmudgeRun instant(time, {{0, 0}, {30, 50}, {50, 50}}, 10);
        // Unlike in the test above, the target is not the last point. The instant run ends at
        // once, the timed one on its first tick at 17 ms.
        instant.start(17, 1, 1, true);
        QCOMPARE(instant.log->text(), QStringLiteral("stop_exit_cur_time:1@0*"));
        QVERIFY(std::dynamic_pointer_cast<Shape>(instant.layer->getChildAt(0)));
        // Point 0 lies before the start of the run and is therefore not clamped.
        QCOMPARE(instant.point(0).x, 0u);

        // The instant run did not advance the shared clock, so this one also starts at time 0.
        SmudgeRun timed(time, {{0, 0}, {30, 50}, {50, 50}}, 10);
        timed.start(17, 1, 1, false);
        time.advance(40);
        QCOMPARE(timed.log->text(), QStringLiteral("stop_exit_cur_time:1@17"));
        QVERIFY(std::dynamic_pointer_cast<Shape>(timed.layer->getChildAt(0)));
    }

    void aResumedRunDragsFromWhereItResumes()
    {
        platform::timing::VirtualTime time;
        // From point 1 on: the red patch at (30, 50) goes to (50, 50); the one at (70, 50),
        // transparent, would have moved nothing.
        SmudgeRun run(time, {{70, 50}, {30, 50}, {50, 50}}, 10);
        run.start(17, 1, 2, true);
        // Column 50 was transparent at first, so any alpha found here was brought by the drag.
        QVERIFY(qAlpha(run.image().pixel(50, 50)) > 225);
    }

    void aKeptFirstChildStaysOnANamedLayer()
    {
        platform::timing::VirtualTime time;
        auto layer = redLeftLayer(QStringLiteral("_container2"));
        layer->addChild(std::make_shared<Shape>());
        SmudgeRun run(time, {{30, 50}, {50, 50}, {60, 50}}, 10, layer);
        run.start(17, 0, 2, true);
        // One kept child and one copy. The run makes two steps, so the count also shows that the
        // second step goes on with the first one's copy.
        QCOMPARE(layer->numChildren(), 2);
        QVERIFY(std::dynamic_pointer_cast<Shape>(layer->getChildAt(0)));
        const auto copy = std::dynamic_pointer_cast<Bitmap>(layer->getChildAt(1));
        QVERIFY(copy);
        QVERIFY2(copy->smoothing(), "the smudge shows its copy with smoothing");
    }

    void theRadiusIsCheckedBeforeAllocating_data()
    {
        QTest::addColumn<double>("size");
        QTest::addColumn<double>("diameter");
        // A radius beyond the limit, infinity included, gives a patch 1024 wide, not one of the
        // size asked for.
        QTest::newRow("huge") << 1e12 << 1024.0;
        QTest::newRow("infinite") << qInf() << 1024.0;
        // Comparisons with this value are all false, so a plain minimum or maximum may let it
        // through; it must end up as 0, like a negative radius.
        QTest::newRow("not a number") << qQNaN() << 0.0;
        QTest::newRow("negative") << -3.0 << 0.0;
    }
    void theRadiusIsCheckedBeforeAllocating()
    {
        QFETCH(double, size);
        QFETCH(double, diameter);
        platform::timing::VirtualTime time;
        SmudgeRun run(time, {{30, 50}, {50, 50}}, size);
        // Read before the run begins, since the limit already has to hold once the tool is
        // created.
        QCOMPARE(run.smudge().getDiameter(), diameter);
        run.start(17, 0, 1, true);
        // With a patch of width 0 there is nothing to drag, yet the run must still report its end.
        QVERIFY(run.log->ended());
    }
};

// Supplies the main function for this test program. The class is declared in a source file, so the
// generated meta-object code has to be included after it.
QTEST_MAIN(tst_Smudge_)
#include "tst_Smudge_.moc"
