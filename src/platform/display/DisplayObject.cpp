/*
 * Keeps a display-list node's placement, opacity, visibility and filters, and turns changes to
 * them into dirty rectangles for its parent. A setter that affects drawing returns early when the
 * value stays the same; otherwise it stores the value and reports an area in the parent's
 * coordinates through childChanged(). A node without a parent changes silently. Painting with
 * filters goes to paintThroughFilters(), with paintContent() supplying the pixels.
 */
#include "platform/display/DisplayObject.h"

#include "platform/display/Container.h"
#include "platform/display/FilterPainter.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace platform::display {

namespace {

double finiteOr(double value, double fallback)
{
    return std::isfinite(value) ? value : fallback;
}

} // namespace

DisplayObject::~DisplayObject() = default;

// The growth is summed because each filter blurs the output of the one before. A blurX of 5 at
// quality 2 gives 2 * ceil(2.5) = 6, plus the fixed 1, so 7 units on the left and right. A null
// rect stays null, so a node that draws nothing gains no area.
QRectF expandedByFilters(const QRectF& rect, const std::vector<BlurFilter>& filters)
{
    if (rect.isNull() || filters.empty()) {
        return rect;
    }
    double dx = 0.0;
    double dy = 0.0;
    for (const BlurFilter& blur : filters) {
        const int passes = std::clamp(blur.quality, 0, 15);
        dx += passes * std::ceil(std::clamp(finiteOr(blur.blurX, 0.0), 0.0, 255.0) / 2.0);
        dy += passes * std::ceil(std::clamp(finiteOr(blur.blurY, 0.0), 0.0, 255.0) / 2.0);
    }
    return rect.adjusted(-dx - 1, -dy - 1, dx + 1, dy + 1);
}

QTransform DisplayObject::transform() const
{
    return QTransform(m_scaleX, 0, 0, m_scaleY, m_x, m_y);
}

QTransform DisplayObject::concatenatedTransform() const
{
    QTransform result = transform();
    for (const DisplayObject* node = m_parent; node; node = node->parent()) {
        // QTransform applies the left factor first, so the node's own transform stays leftmost and
        // the ancestors follow from the inside out.
        result *= node->transform();
    }
    return result;
}

QPointF DisplayObject::localToGlobal(const QPointF& point) const
{
    return concatenatedTransform().map(point);
}

QPointF DisplayObject::globalToLocal(const QPointF& point) const
{
    bool invertible = false;
    const QTransform inverse = concatenatedTransform().inverted(&invertible);
    // A scale of 0 on the node or an ancestor leaves no inverse; the point then comes back
    // unchanged.
    return invertible ? inverse.map(point) : point;
}

QRectF DisplayObject::boundsInParent() const
{
    const QRectF own = bounds();
    if (own.isNull()) {
        return own;
    }
    return transform().mapRect(expandedByFilters(own, m_filters));
}

void DisplayObject::setX(double x)
{
    setPosition(x, m_y);
}

void DisplayObject::setY(double y)
{
    setPosition(m_x, y);
}

void DisplayObject::setPosition(double x, double y)
{
    x = finiteOr(x, m_x);
    y = finiteOr(y, m_y);
    if (x == m_x && y == m_y) {
        return;
    }
    // Must be read before the fields change: the union then covers both the pixels to erase and
    // those to draw. Moving a node 10 wide from x 0 to 30 reports 0 to 40.
    const QRectF before = boundsInParent();
    m_x = x;
    m_y = y;
    if (m_parent && m_visible) {
        m_parent->childChanged(*this, before.united(boundsInParent()));
    }
}

void DisplayObject::setScaleX(double scale)
{
    setScale(scale, m_scaleY);
}

void DisplayObject::setScaleY(double scale)
{
    setScale(m_scaleX, scale);
}

void DisplayObject::setScale(double scaleX, double scaleY)
{
    scaleX = finiteOr(scaleX, m_scaleX);
    scaleY = finiteOr(scaleY, m_scaleY);
    if (scaleX == m_scaleX && scaleY == m_scaleY) {
        return;
    }
    const QRectF before = boundsInParent();
    m_scaleX = scaleX;
    m_scaleY = scaleY;
    if (m_parent && m_visible) {
        m_parent->childChanged(*this, before.united(boundsInParent()));
    }
}

void DisplayObject::setAlpha(double alpha)
{
    alpha = std::clamp(finiteOr(alpha, m_alpha), 0.0, 1.0);
    if (alpha == m_alpha) {
        return;
    }
    m_alpha = alpha;
    if (m_parent && m_visible) {
        m_parent->childChanged(*this, boundsInParent());
    }
}

void DisplayObject::setVisible(bool visible)
{
    if (visible == m_visible) {
        return;
    }
    m_visible = visible;
    // No test of m_visible here, unlike in the other setters: hiding has to report the area to
    // erase, and showing covers changes that went unreported while hidden.
    if (m_parent) {
        m_parent->childChanged(*this, boundsInParent());
    }
}

void DisplayObject::setFilters(std::vector<BlurFilter> filters)
{
    if (filters == m_filters) {
        return;
    }
    const QRectF before = boundsInParent();
    m_filters = std::move(filters);
    if (m_parent && m_visible) {
        m_parent->childChanged(*this, before.united(boundsInParent()));
    }
}

void DisplayObject::invalidate(const QRectF& rect) const
{
    if (m_parent && m_visible && !rect.isNull()) {
        // The filters grow the rect in own units before the transform scales it, the same order as
        // in boundsInParent().
        m_parent->childChanged(*this, transform().mapRect(expandedByFilters(rect, m_filters)));
    }
}

void DisplayObject::invalidateAll() const
{
    invalidate(bounds());
}

void DisplayObject::paintFiltered(QPainter& painter) const
{
    paintThroughFilters(painter, bounds(), m_filters,
                        [this](QPainter& offscreen) { paintContent(offscreen); });
}

} // namespace platform::display
