/*
 * Records drawing calls as a command list and works out which area of the owning shape a new
 * segment changes. Public calls drop or replace bad numbers, push a command, then update the pen,
 * line and fill state that later calls read. Rectangles, ellipses and rounded corners are built
 * from moveTo, lineTo and curveTo, so they share that path. Both segment calls end in segmentTo,
 * which widens the bounds and tells the owner; moves and style changes notify nobody, since they
 * show nothing by themselves. Only clear() empties the list, and it bumps the generation.
 */
#include "platform/display/Graphics.h"

#include "platform/display/Shape.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace platform::display {

namespace {

// One NaN or infinity rejects the whole call, so the command list and the bounds never receive a
// point that would spoil later unions.
bool finite(std::initializer_list<double> values)
{
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// The list must not be empty: its first point seeds all four sides.
QRectF boxOf(std::initializer_list<QPointF> points)
{
    double left = points.begin()->x();
    double right = left;
    double top = points.begin()->y();
    double bottom = top;
    for (const QPointF& p : points) {
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    return QRectF(left, top, right - left, bottom - top);
}

QColor colorOf(std::uint32_t rgb, double alpha)
{
    QColor color = QColor::fromRgb(rgb & 0xffffffu);
    // A NaN or infinite alpha counts as opaque, while finite ones are clamped: -0.5 gives 0 and 3
    // gives 1.
    color.setAlphaF(static_cast<float>(std::isfinite(alpha) ? std::clamp(alpha, 0.0, 1.0) : 1.0));
    return color;
}

// Control-point factor of a quadratic curve that spans 45 degrees of a circle.
const double kArcControl = 1.0 / std::cos(M_PI / 8.0);

} // namespace

// How far a stroke can reach past its path: half the width plus one for the antialiased edge, so a
// width of 6 gives 4. Widths below 1 take a flat 1.5, because hairlines ignore the stated width.
double Graphics::strokeMargin() const
{
    if (!m_hasLine) {
        return 1.0;
    }
    return m_lineWidth < 1.0 ? 1.5 : m_lineWidth / 2.0 + 1.0;
}

namespace {

// Three bits hold values up to 7 and the last Op is 6, which leaves 29 bits of a head for an
// offset or a fill index.
constexpr int kOpBits = 3;
constexpr std::uint32_t kOpMask = (1u << kOpBits) - 1;
static_assert(static_cast<std::uint32_t>(Graphics::Op::EndFill) <= kOpMask);

} // namespace

void Graphics::CommandList::push(const Command& command)
{
    std::uint32_t rest = 0;
    switch (command.op) {
    case Op::CurveTo:
        // The offset is taken before the numbers are appended: with 5 doubles in m_more, the curve
        // keeps 5 and its anchor lands at 5 and 6.
        rest = static_cast<std::uint32_t>(m_more.size());
        m_more.push_back(command.c);
        m_more.push_back(command.d);
        break;
    case Op::LineStyle:
        rest = static_cast<std::uint32_t>(m_more.size());
        m_more.push_back(command.c);
        break;
    case Op::BeginFill:
        rest = static_cast<std::uint32_t>(std::max(command.fillIndex, 0));
        break;
    default:
        break;
    }
    // A CurveTo (2) with offset 5 packs to 2 | 40 = 42; reading back, 42 & 7 is 2 and 42 >> 3 is
    // 5. Heads and pairs are appended together, so one index serves both.
    m_heads.push_back(static_cast<std::uint32_t>(command.op) | (rest << kOpBits));
    m_pairs.emplace_back(command.a, command.b);
}

// Rebuilds a Command from the three arrays without a bounds check; index must be below size().
Graphics::Command Graphics::CommandList::operator[](std::size_t index) const
{
    const std::uint32_t head = m_heads[index];
    Command command{static_cast<Op>(head & kOpMask)};
    const QPointF& pair = m_pairs[index];
    command.a = pair.x();
    command.b = pair.y();
    const std::size_t rest = head >> kOpBits;
    switch (command.op) {
    case Op::CurveTo:
        command.c = m_more[rest];
        command.d = m_more[rest + 1];
        break;
    case Op::LineStyle:
        command.c = m_more[rest];
        break;
    case Op::BeginFill:
        command.fillIndex = static_cast<int>(rest);
        break;
    default:
        break;
    }
    return command;
}

std::size_t Graphics::CommandList::byteSize() const
{
    return m_heads.capacity() * sizeof(std::uint32_t) + m_pairs.capacity() * sizeof(QPointF) +
           m_more.capacity() * sizeof(double);
}

void Graphics::CommandList::clear()
{
    m_heads.clear();
    m_pairs.clear();
    m_more.clear();
}

void Graphics::push(const Command& command)
{
    m_commands.push(command);
}

// Line style and open fill are reset too, so strokes need a new lineStyle() afterwards. The old
// bounds are saved first because the owner is told which area has just become empty.
void Graphics::clear()
{
    const QRectF old = m_bounds;
    m_commands.clear();
    m_fills.clear();
    ++m_generation;
    m_bounds = QRectF();
    m_pen = QPointF();
    m_figureStart = QPointF();
    m_fillStart = QPointF();
    m_hasLine = false;
    m_lineWidth = 0.0;
    m_fillOpen = false;
    m_owner.graphicsChanged(old);
}

void Graphics::lineStyle(double thickness, std::uint32_t color, double alpha)
{
    // The comparison alone would let NaN through, hence the separate finiteness test.
    if (!std::isfinite(thickness) || thickness < 0.0) {
        noLineStyle();
        return;
    }
    Command command{Op::LineStyle};
    command.a = std::min(thickness, 1024.0);
    command.b = static_cast<double>(color & 0xffffffu);
    command.c = std::isfinite(alpha) ? std::clamp(alpha, 0.0, 1.0) : 1.0;
    push(command);
    m_hasLine = true;
    m_lineWidth = command.a;
}

void Graphics::noLineStyle()
{
    push(Command{Op::NoLineStyle});
    m_hasLine = false;
    m_lineWidth = 0.0;
}

void Graphics::beginFill(std::uint32_t color, double alpha)
{
    // A fill still open is ended first, so fills never nest in the list.
    endFill();
    Fill fill;
    fill.color = colorOf(color, alpha);
    m_fills.push_back(fill);
    Command command{Op::BeginFill};
    command.fillIndex = static_cast<int>(m_fills.size()) - 1;
    push(command);
    m_fillOpen = true;
    m_fillStart = m_pen;
}

void Graphics::beginGradientFill(GradientType type, const std::vector<std::uint32_t>& colors,
                                 const std::vector<double>& alphas,
                                 const std::vector<double>& ratios, const QTransform& matrix)
{
    endFill();
    Fill fill;
    fill.gradient = true;
    fill.type = type;
    fill.matrix = matrix.isInvertible() ? matrix : QTransform();
    const std::size_t count = std::min({colors.size(), alphas.size(), ratios.size()});
    double last = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        // A non-finite ratio repeats the previous stop. Ratios 0, 204, 102 become 0, 0.8, 0.8.
        const double ratio =
            std::isfinite(ratios[i]) ? std::clamp(ratios[i], 0.0, 255.0) / 255.0 : last;
        last = std::max(last, ratio); // stops must not go backwards
        fill.colors.push_back(colorOf(colors[i], alphas[i]));
        fill.ratios.push_back(last);
    }
    m_fills.push_back(fill);
    Command command{Op::BeginFill};
    command.fillIndex = static_cast<int>(m_fills.size()) - 1;
    push(command);
    m_fillOpen = true;
    m_fillStart = m_pen;
}

void Graphics::endFill()
{
    if (!m_fillOpen) {
        return;
    }
    push(Command{Op::EndFill});
    m_fillOpen = false;
}

void Graphics::moveTo(double x, double y)
{
    if (!finite({x, y})) {
        return;
    }
    Command command{Op::MoveTo};
    command.a = x;
    command.b = y;
    push(command);
    m_pen = QPointF(x, y);
    m_figureStart = m_pen;
    m_fillStart = m_pen;
}

// Shared end of lineTo and curveTo, with extent the box of the new segment. The command must
// already be pushed, and m_pen must still be the segment's start, because the fill's triangle is
// built from it.
void Graphics::segmentTo(const QPointF& to, const QRectF& extent)
{
    QRectF dirty;
    if (m_hasLine) {
        const double margin = strokeMargin();
        dirty = extent.adjusted(-margin, -margin, margin, margin);
    }
    if (m_fillOpen) {
        // The fill shows closed back to its figure's start: only this triangle changes.
        dirty = dirty.united(extent.united(boxOf({m_fillStart, m_pen, to})).adjusted(-1, -1, 1, 1));
    }
    m_pen = to;
    // With neither line nor fill the segment is invisible: the pen has moved, but bounds and owner
    // are left alone.
    if (dirty.isNull()) {
        return;
    }
    m_bounds = m_bounds.united(dirty);
    m_owner.graphicsChanged(dirty);
}

void Graphics::lineTo(double x, double y)
{
    if (!finite({x, y})) {
        return;
    }
    Command command{Op::LineTo};
    command.a = x;
    command.b = y;
    push(command);
    const QPointF to(x, y);
    segmentTo(to, boxOf({m_pen, to}));
}

void Graphics::curveTo(double controlX, double controlY, double anchorX, double anchorY)
{
    if (!finite({controlX, controlY, anchorX, anchorY})) {
        return;
    }
    Command command{Op::CurveTo};
    command.a = controlX;
    command.b = controlY;
    command.c = anchorX;
    command.d = anchorY;
    push(command);
    const QPointF to(anchorX, anchorY);
    // A quadratic curve stays inside the triangle of its start, control and end points, so their
    // box bounds it without solving for extremes.
    segmentTo(to, boxOf({m_pen, QPointF(controlX, controlY), to}));
}

void Graphics::drawRect(double x, double y, double width, double height)
{
    if (!finite({x, y, width, height})) {
        return;
    }
    moveTo(x, y);
    lineTo(x + width, y);
    lineTo(x + width, y + height);
    lineTo(x, y + height);
    lineTo(x, y);
}

namespace {

// Appends a 90-degree arc of an ellipse as two quadratic curves.
void quarterArc(Graphics& graphics, double cx, double cy, double rx, double ry, double start)
{
    // Only curves are appended, so the pen must already stand at the arc's start.
    for (int half = 0; half < 2; ++half) {
        const double a0 = start + half * M_PI / 4.0;
        const double mid = a0 + M_PI / 8.0;
        const double a1 = a0 + M_PI / 4.0;
        // The control point lies where the tangents at both ends meet, 1 / cos(22.5°) or about
        // 1.082 radii from the centre.
        graphics.curveTo(cx + rx * std::cos(mid) * kArcControl,
                         cy + ry * std::sin(mid) * kArcControl, cx + rx * std::cos(a1),
                         cy + ry * std::sin(a1));
    }
}

} // namespace

void Graphics::drawRoundRect(double x, double y, double width, double height, double ellipseWidth,
                             double ellipseHeight)
{
    // Settled before the check below, so a NaN height takes the width's value instead of rejecting
    // the call.
    if (ellipseHeight < 0.0 || !std::isfinite(ellipseHeight)) {
        ellipseHeight = ellipseWidth;
    }
    if (!finite({x, y, width, height, ellipseWidth})) {
        return;
    }
    // Radii stop at half the side: a width of 100 with ellipseWidth 120 gives 50, not 60, and the
    // straight edge shrinks to nothing.
    const double rx = std::clamp(ellipseWidth / 2.0, 0.0, std::abs(width) / 2.0);
    const double ry = std::clamp(ellipseHeight / 2.0, 0.0, std::abs(height) / 2.0);
    if (rx <= 0.0 || ry <= 0.0) {
        drawRect(x, y, width, height);
        return;
    }
    moveTo(x + rx, y);
    lineTo(x + width - rx, y);
    quarterArc(*this, x + width - rx, y + ry, rx, ry, -M_PI / 2.0);
    lineTo(x + width, y + height - ry);
    quarterArc(*this, x + width - rx, y + height - ry, rx, ry, 0.0);
    lineTo(x + rx, y + height);
    quarterArc(*this, x + rx, y + height - ry, rx, ry, M_PI / 2.0);
    lineTo(x, y + ry);
    quarterArc(*this, x + rx, y + ry, rx, ry, M_PI);
}

void Graphics::drawEllipse(double x, double y, double width, double height)
{
    if (!finite({x, y, width, height})) {
        return;
    }
    const double rx = width / 2.0;
    const double ry = height / 2.0;
    const double cx = x + rx;
    const double cy = y + ry;
    // Angle 0 is the rightmost point, where the first quarter starts.
    moveTo(cx + rx, cy);
    for (int quarter = 0; quarter < 4; ++quarter) {
        quarterArc(*this, cx, cy, rx, ry, quarter * M_PI / 2.0);
    }
}

void Graphics::drawCircle(double x, double y, double radius)
{
    drawEllipse(x - radius, y - radius, 2 * radius, 2 * radius);
}

QTransform Graphics::createGradientBox(double width, double height, double rotation, double tx,
                                       double ty)
{
    // The gradient square is 1638.4 wide (2 × 819.2). For width 200 and no rotation, x = 819.2
    // maps to 100 + tx + 100, the box's right edge.
    const double sx = width / 1638.4;
    const double sy = height / 1638.4;
    const double c = std::cos(rotation);
    const double s = std::sin(rotation);
    // Rotation acts on the gradient square first, then the scaling, then the move to the box's
    // centre.
    return QTransform(c * sx, s * sy, -s * sx, c * sy, tx + width / 2.0, ty + height / 2.0);
}

} // namespace platform::display
