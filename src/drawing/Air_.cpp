/*
 * Draws a recorded walk as one continuous blurred line: setUp() styles the pen and moves it to the
 * current point, then each drawPoint() adds a segment to it.
 */
#include "drawing/Air_.h"

#include "platform/display/Shape.h"

namespace drawing {

Air_::Air_(std::shared_ptr<platform::display::Container> layer, const TypeTool& record,
           PointsPtr points, double minWidth, double minHeight)
    : WalkTool(std::move(layer), record, std::move(points), 1.5),
      m_pen(std::make_shared<platform::display::Shape>())
{
    m_lineColors = m_record.lineColor;
    m_pxLines = m_record.pxLine;
    m_pen->setCacheAsBitmap(true);
    if (m_layer) {
        m_layer->growTo(minWidth, minHeight);
        m_layer->addChild(m_pen);
    }
}

Air_::~Air_() = default;

void Air_::setUp()
{
    // Colour 0 (black) still strokes; only -1 or lower leaves the pen empty.
    m_stroking = m_lineColors > -1;
    if (!m_stroking) {
        return;
    }
    auto& graphics = m_pen->graphics();
    graphics.lineStyle(m_pxLines, toUnsigned32(m_lineColors) & 0xffffffu);
    m_pen->setFilters({platform::display::BlurFilter(BLUR_COEFF, BLUR_COEFF, 2)});
    m_pen->setAlpha(m_record.alphaLine);
    // Without this move the first segment would not begin at the run's starting point.
    const TypeDrawAll& start = pointAt(m_curPosForTool);
    graphics.moveTo(start.x, start.y);
}

void Air_::drawPoint(int index)
{
    TypeDrawAll& point = pointAt(index);
    // Clamped even when nothing is stroked; the margin is half the line's width.
    clampPoint(point, m_pxLines / 2.0);
    if (m_stroking) {
        m_pen->graphics().lineTo(point.x, point.y);
    }
}

void Air_::prepareEnd(bool instant)
{
    Q_UNUSED(instant);
    clampPoint(pointAt(m_goToPosForTool), m_pxLines / 2.0);
}

} // namespace drawing
