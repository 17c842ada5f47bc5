/*
 * Erases by stamping a whitened brush into a flattened copy of the layer, in a run that first
 * waits for its image. swichOn stores the range and starts the loader; loadBrushComplete swaps the
 * layer's children for the copy, then either stamps the whole range at once or arms the timer,
 * whose ticks stamp batches through stampAt. Finished runs, failed loads and a start past the
 * target meet in stopExit, while an empty point list is reported directly by swichOn.
 */
#include "drawing/Lastic_.h"

#include "drawing/BrushImageLoad.h"
#include "drawing/BrushStamp.h"

#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"

#include <algorithm>
#include <cmath>

namespace drawing {

Lastic_::Lastic_(std::shared_ptr<platform::display::Container> layer, const TypeTool& record,
                 const QStringList& arrBrush, PointsPtr points, double minWidth, double minHeight)
    : holst(std::move(layer)), xml(record),
      arr(points ? std::move(points) : std::make_shared<const Points>())
{
    myTimer.setCallback([this] { onTimerComplete(); });
    if (holst) {
        holst->growTo(minWidth, minHeight);
    }
    alphaImg = xml.alphaLine;
    size = BrushStamp::validSize(xml.sizeAirSmugleBrush);
    url = BrushStamp::urlAt(arrBrush, xml.posBrush);
}

Lastic_::~Lastic_() = default;

ToolEntry Lastic_::toolEntry()
{
    ToolEntry entry;
    entry.create = [](const ToolContext& context) -> std::shared_ptr<ITool> {
        return std::make_shared<Lastic_>(context.layer, context.record, context.brushList,
                                         context.items.points, context.minWidth, context.minHeight);
    };
    entry.start = [](ITool& tool, const ToolContext&, const ToolStart& run) {
        ToolTable::startBySwichOn<Lastic_>(tool, run);
    };
    return entry;
}

std::shared_ptr<platform::display::BitmapData> Lastic_::layerBitmap() const
{
    return img ? img->bitmapData() : nullptr;
}

bool Lastic_::isWaitingForImage() const
{
    return loader && loader->isLoading();
}

void Lastic_::speed(double p)
{
    // A delay of 17 gives a period of 8.5, for which batchSize returns 2 points a tick.
    offs = p / 2.0;
}

void Lastic_::stopDraw()
{
    m_stopped = true;
    myTimer.stop();
    if (loader) {
        loader->cancel();
    }
}

void Lastic_::swichOn(double curPosForTool_, double goToPosForTool_, double endTime,
                      bool speedDraw_, double curTime, double goToTime)
{
    Q_UNUSED(endTime);
    Q_UNUSED(curTime);
    Q_UNUSED(goToTime);
    m_stopped = false;
    myTimer.stop();
    const int count = pointCount();
    requestedStart = BrushStamp::toIndex(curPosForTool_, count);
    // A requested index of 5 starts the walk at 4; index 0 stays at 0.
    curPosForTool = std::max(0, requestedStart - 1);
    goToPosForTool = BrushStamp::toIndex(goToPosForTool_, count);
    speedDraw = speedDraw_;
    // stopExit reads the target point, which an empty list does not have, so a point at the origin
    // is made for the report.
    if (count == 0) {
        report(StopTimerEvent::STOP_EXIT_CUR_TIME,
               std::make_shared<TypeDrawAll>(std::max(0.0, curTime), 0, 0));
        return;
    }
    if (!loader) {
        loader = std::make_unique<BrushImageLoad>();
    }
    // Without its image the use erases nothing, but the run ends so that playback goes on.
    loader->start(
        url,
        [this](std::shared_ptr<platform::display::BitmapData> image) {
            loadBrushComplete(std::move(image));
        },
        [this] { stopExit(); });
}

void Lastic_::setBrushAlpha(double alpha)
{
    if (!brushOrigin) {
        brushbmd.reset();
        return;
    }
    // The opacity as a whole 0 … 255 level, truncated.
    const double level = std::isfinite(alpha) ? std::clamp(alpha, 0.0, 1.0) : 1.0;
    const int a = static_cast<int>(level * 255);
    // Working on a clone leaves brushOrigin unscaled, so setting the opacity again does not
    // multiply it onto the earlier one. An alpha of 0.5 gives level 127.
    brushbmd = brushOrigin->clone();
    brushbmd->multiplyAlpha(a / 255.0);
}

void Lastic_::loadBrushComplete(std::shared_ptr<platform::display::BitmapData> image)
{
    // The layer is flattened while its children are still there; only then are they removed and
    // the copy added. Without a copy the children stay, and stampAt draws nothing.
    if (holst) {
        auto copy =
            BrushStamp::flatten(*holst, std::trunc(holst->width()), std::trunc(holst->height()));
        if (copy) {
            img = std::make_shared<platform::display::Bitmap>(copy, false);
        }
    }
    brushOrigin = BrushStamp::prepare(*image, 0xffffff, size);
    if (img) {
        holst->removeChildren(0);
    }
    setBrushAlpha(alphaImg);
    if (img) {
        holst->addChild(img);
    }

    if (speedDraw) {
        for (int i = curPosForTool; i <= goToPosForTool; ++i) {
            stampAt(i);
        }
        stopExit();
        return;
    }
    // The test uses the requested start because curPosForTool is one lower: a start of 5 with
    // target 4 would otherwise still stamp point 4.
    if (requestedStart > goToPosForTool) {
        stopExit();
        return;
    }
    m_index = curPosForTool;
    startTimer();
}

void Lastic_::startTimer()
{
    myTimer.setDelay(offs);
    myTimer.start();
}

void Lastic_::onTimerComplete()
{
    if (m_stopped || pointCount() == 0) {
        return;
    }
    myTimer.stop();
    // The end is reported one tick after the last stamp. With m_index 4, target 5 and a batch of
    // 2, a tick stamps 4 and 5 and leaves m_index at 6, so the next tick ends the run.
    if (m_index > goToPosForTool) {
        stopExit();
        return;
    }
    const int batch = batchSize(offs);
    for (int k = 0; k < batch; ++k) {
        if (k > 0) {
            ++m_index;
        }
        if (m_index > goToPosForTool) {
            break;
        }
        stampAt(m_index);
    }
    startTimer();
    ++m_index;
}

void Lastic_::stampAt(int index)
{
    my = pointAt(index);
    const auto bitmap = layerBitmap();
    if (!bitmap || !brushbmd) {
        return;
    }
    // The brush is centred on the point: x 100 with a brush 20 wide gives left 90.
    const double left = double(my->x) - brushbmd->width() / 2.0;
    const double top = double(my->y) - brushbmd->height() / 2.0;
    bitmap->copyPixels(*brushbmd, brushbmd->rect(),
                       QPoint(BrushStamp::toPixel(left), BrushStamp::toPixel(top)), nullptr,
                       QPoint(), true);
}

void Lastic_::stopExit()
{
    myTimer.stop();
    // The last thing this object does on this path: the receiver may start the next tool.
    report(StopTimerEvent::STOP_EXIT_CUR_TIME, pointAt(goToPosForTool));
}

} // namespace drawing
