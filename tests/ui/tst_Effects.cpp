/*
 * Plays visual effects on a red block in a white window and checks the block's position, mask,
 * opacity and glow, along with the signals that mark start and end. Tests that look at a state in
 * mid-play use a 10-second duration, so the clock cannot finish the effect first, and then call
 * end() or stop() themselves. Short durations serve the tests of the running clock. Drawing is
 * checked by grabbing the window and reading single pixels.
 */
#include "platform/ui/BusyIndicator.h"
#include "platform/ui/ControlGraphicsEffect.h"
#include "platform/ui/FadeEffect.h"
#include "platform/ui/GlowEffect.h"
#include "platform/ui/MoveEffect.h"
#include "platform/ui/ParallelEffect.h"
#include "platform/ui/PressFeedback.h"
#include "platform/ui/SequenceEffect.h"
#include "platform/ui/WipeEffect.h"

#include <QSignalSpy>
#include <QTest>

using namespace platform::ui;

namespace {

// A plain opaque block of one colour.
class Block final : public QWidget {
public:
    // The Window colour of the palette is painted only with autoFillBackground set; without it a
    // child widget lets its parent show through and the pixel checks would read white.
    Block(QColor colour, QWidget* parent) : QWidget(parent)
    {
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, colour);
        setPalette(p);
    }
};

} // namespace

// The window and block are made anew around each test, so position, mask and opacity left by one
// effect do not reach the next test.
class tst_Effects : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void movePlaysAndEnds();
    void moveRunsOutOnItsClock();
    void wipeRevealsAndHides();
    void fadeChangesOpacity();
    void parallelEndsWithItsLastChild();
    void sequencePlaysInTurn();
    void glowRisesAndSettles();
    void opacityIsDrawn();
    void busyIndicatorSpinsWhileShown();

private:
    QWidget* window = nullptr;
    QWidget* block = nullptr;
};

// Places the block at the origin with a size of 100 by 100. The expected positions and pixel
// coordinates in the tests are worked out from this.
void tst_Effects::init()
{
    window = new Block(Qt::white, nullptr);
    window->resize(400, 300);
    block = new Block(Qt::red, window);
    block->setGeometry(0, 0, 100, 100);
    window->show();
    // Showing a window is asynchronous on many platforms, so wait until it is really on screen
    // before a test looks at visibility or drawing.
    QVERIFY(QTest::qWaitForWindowExposed(window));
}

// Deleting the window also deletes its child widgets, including those a test adds. Effects held as
// locals are already gone by now.
void tst_Effects::cleanup()
{
    delete window;
}

// setXTo() gives an absolute target and setYBy() a distance from the start, so from (0, 0) the
// move ends at (200, 30). end() jumps to the target, while stop() leaves the block where it is;
// both send effectEnd.
void tst_Effects::movePlaysAndEnds()
{
    MoveEffect move(block);
    move.setDuration(10000);
    move.setXTo(200);
    move.setYBy(30);
    QSignalSpy started(&move, &Effect::effectStart);
    QSignalSpy ended(&move, &Effect::effectEnd);
    move.play();
    QVERIFY(move.isPlaying());
    QCOMPARE(started.count(), 1);
    QCOMPARE(ended.count(), 0);
    move.end();
    QVERIFY(!move.isPlaying());
    QCOMPARE(ended.count(), 1);
    QCOMPARE(block->pos(), QPoint(200, 30));
    move.end(); // not playing: nothing more
    QCOMPARE(ended.count(), 1);

    move.setXFrom(50);
    move.play();
    // play() applies the start value at once, before the clock has moved. y begins at the current
    // 30, because only x was given a start.
    QCOMPARE(block->pos(), QPoint(50, 30));
    move.stop(); // stays where it is
    QCOMPARE(block->pos(), QPoint(50, 30));
    QCOMPARE(ended.count(), 2);
}

// Here the effect's own clock brings the end, so the wait must turn the event loop. With a zero
// duration the end comes inside play(), and effectEnd is already counted when play() returns.
void tst_Effects::moveRunsOutOnItsClock()
{
    MoveEffect move(block);
    move.setDuration(20);
    move.setXTo(120);
    QSignalSpy ended(&move, &Effect::effectEnd);
    move.play();
    QTRY_COMPARE(ended.count(), 1);
    QCOMPARE(block->x(), 120);

    move.setDuration(0); // a zero duration ends inside play()
    move.setXTo(10);
    move.play();
    QCOMPARE(ended.count(), 2);
    QCOMPARE(block->x(), 10);
}

// A revealing wipe must first show the hidden target, and so has to mask it down to almost nothing
// at the same moment or it would flash in full. The hiding wipe starts from the full rectangle and
// hides the widget at the end.
void tst_Effects::wipeRevealsAndHides()
{
    WipeEffect wipe(block);
    wipe.setDuration(10000);
    block->hide();
    wipe.play();
    QVERIFY(block->isVisible());
    QVERIFY(block->mask().boundingRect().width() <= 1); // nothing shows yet
    wipe.end();
    // QWidget::mask() is an empty region when no mask is set, so empty here means the whole block
    // shows.
    QVERIFY(block->mask().isEmpty());
    QVERIFY(block->isVisible());

    wipe.setShowTarget(false);
    wipe.setDirection(WipeEffect::Direction::Left);
    wipe.play();
    QCOMPARE(block->mask().boundingRect(), block->rect());
    wipe.end();
    QVERIFY(!block->isVisible());
}

// Without a start alpha the fade begins at the current opacity, 1.0 for a fresh block. With one,
// play() jumps to it first: the block goes from 0.0 to 0.2 before the fade towards 0.6.
void tst_Effects::fadeChangesOpacity()
{
    FadeEffect fade(block);
    fade.setDuration(10000);
    fade.setAlphaTo(0.0);
    fade.play();
    QCOMPARE(ControlGraphicsEffect::opacityOf(block), 1.0);
    fade.end();
    QCOMPARE(ControlGraphicsEffect::opacityOf(block), 0.0);
    fade.setAlphaFrom(0.2);
    fade.setAlphaTo(0.6);
    fade.play();
    QCOMPARE(ControlGraphicsEffect::opacityOf(block), 0.2);
    fade.end();
    QCOMPARE(ControlGraphicsEffect::opacityOf(block), 0.6);
}

// Ending one child by hand must leave the parent playing; the parent sends its single effectEnd
// only when the last child is done. Both blocks start at x = 0, so they finish at 50 and -50.
void tst_Effects::parallelEndsWithItsLastChild()
{
    auto* bar = new Block(Qt::blue, window);
    ParallelEffect together;
    auto* first = new MoveEffect(block);
    first->setDuration(10000);
    first->setXBy(50);
    auto* second = new MoveEffect(bar);
    second->setDuration(10000);
    second->setXBy(-50);
    together.addChild(first);
    together.addChild(second);
    QSignalSpy ended(&together, &Effect::effectEnd);
    together.play();
    QVERIFY(together.isPlaying());
    first->end();
    QVERIFY(together.isPlaying());
    QCOMPARE(ended.count(), 0);
    second->end();
    QVERIFY(!together.isPlaying());
    QCOMPARE(ended.count(), 1);
    QCOMPARE(block->x(), 50);
    QCOMPARE(bar->x(), -50);

    together.play();
    together.end();
    QCOMPARE(ended.count(), 2);
}

// The end of one step starts the next within the same call, so no event loop is needed between
// them. The parent counts as ended only after the last step.
void tst_Effects::sequencePlaysInTurn()
{
    SequenceEffect steps;
    auto* right = new MoveEffect(block);
    right->setDuration(10000);
    right->setXTo(100);
    auto* fade = new FadeEffect(block);
    fade->setDuration(10000);
    fade->setAlphaTo(0.0);
    steps.addChild(right);
    steps.addChild(fade);
    QSignalSpy ended(&steps, &Effect::effectEnd);
    steps.play();
    QVERIFY(right->isPlaying());
    QVERIFY(!fade->isPlaying());
    right->end();
    QVERIFY(fade->isPlaying()); // the next one starts when the first ends
    QCOMPARE(ended.count(), 0);
    fade->end();
    QCOMPARE(ended.count(), 1);
    QVERIFY(!steps.isPlaying());

    steps.play();
    // Called while the first step plays and the second has not started; both must still finish,
    // and the parent reports one end, not one per step.
    steps.end(); // every step to its end at once
    QCOMPARE(ended.count(), 2);
    QCOMPARE(block->x(), 100);
    QCOMPARE(ControlGraphicsEffect::opacityOf(block), 0.0);

    steps.play();
    // Stopping must not be taken for the end of a step, or the fade would start here. The parent
    // still sends effectEnd.
    steps.stop();
    QVERIFY(!right->isPlaying() && !fade->isPlaying());
    QCOMPARE(ended.count(), 3);
}

void tst_Effects::glowRisesAndSettles()
{
    GlowEffect glow(block);
    glow.setDuration(40);
    QSignalSpy ended(&glow, &Effect::effectEnd);
    qreal peak = 0.0;
    glow.play();
    QVERIFY(glow.isPlaying());
    // Samples the strength while the glow runs. qWait() turns the event loop, without which the
    // effect's clock would stand still and the loop would not end. Sampling can miss the top, so
    // the check below asks only for more than 0.3.
    while (glow.isPlaying()) {
        peak = std::max(peak, ControlGraphicsEffect::of(block)->glowStrength());
        QTest::qWait(2);
    }
    QVERIFY(peak > 0.3);
    QCOMPARE(ended.count(), 1);
    QCOMPARE(ControlGraphicsEffect::of(block)->glowStrength(), 0.0);
}

void tst_Effects::opacityIsDrawn()
{
    PressFeedback::attach(block);
    ControlGraphicsEffect::of(block)->setOpacity(PressFeedback::PRESSED_OPACITY);
    const QImage image = window->grab().toImage();
    const QColor seen = image.pixelColor(50, 50);
    QCOMPARE(seen.red(), 255);
    // Green tells the mix apart, since red is 255 in both the block and the window. Three tenths
    // of white's 255 is 76.5, and the tolerance of 2 takes up rounding in the blend.
    QVERIFY(qAbs(seen.green() - 77) <= 2); // 30% of the white beneath shows through
    QCOMPARE(image.pixelColor(150, 50), QColor(Qt::white));

    ControlGraphicsEffect::of(block)->setOpacity(1.0);
    ControlGraphicsEffect::of(block)->setGlow(Qt::yellow, 10, 1.0);
    const QImage glowing = window->grab().toImage();
    QCOMPARE(glowing.pixelColor(50, 50), QColor(Qt::red));
    // The block covers x from 0 to 99, so x = 103 is four pixels outside it. A changed colour
    // there shows that the effect paints beyond the widget's own rectangle.
    QVERIFY(glowing.pixelColor(103, 50) != QColor(Qt::white)); // the halo beside the block
}

// The indicator is added after the window was shown, so it needs its own show(). Its animation is
// bound to visibility: it steps while shown, and hiding it stops it at once.
void tst_Effects::busyIndicatorSpinsWhileShown()
{
    auto* busy = new BusyIndicator(window);
    busy->show();
    QVERIFY(busy->isSpinning());
    const int step = busy->step();
    QTRY_VERIFY(busy->step() != step);
    busy->hide();
    QVERIFY(!busy->isSpinning());
}

QTEST_MAIN(tst_Effects)
#include "tst_Effects.moc"
