/*
 * Draws content through blurs: it is rendered into an offscreen image in device pixels, blurred
 * there, and drawn back with one image pixel per device pixel. paintThroughFilters() runs that
 * sequence; the helpers convert between the painter's coordinates and device pixels and limit the
 * work to what can show. The caller's painter gets its own transform back after each draw.
 */
#include "platform/display/FilterPainter.h"

#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace platform::display {

QRect clippedPixelRect(const QRectF& rect, const QRect& limit, int margin)
{
    if (rect.isNull() || limit.isEmpty() || !std::isfinite(rect.left()) ||
        !std::isfinite(rect.top()) || !std::isfinite(rect.right()) ||
        !std::isfinite(rect.bottom())) {
        return QRect();
    }
    const QRectF grown = rect.normalized().adjusted(-margin, -margin, margin, margin);
    // Clipped while still in floating point, so a huge but finite rect cannot overflow the int
    // conversion below. With margin 2, a span of 10.3 to 20.6 grows to 8.3 to 22.6 and is then
    // rounded outwards to 8 to 23.
    const QRectF clipped = grown & QRectF(limit);
    if (clipped.isEmpty()) {
        return QRect();
    }
    return clipped.toAlignedRect() & limit;
}

QRect deviceArea(const QPainter& painter)
{
    const QPaintDevice* device = painter.device();
    if (!device) {
        return QRect();
    }
    const double ratio = device->devicePixelRatioF();
    return QRect(0, 0, static_cast<int>(std::ceil(device->width() * ratio)),
                 static_cast<int>(std::ceil(device->height() * ratio)));
}

QTransform devicePixelWorldTransform(const QPainter& painter)
{
    // The device transform is the world transform followed by the device's own offset and
    // pixel ratio; undoing the latter leaves device pixels.
    bool invertible = false;
    const QTransform toLogical = painter.deviceTransform().inverted(&invertible);
    if (invertible) {
        // Set as the world transform, this cancels whatever the painter applies after it; at a
        // pixel ratio of 2 that is a scale of 0.5.
        return toLogical * painter.worldTransform();
    }
    const QPaintDevice* device = painter.device();
    const double ratio = device ? device->devicePixelRatioF() : 1.0;
    return QTransform::fromScale(1.0 / ratio, 1.0 / ratio);
}

std::vector<BoxBlur> deviceBlurs(const QTransform& deviceTransform,
                                 const std::vector<BlurFilter>& filters)
{
    // The lengths of the mapped unit axes, so that rotation does not hide the scale: at 90 degrees
    // and scale 2, m11 is 0 but the length is still 2.
    const double scaleX = std::hypot(deviceTransform.m11(), deviceTransform.m12());
    const double scaleY = std::hypot(deviceTransform.m21(), deviceTransform.m22());
    std::vector<BoxBlur> blurs;
    for (const BlurFilter& filter : filters) {
        blurs.push_back(BoxBlur::fromFilter(filter, scaleX, scaleY));
    }
    return blurs;
}

void drawAtDevicePixels(QPainter& painter, const QImage& image, const QPoint& topLeft,
                        const QRect& source)
{
    painter.save();
    painter.setWorldTransform(devicePixelWorldTransform(painter));
    if (source.isNull()) {
        painter.drawImage(QPointF(topLeft), image);
    } else {
        painter.drawImage(QPointF(topLeft + source.topLeft()), image, source);
    }
    painter.restore();
}

void drawClippedAtDevicePixels(QPainter& painter, const QImage& image, const QPoint& topLeft)
{
    QRect source = image.rect();
    if (painter.hasClipping()) {
        // The clip is mapped to device pixels, widened by one and shifted into image coordinates.
        // For an image at x 100 and a clip from 120 to 140, columns 19 to 41 are drawn.
        source &= painter.deviceTransform()
                      .mapRect(painter.clipBoundingRect())
                      .toAlignedRect()
                      .adjusted(-1, -1, 1, 1)
                      .translated(-topLeft);
    }
    // Needed because drawAtDevicePixels() takes a null source to mean the whole image, which is
    // what a clip missing the image would otherwise produce.
    if (!source.isEmpty()) {
        drawAtDevicePixels(painter, image, topLeft, source);
    }
}

void paintThroughFilters(QPainter& painter, const QRectF& localBounds,
                         const std::vector<BlurFilter>& filters,
                         const std::function<void(QPainter&)>& content)
{
    if (localBounds.isNull()) {
        return;
    }
    const QTransform device = painter.deviceTransform();
    const std::vector<BoxBlur> blurs = deviceBlurs(device, filters);
    // The spread is used twice below: it widens the device area, since content just outside can
    // blur into view, and the content's bounds, since the blur reaches past them.
    const QMargins spread = blurSpread(blurs);
    // Only what can reach the visible area is painted.
    const QRect area =
        clippedPixelRect(device.mapRect(localBounds), deviceArea(painter).marginsAdded(spread),
                         std::max(spread.left(), spread.top()));
    if (area.isEmpty()) {
        return;
    }
    QImage offscreen(area.size(), QImage::Format_ARGB32_Premultiplied);
    offscreen.fill(Qt::transparent);
    {
        // A new painter starts at opacity 1, so the caller's opacity is applied once, when the
        // result is drawn. The scope ends this painter before applyBlurs() changes the image.
        QPainter inner(&offscreen);
        inner.setRenderHints(painter.renderHints());
        inner.setTransform(device * QTransform::fromTranslate(-area.x(), -area.y()));
        content(inner);
    }
    applyBlurs(offscreen, blurs);
    drawAtDevicePixels(painter, offscreen, area.topLeft());
}

} // namespace platform::display
