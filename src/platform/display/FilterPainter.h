#pragma once

#include "platform/display/BlurFilter.h"
#include "platform/display/BoxBlur.h"

#include <QImage>
#include <QRect>
#include <QTransform>

#include <functional>
#include <vector>

class QPainter;

namespace platform::display {

// Helpers for painting at device pixels, shared by the filtered and the cached paths.

// The whole pixels that rect touches within limit, grown by margin first; safe for rects far
// beyond the int range.
QRect clippedPixelRect(const QRectF& rect, const QRect& limit, int margin = 0);
// The painter's device area in device pixels.
QRect deviceArea(const QPainter& painter);
// The world transform under which the painter's coordinates are its device's own pixels. A
// painter of a child widget draws into its window with an offset beneath any world transform,
// so the identity (or a bare 1 / device pixel ratio) would land that far off.
QTransform devicePixelWorldTransform(const QPainter& painter);
// The blurs of filters at the painter's device scale.
std::vector<BoxBlur> deviceBlurs(const QTransform& deviceTransform,
                                 const std::vector<BlurFilter>& filters);
// Draws image with its top-left pixel at device pixel topLeft, one image pixel per device
// pixel, at the painter's opacity and clip.
// With a source rectangle, only that part is drawn, at topLeft + source.topLeft().
void drawAtDevicePixels(QPainter& painter, const QImage& image, const QPoint& topLeft,
                        const QRect& source = QRect());
// Draws the part of image, its top-left pixel at device pixel topLeft, that the painter's clip
// reaches (all of it without a clip), one image pixel per device pixel.
void drawClippedAtDevicePixels(QPainter& painter, const QImage& image, const QPoint& topLeft);
// Paints content (which draws in the painter's current coordinates) into an offscreen image
// of the device area that localBounds covers, blurs it and draws it.
void paintThroughFilters(QPainter& painter, const QRectF& localBounds,
                         const std::vector<BlurFilter>& filters,
                         const std::function<void(QPainter&)>& content);

} // namespace platform::display
