/*
 * Shows a ready-made image, choosing at each paint between an exact pixel copy and a smoothed,
 * transformed draw.
 */
#include "platform/display/RasterImage.h"

#include "platform/display/FilterPainter.h"

#include <QPainter>

#include <cmath>

namespace platform::display {

namespace {

// Allows for rounding left by multiplied transforms: 35.9999999 counts as whole, 35.99 does not.
bool whole(double value)
{
    return std::abs(value - std::round(value)) < 1e-6;
}

} // namespace

RasterImage::RasterImage(QImage image, const QTransform& toLocal)
    : m_image(std::move(image)), m_toLocal(toLocal)
{
}

RasterImage::~RasterImage() = default;

QRectF RasterImage::bounds() const
{
    if (m_image.isNull()) {
        return QRectF();
    }
    return m_toLocal.mapRect(QRectF(m_image.rect()));
}

void RasterImage::paintContent(QPainter& painter) const
{
    if (m_image.isNull()) {
        return;
    }
    // The image's scale and the painter's may cancel out: a toLocal scale of 0.5 under a device
    // scale of 2 leaves a pure translation, which can be copied.
    const QTransform toDevice = m_toLocal * painter.deviceTransform();
    if (toDevice.type() <= QTransform::TxTranslate && whole(toDevice.dx()) &&
        whole(toDevice.dy())) {
        drawClippedAtDevicePixels(painter, m_image,
                                  QPoint(static_cast<int>(std::lround(toDevice.dx())),
                                         static_cast<int>(std::lround(toDevice.dy()))));
        return;
    }
    painter.save();
    // Combined with the current transform, not put in its place.
    painter.setTransform(m_toLocal, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QPointF(0, 0), m_image);
    painter.restore();
}

} // namespace platform::display
