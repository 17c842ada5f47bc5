/*
 * Draws a growing stroke as quadratic curves split over two child shapes and paints them as one.
 * showCurve appends newly settled curves to the body and rebuilds the tail; a new style, another
 * point list or a shorter curve makes it start the body again. At full opacity the children are
 * painted directly, otherwise through a kept composite or, failing that, a one-off image.
 * contentChanged gathers the changed area in m_changed, which paintComposite uses up when it
 * refreshes the composite.
 */
#include "drawing/CurvePen.h"

#include "platform/display/FilterPainter.h"
#include "platform/display/PaintOnce.h"
#include "platform/display/Shape.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace drawing {

using platform::display::Shape;

namespace {

// Beyond this side the composite is not kept (the one-off image serves, clipped to the device).
constexpr int kMaxCompositeSide = 8192;
// Room around the curve's area when the composite is made, so a growing curve rarely remakes it.
constexpr int kCompositeMargin = 64;

QPointF pointOf(const Points& points, int index)
{
    const TypeDrawAll& p = points[static_cast<std::size_t>(index)];
    return QPointF(p.x, p.y);
}

// Needs a point after index; showCurve asks for at most last − 2, so that point exists.
QPointF midpoint(const Points& points, int index)
{
    const QPointF a = pointOf(points, index);
    const QPointF b = pointOf(points, index + 1);
    return QPointF((a.x() + b.x()) / 2.0, (a.y() + b.y()) / 2.0);
}

} // namespace

CurvePen::CurvePen() : m_body(std::make_shared<Shape>()), m_tail(std::make_shared<Shape>())
{
    addChild(m_body);
    addChild(m_tail);
}

CurvePen::~CurvePen() = default;

void CurvePen::setStyle(double width, std::uint32_t color)
{
    if (width == m_width && color == m_color) {
        return;
    }
    m_width = width;
    m_color = color;
    // Curves already in the body keep their old style, so the next showCurve has to redraw them
    // from point 0.
    m_started = false;
}

void CurvePen::clearCurve()
{
    m_body->graphics().clear();
    m_tail->graphics().clear();
    m_started = false;
    m_settledSegments = 0;
    m_source = nullptr;
}

void CurvePen::restart(const Points& points)
{
    m_body->graphics().clear();
    m_body->graphics().lineStyle(m_width, m_color);
    const QPointF start = pointOf(points, 0);
    m_body->graphics().moveTo(start.x(), start.y());
    m_started = true;
    m_settledSegments = 0;
    // Only the address is kept and compared. Points changed in place are therefore not noticed,
    // and settled curves keep the coordinates they were drawn with.
    m_source = &points;
}

// For last = 4 the body holds the curves controlled by points 1 and 2, ending on the midpoints of
// 1–2 and 2–3, and the tail runs from there with control point 3 to point 4. Going on to last = 5
// adds just the curve of point 3 to the body and redraws the tail.
void CurvePen::showCurve(const Points& points, int last)
{
    last = std::min(last, static_cast<int>(points.size()) - 1);
    if (last < 0) {
        clearCurve();
        return;
    }
    // The curves k = 1 … last − 2 end on midpoints and stay when the curve grows.
    const int settled = std::max(0, last - 2);
    // Curves cannot be taken out of the body one by one, so a shorter curve means starting again.
    if (!m_started || m_source != &points || settled < m_settledSegments) {
        restart(points);
    }
    for (int k = m_settledSegments + 1; k <= settled; ++k) {
        const QPointF control = pointOf(points, k);
        const QPointF anchor = midpoint(points, k);
        m_body->graphics().curveTo(control.x(), control.y(), anchor.x(), anchor.y());
    }
    m_settledSegments = settled;

    m_tail->graphics().clear();
    if (last == 0) {
        return;
    }
    // With last = 1 the start and the control are both point 0, which gives a straight line to
    // point 1.
    const QPointF from = settled >= 1 ? midpoint(points, settled) : pointOf(points, 0);
    const QPointF control = pointOf(points, last - 1);
    const QPointF to = pointOf(points, last);
    m_tail->graphics().lineStyle(m_width, m_color);
    m_tail->graphics().moveTo(from.x(), from.y());
    m_tail->graphics().curveTo(control.x(), control.y(), to.x(), to.y());
}

void CurvePen::contentChanged(const QRectF& rect)
{
    m_changed |= rect;
}

void CurvePen::releaseCaches() const
{
    Container::releaseCaches();
    m_composite = QImage();
    // m_changed can stay as it is: an invalid composite is repainted over its whole extent, which
    // also resets it.
    m_compositeValid = false;
}

bool CurvePen::paintComposite(QPainter& painter, bool mayMake) const
{
    const QTransform device = painter.deviceTransform();
    // The composite serves only moves and scales, not rotation or shear. The limit on the offset
    // keeps the integer casts at the end in range.
    if (device.type() > QTransform::TxScale || !std::isfinite(device.dx()) ||
        !std::isfinite(device.dy()) || std::abs(device.dx()) > 1e7 || std::abs(device.dy()) > 1e7) {
        return false;
    }
    // An offset of 12.25 splits into 12 whole pixels and a fraction of 0.25 in the key. Moving the
    // pen by whole pixels thus leaves the key equal and the image usable.
    const double wholeX = std::floor(device.dx());
    const double wholeY = std::floor(device.dy());
    const QTransform key(device.m11(), 0, 0, device.m22(), device.dx() - wholeX,
                         device.dy() - wholeY);
    const QRectF local = bounds();
    if (local.isNull()) {
        // An empty pen counts as painted, so the caller does not try the offscreen way.
        return true;
    }
    const QRect needed = key.mapRect(local).toAlignedRect().adjusted(-2, -2, 2, 2);
    if (needed.width() > kMaxCompositeSide || needed.height() > kMaxCompositeSide) {
        return false;
    }
    QRect dirty;
    if (!m_compositeValid || !(key == m_compositeKey) || !m_compositeExtent.contains(needed)) {
        // Leaves before m_changed is cleared, so the pending changes are still known at the next
        // paint. A composite that still fits is used and refreshed even when none may be made.
        if (!mayMake) {
            return false;
        }
        m_compositeExtent = needed.adjusted(-kCompositeMargin, -kCompositeMargin, kCompositeMargin,
                                            kCompositeMargin);
        m_composite = QImage(m_compositeExtent.size(), QImage::Format_ARGB32_Premultiplied);
        m_composite.fill(Qt::transparent);
        m_compositeKey = key;
        m_compositeValid = true;
        dirty = m_compositeExtent;
    } else if (!m_changed.isNull()) {
        dirty = key.mapRect(m_changed).toAlignedRect().adjusted(-2, -2, 2, 2) & m_compositeExtent;
    }
    m_changed = QRectF();
    if (!dirty.isEmpty()) {
        const QRect inImage = dirty.translated(-m_compositeExtent.topLeft());
        QPainter inner(&m_composite);
        // Source mode replaces pixels, so filling with transparent really erases; source-over
        // would leave the old stroke in place.
        inner.setCompositionMode(QPainter::CompositionMode_Source);
        inner.fillRect(inImage, Qt::transparent);
        inner.setCompositionMode(QPainter::CompositionMode_SourceOver);
        // Repainting must stay inside the erased area, as soft edges outside it would be blended a
        // second time and darken. The clip is in image pixels and so is set before the transform.
        inner.setClipRect(inImage);
        inner.setRenderHints(painter.renderHints());
        inner.setTransform(
            key * QTransform::fromTranslate(-m_compositeExtent.x(), -m_compositeExtent.y()));
        Container::paintContent(inner);
    }
    // Puts back the whole pixels left out of the key: with 12 whole pixels and an extent starting
    // at -66, the image is drawn at -54.
    const QPoint origin(static_cast<int>(wholeX) + m_compositeExtent.x(),
                        static_cast<int>(wholeY) + m_compositeExtent.y());
    platform::display::drawClippedAtDevicePixels(painter, m_composite, origin);
    return true;
}

void CurvePen::paintContent(QPainter& painter) const
{
    if (painter.opacity() >= 1.0) {
        Container::paintContent(painter);
        return;
    }
    // Below full opacity the two parts are one stroke: painted together, then faded once.
    if (paintComposite(painter, !platform::display::PaintOnce::active())) {
        // While PaintOnce is active no new composite is made, but one that fits is still used.
        return;
    }
    // A copy (or a scale without a composite): painted together offscreen once.
    const QRectF local = bounds();
    if (local.isNull()) {
        return;
    }
    const QTransform device = painter.deviceTransform();
    // The image covers only what can be seen on the device, which bounds its size at large scales.
    QRect area = device.mapRect(local).toAlignedRect().adjusted(-2, -2, 2, 2) &
                 platform::display::deviceArea(painter);
    if (painter.hasClipping()) {
        // clipBoundingRect is in the painter's logical coordinates and has to be mapped to device
        // pixels first.
        area &= painter.deviceTransform().mapRect(painter.clipBoundingRect()).toAlignedRect();
    }
    if (area.isEmpty()) {
        return;
    }
    QImage offscreen(area.size(), QImage::Format_ARGB32_Premultiplied);
    offscreen.fill(Qt::transparent);
    {
        // The block ends the inner painter before its image is drawn.
        QPainter inner(&offscreen);
        inner.setRenderHints(painter.renderHints());
        inner.setTransform(device * QTransform::fromTranslate(-area.x(), -area.y()));
        Container::paintContent(inner);
    }
    platform::display::drawAtDevicePixels(painter, offscreen, area.topLeft());
}

} // namespace drawing
