#pragma once

#include "drawing/ToolTable.h"

#include <QImage>
#include <QList>
#include <QWidget>

class QAbstractButton;

namespace platform::ui {
class GlowEffect;
class List;
class Slider;
class TapSwipeRecognizer;
} // namespace platform::ui

namespace player {

class AlertMax30;
class SegDel;
class Tutorial;

// The player as the user sees it: a thin skin over the engine Tutorial, which it owns. It
// paints the engine's canvas (repainting only the changed area, at most once per frame),
// shows the play bar (Back, Play or Pause, Forward), the seek slider with its progress bar and
// step markers, and the step list, and hands taps, swipes, button presses, row taps and slider
// drags to the engine. The canvas area is the whole widget; the controls lie over it.
class TutorialWidget final : public QWidget {
    Q_OBJECT

public:
    explicit TutorialWidget(QWidget* parent = nullptr);
    TutorialWidget(drawing::ToolTable table, QWidget* parent = nullptr);
    ~TutorialWidget() override;

    Tutorial& tutorial() const { return *m_tutorial; }

    // The canvas area as painted now.
    QImage grabCanvas() const;

    QWidget* userInteractionLayer() const { return m_canvas; }
    QWidget* baseList() const { return m_baseList; }
    platform::ui::List* stepsList() const { return m_stepsList; }
    QWidget* bottomBar() const { return m_bottomBar; }
    QAbstractButton* btnBack() const { return m_btnBack; }
    QAbstractButton* btnPlay() const { return m_btnPlay; }
    QAbstractButton* btnPause() const { return m_btnPause; }
    QAbstractButton* btnForward() const { return m_btnForward; }
    platform::ui::Slider* dragScroll() const { return m_dragScroll; }
    platform::ui::GlowEffect* myGlowEffect() const { return m_glow; }
    platform::ui::TapSwipeRecognizer* gestures() const { return m_gestures; }
    // Made with the player and never shown by the app: the 30-step notice, one delete button
    // per step, and the panel of the engine's BaseLoadering (a modal pop-up while it is shown).
    AlertMax30* alertMax30() const { return m_alertMax30; }
    const QList<SegDel*>& segDels() const { return m_segDels; }
    QWidget* baseLoaderingPanel() const { return m_baseLoaderingPanel; }

    static constexpr int BAR_HEIGHT = 98;
    static constexpr int LIST_WIDTH = 60;
    // The seek slider leaves this much at either side (the step markers span the width
    // less 140).
    static constexpr int TRACK_MARGIN = 70;
    // A finger high: the slider is dragged and tapped along its whole track.
    static constexpr int SLIDER_HEIGHT = 44;
    // The slider reaches this far past either end of its track, where the step markers of the
    // first and the last step overhang it.
    static constexpr int MARKER_ROOM = 6;
    static constexpr int MAIN_BUTTON = 52;
    static constexpr int SIDE_BUTTON = 44;
    static constexpr int BUTTON_GAP = 24;
    static inline const QString SLIDER_THUMB = QStringLiteral("slider_thumb");

    // The screen's own bar covers this much of the top: the step list starts below it.
    void setReservedTop(int height);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void build();
    void layoutControls();
    void refreshControls();
    void refreshSteps();
    void showBaseLoadering(bool shown);

    Tutorial* m_tutorial;
    QWidget* m_canvas = nullptr;
    QWidget* m_baseList = nullptr;
    platform::ui::List* m_stepsList = nullptr;
    QWidget* m_bottomBar = nullptr;
    QAbstractButton* m_btnBack = nullptr;
    QAbstractButton* m_btnPlay = nullptr;
    QAbstractButton* m_btnPause = nullptr;
    QAbstractButton* m_btnForward = nullptr;
    platform::ui::Slider* m_dragScroll = nullptr;
    platform::ui::GlowEffect* m_glow = nullptr;
    platform::ui::TapSwipeRecognizer* m_gestures = nullptr;
    AlertMax30* m_alertMax30 = nullptr;
    QList<SegDel*> m_segDels;
    QWidget* m_baseLoaderingPanel = nullptr;
    int m_reservedTop = 0;
};

} // namespace player
