#include "drawing/Fill_.h"

#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Container.h"

#include <algorithm>
#include <cmath>

namespace drawing {

using platform::display::Bitmap;
using platform::display::BitmapData;
using platform::display::Container;

namespace {

// A side of the layer's area in whole pixels, capped at the largest bitmap side.
int snapshotSide(double size)
{
    if (!std::isfinite(size) || size < 1.0) {
        return 0;
    }
    return static_cast<int>(std::min(std::trunc(size), double(BitmapData::maxSide())));
}

} // namespace

Fill_::Fill_()
{
    setName(NAME);
    setSize(SIDE, SIDE);
    setVisible(false);
}

Fill_::~Fill_() = default;

void Fill_::init(std::shared_ptr<Container> layer, std::shared_ptr<Container> base,
                 const TypeTool& record, PointsPtr points)
{
    Q_UNUSED(base);
    m_layer = std::move(layer);
    m_record = record;
    m_points = std::move(points);
}

std::uint32_t Fill_::fillColorOf(double bgColor, double alphaBg)
{
    std::uint32_t alpha = 255; // also for a missing (NaN) opacity, as a record's default
    if (alphaBg <= 0.0) {
        alpha = 0;
    } else if (alphaBg < 1.0) {
        // 255 at 1, 127 at 0.5, 63 at 0.25, 1 at 2/256, 0 below 1/256.
        alpha = static_cast<std::uint32_t>(std::max(0.0, std::floor(256.0 * alphaBg) - 1.0));
    }
    return (alpha << 24) | (toUnsigned32(bgColor) & 0xffffffu);
}

std::shared_ptr<BitmapData> Fill_::layerSnapshot(const Container& layer)
{
    const int width = snapshotSide(layer.width());
    const int height = snapshotSide(layer.height());
    if (width < 1 || height < 1) {
        return nullptr;
    }
    auto snapshot = BitmapData::create(width, height, true, 0);
    if (snapshot->isNull()) {
        return nullptr;
    }
    snapshot->draw(layer);
    return snapshot;
}

void Fill_::replaceChildren(Container& layer,
                            std::shared_ptr<platform::display::DisplayObject> replacement)
{
    const bool keepFirst =
        layer.name() == KEEPS_FIRST_CHILD_1 || layer.name() == KEEPS_FIRST_CHILD_2;
    layer.removeChildren(keepFirst ? 1 : 0);
    if (replacement) {
        layer.addChild(std::move(replacement));
    }
}

void Fill_::swichOn(double curPosForTool, double goToPosForTool, double endTime, bool speedDraw,
                    double curTime, double goToTime)
{
    Q_UNUSED(curPosForTool);
    Q_UNUSED(goToPosForTool);
    Q_UNUSED(endTime);
    Q_UNUSED(speedDraw);
    Q_UNUSED(goToTime);
    if (!m_points || m_points->empty()) {
        // Nothing to flood; still end, so that the player moves on.
        report(StopTimerEvent::STOP_EXIT_CUR_TIME,
               std::make_shared<TypeDrawAll>(std::max(0.0, curTime), 0, 0));
        return;
    }
    const TypeDrawAllPtr target = pointHandle(m_points, m_points->size() - 1);
    const double bgColor = m_record ? m_record->bgColor : 0.0;
    const double alphaBg = m_record ? m_record->alphaBg : 1.0;
    m_fillColor = fillColorOf(bgColor, alphaBg);
    if (m_layer) {
        // An empty drawing area has no pixels to flood: the layer keeps its children.
        if (auto snapshot = layerSnapshot(*m_layer)) {
            if (bgColor > -1 && target->x < std::uint32_t(snapshot->width()) &&
                target->y < std::uint32_t(snapshot->height())) {
                snapshot->floodFill(int(target->x), int(target->y), m_fillColor);
            }
            replaceChildren(*m_layer, std::make_shared<Bitmap>(std::move(snapshot), true));
        }
    }
    // The last thing on this path: the player may init and start this object again.
    report(StopTimerEvent::STOP_EXIT_CUR_TIME, target);
}

ToolEntry Fill_::toolEntry()
{
    // The table's one flood fill, made on its first use.
    auto kept = std::make_shared<std::shared_ptr<Fill_>>();
    ToolEntry entry;
    entry.create = [kept](const ToolContext& context) -> std::shared_ptr<ITool> {
        if (!*kept) {
            *kept = std::make_shared<Fill_>();
        }
        (*kept)->init(context.layer, context.base, context.record, context.items.points);
        return *kept;
    };
    entry.start = [](ITool& tool, const ToolContext&, const ToolStart& run) {
        ToolTable::startBySwichOn<Fill_>(tool, run);
    };
    return entry;
}

} // namespace drawing
