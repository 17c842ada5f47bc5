#pragma once

#include "drawing/ITool.h"
#include "drawing/ToolItems.h"
#include "drawing/ToolNames.h"
#include "drawing/ToolTable.h"
#include "drawing/TypeTool.h"
#include "player/BaseLoadering.h"
#include "player/FullScrEvent.h"
#include "player/PlayListEvent.h"
#include "player/TutorialEvent.h"

#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Container.h"
#include "platform/timing/Timer.h"
#include "platform/timing/TimerGroup.h"

#include <QImage>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>
#include <optional>
#include <vector>

namespace player {

class TutorialHost;

// The playback engine: holds one recording (tool records, their item lists, start times and
// step ends), shows it on a two-layer canvas and replays it through the drawing tools, at once
// (first render, seeks) or animated step by step, under play, pause, step and seek controls.
// It knows no widget: its canvas, cursor and step markers are display lists, and the look of
// its controls (which button shows, the selected step row, the slider) is state that a skin
// (TutorialWidget) reads back when viewChanged() or one of the other signals says so.
//
// Runs are kept apart: a seek, a pause, a new recording or deactivate() stops the current tool
// and every pending timer of the run (the Play start included) and makes the run token handed
// to the tools stale, so that nothing of an earlier run acts on the next one. Everything runs on
// the one thread, on Scheduler::instance().
//
// Display list, in screen coordinates of the player's area (rootBaseWidth × rootBaseHeight):
// view() holds base() (scaled canvas with holst1() the sketch layer and holst2() the drawing
// layer), scr() (the snapshot shown in place of base during a redraw) and the cursor layer.
class Tutorial final : public QObject {
    Q_OBJECT

public:
    static constexpr double MIN_ESSENTIAL_TIMER_DELLAY = drawing::ITool::MIN_ESSENTIAL_TIMER_DELLAY;
    // Yield after this many straight tool starts (the next one waits).
    static constexpr int DELAY_ON_EVERY = 60;
    // Band of time units at whose first tool start a redraw at once yields.
    static constexpr int YIELD_BAND = 800;
    // What the layout gives as the player's own minimum size: no minimum, so the layers keep
    // the recording's canvas size.
    static constexpr double MIN_WIDTH = 0;
    static constexpr double MIN_HEIGHT = 0;
    static constexpr int BALLOON_CHILDREN = 16;
    static constexpr double SWIPE_GUARD_MS = 250;
    // Size of the progress bar and the track that the step markers are drawn against.
    static constexpr double CUR_SCROLL_HEIGHT = 10;
    static constexpr double BASE_SCROLL_HEIGHT = 10;

    static inline const QString PORTRAIT = QStringLiteral("Portrait");
    static inline const QString FILE_DRA = QStringLiteral("dra");
    static inline const QString FILE_TXT = QStringLiteral("txt");
    static inline const QString MODE_EDIT = QStringLiteral("edit");
    static inline const QString MODE_VIEW = QStringLiteral("view");

    explicit Tutorial(QObject* parent = nullptr);
    // With a dispatch table of one's own (tests, or tools that come later).
    Tutorial(drawing::ToolTable table, QObject* parent = nullptr);
    ~Tutorial() override;

    // --- What the screen sets and calls ---
    void setHost(TutorialHost* host) { m_host = host; }
    TutorialHost* host() const { return m_host; }

    double rootBaseWidth = 960;
    double rootBaseHeight = 640;
    // Per-point delay in ms handed to the tools (17 for a downloaded compressed recording).
    double defaultTimerDelay = 34;
    bool reachedTheEnd = false;

    void createTypeBrush(const QStringList& arrBrush) { this->arrBrush = arrBrush; }
    void visibleBaseLoadering();
    BaseLoadering& baseLoadering() { return m_baseLoadering; }

    void initXML(double width, double height, std::vector<drawing::TypeTool> arrTool,
                 std::vector<drawing::ToolItems> arrDraw, std::vector<double> arrTimeTool,
                 std::vector<double> arrPoint, const QString& types, const QString& fileType);
    void showControls(bool show = true);
    // The area took another size (the window was resized): the canvas is scaled and centred
    // in it again by the same rule, the snapshot and the cursor follow, and the step markers
    // move with the track. Nothing else of the run changes.
    void resizeArea(double width, double height);
    // Switches the screen's busy indicator (kept here too when no screen holds the player).
    void showBusyIndicator(bool show = true);
    // The screen leaves: the current run stops and nothing of it goes on.
    void deactivate();

    // --- Controls ---
    void goPlay();
    void goPause();
    void clickBack();
    void clickForward();
    // s: the "id" of the tapped row, as a number.
    void stepsList_clickHandler(int s);
    // The pointer's place over the track and the track's width, as the slider reports them.
    void goDragScroll(double pointerX, double trackWidth);
    void userInteractionLayer_clickHandler();
    // offsetX: +1 towards the right, −1 left, 0 vertical.
    void userInteractionLayer_gestureSwipeHandler(int offsetX);
    // The picture that scr() shows in place of the canvas while a seek redraws it: the layers
    // as they are now. Back, Forward, the slider and the step list take it.
    void takeSnapshot();

    // --- State read by the skin and by tests ---
    platform::display::Container& view() { return *m_view; }
    const platform::display::Container& view() const { return *m_view; }
    platform::display::Container& base() { return *m_base; }
    platform::display::Container& holst1() { return *m_holst1; }
    platform::display::Container& holst2() { return *m_holst2; }
    platform::display::Container& scr() { return *m_scr; }
    const platform::display::Container& dragScrollSprite() const { return *m_dragScrollSprite; }
    // Where the scaled canvas lies in the area (empty before the first recording).
    QRectF canvasRect() const;
    // The canvas area as the user sees it now (rootBaseWidth × rootBaseHeight).
    QImage renderView() const;
    // The two layers at the recording's own size and scale 1, snapshot and cursor excluded.
    QImage renderCanvas() const;

    bool btnPlayVisible() const { return m_btnPlayVisible; }
    bool btnPauseVisible() const { return !m_btnPlayVisible; }
    bool controlsVisible() const { return m_controlsVisible; }
    bool cursorVisible() const;
    QString cursorImageName() const { return m_cursorName; }
    QPointF cursorPosition() const;
    QString currentState() const { return m_currentState; }
    bool busyIndicatorVisible() const;
    // Items of the step list: maps with "index", "label", "id" and "name".
    const QVariantList& steps() const { return m_steps; }
    // The row shown as selected (-1: none).
    int selectedStepRow() const { return m_selectedRow; }
    double sliderMaximum() const { return endTime; }
    double sliderValue() const { return m_sliderValue; }
    // Width of the progress bar as a fraction of the track.
    double progressFraction() const { return m_progress; }
    bool isSwiping() const { return m_isSwiping; }
    // A redraw at once is running (first render, seek); Play, Pause and taps wait for it.
    bool isDrawingAtOnce() const { return m_running && speedDraw; }

    double getCurTime() const { return curTime; }
    double getGoToTime() const { return goToTime; }
    double getEndTime() const { return endTime; }
    int getCurPoint() const { return curPoint; }
    bool getSpeedDraw() const { return speedDraw; }
    const std::vector<double>& getArrPoint() const { return arrPoint; }
    // The token the current run hands to its tools.
    platform::timing::RunToken runToken() const { return m_runGroup.token(); }
    const QString& getCurTools() const { return curTools; }
    unsigned getDelayStepCount() const { return delayStepCount; }

    // Cursor images by tool kind, made here.
    static QImage cursorImage(const QString& imageName);

signals:
    void tutorialEvent(const player::TutorialEvent& event);
    void playListEvent(const player::PlayListEvent& event);
    // A request to toggle full screen; no control of the player sends it.
    void fullScrEvent(const player::FullScrEvent& event);
    // Buttons, cursor, slider, progress bar, controls or state changed.
    void viewChanged();
    // The step list was rebuilt (steps()).
    void stepsChanged();
    // A row was selected; the list should select it and scroll it into view.
    void stepRowSelected(int row);
    // The Play button should glow once (unless it glows already).
    void blinkPlayButton();

private:
    // The cursor is shown while a tool reports.
    static constexpr bool showPen = true;
    // Playback speed-up: none, the tools get the per-point delay as it is.
    static constexpr double calculateAcceleretion() { return 1; }

    // Run loop and step machine.
    void createVideo();
    void nextStartTool();
    void startPlayTool();
    void goStartPlayTool();
    void goStartPlayTool_();
    void onTimerComplete();
    void updateCurTime(double t, const drawing::TypeDrawAllPtr& p);
    void stopExitCurTool(double t);
    void afterReport(double t);
    void stopAtTarget();
    void passUse(double lastTime);
    void _goPause();
    void _goPlay();
    void timerPlay();
    void allowPlaylistShow();
    void clearTool(int k);
    void cancelRun();
    void detachTool();
    void startTool(const drawing::ToolEntry& entry);

    // Controls.
    void inputPointButton(int n);
    void updatePoint();
    void drawStepMarkers();
    void correctScroll();
    void correctToolVisible(double x, double y);
    void releaseSnapshot();
    // Flattens what the layers hold now (all: the last use too), so that the work lands in the
    // slice that drew it.
    void settleLayers(bool all = true);
    void clearHolst(platform::display::Container& layer);
    void setPlayShown(bool playShown);
    void setCursorShown(bool shown);
    void setSeekView(bool snapshotShown);
    void scaleBase(double w, double h);

    // Lookups.
    int lastStepEndAtOrBelow(double t) const;
    int lastStepEndBelow(double t) const;
    int lastUseAtOrBelow(double t) const;
    int itemCount(int k) const;
    double lastItemTime(int k) const;
    std::shared_ptr<platform::display::Container> layerFor(const drawing::TypeTool& record) const;
    void emitTutorial(const QString& type, const QVariant& params = {});
    void emitPlayList(const QString& type);

    drawing::ToolTable m_table;
    TutorialHost* m_host = nullptr;
    BaseLoadering m_baseLoadering;

    // Recording.
    std::vector<drawing::TypeTool> arrTool;
    std::vector<drawing::ToolItems> arrDraw;
    std::vector<double> arrTimeTool;
    std::vector<double> arrPoint;
    QStringList arrBrush;
    double endTime = 0;
    QString fileType;
    QString types;
    double canvasWidth = 0;
    double canvasHeight = 0;

    // Machine.
    double offsSpeed = 34;
    double offsTime = 120;
    double curOffs = 1;
    double curTime = 0;
    double goToTime = 0;
    bool speedDraw = true;
    int posTool = 0;
    int curPosForTool = 0;
    int goToPosForTool = 0;
    std::shared_ptr<drawing::ITool> curTool;
    QMetaObject::Connection m_toolConnection;
    std::vector<std::shared_ptr<drawing::ITool>> m_retired;
    QString curTools = drawing::ToolNames::DRAW;
    std::shared_ptr<platform::display::Container> holst;
    int curPoint = -1;
    bool btnPointClick = false;
    bool clickBtn = false;
    bool firstStart = true;
    bool m_firstRenderOfRecording = false;
    double curMath = 0;
    unsigned delayStepCount = 0;
    bool isPlayingTool = false;
    bool m_running = false;
    bool m_drawnToEnd = false;
    // Names the current run: cancelRun() makes the token handed to the tools stale, so that
    // their late work (an image load) and their reports of an earlier run are dropped.
    platform::timing::TimerGroup m_runGroup;

    platform::timing::Timer timerTool;
    platform::timing::Timer oldFileTimer;
    platform::timing::Timer myTimer;
    platform::timing::Timer timer;
    platform::timing::Timer m_swipeTimer;

    // Controls.
    std::optional<int> lastNum;
    bool isClickingBack = false;
    bool m_isSwiping = false;
    bool m_btnPlayVisible = true;
    bool m_controlsVisible = true;
    bool m_busyVisible = false;
    QString m_currentState;
    QVariantList m_steps;
    int m_selectedRow = -1;
    double m_sliderValue = 0;
    double m_progress = 0;
    QString m_cursorName;

    // Display list.
    std::shared_ptr<platform::display::Container> m_view;
    std::shared_ptr<platform::display::Container> m_base;
    std::shared_ptr<platform::display::Container> m_holst1;
    std::shared_ptr<platform::display::Container> m_holst2;
    std::shared_ptr<platform::display::Container> m_scr;
    std::shared_ptr<platform::display::Container> m_cursorLayer;
    std::shared_ptr<platform::display::Bitmap> m_cursor;
    std::shared_ptr<platform::display::Container> m_dragScrollSprite;
};

} // namespace player
