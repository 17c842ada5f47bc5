/*
 * Records scripted tool uses as a Recording. The drawing calls build a tool with record and hand
 * it with its points to addUse, which appends one entry to each of three parallel lists (start
 * time, tool, points) and moves m_time on by one per point; balloon does the same by itself. step
 * marks pauses on that timeline, and take closes the last step and gives the recording away. A use
 * that the form or the lack of brush images rules out records nothing and leaves a message in
 * m_error, so error() has to be read after a script.
 */
#include "devtools/sample-generator/Sketch.h"

#include "drawing/ToolNames.h"

#include <algorithm>
#include <cmath>

namespace devtools {

using drawing::ToolNames;
using drawing::TypeTool;

namespace {

const QString DRAWING = QStringLiteral("Drawing");
const QString SKETCHING = QStringLiteral("Sketching");
constexpr double SKETCH_BLUE = 0x7f9fc6;
constexpr double PAPER = 0xfffdf6;

} // namespace

Sketch::Sketch(int width, int height, bool rich, std::uint32_t seed, double originX)
    : m_width(width), m_height(height), m_rich(rich), m_originX(originX), m_wobble(seed)
{
    m_recording.width = width;
    m_recording.height = height;
    // The sheet's four points take times 0 to 3, so in the text form the script's own strokes
    // start at time 4.
    if (!rich) {
        // The text form takes its canvas from the farthest point: a sheet of paper that
        // reaches three pixels short of the edges gives the whole canvas.
        addUse(record(DRAWING, ToolNames::FILL_OLD, 1, PAPER, PAPER, 1, 1, 0, 0, 0),
               {QPointF(1, 1), QPointF(width - 3, 1), QPointF(width - 3, height - 3),
                QPointF(1, height - 3)},
               true);
    }
}

// Keeps the first message; later refusals leave it alone. In the rich form callers get here just
// when brush images are switched off, which is why m_rich picks the wording.
void Sketch::refuse(const QString& what)
{
    if (m_error.isEmpty()) {
        m_error = what + (m_rich ? QStringLiteral(" needs brush images this tutorial goes without")
                                 : QStringLiteral(" has no text form"));
    }
}

TypeTool Sketch::record(const QString& holst, const QString& name, double width, double color,
                        double bg, double alpha, double alphaBg, double size, double posBrush,
                        int typeLine)
{
    // Readers carry the last line type named over to the tools after it, and only the pen
    // reads it: a polyline pen cannot follow a curve.
    if (typeLine == 0 && m_typeLine != 0) {
        // Other tools quietly take over the earlier type: a line() after a curved stroke is stored
        // with type 1.
        if (name == ToolNames::DRAW && m_error.isEmpty()) {
            m_error = QStringLiteral("A polyline pen after a curve reads as a curve");
        }
        typeLine = m_typeLine;
    }
    m_typeLine = typeLine;
    return TypeTool(holst, name, width, color, bg, alpha, alphaBg, size, posBrush,
                    m_rich ? m_alphaSketch : 1, m_rich ? m_alphaDrawing : 1, typeLine);
}

void Sketch::addUse(TypeTool tool, const Stroke& points, bool onCanvas)
{
    if (points.isEmpty()) {
        return;
    }
    // The text form's canvas reaches 3 pixels past the farthest point.
    const double high = m_rich ? 1 : 3;
    const double dx = onCanvas ? 0 : m_originX;
    auto list = std::make_shared<drawing::Points>();
    // Noted before the loop moves m_time on, so it equals the time of the first point.
    m_recording.arrTimeTool.push_back(m_time);
    for (const QPointF& point : points) {
        // With originX 300 and width 1200, x = 950 becomes 1250 and is held at 1199, or at 1197 in
        // the text form.
        const double x = std::clamp(std::round(point.x() + dx), 1.0, m_width - high);
        const double y = std::clamp(std::round(point.y()), 1.0, m_height - high);
        list->push_back(drawing::TypeDrawAll(m_time, x, y));
        m_time += 1;
    }
    m_recording.arrTool.push_back(std::move(tool));
    m_recording.arrDraw.emplace_back(drawing::PointsPtr(std::move(list)));
}

void Sketch::layerAlpha(double sketchLayer, double drawingLayer)
{
    // record copies both values into each later tool use, so earlier uses keep theirs; in the text
    // form it writes 1 instead.
    m_alphaSketch = sketchLayer;
    m_alphaDrawing = drawingLayer;
}

void Sketch::sketch(const Stroke& points, double width)
{
    if (m_rich) {
        addUse(record(SKETCHING, ToolNames::DRAW, width, SKETCH_BLUE, SKETCH_BLUE, 0.8, 0, 0, 0, 1),
               points);
    } else {
        addUse(record(DRAWING, ToolNames::DRAW, width, 0xb8c4d0, 0xb8c4d0, 0.5, 0, 0, 0, 0),
               points);
    }
}

void Sketch::draw(const Stroke& points, double color, double width, double alpha, bool smooth)
{
    addUse(record(DRAWING, ToolNames::DRAW, width, color, color, alpha, 0, 0, 0,
                  m_rich && smooth ? 1 : 0),
           points);
}

void Sketch::line(QPointF from, QPointF to, double color, double width, double alpha)
{
    // A straight line is recorded as the drag that made it.
    Stroke drag;
    // About one interval per 24 pixels, but at least two: 120 pixels give 6 points, 10 pixels give
    // 3.
    const int n = std::max(2, int(std::hypot(to.x() - from.x(), to.y() - from.y()) / 24));
    for (int i = 0; i <= n; ++i) {
        drag << from + (to - from) * (double(i) / n);
    }
    addUse(record(DRAWING, ToolNames::LINE, width, color, color, alpha, 0, 0, 0, 0), drag);
}

void Sketch::air(const Stroke& points, double color, double width, double alpha)
{
    addUse(record(DRAWING, ToolNames::AIR, width, color, color, alpha, alpha, width, 0, 0), points);
}

void Sketch::fillOld(const Stroke& outline, double color, double alpha)
{
    addUse(record(DRAWING, ToolNames::FILL_OLD, 1, color, color, alpha, alpha, 0, 0, 0), outline);
}

void Sketch::fill(QPointF seed, double color, double alpha)
{
    if (!m_rich) {
        return refuse(ToolNames::FILL);
    }
    // The use holds the single seed point, and the opacity travels in alphaBg while alpha stays 1.
    addUse(record(DRAWING, ToolNames::FILL, 1, color, color, 1, alpha, 0, 0, 0), {seed});
}

void Sketch::brush(const Stroke& points, double color, double size, double alpha, int posBrush)
{
    if (!canUseBrushImages()) {
        return refuse(ToolNames::BRUSH);
    }
    addUse(record(DRAWING, ToolNames::BRUSH, 1, color, color, alpha, alpha, size, posBrush, 0),
           points);
}

void Sketch::lastic(const Stroke& points, double size, double alpha, int posBrush)
{
    if (!canUseBrushImages()) {
        return refuse(ToolNames::LASTIC);
    }
    addUse(
        record(DRAWING, ToolNames::LASTIC, 1, 0xffffff, 0xffffff, alpha, alpha, size, posBrush, 0),
        points);
}

void Sketch::smudge(const Stroke& points, double size)
{
    // Smudging needs the rich form but no brush images, so it stays open to tutorials that play
    // with no site.
    if (!m_rich) {
        return refuse(ToolNames::SMUDGE);
    }
    addUse(record(DRAWING, ToolNames::SMUDGE, 1, 0, 0, 1, 1, size, 0, 0), points);
}

void Sketch::balloon(const QList<Balloon>& states, double textSize)
{
    if (!m_rich) {
        return refuse(ToolNames::BALLOON);
    }
    if (states.isEmpty()) {
        return;
    }
    // Does the work of addUse for states in place of points, with the same frame shift and
    // rounding but no clamping to the canvas.
    auto list = std::make_shared<drawing::BalloonStates>();
    m_recording.arrTimeTool.push_back(m_time);
    for (const Balloon& state : states) {
        list->push_back(std::make_shared<drawing::TypeBalloon>(
            DRAWING, m_time, std::round(state.at.x() + m_originX), std::round(state.at.y()), 3,
            0x222222, 0xffffff, textSize, 0x222222, QStringLiteral("Bold"), state.wi, state.he, 30,
            36, state.offs, state.side, QStringLiteral("center"), state.text, 1));
        m_time += 1;
    }
    m_recording.arrTool.push_back(
        record(DRAWING, ToolNames::BALLOON, 3, 0x222222, 0xffffff, 1, 1, 0, 0, 0));
    m_recording.arrDraw.emplace_back(drawing::BalloonStatesPtr(std::move(list)));
}

void Sketch::clearSketch()
{
    if (!m_rich) {
        return refuse(ToolNames::CLEAR);
    }
    addUse(record(SKETCHING, ToolNames::CLEAR, 1, 0, 0, 1, 1, 0, 0, 0), {QPointF(1, 1)}, true);
}

void Sketch::clearDrawing()
{
    if (!m_rich) {
        return refuse(ToolNames::CLEAR);
    }
    addUse(record(DRAWING, ToolNames::CLEAR, 1, 0, 0, 1, 1, 0, 0, 0), {QPointF(1, 1)}, true);
}

void Sketch::step()
{
    // m_time is the next free time, so the last point lies one before it. With nothing recorded
    // end is -1 and no step is made, and a second call without new points adds no duplicate.
    const double end = m_time - 1;
    if (end >= 0 && (m_recording.arrPoint.empty() || m_recording.arrPoint.back() < end)) {
        m_recording.arrPoint.push_back(end);
    }
}

Stroke Sketch::along(const QPainterPath& path, double spacing, double wobble)
{
    Stroke points;
    const double length = path.length();
    // A length of 100 at spacing 9 gives 12 intervals of 8.3 pixels and 13 points.
    const int n = std::max(1, int(std::ceil(length / spacing)));
    for (int i = 0; i <= n; ++i) {
        // Percent is not proportional to length on curves, so percentAtLength has to convert for
        // the points to sit evenly.
        const QPointF at = path.pointAtPercent(path.percentAtLength(length * i / n));
        // The first and last point get no wobble, so a closed path still meets itself. m_wobble is
        // drawn from for the inner points even when wobble is 0, so a changed point count alters
        // the jitter of later strokes.
        const bool closedEnd = (i == 0 || i == n);
        const double dx = closedEnd ? 0 : m_wobble.next() * wobble;
        const double dy = closedEnd ? 0 : m_wobble.next() * wobble;
        points << at + QPointF(dx, dy);
    }
    return points;
}

void Sketch::shape(const QPainterPath& path, double fillColor, double ink, double width)
{
    // A negative fillColor leaves the fill out. The fill comes first and without wobble, so the
    // ink covers its edge.
    if (fillColor >= 0) {
        fillOld(along(path, 14, 0), fillColor);
    }
    outline(path, ink, width);
}

void Sketch::outline(const QPainterPath& path, double ink, double width)
{
    // Each closed figure of the path is one stroke.
    for (const QPolygonF& polygon : path.toSubpathPolygons()) {
        QPainterPath part;
        part.addPolygon(polygon);
        draw(along(part), ink, width);
    }
}

void Sketch::sketchPath(const QPainterPath& path)
{
    for (const QPolygonF& polygon : path.toSubpathPolygons()) {
        QPainterPath part;
        part.addPolygon(polygon);
        sketch(along(part, 12, 2.5));
    }
}

Recording Sketch::take(double id)
{
    step();
    m_recording.id = id;
    Recording out = std::move(m_recording);
    // The blank recording has neither the size nor the paper sheet from the constructor, and
    // m_time runs on, so take is the last call on a Sketch.
    m_recording = Recording{};
    return out;
}

} // namespace devtools
