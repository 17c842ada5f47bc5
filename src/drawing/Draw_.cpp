/*
 * Draws a recorded line as a polyline in a Shape or as a smoothed curve in a CurvePen, on top of
 * WalkTool's points and indexes. setUp creates the pen and must come before the drawing methods;
 * m_onLayer tells them whether there is anything visible to extend. The polyline grows by lineTo
 * calls, while the curve is handed the point list and an end index each time.
 */
#include "drawing/Draw_.h"

#include "drawing/CurvePen.h"

#include "platform/display/Shape.h"

namespace drawing {

namespace {

std::uint32_t rgbOf(double color)
{
    return toUnsigned32(color) & 0xffffffu;
}

} // namespace

Draw_::Draw_(std::shared_ptr<platform::display::Container> layer, const TypeTool& record,
             PointsPtr points, double minWidth, double minHeight)
    : WalkTool(std::move(layer), record, std::move(points), 1.0)
{
    // Uses m_layer because the parameter has already been moved from.
    if (m_layer) {
        m_layer->growTo(minWidth, minHeight);
    }
}

Draw_::~Draw_() = default;

std::shared_ptr<platform::display::DisplayObject> Draw_::pen() const
{
    if (!m_onLayer) {
        return nullptr;
    }
    if (m_curve) {
        return m_curve;
    }
    return m_polyline;
}

void Draw_::setUp()
{
    m_alphaLines = m_record.alphaLine;
    m_lineColors = m_record.lineColor;
    m_pxLines = m_record.pxLine;
    m_lineType = m_record.typeLine != 0 ? m_record.typeLine : 0;
    m_onLayer = false;
    std::shared_ptr<platform::display::DisplayObject> pen;
    if (isSmoothed()) {
        m_curve = std::make_shared<CurvePen>();
        pen = m_curve;
    } else {
        m_polyline = std::make_shared<platform::display::Shape>();
        pen = m_polyline;
    }
    // The opacity is set on the pen as a whole and not on the line style, which lets CurvePen fade
    // its two parts as one stroke.
    pen->setAlpha(m_alphaLines);
    pen->setCacheAsBitmap(true);
    // A colour of -1 or lower means no visible line: the pen exists but stays off the layer, and
    // the drawing methods then add nothing to it.
    if (!(m_lineColors > -1) || !m_layer) {
        return;
    }
    if (m_curve) {
        // The curve is styled and started at point 0 each time it is drawn.
        m_curve->setStyle(m_pxLines, rgbOf(m_lineColors));
    } else {
        m_polyline->graphics().lineStyle(m_pxLines, rgbOf(m_lineColors));
        // An animated run that starts at index 5 begins its line at point 4, so that it joins the
        // part before it.
        const int from =
            (!m_speedDraw && m_curPosForTool > 0) ? m_curPosForTool - 1 : m_curPosForTool;
        const TypeDrawAll& start = pointAt(from);
        m_polyline->graphics().moveTo(start.x, start.y);
    }
    m_layer->addChild(pen);
    m_onLayer = true;
}

void Draw_::drawPoint(int index)
{
    TypeDrawAll& point = pointAt(index);
    // Clamped before the visibility check, so the points are adjusted even when no line is shown.
    clampPoint(point, m_pxLines / 2.0);
    if (!m_onLayer) {
        return;
    }
    if (isPolyline()) {
        m_polyline->graphics().lineTo(point.x, point.y);
    } else if (isSmoothed()) {
        // The visible curve ends one point behind the point reached.
        drawCurve(index - 1);
    }
}

void Draw_::drawAtOnce(int first, int last)
{
    if (isPolyline()) {
        for (int i = first; i <= last; ++i) {
            TypeDrawAll& point = pointAt(i);
            clampPoint(point, m_pxLines);
            if (m_onLayer) {
                m_polyline->graphics().lineTo(point.x, point.y);
            }
        }
    } else if (isSmoothed() && m_goToPosForTool > 0) {
        // The curve is drawn from point 0 to the run's end whatever first and last are, since
        // showCurve takes only an end index.
        drawCurve(m_goToPosForTool);
    }
}

// Closes the gap of one point that drawPoint leaves at the end of a smoothed line.
void Draw_::finishAnimated()
{
    if (isSmoothed() && m_goToPosForTool > 0) {
        drawCurve(m_goToPosForTool);
    }
}

void Draw_::prepareEnd(bool instant)
{
    Q_UNUSED(instant);
    clampPoint(pointAt(m_goToPosForTool), m_pxLines / 2.0);
}

void Draw_::drawCurve(int last)
{
    if (!m_onLayer || !m_curve) {
        return;
    }
    // Passing the same list each time lets the pen add to its settled curves instead of starting
    // again.
    m_curve->showCurve(*m_points, last);
}

} // namespace drawing
