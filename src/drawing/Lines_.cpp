/*
 * Redraws a single segment from a fixed anchor to the current point: setUp creates the shape and
 * reads the record, and every drawPoint then replaces the previous segment.
 */
#include "drawing/Lines_.h"

#include "platform/display/Shape.h"

namespace drawing {

Lines_::Lines_(std::shared_ptr<platform::display::Container> layer, const TypeTool& record,
               PointsPtr points, double minWidth, double minHeight)
    : WalkTool(std::move(layer), record, std::move(points), 2.0)
{
    if (m_layer) {
        m_layer->growTo(minWidth, minHeight);
    }
}

Lines_::~Lines_() = default;

void Lines_::setUp()
{
    m_pen = std::make_shared<platform::display::Shape>();
    if (m_layer) {
        m_layer->addChild(m_pen);
    }
    // Colour, width and anchor are set before the call at the end of setUp, because drawPoint
    // reads all of them.
    m_lineColors = m_record.lineColor;
    m_pxLines = m_record.pxLine;
    m_pen->setAlpha(m_record.alphaLine);
    m_pen->setCacheAsBitmap(true);
    const TypeDrawAll& anchor = pointAt(0);
    m_lineX = anchor.x;
    m_lineY = anchor.y;
    // A line resumed part-way shows its segment to the start point at once.
    if (m_curPosForTool > 0) {
        drawPoint(m_curPosForTool);
    }
}

void Lines_::drawPoint(int index)
{
    TypeDrawAll& point = pointAt(index);
    // The margin is half the line width, 3 for a width of 6; the point itself is changed, so
    // lineTo below uses the clamped position.
    clampPoint(point, m_pxLines / 2.0);
    auto& graphics = m_pen->graphics();
    graphics.clear();
    // A colour of -1 means no stroke: the shape stays, empty.
    if (!(m_lineColors > -1)) {
        return;
    }
    graphics.lineStyle(m_pxLines, toUnsigned32(m_lineColors) & 0xffffffu);
    graphics.moveTo(m_lineX, m_lineY);
    graphics.lineTo(point.x, point.y);
}

void Lines_::prepareEnd(bool instant)
{
    if (!instant) {
        clampPoint(pointAt(m_goToPosForTool), m_pxLines / 2.0);
    }
}

} // namespace drawing
