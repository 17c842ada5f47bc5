#pragma once

#include "platform/display/DisplayObject.h"

#include <QImage>
#include <QTransform>

namespace platform::display {

// A node that shows a premultiplied image made for one device scale, such as a layer's
// flattened raster: toLocal places the image's pixel grid in the node's coordinates. Where the
// painter's device grid is that grid moved by whole pixels, the pixels are copied as they are;
// elsewhere the image is drawn transformed, with smoothing.
class RasterImage final : public DisplayObject {
public:
    RasterImage(QImage image, const QTransform& toLocal);
    ~RasterImage() override;

    const QImage& image() const { return m_image; }
    const QTransform& toLocal() const { return m_toLocal; }

    QRectF bounds() const override;
    void paintContent(QPainter& painter) const override;

private:
    QImage m_image;
    QTransform m_toLocal;
};

} // namespace platform::display
