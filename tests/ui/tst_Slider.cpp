/*
 * Presses and drags a Slider with a simulated finger and compares the SliderPointer carried by its
 * changed and released signals with known places on the track. init() fixes the geometry so that
 * the track is 400 wide, which lets the tests convert pixels to fractions directly. The last test
 * sets values from code and expects the slider to move without any signal.
 */
#include "Finger.h"

#include "platform/ui/Slider.h"

#include <QSignalSpy>
#include <QTest>

using platform::ui::Slider;
using platform::ui::SliderPointer;

class tst_Slider : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void pressReportsThePlace_data();
    void pressReportsThePlace();
    void dragReportsEveryMoveAndTheRelease();
    void setValueReportsNothing();

private:
    QWidget* window = nullptr;
    Slider* slider = nullptr;
};

void tst_Slider::init()
{
    window = new QWidget;
    window->resize(600, 100);
    slider = new Slider(window);
    slider->setGeometry(50, 30, 420, 30);
    // With this range a value is the fraction times 1000, so a quarter of the track gives 250.
    slider->setRange(0, 1000);
    slider->setTrackMargins(10, 10);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // 420 wide less two margins of 10. The expected numbers in the tests rest on this width, so a
    // change of geometry has to fail here first.
    QCOMPARE(slider->trackRect().width(), 400);
}

void tst_Slider::cleanup()
{
    // The slider is a child of the window and goes with it.
    delete window;
}

void tst_Slider::pressReportsThePlace_data()
{
    QTest::addColumn<int>("trackX"); // where the finger lands, from the track's left end
    QTest::addColumn<double>("fraction");
    QTest::newRow("left end") << 0 << 0.0;
    QTest::newRow("a quarter") << 100 << 0.25;
    QTest::newRow("right end") << 400 << 1.0;
    // With the track starting at 10, this press lands at x = 4, still on the slider. The reported
    // x is -6 while the fraction is held at 0; in the next row 405 is likewise held at 1.
    QTest::newRow("on the margin left of the track") << -6 << 0.0;
    QTest::newRow("right of the track") << 405 << 1.0;
    QTest::newRow("middle") << 200 << 0.5;
}

void tst_Slider::pressReportsThePlace()
{
    QFETCH(int, trackX);
    QFETCH(double, fraction);
    QSignalSpy changed(slider, &Slider::changed);
    Finger finger(window);
    const QRect track = slider->trackRect();
    finger.press(slider, {track.x() + trackX, 15});

    QCOMPARE(changed.count(), 1);
    const auto pointer = changed.first().first().value<SliderPointer>();
    QCOMPARE(pointer.x, double(trackX)); // unclamped: a seek left of the track goes below 0
    QCOMPARE(pointer.trackWidth, double(track.width()));
    QCOMPARE(pointer.fraction, fraction);
    QCOMPARE(pointer.value, fraction * 1000);
    QCOMPARE(slider->value(), fraction * 1000);
    // Even at both ends the centre of the thumb has to stay on the track.
    QVERIFY(slider->trackRect().contains(slider->thumbRect().center().x(), 15));
    finger.release(slider, {track.x() + trackX, 15});
}

void tst_Slider::dragReportsEveryMoveAndTheRelease()
{
    QSignalSpy changed(slider, &Slider::changed);
    QSignalSpy released(slider, &Slider::released);
    Finger finger(window);
    const int left = slider->trackRect().x();
    // Press, first move and last move give the three changed signals. The release happens at the x
    // of the last move, so it adds released but no fourth changed.
    finger.press(slider, {left + 40, 15});
    finger.moveTo(slider, {left + 80, 20});
    finger.moveTo(slider, {left + 80, 25});   // no sideways travel: nothing new to report
    finger.moveTo(slider, {left + 200, 200}); // off the slider: the drag goes on
    QVERIFY(slider->isDragging());
    finger.release(slider, {left + 200, 200});

    QCOMPARE(changed.count(), 3);
    QCOMPARE(changed.at(1).first().value<SliderPointer>().x, 80.0);
    // 200 of 400 pixels. The finger's y of 200 is far below the slider and plays no part.
    QCOMPARE(changed.at(2).first().value<SliderPointer>().fraction, 0.5);
    QCOMPARE(released.count(), 1);
    QCOMPARE(released.first().first().value<SliderPointer>().x, 200.0);
    QVERIFY(!slider->isDragging());
}

void tst_Slider::setValueReportsNothing()
{
    QSignalSpy changed(slider, &Slider::changed);
    QSignalSpy released(slider, &Slider::released);
    slider->setValue(300);
    QCOMPARE(slider->value(), 300.0);
    // The thumb's left edge travels the track less the thumb's own width, so that it ends flush at
    // the maximum. A thumb 20 wide would sit at 10 + 0.3 * 380 = 124.
    QCOMPARE(slider->thumbRect().x(), 10 + qRound(0.3 * (400 - slider->thumbSize().width())));
    slider->setValue(5000);
    // Values beyond the range are clamped, not refused.
    QCOMPARE(slider->value(), 1000.0);
    slider->setMaximum(200); // a shorter recording pulls the value in
    QCOMPARE(slider->value(), 200.0);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(released.count(), 0);
}

QTEST_MAIN(tst_Slider)
#include "tst_Slider.moc"
