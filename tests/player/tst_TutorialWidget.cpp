/*
 * Drives the player's widget with simulated mouse and touch input and checks the engine's times,
 * the events it sends and the pixels on screen. Before each test, init() sets up a virtual clock,
 * shows the widget, loads the recording from threeSteps() and then starts recording events. Input
 * starts a seek or playback, and finish() advances the clock so that the work can come to rest
 * before the results are read. Checks made without finish() look at the state while a seek or
 * playback is under way. Where paints matter, real waits are added, because Qt delivers paint
 * events through its own event loop.
 */
#include "Finger.h"
#include "RecordingBuilder.h"

#include "player/Tutorial.h"
#include "player/TutorialEvent.h"
#include "player/TutorialWidget.h"
#include "player/AlertMax30.h"
#include "player/SegDel.h"

#include "platform/timing/Scheduler.h"
#include "platform/timing/VirtualTime.h"
#include "platform/ui/GlowEffect.h"
#include "platform/ui/List.h"
#include "platform/ui/PopUpManager.h"
#include "platform/ui/PressFeedback.h"
#include "platform/ui/Slider.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <memory>

using player::Tutorial;
using player::TutorialEvent;
using player::TutorialWidget;

namespace {

// The recording and the window share this size, so points of the recording can be looked up
// directly in the canvas, as the red pixel at (110, 50) is.
constexpr int W = 400;
constexpr int H = 300;

// Builds three horizontal strokes of 11 points each, red, green and blue. With one time unit per
// point they cover times 0 to 10, 11 to 21 and 22 to 32, and the tests' expected times all derive
// from these numbers.
RecordingBuilder threeSteps()
{
    RecordingBuilder rec;
    for (QRgb colour : {0xff0000u, 0x00ff00u, 0x0000ffu}) {
        RecordingPen pen;
        pen.lineColor = colour;
        pen.pxLine = 6;
        std::vector<QPointF> at;
        // One row per colour, 100 pixels apart, so a pixel on a row tells which stroke drew it.
        const double y = colour == 0xff0000u ? 50 : colour == 0x00ff00u ? 150 : 250;
        for (int i = 0; i < 11; ++i) {
            at.emplace_back(20 + 20 * i, y);
        }
        rec.draw(at, pen);
        // No step end is added after the blue stroke: the player closes the last step at the
        // recording's end time. Two marked ends, 10 and 21, thus still give three steps and three
        // list rows.
        if (colour != 0x0000ffu) {
            rec.stepEnd();
        }
    }
    return rec;
}

// Counts the paints a widget receives.
class PaintCounter final : public QObject {
public:
    // Qt drops an event filter when the filter object is destroyed, so a counter on the stack
    // needs no removal.
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
        }
        // Returning false passes the event on, so the widget still paints while its paints are
        // counted.
        return false;
    }
};

} // namespace

// The player's skin: mouse and touch reach the engine, and it shows what the engine draws.
class TstTutorialWidget final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void swipesAndTapsDriveTheEngine();
    void playBarButtonsPlayAndPauseWithPressFeedback();
    void stepRowAndSliderSeek();
    void sliderThumbStaysAtTheDragWhileTheSeekRedraws();
    void stepMarkersShowOnThePlayBar_data();
    void stepMarkersShowOnThePlayBar();
    void canvasShowsWhatTheEngineDraws();
    void animatedTickRepaintsOnlyWhatChanged();
    void idlePlayerPaintsNothing_data();
    void idlePlayerPaintsNothing();
    void hidingControlsHidesListAndPlayBar();
    void partsThePlayerMakesButNeverShows();

private:
    // Lists the event types since the last clear, in the order sent. Comparing the whole list also
    // catches an extra or repeated event.
    QStringList events() const;
    // Advances the virtual clock by ms without really waiting. The default is ample for one step,
    // since 11 points at about 34 ms each take under 400 ms.
    void finish(double ms = 3000) { m_time->advance(ms); }

    std::unique_ptr<platform::timing::VirtualTime> m_time;
    std::unique_ptr<TutorialWidget> m_widget;
    std::unique_ptr<QSignalSpy> m_events;
};

// The spy is created last, after the first render has finished, so events from loading the
// recording don't appear in the tests' lists.
void TstTutorialWidget::init()
{
    m_time = std::make_unique<platform::timing::VirtualTime>();
    m_widget = std::make_unique<TutorialWidget>();
    Tutorial& t = m_widget->tutorial();
    t.rootBaseWidth = W;
    t.rootBaseHeight = H;
    m_widget->resize(W, H);
    m_widget->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_widget.get()));
    const RecordingBuilder rec = threeSteps();
    t.initXML(W, H, rec.arrTool, rec.arrDraw, rec.arrTimeTool, rec.arrPoint, Tutorial::MODE_VIEW,
              Tutorial::FILE_DRA);
    finish();
    m_events = std::make_unique<QSignalSpy>(&t, &Tutorial::tutorialEvent);
}

// Tears down in reverse order of creation: the spy and the widget go while the virtual clock they
// ran under still exists.
void TstTutorialWidget::cleanup()
{
    m_events.reset();
    m_widget.reset();
    m_time.reset();
}

QStringList TstTutorialWidget::events() const
{
    QStringList out;
    for (const auto& args : *m_events) {
        out << args.at(0).value<TutorialEvent>().type();
    }
    return out;
}

void TstTutorialWidget::swipesAndTapsDriveTheEngine()
{
    Tutorial& t = m_widget->tutorial();
    QWidget* layer = m_widget->userInteractionLayer();
    Finger finger(layer);

    finger.swipe(layer, {60, 120}, {280, 120}, 120);
    QVERIFY2(t.isSwiping(), "a swipe to the right was recognised");
    // A swipe to the right acts as Forward: from the fresh recording it lands on the first step
    // end, time 10.
    QCOMPARE(t.getGoToTime(), 10.0);
    QCOMPARE(events(), QStringList{TutorialEvent::ON_STEP_DONE});
    m_events->clear();
    finger.tap(layer, {150, 120});
    QVERIFY2(events().isEmpty(), "a tap right after a swipe is ignored");

    // Virtual time must pass before the next gesture, because input straight after a swipe may be
    // dropped, as the tap above was.
    finish(300);
    finger.swipe(layer, {150, 40}, {150, 220}, 120);
    finish();
    // A swipe downwards returns to the start, time 0, with the first row selected, wherever the
    // player stood before.
    QCOMPARE(t.getGoToTime(), 0.0);
    QCOMPARE(t.selectedStepRow(), 0);

    finish(300);
    m_events->clear();
    finger.tap(layer, {150, 120});
    QCOMPARE(events(), QStringList{TutorialEvent::ON_PLAY});
    // 200 ms is well short of the first step's 11 points, so the second tap finds the player still
    // playing and pauses it.
    finish(200);
    finger.tap(layer, {150, 120});
    QCOMPARE(events(), (QStringList{TutorialEvent::ON_PLAY, TutorialEvent::ON_PAUSE}));
}

void TstTutorialWidget::playBarButtonsPlayAndPauseWithPressFeedback()
{
    Tutorial& t = m_widget->tutorial();
    QVERIFY(m_widget->btnPlay()->isVisible());
    QVERIFY(!m_widget->btnPause()->isVisible());

    // Press and release are sent separately so that the dimmed look can be checked while the
    // button is held. Playback starts once it is released.
    QTest::mousePress(m_widget->btnPlay(), Qt::LeftButton);
    QCOMPARE(platform::ui::PressFeedback::opacity(m_widget->btnPlay()), 0.7);
    QTest::mouseRelease(m_widget->btnPlay(), Qt::LeftButton);
    QCOMPARE(platform::ui::PressFeedback::opacity(m_widget->btnPlay()), 1.0);
    QCOMPARE(events(), QStringList{TutorialEvent::ON_PLAY});
    QVERIFY(!m_widget->btnPlay()->isVisible());
    QVERIFY(m_widget->btnPause()->isVisible());

    // Stops playback inside the first step. A pause at a step end sends no ON_PAUSE, so letting
    // the step run out would change the expected events.
    finish(100);
    QTest::mouseClick(m_widget->btnPause(), Qt::LeftButton);
    QCOMPARE(events(), (QStringList{TutorialEvent::ON_PLAY, TutorialEvent::ON_PAUSE}));
    QVERIFY(m_widget->btnPlay()->isVisible());

    QTest::mouseClick(m_widget->btnForward(), Qt::LeftButton);
    finish();
    // Forward from the middle of a step goes to that step's own end, 10, and the next Forward to
    // 21. Back then returns to 10, which selects row 1, the step that starts at time 11.
    QCOMPARE(t.getGoToTime(), 10.0);
    QTest::mouseClick(m_widget->btnForward(), Qt::LeftButton);
    finish();
    QCOMPARE(t.getGoToTime(), 21.0);
    QTest::mouseClick(m_widget->btnBack(), Qt::LeftButton);
    finish();
    QCOMPARE(t.getGoToTime(), 10.0);
    QCOMPARE(m_widget->stepsList()->selectedIndex(), 1);
}

void TstTutorialWidget::stepRowAndSliderSeek()
{
    Tutorial& t = m_widget->tutorial();
    platform::ui::List* list = m_widget->stepsList();
    QCOMPARE(list->count(), 3);
    QCOMPARE(list->selectedIndex(), 0);

    Finger finger(list);
    const int rowHeight = list->rowHeight();
    // Two and a half row heights down is the middle of the third row. Tapping it plays times 22 to
    // 32, which leaves the current time at 33, one past the last item.
    finger.tap(list->viewport(), {list->viewport()->width() / 2, rowHeight * 2 + rowHeight / 2});
    finish();
    QCOMPARE(t.getCurTime(), 33.0);
    QVERIFY(t.reachedTheEnd);

    platform::ui::Slider* slider = m_widget->dragScroll();
    const QRect track = slider->trackRect();
    QTest::mousePress(slider, Qt::LeftButton, {},
                      QPoint(track.left() + track.width() / 2, track.center().y()));
    QTest::mouseRelease(slider, Qt::LeftButton, {},
                        QPoint(track.left() + track.width() / 2, track.center().y()));
    // Half of a track that ends at 32 is 16. The target is set during the press, so it can be
    // checked before the redraw is finished.
    QCOMPARE(t.getGoToTime(), 16.0);
    finish();
    // At rest the slider stands at the next time to play.
    QCOMPARE(slider->value(), 17.0);
    QCOMPARE(slider->maximum(), 32.0);
}

void TstTutorialWidget::sliderThumbStaysAtTheDragWhileTheSeekRedraws()
{
    Tutorial& t = m_widget->tutorial();
    platform::ui::Slider* slider = m_widget->dragScroll();
    QCOMPARE(slider->value(), 32.0);
    const QRect track = slider->trackRect();
    const QPoint quarter(track.left() + track.width() / 4, track.center().y());
    QTest::mousePress(slider, Qt::LeftButton, {}, quarter);
    QTest::mouseRelease(slider, Qt::LeftButton, {}, quarter);
    finish();
    // A quarter of 32 is 8, and the slider comes to rest one further on, at the next time to play.
    QCOMPARE(slider->value(), 9.0);

    // The redraw yields at its second tool use, so it is still under way after the press.
    const QPoint threeQuarters(track.left() + track.width() * 3 / 4, track.center().y());
    QTest::mousePress(slider, Qt::LeftButton, {}, threeQuarters);
    QVERIFY(t.isDrawingAtOnce());
    QCOMPARE(t.getGoToTime(), 24.0);
    // A press falls on a whole pixel, so the value may be a fraction off 24. A thumb that followed
    // the redraw's progress instead would miss by far more than 1.
    QVERIFY2(std::abs(slider->value() - 24.0) < 1,
             qPrintable(QStringLiteral("the thumb jumped to %1").arg(slider->value())));
    m_time->advance(5);
    QVERIFY(std::abs(slider->value() - 24.0) < 1);

    // Moving the mouse during the redraw replaces the target of the unfinished seek: the engine
    // now aims at 16, and the thumb must follow the mouse at once.
    QTest::mouseMove(slider, QPoint(track.left() + track.width() / 2, track.center().y()));
    QCOMPARE(t.getGoToTime(), 16.0);
    QVERIFY(std::abs(slider->value() - 16.0) < 1);
    QTest::mouseRelease(slider, Qt::LeftButton, {},
                        QPoint(track.left() + track.width() / 2, track.center().y()));
    finish();
    QCOMPARE(slider->value(), 17.0);
}

void TstTutorialWidget::stepMarkersShowOnThePlayBar_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("as first shown") << W;
    // The markers move with the width: none may stay where the narrower bar drew it.
    QTest::newRow("shown, then widened") << W + 240;
}

void TstTutorialWidget::stepMarkersShowOnThePlayBar()
{
    QFETCH(int, width);
    if (width != W) {
        // Forces a paint at the narrow width first, so that markers left over from it would be
        // found after the widening.
        m_widget->grab(); // painted once at the first width
        m_widget->resize(width, H);
        m_widget->tutorial().resizeArea(width, H);
    }
    // The play bar lies below the window's top: its markers must come out where it is drawn.
    QWidget* bar = m_widget->bottomBar();
    QVERIFY(bar->y() > 0);
    const QImage window = m_widget->grab().toImage();
    const platform::ui::Slider* slider = m_widget->dragScroll();
    const int trackLeft = slider->x() + slider->trackRect().left();
    const auto& sprite = m_widget->tutorial().dragScrollSprite();
    // One marker for each step end, the end of the recording included.
    QCOMPARE(sprite.numChildren(), 3);
    for (int i = 0; i < sprite.numChildren(); ++i) {
        // A marker is a pale disc with a dark outline on the slider's track, drawn 4 pixels left
        // of its place along the track.
        const double centre = sprite.getChildAt(i)->boundsInParent().center().x();
        const int x = int(std::lround(trackLeft - 4 + centre));
        bool pale = false;
        bool dark = false;
        // The track and thumb rectangles are in the slider's coordinates. Adding the slider's and
        // the bar's positions moves them into those of the window picture.
        const QRect track = slider->trackRect().translated(slider->pos() + bar->pos());
        const QRect thumb = slider->thumbRect().translated(slider->pos() + bar->pos());
        if (x >= thumb.left() && x <= thumb.right()) {
            continue; // the thumb lies over its track, markers included
        }
        // Scans one pixel column over the height of the track. A marker must show both its pale
        // disc and its dark outline there, and the track alone gives no dark pixel.
        for (int y = track.top(); y <= track.bottom(); ++y) {
            const QColor c = window.pixelColor(x, y);
            pale |= c.red() > 225 && c.green() > 225 && c.blue() > 225;
            dark |= c.lightness() < 90; // the track itself is lighter
        }
        QVERIFY2(pale && dark, qPrintable(QStringLiteral("no marker %1 at x %2").arg(i).arg(x)));
    }
}

void TstTutorialWidget::canvasShowsWhatTheEngineDraws()
{
    QWidget* canvas = m_widget->userInteractionLayer();
    QImage painted(canvas->size(), QImage::Format_ARGB32_Premultiplied);
    painted.fill(Qt::white);
    // Leaving out the DrawChildren flag keeps child widgets out of the picture, so it can be
    // compared with the engine's canvas alone. Both images start white, so transparent areas match
    // too.
    canvas->render(&painted, {}, {}, QWidget::DrawWindowBackground);

    QImage expected(canvas->size(), QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::white);
    {
        QPainter p(&expected);
        p.drawImage(0, 0, m_widget->grabCanvas());
    }
    QCOMPARE(painted, expected);
    // Guards against two equally empty pictures: (110, 50) lies on the red stroke, between its
    // points at x = 100 and x = 120.
    QCOMPARE(QColor(painted.pixel(110, 50)), QColor(Qt::red));
}

void TstTutorialWidget::animatedTickRepaintsOnlyWhatChanged()
{
    Tutorial& t = m_widget->tutorial();
    t.goPlay();
    m_time->advance(34 * 3);
    // repaint() paints immediately rather than queueing an update, which empties the dirty area.
    // What is dirty after the next tick therefore comes from that tick alone.
    m_widget->userInteractionLayer()->repaint();
    QVERIFY(t.view().dirtyRect().isEmpty());

    m_time->advance(34);
    const QRectF dirty = t.view().dirtyRect();
    QVERIFY(!dirty.isEmpty());
    // A segment is 20 pixels long, so these limits leave room for the pen width and the cursor but
    // fail if the whole 400 by 300 canvas is marked.
    QVERIFY2(dirty.width() < 80 && dirty.height() < 60,
             "a tick marks only its new segment and the cursor as changed");
}

void TstTutorialWidget::idlePlayerPaintsNothing_data()
{
    QTest::addColumn<QString>("state");
    QTest::newRow("after the first render") << "first render";
    QTest::newRow("paused inside a step") << "paused";
    QTest::newRow("at a step end") << "step end";
    QTest::newRow("after a slider seek") << "seek";
    QTest::newRow("after the last step") << "end";
}

// With nothing playing, no timer of the player runs and the canvas is not painted again.
void TstTutorialWidget::idlePlayerPaintsNothing()
{
    QFETCH(QString, state);
    Tutorial& t = m_widget->tutorial();
    if (state == "paused") {
        t.goPlay();
        // Five ticks of 34 ms end well inside the 11-point first step, so the pause falls between
        // step ends.
        m_time->advance(34 * 5);
        t.goPause();
    } else if (state == "step end") {
        t.goPlay();
        finish();
        QCOMPARE(t.getCurTime(), 11.0);
    } else if (state == "seek") {
        t.goDragScroll(100, 200);
        finish();
    } else if (state == "end") {
        t.goPlay();
        for (int step = 0; step < 3; ++step) {
            finish();
            t.goPlay();
        }
        finish();
        QVERIFY(t.reachedTheEnd);
    }
    QVERIFY(!t.btnPauseVisible());
    // What the last change asked for is painted, and the Play button's glow has faded.
    QTRY_VERIFY(!m_widget->myGlowEffect()->isPlaying());
    // Lets paints already requested arrive before the counter is installed, as they would
    // otherwise be counted against the idle player.
    QTest::qWait(50);

    PaintCounter counter(m_widget->userInteractionLayer());
    // Virtual time would fire any timer still scheduled, and the real wait after it lets a repaint
    // requested by such a timer reach the counter.
    m_time->advance(5000);
    QTest::qWait(200);
    QCOMPARE(counter.paints, 0);
    // Catches a timer that keeps running without causing a paint, which the counter can't see.
    QCOMPARE(platform::timing::Scheduler::instance().pendingCount(), 0);
}

void TstTutorialWidget::hidingControlsHidesListAndPlayBar()
{
    m_widget->tutorial().showControls(false);
    QVERIFY(!m_widget->baseList()->isVisible());
    QVERIFY(!m_widget->bottomBar()->isVisible());
    // Called without an argument, showControls() shows the controls again.
    m_widget->tutorial().showControls();
    QVERIFY(m_widget->baseList()->isVisible());
    QVERIFY(m_widget->bottomBar()->isVisible());
}

void TstTutorialWidget::partsThePlayerMakesButNeverShows()
{
    // One delete button per step, made anew for each recording.
    QCOMPARE(m_widget->segDels().size(), 3);
    for (const player::SegDel* button : m_widget->segDels()) {
        QVERIFY(!button->isVisible());
        QCOMPARE(button->size(), QSize(22, 22));
        QCOMPARE(button->text(), QStringLiteral("Button"));
        QVERIFY(!button->icon().isNull());
    }
    Tutorial& t = m_widget->tutorial();
    RecordingBuilder two;
    // A two-point stroke closed by a step end, then a single point that forms the last step: two
    // steps, so two buttons must replace the earlier three.
    two.draw({QPointF(10, 10), QPointF(20, 20)}).stepEnd().draw({QPointF(30, 30)});
    t.initXML(W, H, two.arrTool, two.arrDraw, two.arrTimeTool, two.arrPoint, Tutorial::MODE_VIEW,
              Tutorial::FILE_DRA);
    finish();
    QCOMPARE(m_widget->segDels().size(), 2);

    // The 30-step notice closes with its button.
    player::AlertMax30* alert = m_widget->alertMax30();
    QVERIFY(!alert->isVisible());
    QCOMPARE(alert->size(), QSize(356, 136));
    alert->show();
    QTest::mouseClick(alert->closeButton(), Qt::LeftButton);
    QVERIFY(!alert->isVisible());

    // The progress panel is a modal pop-up while the engine's BaseLoadering is shown.
    QWidget* panel = m_widget->baseLoaderingPanel();
    QVERIFY(!panel->isVisible());
    // The text is set before the panel is shown and must still be there once it appears.
    t.baseLoadering().setTxtLoading(QStringLiteral("42%"));
    t.baseLoadering().show();
    QVERIFY(platform::ui::PopUpManager::isModal(panel));
    QVERIFY(panel->isVisible());
    QCOMPARE(panel->size(), QSize(200, 100));
    QCOMPARE(panel->findChild<QLabel*>(QStringLiteral("txtLoading"))->text(), QStringLiteral("42%"));
    t.baseLoadering().close();
    // Closing must also take the panel off the pop-up manager, not merely hide it.
    QVERIFY(!platform::ui::PopUpManager::isPopUp(panel));
    QVERIFY(!panel->isVisible());
}

QTEST_MAIN(TstTutorialWidget)
#include "tst_TutorialWidget.moc"
