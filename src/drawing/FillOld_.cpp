/*
 * Builds one filled polygon in a Shape through three hooks that must run in order: setUp opens the
 * fill and moves to the anchor, drawPoint appends one edge for each call, and prepareEnd adds the
 * edge back to the anchor and ends the fill. The graphics are not cleared here, so each call
 * builds on the commands already recorded.
 */
#include "drawing/FillOld_.h"

#include "platform/display/Shape.h"

namespace drawing {

FillOld_::FillOld_(std::shared_ptr<platform::display::Container> layer, const TypeTool& record,
                   PointsPtr points)
    : WalkTool(std::move(layer), record, std::move(points), SPEED_FACTOR),
      m_pen(std::make_shared<platform::display::Shape>())
{
    m_lineColors = m_record.bgColor;
    m_pen->setAlpha(m_record.alphaLine);
    m_pen->setCacheAsBitmap(true);
    if (m_layer) {
        m_layer->addChild(m_pen);
    }
}

FillOld_::~FillOld_() = default;

void FillOld_::setUp()
{
    const TypeDrawAll& anchor = pointAt(0);
    m_lineX = anchor.x;
    m_lineY = anchor.y;
    m_closed = false;
    if (!fills()) {
        return;
    }
    // fills() has to be tested before this conversion: a colour of -1 would wrap to 0xffffffff
    // and, once masked, become white.
    const std::uint32_t color = toUnsigned32(m_lineColors) & 0xffffffu;
    auto& graphics = m_pen->graphics();
    graphics.lineStyle(OUTLINE_WIDTH, color, m_record.alphaBg);
    graphics.beginFill(color, m_record.alphaBg);
    graphics.moveTo(m_lineX, m_lineY);
}

void FillOld_::drawPoint(int index)
{
    if (!fills()) {
        return;
    }
    const TypeDrawAll& point = pointAt(index);
    m_pen->graphics().lineTo(point.x, point.y);
}

void FillOld_::prepareEnd(bool instant)
{
    Q_UNUSED(instant);
    // m_closed lets the closing edge be added once for each setUp, however often this is called.
    if (!fills() || m_closed) {
        return;
    }
    m_closed = true;
    // The outline closes with the fill, so the finished polygon has its last edge too.
    auto& graphics = m_pen->graphics();
    graphics.lineTo(m_lineX, m_lineY);
    graphics.endFill();
}

ToolEntry FillOld_::toolEntry()
{
    ToolEntry entry;
    entry.create = [](const ToolContext& context) -> std::shared_ptr<ITool> {
        return std::make_shared<FillOld_>(context.layer, context.record, context.items.points);
    };
    entry.start = [](ITool& tool, const ToolContext&, const ToolStart& run) {
        ToolTable::startBySwichOn<FillOld_>(tool, run);
    };
    return entry;
}

} // namespace drawing
