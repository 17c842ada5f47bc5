#include "player/Tutorial.h"

#include "player/TutorialHost.h"

#include "drawing/ToolNames.h"
#include "platform/display/RasterImage.h"
#include "platform/display/Render.h"
#include "platform/display/Shape.h"
#include "platform/timing/Scheduler.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace player {

using drawing::ToolNames;
using platform::display::Bitmap;
using platform::display::BitmapData;
using platform::display::Container;
using platform::display::RasterImage;
using platform::display::Shape;

namespace {

struct CursorPlace {
    const char* image;
    double dx;
    double dy;
};

// The cursor image and its offsets from the reported point, by tool name.
std::optional<CursorPlace> cursorPlaceFor(const QString& name)
{
    static const std::pair<const QString*, CursorPlace> places[] = {
        {&ToolNames::DRAW, {"drawCursor", -2, -19}},
        {&ToolNames::LINE, {"drawCursor", -2, -19}},
        {&ToolNames::FILL, {"fillCursor", -15, -15}},
        {&ToolNames::FILL_OLD, {"fillOldCursor", -15, -15}},
        {&ToolNames::LASTIC, {"lasticCursor", -16, -16}},
        {&ToolNames::SMUDGE, {"smudgeCursor", -17, -17}},
        {&ToolNames::AIR, {"airCursor", -15, -15}},
        {&ToolNames::BALLOON, {"balloonCursor", -15, -15}},
        {&ToolNames::BRUSH, {"brushCursor", -2, -18}},
    };
    for (const auto& [toolName, place] : places) {
        if (name == *toolName) {
            return place;
        }
    }
    return std::nullopt;
}

double sanitizedSide(double side)
{
    if (!std::isfinite(side) || side < 1) {
        return 1;
    }
    return std::min(side, double(BitmapData::maxSide()));
}

} // namespace

Tutorial::Tutorial(QObject* parent) : Tutorial(drawing::ToolTable::standard(), parent) {}

Tutorial::Tutorial(drawing::ToolTable table, QObject* parent)
    : QObject(parent), m_table(std::move(table)), m_view(std::make_shared<Container>()),
      m_base(std::make_shared<Container>()), m_holst1(std::make_shared<Container>()),
      m_holst2(std::make_shared<Container>()), m_scr(std::make_shared<Container>()),
      m_cursorLayer(std::make_shared<Container>()), m_cursor(std::make_shared<Bitmap>()),
      m_dragScrollSprite(std::make_shared<Container>())
{
    m_holst1->setName(QStringLiteral("holst1"));
    m_holst2->setName(QStringLiteral("holst2"));
    // What the tools have finished drawing stays flattened in each layer.
    m_holst1->setFlattening(true);
    m_holst2->setFlattening(true);
    // A layer's opacity (each tool use sets it) fades the layer as a whole: what is flattened
    // serves at any opacity.
    m_holst1->setGroupOpacity(true);
    m_holst2->setGroupOpacity(true);
    m_base->setName(QStringLiteral("base"));
    m_scr->setName(QStringLiteral("scr"));
    m_base->addChild(m_holst1);
    m_base->addChild(m_holst2);
    m_view->addChild(m_base);
    m_view->addChild(m_scr);
    m_view->addChild(m_cursorLayer);
    // The table's one flood fill is the player's hidden child "fill".
    if (const drawing::ToolEntry* fill = m_table.find(ToolNames::FILL); fill && fill->create) {
        if (auto group = std::dynamic_pointer_cast<platform::display::DisplayObject>(
                fill->create(drawing::ToolContext{}))) {
            m_view->addChild(group);
        }
    }
    m_cursorLayer->addChild(m_cursor);
    m_cursor->setVisible(false);
    m_scr->setVisible(false);
    m_view->setSize(rootBaseWidth, rootBaseHeight);

    timerTool.setDelay(MIN_ESSENTIAL_TIMER_DELLAY);
    timerTool.setCallback([this] { goStartPlayTool_(); });
    oldFileTimer.setDelay(1);
    oldFileTimer.setCallback([this] { goStartPlayTool_(); });
    myTimer.setCallback([this] { onTimerComplete(); });
    timer.setDelay(offsTime);
    timer.setCallback([this] { timerPlay(); });
    m_swipeTimer.setDelay(SWIPE_GUARD_MS);
    m_swipeTimer.setCallback([this] { m_isSwiping = false; });
}

Tutorial::~Tutorial()
{
    cancelRun();
}

// ---------------------------------------------------------------- screen interface

void Tutorial::visibleBaseLoadering()
{
    m_baseLoadering.moveTo((rootBaseWidth - BaseLoadering::WIDTH) / 2,
                           (rootBaseHeight - BaseLoadering::HEIGHT) / 2);
}

void Tutorial::initXML(double width, double height, std::vector<drawing::TypeTool> arrTool_,
                       std::vector<drawing::ToolItems> arrDraw_, std::vector<double> arrTimeTool_,
                       std::vector<double> arrPoint_, const QString& types_,
                       const QString& fileType_)
{
    cancelRun();
    showBusyIndicator(true);
    fileType = fileType_;
    clickBtn = false;
    btnPointClick = false;
    curTools = ToolNames::DRAW;
    curMath = 0;

    clearHolst(*m_holst1);
    clearHolst(*m_holst2);
    types = types_;
    m_holst1->setVisible(false);
    m_holst2->setVisible(false);

    offsSpeed = defaultTimerDelay / calculateAcceleretion();
    if (curTool) {
        curTool->speed(offsSpeed);
    }

    canvasWidth = sanitizedSide(width);
    canvasHeight = sanitizedSide(height);
    m_base->setSize(canvasWidth, canvasHeight);
    m_holst1->setSize(canvasWidth, canvasHeight);
    m_holst2->setSize(canvasWidth, canvasHeight);
    m_view->setSize(rootBaseWidth, rootBaseHeight);
    m_scr->setSize(rootBaseWidth, rootBaseHeight);
    scaleBase(canvasWidth, canvasHeight);
    m_scr->setPosition(0, 0);

    arrTool = std::move(arrTool_);
    arrDraw = std::move(arrDraw_);
    arrTimeTool = std::move(arrTimeTool_);
    // The three lists run in parallel; a damaged recording that breaks that plays only the
    // uses all three describe.
    const std::size_t uses = std::min({arrTool.size(), arrDraw.size(), arrTimeTool.size()});
    arrTool.resize(uses, drawing::TypeTool({}, {}, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0));
    arrDraw.resize(uses);
    arrTimeTool.resize(uses);
    arrPoint = std::move(arrPoint_);
    std::sort(arrPoint.begin(), arrPoint.end());

    m_firstRenderOfRecording = true;
    createVideo();
}

void Tutorial::showControls(bool show)
{
    if (m_controlsVisible != show) {
        m_controlsVisible = show;
        emit viewChanged();
    }
}

void Tutorial::deactivate()
{
    cancelRun();
    m_swipeTimer.stop();
}

void Tutorial::resizeArea(double width, double height)
{
    if (width <= 0 || height <= 0 || (width == rootBaseWidth && height == rootBaseHeight)) {
        return;
    }
    rootBaseWidth = width;
    rootBaseHeight = height;
    m_view->setSize(rootBaseWidth, rootBaseHeight);
    if (canvasWidth <= 0 || canvasHeight <= 0) {
        return;
    }
    scaleBase(canvasWidth, canvasHeight);
    if (m_scr->numChildren() > 0) {
        m_scr->setScale(m_base->scaleX(), m_base->scaleY());
        m_scr->setPosition(m_base->x(), m_base->y());
    }
    drawStepMarkers();
    emit viewChanged();
}

QRectF Tutorial::canvasRect() const
{
    return {m_base->x(), m_base->y(), m_base->width() * m_base->scaleX(),
            m_base->height() * m_base->scaleY()};
}

void Tutorial::scaleBase(double w, double h)
{
    // An area not yet measured counts as the canvas's own size.
    const double W = rootBaseWidth > 0 ? rootBaseWidth : w;
    const double H = rootBaseHeight > 0 ? rootBaseHeight : h;
    QString state;
    double sx = 1;
    double sy = 1;
    if (w / h > W / H || w < 400) {
        sx = sy = std::min(W / w, H / h);
    } else {
        sx = W / w;
        sy = H / h;
        if (w < h) {
            state = PORTRAIT;
        }
    }
    m_base->setScale(sx, sy);
    m_base->setPosition((W - w * sx) / 2, (H - h * sy) / 2);
    m_cursorLayer->setScale(sx, sy);
    m_cursorLayer->setPosition(m_base->x(), m_base->y());
    if (state != m_currentState) {
        m_currentState = state;
        emit viewChanged();
    }
}

// ---------------------------------------------------------------- first render

void Tutorial::createVideo()
{
    speedDraw = true;
    endTime = 0;
    for (int k = static_cast<int>(arrDraw.size()) - 1; k >= 0; --k) {
        if (!arrDraw[k].isEmpty()) {
            endTime = lastItemTime(k);
            break;
        }
    }
    goToTime = endTime;
    curTime = 0;
    curPosForTool = 0;
    if (!arrPoint.empty() && arrPoint.back() < endTime) {
        arrPoint.push_back(endTime);
    }
    m_holst1->setVisible(true);
    m_holst2->setVisible(true);
    updatePoint();
    showBusyIndicator(true);
    m_running = true;
    m_drawnToEnd = false;
    nextStartTool();
}

// ---------------------------------------------------------------- run loop

void Tutorial::nextStartTool()
{
    // curTime is the next time to play, so the recording is done only past its end.
    if (arrTool.empty() || curTime > endTime) {
        setPlayShown(true);
        setCursorShown(false);
        if (m_running && speedDraw) {
            // A redraw whose target lies past what the recording holds ends as a stop.
            curTime = endTime + 1;
            stopAtTarget();
            return;
        }
        m_running = false;
        return;
    }
    posTool = std::max(0, lastUseAtOrBelow(curTime));

    if (!speedDraw && !arrPoint.empty()) {
        // curTime has not been played yet, so a step end equal to it still lies ahead.
        const int v = lastStepEndBelow(curTime);
        if (v < static_cast<int>(arrPoint.size()) - 1) {
            goToTime = arrPoint[v + 1];
        }
        curPoint = v + 1;
        inputPointButton(curPoint);
    }

    const auto wanted = static_cast<std::uint32_t>(curTime);
    for (int k = posTool; k < static_cast<int>(arrDraw.size()); ++k) {
        const drawing::ToolItems& items = arrDraw[k];
        const int n = items.count();
        // Times run without gaps, so the item is normally at curTime - start.
        int j = static_cast<int>(curTime - arrTimeTool[k]);
        if (!(j >= 0 && j < n && items.timeAt(j) == wanted)) {
            j = -1;
            for (int i = 0; i < n; ++i) {
                if (items.timeAt(i) == wanted) {
                    j = i;
                    break;
                }
            }
        }
        if (j < 0) {
            continue;
        }
        if (goToTime <= arrTimeTool[k] + n - 1) {
            goToPosForTool = std::max(0, static_cast<int>(goToTime - arrTimeTool[k]));
        } else {
            goToPosForTool = n - 1;
        }
        posTool = k;
        if (speedDraw) {
            curPosForTool = 0;
        } else {
            const QString& name = arrTool[k].name;
            if ((name == ToolNames::LINE || name == ToolNames::BALLOON) && j > 0) {
                clearTool(k);
            }
            curPosForTool = j;
        }
        startPlayTool();
        return;
    }
    // No item holds this time: nothing starts and the run waits for the next control.
    m_running = false;
}

void Tutorial::startPlayTool()
{
    if (speedDraw) {
        myTimer.stop();
        if (std::ceil(curTime / YIELD_BAND) > curMath) {
            settleLayers();
            timerTool.start();
            curMath += 1;
        } else if (delayStepCount > DELAY_ON_EVERY) {
            delayStepCount = 0;
            settleLayers();
            if (fileType == FILE_TXT) {
                oldFileTimer.start();
            } else {
                timerTool.start();
            }
        } else {
            delayStepCount += 1;
            goStartPlayTool();
        }
    } else {
        correctScroll();
        myTimer.stop();
        myTimer.setDelay(curOffs / offsSpeed);
        myTimer.start();
    }
}

void Tutorial::onTimerComplete()
{
    myTimer.stop();
    goStartPlayTool();
}

void Tutorial::goStartPlayTool_()
{
    myTimer.stop();
    goStartPlayTool();
}

void Tutorial::goStartPlayTool()
{
    if (posTool < 0 || posTool >= static_cast<int>(arrTool.size())) {
        m_running = false;
        return;
    }
    if (fileType == FILE_TXT && speedDraw && !isPlayingTool) {
        isPlayingTool = true;
        emitTutorial(TutorialEvent::ON_START_PLAY_TOOL);
    }
    timerTool.stop();
    oldFileTimer.stop();
    detachTool();
    setPlayShown(false);

    const drawing::TypeTool& record = arrTool[posTool];
    curTools = record.name;
    holst = layerFor(record);
    m_holst1->setAlpha(record.alphaHolst1);
    m_holst2->setAlpha(record.alphaHolst2);

    if (record.name == ToolNames::CLEAR) {
        clearHolst(*holst);
        passUse(curTime);
        return;
    }
    const drawing::ToolEntry* entry = m_table.find(record.name);
    if (!entry || !entry->create || !entry->start) {
        // A tool this build does not know: time moves past its items.
        passUse(std::max(curTime, lastItemTime(posTool)));
        return;
    }
    startTool(*entry);
}

void Tutorial::startTool(const drawing::ToolEntry& entry)
{
    drawing::ToolContext context;
    context.layer = holst;
    context.base = m_base;
    context.record = arrTool[posTool];
    context.items = arrDraw[posTool];
    context.brushList = arrBrush;
    context.minWidth = MIN_WIDTH;
    context.minHeight = MIN_HEIGHT;
    context.token = m_runGroup.token();

    std::shared_ptr<drawing::ITool> tool = entry.create(context);
    if (!tool) {
        passUse(std::max(curTime, lastItemTime(posTool)));
        return;
    }
    if (curTool && curTool != tool) {
        // The previous tool may be the one whose report brought us here: keep it alive until
        // the next turn of the event loop.
        if (m_retired.empty()) {
            platform::timing::Scheduler::instance().callLater(this, [this] { m_retired.clear(); });
        }
        m_retired.push_back(curTool);
    }
    curTool = tool;
    // A balloon hears its handlers before its speed; every other tool the other way round.
    const bool handlersFirst = arrTool[posTool].name == ToolNames::BALLOON;
    if (!handlersFirst) {
        curTool->speed(offsSpeed);
    }
    drawing::ITool* sender = tool.get();
    m_toolConnection =
        connect(sender, &drawing::ITool::stopTimerEvent, this,
                [this, run = context.token, sender](const drawing::StopTimerEvent& event) {
                    if (!run.isCurrent() || curTool.get() != sender) {
                        return; // a report of an earlier run
                    }
                    if (event.isCurTime()) {
                        updateCurTime(event.curTime, event.cur);
                    } else if (event.isStopExitCurTime()) {
                        stopExitCurTool(event.curTime);
                    }
                });
    if (handlersFirst) {
        curTool->speed(offsSpeed);
    }
    drawing::ToolStart start;
    start.curPosForTool = curPosForTool;
    start.goToPosForTool = goToPosForTool;
    start.endTime = endTime;
    start.speedDraw = speedDraw;
    start.curTime = curTime;
    start.goToTime = goToTime;
    entry.start(*tool, context, start);
}

// A use that draws nothing of its own (CLEAR, or a name without a tool) moves time past
// lastTime. Where that passes the run's target, the run ends as it would at a tool's report.
void Tutorial::passUse(double lastTime)
{
    const bool pastTarget = speedDraw ? lastTime >= goToTime : lastTime >= endTime;
    if (pastTarget) {
        afterReport(speedDraw ? std::min(lastTime, std::max(goToTime, curTime)) : lastTime);
        return;
    }
    curTime = lastTime + 1;
    posTool += 1;
    nextStartTool();
}

void Tutorial::clearTool(int k)
{
    const auto layer = layerFor(arrTool[k]);
    const QString& name = arrTool[k].name;
    if (name == ToolNames::LINE) {
        layer->removeLast(1);
    } else if (name == ToolNames::BALLOON) {
        layer->removeLast(BALLOON_CHILDREN);
    }
}

void Tutorial::updateCurTime(double t, const drawing::TypeDrawAllPtr& p)
{
    if (p) {
        correctToolVisible(p->x, p->y);
    }
    curTime = t;
    if (!speedDraw) {
        curPoint = lastStepEndAtOrBelow(t) + 1;
        m_progress = endTime > 0 ? t / endTime : 0;
        m_sliderValue = t;
    }
    setCursorShown(showPen);
    emit viewChanged();
}

void Tutorial::stopExitCurTool(double t)
{
    curTime = t;
    // A step end reached in animated play pauses the run; no event goes to the screen.
    if (!speedDraw && std::binary_search(arrPoint.begin(), arrPoint.end(), t)) {
        if (t >= goToTime || t >= endTime) {
            m_base->setVisible(true);
            m_scr->setVisible(false);
        }
        // t has been drawn: the step that holds t + 1 is the next one, even when it is a
        // single item.
        curPoint = lastStepEndAtOrBelow(t) + 1;
        m_progress = endTime > 0 ? t / endTime : 0;
        m_sliderValue = t;
        inputPointButton(curPoint);
        _goPause();
        curTime = t + 1;
        if (t >= endTime) {
            allowPlaylistShow();
            reachedTheEnd = true;
        }
        emit viewChanged();
        return;
    }
    afterReport(t);
}

// What follows a report at time t that is not a step-end pause: on to the next tool use, the
// completion of a step-list jump, or the stop at the target.
void Tutorial::afterReport(double t)
{
    curTime = t;
    // The target is drawn too; only then is the redraw done and the snapshot goes.
    const bool reachedTarget = t >= goToTime || t >= endTime;
    if (reachedTarget) {
        m_base->setVisible(true);
        m_scr->setVisible(false);
    }
    if (reachedTarget || !speedDraw) {
        // Steps whose end has been drawn are done; the next row is the step that holds t + 1.
        curPoint = arrPoint.empty() ? -1 : lastStepEndAtOrBelow(t) + 1;
        m_progress = endTime > 0 ? std::clamp(t / endTime, 0.0, 1.0) : 0;
        m_sliderValue = t;
        inputPointButton(curPoint);
    }
    if (speedDraw && btnPointClick && t >= endTime) {
        // The jump's redraw went to the end: nothing is left to animate, so the run ends here
        // with Play shown, and the next Play starts again from the beginning.
        allowPlaylistShow();
        reachedTheEnd = true;
        btnPointClick = false;
        m_running = false;
        m_drawnToEnd = true;
        releaseSnapshot();
        setPlayShown(true);
        setCursorShown(false);
        showBusyIndicator(false);
        emit viewChanged();
        return;
    }
    curTime = t + 1;
    if (btnPointClick && curTime > goToTime) {
        // The jump's redraw is complete: its step is animated from here.
        btnPointClick = false;
        speedDraw = false;
        m_base->setVisible(true);
        m_scr->setVisible(false);
        inputPointButton(curPoint);
        goToTime = arrPoint[std::clamp(curPoint, 0, static_cast<int>(arrPoint.size()) - 1)];
    }
    if (clickBtn && curTime > goToTime) {
        clickBtn = false;
        speedDraw = false;
    }
    setCursorShown(false);
    // The target is the last time the run draws, so the run goes on while it lies ahead.
    if (curTime <= goToTime) {
        nextStartTool();
        return;
    }
    stopAtTarget();
}

void Tutorial::stopAtTarget()
{
    m_running = false;
    // The last use may yet be resumed (a line, a balloon): it stays as it is.
    settleLayers(false);
    m_base->setVisible(true);
    releaseSnapshot();
    timer.stop();
    myTimer.stop();
    timerTool.stop();
    oldFileTimer.stop();
    setPlayShown(true);
    m_drawnToEnd = curTime > endTime;
    if (curTime > endTime) {
        curTime = endTime;
    }
    if (m_drawnToEnd && speedDraw) {
        inputPointButton(0);
        m_scr->setVisible(false);
        m_base->setVisible(true);
    } else {
        if (m_drawnToEnd) {
            allowPlaylistShow();
            reachedTheEnd = true;
        }
        correctScroll();
    }
    if (m_firstRenderOfRecording) {
        // Forward after any first render starts at the first step.
        curPoint = -1;
        m_firstRenderOfRecording = false;
    }
    firstStart = false;
    emit viewChanged();
    emitTutorial(TutorialEvent::ON_STEP_DONE,
                 QVariantMap{{TutorialEvent::REACHED_THE_END, reachedTheEnd}});
    showBusyIndicator(false);
}

void Tutorial::allowPlaylistShow()
{
    emitPlayList(PlayListEvent::SHOW_PLAYLIST);
    if (m_host) {
        m_host->showNextTutorials();
    }
}

// ---------------------------------------------------------------- pause and play

void Tutorial::cancelRun()
{
    m_runGroup.cancelAll();
    timerTool.stop();
    oldFileTimer.stop();
    myTimer.stop();
    timer.stop();
    if (curTool) {
        curTool->stopDraw();
    }
    detachTool();
    m_running = false;
    m_firstRenderOfRecording = false;
    // A Back, Forward or step-row redraw that another run cuts short leaves no mark: that
    // run's stop would take it for the end of the Back or Forward, or go on to animate the
    // step row's step.
    clickBtn = false;
    btnPointClick = false;
}

void Tutorial::detachTool()
{
    if (m_toolConnection) {
        disconnect(m_toolConnection);
        m_toolConnection = {};
    }
}

void Tutorial::_goPause()
{
    setPlayShown(true);
    cancelRun();
    setCursorShown(false);
}

void Tutorial::_goPlay()
{
    cancelRun();
    emitPlayList(PlayListEvent::CANCEL_PLAYLIST);
    goToTime = endTime;
    speedDraw = false;
    setPlayShown(false);
    m_holst1->setVisible(true);
    m_holst2->setVisible(true);
    m_running = true;
    if (m_drawnToEnd || curTime > endTime) {
        m_drawnToEnd = false;
        clearHolst(*m_holst1);
        clearHolst(*m_holst2);
        curTime = 0;
        nextStartTool();
        return;
    }
    setCursorShown(true);
    timer.stop();
    timer.setDelay(offsTime);
    timer.start();
}

void Tutorial::timerPlay()
{
    timer.stop();
    correctScroll();
    nextStartTool();
}

void Tutorial::goPlay()
{
    if (isDrawingAtOnce()) {
        return;
    }
    emitPlayList(PlayListEvent::GO_PLAYLIST);
    _goPlay();
    emitTutorial(TutorialEvent::ON_PLAY);
}

void Tutorial::goPause()
{
    if (isDrawingAtOnce()) {
        return;
    }
    _goPause();
    emitTutorial(TutorialEvent::ON_PAUSE);
}

// ---------------------------------------------------------------- seeks

void Tutorial::setSeekView(bool snapshotShown)
{
    m_scr->setVisible(snapshotShown);
    m_base->setVisible(!snapshotShown);
}

void Tutorial::clickBack()
{
    emitPlayList(PlayListEvent::GO_PLAYLIST);
    curPoint -= 1;
    if (curTime == 0 || arrPoint.empty()) {
        // Nothing to go back to: no redraw is under way, so no mark of one may stay behind.
        return;
    }
    cancelRun();
    clickBtn = true;
    isClickingBack = true;
    showBusyIndicator(true);
    if (curPoint < 0) {
        curPoint = 0;
    }
    curPoint = std::min(curPoint, static_cast<int>(arrPoint.size()));
    goToTime = curPoint == 0 ? 0 : arrPoint[curPoint - 1];
    inputPointButton(curPoint);
    // The mark covers Back's own selection only, also when that selects the row already shown.
    isClickingBack = false;
    curTime = 0;
    curMath = 0;
    takeSnapshot();
    setSeekView(true);
    clearHolst(*m_holst1);
    clearHolst(*m_holst2);
    speedDraw = true;
    m_running = true;
    m_drawnToEnd = false;
    if (curPoint == 0 && arrPoint.front() <= 0) {
        // The first step is the first item alone, so nothing comes before it: the canvas
        // stays empty and Play then draws that item as the first step.
        clickBtn = false;
        speedDraw = false;
        stopAtTarget();
        return;
    }
    nextStartTool();
}

void Tutorial::clickForward()
{
    emitPlayList(PlayListEvent::GO_PLAYLIST);
    cancelRun();
    showBusyIndicator(true);
    clickBtn = true;
    if (arrPoint.empty()) {
        // Without step ends the next step is the end of the recording.
        curPoint = -1;
        goToTime = endTime;
        inputPointButton(0);
    } else {
        curPoint = std::clamp(curPoint, 0, static_cast<int>(arrPoint.size()) - 1);
        goToTime = arrPoint[curPoint];
        inputPointButton(curPoint);
    }
    curTime = 0;
    curMath = 0;
    takeSnapshot();
    setSeekView(true);
    clearHolst(*m_holst1);
    clearHolst(*m_holst2);
    speedDraw = true;
    m_running = true;
    m_drawnToEnd = false;
    if (goToTime < endTime) {
        emitPlayList(PlayListEvent::CANCEL_PLAYLIST);
    }
    nextStartTool();
}

void Tutorial::stepsList_clickHandler(int s)
{
    if (s < 0 || s >= static_cast<int>(arrPoint.size())) {
        return;
    }
    cancelRun();
    showBusyIndicator(true);
    curTime = 0;
    curMath = 0;
    curPoint = s;
    clearHolst(*m_holst1);
    clearHolst(*m_holst2);
    if (s == 0) {
        btnPointClick = false;
        speedDraw = false;
        goToTime = arrPoint[0];
        setSeekView(false);
    } else {
        btnPointClick = true;
        setSeekView(true);
        speedDraw = true;
        goToTime = arrPoint[s - 1];
    }
    takeSnapshot();
    correctScroll();
    m_running = true;
    m_drawnToEnd = false;
    nextStartTool();
}

void Tutorial::goDragScroll(double pointerX, double trackWidth)
{
    showBusyIndicator(true);
    if (firstStart) {
        return;
    }
    if (curTime >= goToTime) {
        takeSnapshot();
    }
    cancelRun();
    double target = 0;
    if (trackWidth > 0 && std::isfinite(pointerX)) {
        target = std::floor(pointerX / trackWidth * endTime);
    }
    goToTime = std::clamp(target, 0.0, endTime);
    // The thumb stays where the user put it while the redraw runs; the stop sets it as usual.
    m_sliderValue = goToTime;
    curTime = 0;
    curMath = 0;
    setSeekView(true);
    clearHolst(*m_holst1);
    clearHolst(*m_holst2);
    speedDraw = true;
    m_running = true;
    m_drawnToEnd = false;
    if (goToTime < endTime) {
        emitPlayList(PlayListEvent::CANCEL_PLAYLIST);
    }
    nextStartTool();
}

void Tutorial::userInteractionLayer_clickHandler()
{
    if (m_isSwiping || isDrawingAtOnce()) {
        return;
    }
    if (m_btnPlayVisible) {
        goPlay();
    } else {
        goPause();
    }
}

void Tutorial::userInteractionLayer_gestureSwipeHandler(int offsetX)
{
    m_isSwiping = true;
    m_swipeTimer.stop();
    m_swipeTimer.start();
    if (offsetX > 0) {
        clickForward();
    } else {
        clickBack();
    }
}

// ---------------------------------------------------------------- controls

void Tutorial::inputPointButton(int n)
{
    if (n < 0) {
        n = 0;
    }
    if (lastNum && *lastNum == n) {
        return;
    }
    lastNum = n;
    const int rows = static_cast<int>(m_steps.size());
    m_selectedRow = rows == 0 ? -1 : std::min(n, rows - 1);
    isPlayingTool = false;
    if (isClickingBack) {
        isClickingBack = false;
    } else {
        showBusyIndicator(false);
    }
    emit stepRowSelected(m_selectedRow);
    emit blinkPlayButton();
}

void Tutorial::updatePoint()
{
    // Every step end past the end time becomes the end time, so the list stays sorted; a step
    // end given twice is one step end, or Back could never pass it.
    for (double& stepEnd : arrPoint) {
        stepEnd = std::min(stepEnd, endTime);
    }
    arrPoint.erase(std::unique(arrPoint.begin(), arrPoint.end()), arrPoint.end());
    m_steps.clear();
    for (int i = 0; i < static_cast<int>(arrPoint.size()); ++i) {
        m_steps.append(QVariantMap{{QStringLiteral("index"), i},
                                   {QStringLiteral("label"), QString::number(i + 1)},
                                   {QStringLiteral("id"), QString::number(i)},
                                   {QStringLiteral("name"), QStringLiteral("btn%1").arg(i)}});
    }
    drawStepMarkers();
    // lastNum lives as long as the player; the new list shows that row selected.
    const int rows = static_cast<int>(m_steps.size());
    m_selectedRow = (lastNum && rows > 0) ? std::min(*lastNum, rows - 1) : -1;
    emit stepsChanged();
    curPoint = lastStepEndAtOrBelow(curTime) + 1;
    inputPointButton(curPoint);
}

void Tutorial::drawStepMarkers()
{
    m_dragScrollSprite->removeChildren();
    const double reach = rootBaseWidth - (types == MODE_EDIT ? 240 : 140);
    for (int i = 0; i < static_cast<int>(arrPoint.size()); ++i) {
        auto marker = std::make_shared<Shape>();
        auto& g = marker->graphics();
        const double x = (endTime > 0 ? reach / endTime * arrPoint[i] : 0) + 4;
        const double y = CUR_SCROLL_HEIGHT / 2;
        g.lineStyle(0, 0x000000);
        const double side = BASE_SCROLL_HEIGHT / 2;
        g.beginGradientFill(
            platform::display::GradientType::Linear,
            {0xBCCAD3, 0xF6F8F9, 0xE5EBEE, 0xD7DEE3, 0xF2F5F7}, {1, 1, 1, 1, 1},
            {10, 10, 150, 150, 255},
            platform::display::Graphics::createGradientBox(side, side, std::numbers::pi / 3, 0, 0));
        g.drawCircle(x, y, 5);
        g.endFill();
        m_dragScrollSprite->addChild(marker);
    }
}

void Tutorial::correctScroll()
{
    if (curTime == endTime) {
        setPlayShown(true);
    }
    m_sliderValue = curTime;
    m_progress = endTime > 0 ? std::clamp(curTime / endTime, 0.0, 1.0) : 0;
    emit viewChanged();
}

void Tutorial::correctToolVisible(double x, double y)
{
    const auto place = cursorPlaceFor(curTools);
    if (!place) {
        return;
    }
    const QString name = QString::fromLatin1(place->image);
    if (name != m_cursorName) {
        m_cursorName = name;
        m_cursor->setBitmapData(BitmapData::fromImage(cursorImage(name)));
    }
    m_cursor->setPosition(x + place->dx, y + place->dy);
}

void Tutorial::takeSnapshot()
{
    releaseSnapshot();
    // The layers' flattened pixels at the screen's scale, shared: the clear that follows gives
    // the layers new rasters and leaves these to the snapshot.
    for (const auto& layer : {m_holst1, m_holst2}) {
        if (!layer->visible()) {
            continue;
        }
        auto picture = layer->flattenedPicture();
        if (!picture) {
            continue;
        }
        auto node = std::make_shared<RasterImage>(std::move(picture->image), picture->toLocal);
        node->setPosition(layer->x(), layer->y());
        node->setScale(layer->scaleX(), layer->scaleY());
        node->setAlpha(layer->alpha()); // the picture is at full opacity
        m_scr->addChild(node);
    }
    m_scr->setSize(canvasWidth, canvasHeight);
    m_scr->setScale(m_base->scaleX(), m_base->scaleY());
    m_scr->setPosition(m_base->x(), m_base->y());
}

void Tutorial::releaseSnapshot()
{
    if (m_scr->numChildren() > 0) {
        m_scr->removeChildren();
        m_scr->setVisible(false);
    }
}

void Tutorial::settleLayers(bool all)
{
    m_holst1->settle(all);
    m_holst2->settle(all);
}

void Tutorial::showBusyIndicator(bool show)
{
    m_busyVisible = show;
    if (m_host) {
        m_host->setBusyIndicatorVisible(show);
    }
}

bool Tutorial::busyIndicatorVisible() const
{
    return m_host ? m_host->busyIndicatorVisible() : m_busyVisible;
}

void Tutorial::clearHolst(Container& layer)
{
    layer.removeChildren();
}

void Tutorial::setPlayShown(bool playShown)
{
    if (m_btnPlayVisible != playShown) {
        m_btnPlayVisible = playShown;
        emit viewChanged();
    }
}

void Tutorial::setCursorShown(bool shown)
{
    m_cursor->setVisible(shown && !m_cursorName.isEmpty());
}

bool Tutorial::cursorVisible() const
{
    return m_cursor->visible();
}

QPointF Tutorial::cursorPosition() const
{
    return {m_cursor->x(), m_cursor->y()};
}

// ---------------------------------------------------------------- pictures

QImage Tutorial::renderView() const
{
    QImage image(static_cast<int>(std::ceil(rootBaseWidth)),
                 static_cast<int>(std::ceil(rootBaseHeight)), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    platform::display::render(painter, *m_view);
    return image;
}

QImage Tutorial::renderCanvas() const
{
    const int w = static_cast<int>(std::ceil(canvasWidth));
    const int h = static_cast<int>(std::ceil(canvasHeight));
    auto picture = BitmapData::create(std::max(1, w), std::max(1, h));
    picture->draw(*m_base);
    return picture->image();
}

QImage Tutorial::cursorImage(const QString& imageName)
{
    QImage image(36, 36, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 40), 1.5));
    if (imageName == QLatin1String("drawCursor") || imageName == QLatin1String("brushCursor")) {
        // A pencil whose tip sits at the image's bottom-left corner (offsets −2, −19).
        QPainterPath pencil;
        pencil.moveTo(2, 19);
        pencil.lineTo(6, 12);
        pencil.lineTo(19, -1 + 2);
        pencil.lineTo(22, 4);
        pencil.lineTo(9, 16);
        pencil.closeSubpath();
        p.setBrush(imageName == QLatin1String("drawCursor") ? QColor(250, 200, 60)
                                                            : QColor(120, 170, 240));
        p.drawPath(pencil);
    } else {
        QColor fill(200, 200, 200);
        if (imageName == QLatin1String("fillCursor") ||
            imageName == QLatin1String("fillOldCursor")) {
            fill = QColor(90, 160, 230);
        } else if (imageName == QLatin1String("lasticCursor")) {
            fill = QColor(240, 150, 170);
        } else if (imageName == QLatin1String("smudgeCursor")) {
            fill = QColor(180, 150, 120);
        } else if (imageName == QLatin1String("airCursor")) {
            fill = QColor(160, 220, 160);
        } else if (imageName == QLatin1String("balloonCursor")) {
            fill = QColor(255, 255, 255);
        }
        p.setBrush(fill);
        p.drawEllipse(QRectF(6, 6, 20, 20));
    }
    return image;
}

// ---------------------------------------------------------------- lookups

int Tutorial::lastStepEndAtOrBelow(double t) const
{
    const auto it = std::upper_bound(arrPoint.begin(), arrPoint.end(), t);
    return static_cast<int>(it - arrPoint.begin()) - 1;
}

int Tutorial::lastStepEndBelow(double t) const
{
    const auto it = std::lower_bound(arrPoint.begin(), arrPoint.end(), t);
    return static_cast<int>(it - arrPoint.begin()) - 1;
}

int Tutorial::lastUseAtOrBelow(double t) const
{
    const auto it = std::upper_bound(arrTimeTool.begin(), arrTimeTool.end(), t);
    return static_cast<int>(it - arrTimeTool.begin()) - 1;
}

int Tutorial::itemCount(int k) const
{
    return arrDraw[k].count();
}

double Tutorial::lastItemTime(int k) const
{
    const int n = itemCount(k);
    if (n == 0) {
        return arrTimeTool[k];
    }
    return *arrDraw[k].timeAt(n - 1);
}

std::shared_ptr<Container> Tutorial::layerFor(const drawing::TypeTool& record) const
{
    return record.isSketching() ? m_holst1 : m_holst2;
}

void Tutorial::emitTutorial(const QString& type, const QVariant& params)
{
    emit tutorialEvent(TutorialEvent(type, params));
}

void Tutorial::emitPlayList(const QString& type)
{
    emit playListEvent(PlayListEvent(type, QString(), QString()));
}

} // namespace player
