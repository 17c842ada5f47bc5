/*
 * Paints a brush stroke by stamping a tinted image into a bitmap that replaces the layer's
 * children. swichOn fixes the index range and asks for the image; its arrival prepares the stamp,
 * places the first one and then either walks the whole range at once or hands over to the timer,
 * which walks a batch of points per tick and reports progress. lastMoveX and lastMoveY carry the
 * stroke's position from one walkTo to the next, so they must be set before the first walk. A run
 * that is not stopped ends through a STOP_EXIT_CUR_TIME report.
 */
#include "drawing/Brush_.h"

#include "drawing/BrushImageLoad.h"
#include "drawing/BrushStamp.h"

#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"

#include <QPointer>

#include <cmath>

namespace drawing {

namespace {

// A segment longer than this is a broken layer size, not a stroke: its stamps are skipped.
constexpr double kMaxSegment = 1 << 16;
constexpr double kSame = 1e-9;

} // namespace

// Missing points become an empty list, so pointCount can read brushPositionArr without a null
// check. The layer is grown before it is copied, so that the copy covers the minimum size, and its
// children are removed only once the copy exists.
Brush_::Brush_(std::shared_ptr<platform::display::Container> layer, const TypeTool& record,
               const QStringList& arrBrush, PointsPtr points, double minWidth, double minHeight)
    : holst(std::move(layer)), brushTool(record),
      brushPositionArr(points ? std::move(points) : std::make_shared<const Points>())
{
    drawTimer.setCallback([this] { onTimerComplete(); });
    brushAlpha = brushTool.alphaLine;
    brushColor = brushTool.lineColor;
    brushSize = BrushStamp::validSize(brushTool.sizeAirSmugleBrush);
    brushUrl = BrushStamp::urlAt(arrBrush, brushTool.posBrush);
    if (!holst) {
        return;
    }
    holst->growTo(minWidth, minHeight);
    // A layer's width and height are its own, before any scale: the copy covers them whole,
    // as the flood fill's and the eraser's do.
    holstBmd =
        BrushStamp::flatten(*holst, std::trunc(holst->width()), std::trunc(holst->height()));
    // A layer with no bitmap size keeps its content; the run then stamps nothing.
    if (holstBmd) {
        BrushStamp::removeForCopy(*holst);
        // The layer's bitmap is built on holstBmd itself, which is how later stamps into holstBmd
        // reach the layer.
        holst->addChild(std::make_shared<platform::display::Bitmap>(holstBmd, true));
    }
}

// Defined here because the header only forward declares BrushImageLoad, and destroying the
// unique_ptr needs the complete type.
Brush_::~Brush_() = default;

ToolEntry Brush_::toolEntry()
{
    ToolEntry entry;
    entry.create = [](const ToolContext& context) -> std::shared_ptr<ITool> {
        return std::make_shared<Brush_>(context.layer, context.record, context.brushList,
                                        context.items.points, context.minWidth, context.minHeight);
    };
    entry.start = [](ITool& tool, const ToolContext&, const ToolStart& run) {
        ToolTable::startBySwichOn<Brush_>(tool, run);
    };
    return entry;
}

bool Brush_::isWaitingForImage() const
{
    return brushLoader && brushLoader->isLoading();
}

void Brush_::speed(double p)
{
    timeOffset = p / 2.0;
}

void Brush_::stopDraw()
{
    // The flag is needed besides stopping the timer: a receiver may call this during a progress
    // report, and onTimerComplete checks the flag afterwards so as not to start the timer again.
    stopDrawing = true;
    drawTimer.stop();
    if (brushLoader) {
        brushLoader->cancel();
    }
}

void Brush_::swichOn(double curPosForTool_, double goToPosForTool_, double endTime, bool speedDraw_,
                     double curTime_, double goToTime_)
{
    Q_UNUSED(endTime);
    stopDrawing = false;
    drawTimer.stop();
    const int count = pointCount();
    // Both indexes are forced into the list, so a range beyond its end shrinks to the last point.
    // For an empty list they become 0, which is no valid index, hence the return below before any
    // pointAt.
    curPosForTool = BrushStamp::toIndex(curPosForTool_, count);
    goToPosForTool = BrushStamp::toIndex(goToPosForTool_, count);
    speedDraw = speedDraw_;
    curTime = curTime_;
    goToTime = goToTime_;
    if (count == 0) {
        // Nothing to stamp; still end, so that the player moves on.
        report(StopTimerEvent::STOP_EXIT_CUR_TIME,
               std::make_shared<TypeDrawAll>(std::max(0.0, curTime), 0, 0));
        return;
    }
    if (!brushLoader) {
        brushLoader = std::make_unique<BrushImageLoad>();
    }
    // With a cached image the callback runs inside this call, and a speedDraw run may then finish
    // and report before start returns. Code added after it could not rely on this object's state.
    brushLoader->start(
        brushUrl,
        [this](std::shared_ptr<platform::display::BitmapData> image) {
            loadBrushComplete(std::move(image));
        },
        [this] { loadFailed(); });
}

void Brush_::loadBrushComplete(std::shared_ptr<platform::display::BitmapData> image)
{
    brushBmd = BrushStamp::prepare(*image, toUnsigned32(brushColor), brushSize);
    // Neighbouring stamps overlap and build up, so a translucent brush uses a quarter of its
    // recorded opacity: 0.8 becomes 0.2. Dividing alphaLine and not brushAlpha keeps it at 0.2
    // when the tool is run again.
    if (brushAlpha != 1) {
        brushAlpha = brushTool.alphaLine / 4.0;
    }
    if (brushBmd) {
        brushBmd->multiplyAlpha(brushAlpha);
    }

    // The start point is stamped here because walkTo stamps only what lies after lastMoveX and
    // lastMoveY. Clamping works on those copies and leaves the point itself alone.
    brushPosition = pointAt(curPosForTool);
    lastMoveX = brushPosition->x;
    lastMoveY = brushPosition->y;
    clampPosition(lastMoveX, lastMoveY);
    stamp(lastMoveX, lastMoveY);

    if (speedDraw) {
        for (int i = curPosForTool + 1; i <= goToPosForTool; ++i) {
            walkTo(i);
        }
        stopExit(brushPosition);
        return;
    }
    m_index = curPosForTool;
    // A range that runs backwards has nothing to walk; it ends at once after the single start
    // stamp.
    if (m_index > goToPosForTool) {
        stopExit(pointAt(goToPosForTool));
        return;
    }
    startTimer();
}

void Brush_::loadFailed()
{
    // Without its image the use leaves no stamps, but the run ends so that playback goes on.
    stopExit(pointAt(goToPosForTool));
}

void Brush_::startTimer()
{
    // The delay is read again at each restart, so a new speed applies from the next tick.
    drawTimer.setDelay(timeOffset);
    drawTimer.start();
}

void Brush_::onTimerComplete()
{
    if (stopDrawing || pointCount() == 0) {
        return;
    }
    drawTimer.stop();
    // With start 0, end 4 and a batch of 2, the ticks walk points 1 and 2, then 3 and 4; the third
    // tick reaches 5 and only ends the run. With end 5 the third tick walks 5, steps on to 6,
    // reports progress and ends the run itself.
    ++m_index;
    if (m_index > goToPosForTool) {
        stopExit(pointAt(goToPosForTool));
        return;
    }
    const int batch = batchSize(timeOffset);
    for (int k = 0; k < batch; ++k) {
        if (k > 0) {
            ++m_index;
        }
        if (m_index > goToPosForTool) {
            break;
        }
        walkTo(m_index);
    }
    // The receiver of the report may delete this tool or stop it. The guarded pointer is tested
    // first, since even reading stopDrawing would be invalid after deletion.
    QPointer<Brush_> self(this);
    report(StopTimerEvent::CUR_TIME, brushPosition);
    if (!self || stopDrawing) {
        return;
    }
    if (m_index > goToPosForTool) {
        stopExit(pointAt(goToPosForTool));
        return;
    }
    startTimer();
}

void Brush_::stopExit(const TypeDrawAllPtr& point)
{
    brushBmd.reset();
    // The last thing this object does on this path: the receiver may start the next tool.
    report(StopTimerEvent::STOP_EXIT_CUR_TIME, point);
}

// With a brush of 10 on a side of 100, centres stay within 5 … 95. On a side of 6 the limits cross
// (5 and 1) and the centre becomes 3.
void Brush_::clampPosition(double& x, double& y) const
{
    const double half = brushSize / 2.0;
    auto clamp = [half](double value, double side) {
        const double low = half;
        const double high = side - half;
        if (high < low) {
            // A stamp larger than the layer: centred on it.
            return std::max(0.0, side / 2.0);
        }
        if (value < low) {
            value = low;
        }
        if (value > high) {
            value = high;
        }
        return value;
    };
    x = clamp(x, holst ? holst->width() : 0.0);
    y = clamp(y, holst ? holst->height() : 0.0);
}

void Brush_::stamp(double x, double y)
{
    if (!holstBmd || !brushBmd) {
        return;
    }
    // The position is the stamp's centre, while copyPixels takes the top left corner.
    const double half = brushSize / 2.0;
    holstBmd->copyPixels(*brushBmd, brushBmd->rect(),
                         QPoint(BrushStamp::toPixel(x - half), BrushStamp::toPixel(y - half)),
                         nullptr, QPoint(), true);
}

void Brush_::walkTo(int index)
{
    const TypeDrawAllPtr point = pointAt(index);
    double cx = point->x;
    double cy = point->y;
    clampPosition(cx, cy);
    point->setX(cx);
    point->setY(cy);
    brushPosition = point;

    const double x = point->x;
    const double y = point->y;
    // Thirds and the like do not add up exactly: a position within kSame of the point is the
    // point, so that a repeated point adds no stamp.
    if (std::abs(lastMoveX - x) < kSame) {
        lastMoveX = x;
    }
    if (std::abs(lastMoveY - y) < kSame) {
        lastMoveY = y;
    }
    const double dx = std::abs(lastMoveX - x);
    const double dy = std::abs(lastMoveY - y);
    const double n = std::max(dx, dy);
    // Written as a negation so that a NaN distance also leaves here.
    if (!(n > 0)) {
        return;
    }
    // The position still jumps to the point, so the next segment starts from there and not from
    // before the skipped one.
    if (!holstBmd || !brushBmd || n > kMaxSegment) {
        lastMoveX = x;
        lastMoveY = y;
        return;
    }
    // The longer axis moves one pixel per stamp and the shorter one in proportion: from (0, 0) to
    // (4, 2) the steps are 1 and 0.5, giving stamps at (1, 0.5), (2, 1), (3, 1.5) and (4, 2).
    const double stepX = dx >= dy ? 1.0 : dx / n;
    const double stepY = dx >= dy ? dy / n : 1.0;
    for (int k = 0; k < n; ++k) {
        if (lastMoveX > x) {
            lastMoveX -= stepX;
        }
        if (lastMoveX < x) {
            lastMoveX += stepX;
        }
        if (lastMoveY > y) {
            lastMoveY -= stepY;
        }
        if (lastMoveY < y) {
            lastMoveY += stepY;
        }
        // Without this snap an axis that has arrived except for a rounding rest would take another
        // whole step.
        if (std::abs(lastMoveX - x) < kSame) {
            lastMoveX = x;
        }
        if (std::abs(lastMoveY - y) < kSame) {
            lastMoveY = y;
        }
        stamp(lastMoveX, lastMoveY);
    }
}

} // namespace drawing
