/*
 * Drags pixels along the stroke by copying a soft round patch within one bitmap, from the previous
 * point to the next. setUp renders the radial mask, flattens the layer into myBitmapData and sets
 * px and py from the start point; each drawPoint copies, moves px and py on and has showCopy put
 * the bitmap on the layer. A start at the last point bypasses this and only clamps and reports the
 * end point.
 */
#include "drawing/Smudge_.h"

#include "drawing/BrushStamp.h"

#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Shape.h"

#include <algorithm>
#include <cmath>

namespace drawing {

using platform::display::BitmapData;

Smudge_::Smudge_(std::shared_ptr<platform::display::Container> layer, const TypeTool& record,
                 PointsPtr points, double minWidth, double minHeight)
    : WalkTool(std::move(layer), record, std::move(points), 1.0)
{
    // The radius is checked before anything is allocated from it.
    const double size = xml.sizeAirSmugleBrush;
    // NaN, zero and negative sizes give radius 0, and positive infinity gives MAX_RADIUS.
    const double r = std::isfinite(size) && size > 0 ? std::min(size, MAX_RADIUS)
                                                     : (size > 0 ? MAX_RADIUS : 0.0);
    diameter = 2 * r;
    radius = diameter / 2;
    const int side = static_cast<int>(diameter);
    // A radius below 0.5 gives side 0 and no mask, so drawPoint copies nothing.
    if (side >= 1) {
        brushAlpha = BitmapData::create(side, side);
    }
    if (holst) {
        holst->growTo(minWidth, minHeight);
    }
}

Smudge_::~Smudge_() = default;

void Smudge_::swichOn(double curPosForTool, double goToPosForTool, double endTime, bool speedDraw,
                      double curTime, double goToTime)
{
    const int count = pointCount();
    // With 10 points, a start at index 9 takes this branch, which returns without calling
    // WalkTool::swichOn.
    if (count > 0 && BrushStamp::toIndex(curPosForTool, count) >= count - 1) {
        // Nothing to drag from the last point: the end point is kept radius inside the layer.
        stop = false;
        m_curPosForTool = count - 1;
        m_goToPosForTool = BrushStamp::toIndex(goToPosForTool, count);
        m_endTime = endTime;
        m_speedDraw = speedDraw;
        m_curTime = curTime;
        m_goToTime = goToTime;
        my = pointHandle(arr, std::size_t(m_goToPosForTool));
        clampPoint(*my, radius);
        report(StopTimerEvent::STOP_EXIT_CUR_TIME, my);
        return;
    }
    WalkTool::swichOn(curPosForTool, goToPosForTool, endTime, speedDraw, curTime, goToTime);
}

void Smudge_::drawRadial()
{
    brush = std::make_shared<platform::display::Shape>();
    matrix = platform::display::Graphics::createGradientBox(diameter, diameter, 0, 0, 0);
    auto& graphics = brush->graphics();
    graphics.beginGradientFill(platform::display::GradientType::Radial, {0xffffff, 0xffffff},
                               {1.0, 0.0}, {0, 255}, matrix);
    graphics.drawCircle(radius, radius, radius);
    graphics.endFill();
}

void Smudge_::setUp()
{
    drawRadial();
    if (brushAlpha) {
        // The mask bitmap is made in the constructor and emptied before drawing, since the
        // translucent rim would otherwise blend with what it already holds.
        brushAlpha->fillRect(brushAlpha->rect(), 0);
        brushAlpha->draw(*brush);
    }
    if (holst) {
        myBitmapData = BrushStamp::flatten(*holst, std::trunc(holst->width()),
                                           std::trunc(holst->height()));
    }
    const TypeDrawAll& start = pointAt(m_curPosForTool);
    px = start.x - radius;
    py = start.y - radius;
}

void Smudge_::drawPoint(int index)
{
    my = pointHandle(arr, std::size_t(index));
    const TypeDrawAll& point = *my;
    xp = point.x - radius;
    yp = point.y - radius;
    if (myBitmapData && brushAlpha) {
        const int side = brushAlpha->width();
        // Source and target are the same bitmap, so each step picks up what the step before put
        // down, which makes the smear. With radius 10, going from x 50 to 53 copies the square at
        // 40 to 43, weighted by the mask.
        myBitmapData->copyPixels(
            *myBitmapData, QRect(BrushStamp::toPixel(px), BrushStamp::toPixel(py), side, side),
            QPoint(BrushStamp::toPixel(xp), BrushStamp::toPixel(yp)), brushAlpha.get(), QPoint(),
            true);
    }
    px = xp;
    py = yp;
    showCopy();
}

void Smudge_::showCopy()
{
    if (!myBitmapData || !holst) {
        return;
    }
    if (!bmp) {
        bmp = std::make_shared<platform::display::Bitmap>(myBitmapData, true);
    }
    // The layer already shows the copy as its only child (besides a kept first one).
    const int last = holst->numChildren() - 1;
    const int kept = last >= 0 && holst->getChildAt(last) == bmp ? last : -1;
    // Index 0 means the copy is alone, index 1 that it follows a kept first child; in other cases
    // the children are cleared and the copy is added again.
    if (kept == 0 || (kept == 1 && BrushStamp::keepsFirstChild(*holst))) {
        return;
    }
    BrushStamp::removeForCopy(*holst);
    holst->addChild(bmp);
}

} // namespace drawing
