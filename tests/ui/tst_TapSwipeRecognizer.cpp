/*
 * Sends finger paths and touch events to a 300 by 200 pad and checks what TapSwipeRecognizer and
 * PressFeedback make of them. The gesture table runs each path through a new recognizer and counts
 * its tapped and swiped signals; further tests cover presses that land on child widgets and real
 * touch input. The feedback test follows the pad's opacity through press, moves and release.
 * Points are mostly given in pad coordinates, and the window is larger than the pad so that a
 * finger can leave it.
 */
#include "Finger.h"

#include "platform/ui/PressFeedback.h"
#include "platform/ui/TapSwipeRecognizer.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using platform::ui::PressFeedback;
using platform::ui::SwipeGesture;
using platform::ui::TapSwipeRecognizer;

class tst_TapSwipeRecognizer : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void gestures_data();
    void gestures();
    void pressOnChildReachesRecognizer();
    void touchActsAsFinger();
    void pressesTakenByChildren_data();
    void pressesTakenByChildren();
    void pressFeedback_data();
    void pressFeedback();

private:
    QWidget* window = nullptr;
    QWidget* pad = nullptr;
};

void tst_TapSwipeRecognizer::init()
{
    window = new QWidget;
    window->resize(500, 400);
    pad = new QWidget(window);
    // Offset from the window's corner, so that mixing up pad and window coordinates gives wrong
    // results instead of passing by chance.
    pad->setGeometry(50, 50, 300, 200);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
}

void tst_TapSwipeRecognizer::cleanup()
{
    delete window;
}

void tst_TapSwipeRecognizer::gestures_data()
{
    // The first point is the press, the last the release, and those between are moves. A path of
    // two points has no move at all.
    QTest::addColumn<QList<QPoint>>("path"); // press, moves, release (pad coordinates)
    QTest::addColumn<int>("milliseconds");
    QTest::addColumn<int>("taps");
    QTest::addColumn<int>("swipes");
    QTest::addColumn<int>("offsetX");
    QTest::addColumn<int>("offsetY");

    QTest::newRow("drag to the left past the thresholds is a left swipe")
        << QList<QPoint>{{250, 100}, {180, 102}, {100, 104}} << 150 << 0 << 1 << -1 << 0;
    QTest::newRow("drag to the right past the thresholds is a right swipe")
        << QList<QPoint>{{40, 100}, {120, 98}, {250, 96}} << 150 << 0 << 1 << 1 << 0;
    // 10 across against 160 down: only the main direction is set, so offsetX stays 0 and offsetY
    // is 1.
    QTest::newRow("mainly vertical drag is a vertical swipe")
        << QList<QPoint>{{150, 20}, {155, 100}, {160, 180}} << 150 << 0 << 1 << 0 << 1;
    QTest::newRow("short press without travel is a tap")
        << QList<QPoint>{{100, 100}, {100, 100}} << 60 << 1 << 0 << 0 << 0;
    QTest::newRow("a little jitter is still a tap")
        << QList<QPoint>{{100, 100}, {103, 102}, {104, 103}} << 60 << 1 << 0 << 0 << 0;
    // 25 pixels fall between the two limits: too far for a tap, too short for a swipe.
    QTest::newRow("drag past the tap slop but short of a swipe is neither")
        << QList<QPoint>{{100, 100}, {115, 100}, {125, 100}} << 60 << 0 << 0 << 0 << 0;
    // Press and release are 1 pixel apart, so judging by the end points alone would report a tap.
    // The way through x = -20 has to be remembered.
    QTest::newRow("drag that leaves the widget and comes back is not a tap")
        << QList<QPoint>{{5, 100}, {-20, 100}, {6, 100}} << 60 << 0 << 0 << 0 << 0;
    // Goes 210 pixels to the right, as the right swipe above does, but over 4000 instead of 150
    // ms: speed or duration counts as well as distance.
    QTest::newRow("slow drag is not a swipe")
        << QList<QPoint>{{40, 100}, {140, 100}, {250, 100}} << 4000 << 0 << 0 << 0 << 0;
    QTest::newRow("swipe that ends outside the widget still counts")
        << QList<QPoint>{{250, 100}, {100, 100}, {-40, 100}} << 150 << 0 << 1 << -1 << 0;
}

void tst_TapSwipeRecognizer::gestures()
{
    QFETCH(QList<QPoint>, path);
    QFETCH(int, milliseconds);
    auto* recognizer = new TapSwipeRecognizer(pad);
    QSignalSpy taps(recognizer, &TapSwipeRecognizer::tapped);
    QSignalSpy swipes(recognizer, &TapSwipeRecognizer::swiped);

    Finger finger(pad);
    finger.press(pad, path.first());
    // The time is shared evenly among the steps after the press: three points and 150 give two
    // steps of 75. With two points the loop is skipped and the release gets the whole time.
    const int steps = static_cast<int>(path.size()) - 1;
    for (int i = 1; i < steps; ++i) {
        finger.moveTo(pad, path[i], milliseconds / steps);
    }
    finger.release(pad, path.last(), milliseconds / steps);

    // QTEST compares with the column of the current row and needs exactly its type, hence the cast
    // of the count to int.
    QTEST(static_cast<int>(taps.count()), "taps");
    QTEST(static_cast<int>(swipes.count()), "swipes");
    // Rows without a swipe have 0 in the offset columns only as filler; those are not compared.
    if (!swipes.isEmpty()) {
        const auto gesture = swipes.first().first().value<SwipeGesture>();
        QTEST(gesture.offsetX, "offsetX");
        QTEST(gesture.offsetY, "offsetY");
        // Measured from press to release, so the first row gives (-150, 4).
        QCOMPARE(gesture.distance, path.last() - path.first());
    }
    // Must hold for each row, including those that end as neither tap nor swipe, or the next press
    // would start from stale state.
    QVERIFY(!recognizer->isTracking());
}

void tst_TapSwipeRecognizer::pressOnChildReachesRecognizer()
{
    // A picture inside a tappable group: the press lands on the picture, the group recognises.
    auto* picture = new QWidget(pad);
    picture->setGeometry(10, 10, 100, 100);
    picture->show();
    auto* recognizer = new TapSwipeRecognizer(pad);
    QSignalSpy taps(recognizer, &TapSwipeRecognizer::tapped);
    QSignalSpy swipes(recognizer, &TapSwipeRecognizer::swiped);
    Finger finger(pad);
    finger.tap(picture, {50, 50});
    QCOMPARE(taps.count(), 1);
    // Reported in pad coordinates: (50, 50) on the picture, which sits at (10, 10), becomes (60,
    // 60).
    QCOMPARE(taps.first().first().toPoint(), QPoint(60, 60));
    finger.swipe(picture, {90, 50}, {-200, 50}, 120);
    QCOMPARE(swipes.count(), 1);
    // Still the one from before: the swipe must not count as a tap too.
    QCOMPARE(taps.count(), 1);
}

void tst_TapSwipeRecognizer::touchActsAsFinger()
{
    auto* recognizer = new TapSwipeRecognizer(pad);
    QSignalSpy swipes(recognizer, &TapSwipeRecognizer::swiped);
    QSignalSpy taps(recognizer, &TapSwipeRecognizer::tapped);
    QPointingDevice* screen = QTest::createTouchDevice();
    // The touch events go to the window, so the pad's points have to be shifted by its position,
    // here (50, 50).
    const QPoint origin = pad->mapTo(window, QPoint(0, 0));
    // Each statement sends its event when the temporary sequence object is destroyed at the
    // semicolon, so the four phases arrive one by one.
    QTest::touchEvent(window, screen).press(0, origin + QPoint(250, 100), window);
    QTest::touchEvent(window, screen).move(0, origin + QPoint(180, 100), window);
    QTest::touchEvent(window, screen).move(0, origin + QPoint(100, 100), window);
    QTest::touchEvent(window, screen).release(0, origin + QPoint(100, 100), window);
    // Qt can turn unhandled touches into mouse events. Exactly one swipe shows that the same
    // gesture is not counted twice.
    QTRY_COMPARE(swipes.count(), 1);
    QCOMPARE(swipes.first().first().value<SwipeGesture>().offsetX, -1);
    QCOMPARE(taps.count(), 0);
}

void tst_TapSwipeRecognizer::pressesTakenByChildren_data()
{
    QTest::addColumn<bool>("includeDescendants");
    QTest::addColumn<int>("taps");
    // A button accepts the press, so it does not propagate to the pad and the recognizer sees
    // nothing.
    QTest::newRow("only what reaches the widget") << false << 0;
    QTest::newRow("everything inside the widget") << true << 1;
}

void tst_TapSwipeRecognizer::pressesTakenByChildren()
{
    QFETCH(bool, includeDescendants);
    auto* button = new QPushButton("Search", pad);
    button->setGeometry(10, 10, 100, 40);
    button->show();
    auto* recognizer = new TapSwipeRecognizer(pad);
    recognizer->setIncludeDescendants(includeDescendants);
    QSignalSpy taps(recognizer, &TapSwipeRecognizer::tapped);
    QSignalSpy clicks(button, &QPushButton::clicked);
    Finger finger(pad);
    finger.tap(button, {20, 20});
    QCOMPARE(clicks.count(), 1); // the button works as before
    QTEST(static_cast<int>(taps.count()), "taps");
    // Presses elsewhere in the window are not the widget's.
    finger.tap(window, {450, 350});
    QTEST(static_cast<int>(taps.count()), "taps");
}

void tst_TapSwipeRecognizer::pressFeedback_data()
{
    QTest::addColumn<QList<QPoint>>("moves"); // while pressed at (20, 20), pad coordinates
    QTest::addColumn<qreal>("whilePressed");  // opacity after the moves, before the release

    // These rows state 0.7 as a number, while the test also compares with PRESSED_OPACITY; a
    // change of the constant needs a change here.
    QTest::newRow("held still") << QList<QPoint>{} << 0.7;
    QTest::newRow("moved inside") << QList<QPoint>{{40, 30}, {280, 180}} << 0.7;
    QTest::newRow("pointer leaves while pressed") << QList<QPoint>{{200, 100}, {320, 100}} << 1.0;
    // Leaving ends the feedback for this press: back at (20, 20) with the finger still down, the
    // pad stays at full opacity.
    QTest::newRow("leaves and comes back") << QList<QPoint>{{-5, 20}, {20, 20}} << 1.0;
}

void tst_TapSwipeRecognizer::pressFeedback()
{
    QFETCH(QList<QPoint>, moves);
    QFETCH(qreal, whilePressed);
    PressFeedback* feedback = PressFeedback::attach(pad);
    // Attaching again returns the existing object, so a widget cannot get two feedbacks.
    QCOMPARE(PressFeedback::attach(pad), feedback);
    QCOMPARE(PressFeedback::opacity(pad), 1.0);

    Finger finger(pad);
    finger.press(pad, {20, 20});
    QCOMPARE(PressFeedback::opacity(pad), PressFeedback::PRESSED_OPACITY);
    for (const QPoint& at : moves) {
        finger.moveTo(pad, at);
    }
    QCOMPARE(PressFeedback::opacity(pad), whilePressed);
    // Released where the finger last was, which may be outside the pad; the feedback has to end
    // there too.
    finger.release(pad, moves.isEmpty() ? QPoint(20, 20) : moves.last());
    QCOMPARE(PressFeedback::opacity(pad), 1.0);
    QVERIFY(!feedback->isPressed());
}

QTEST_MAIN(tst_TapSwipeRecognizer)
#include "tst_TapSwipeRecognizer.moc"
