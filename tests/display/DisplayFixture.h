/*
 * Paints one display object onto a blank image and reads single pixels back as numbers. Tests hand
 * the image from renderToImage to argbAt or alphaAt, or compare whole images.
 */
#pragma once

#include "platform/display/Container.h"
#include "platform/display/Render.h"
#include "platform/display/Shape.h"

#include <QImage>
#include <QPainter>

#include <cstdint>
#include <memory>

namespace displaytest {

using namespace platform::display;

// Paints object (with its own transform, alpha and filters) onto a fresh image.
inline QImage renderToImage(const DisplayObject& object, QSize size = QSize(200, 200),
                            QColor background = Qt::transparent,
                            const QTransform& view = QTransform())
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(background);
    QPainter painter(&image);
    painter.setTransform(view);
    render(painter, object);
    // The painter lets go of the image before it is returned.
    painter.end();
    return image;
}

inline std::uint32_t argbAt(const QImage& image, int x, int y)
{
    return image.pixelColor(x, y).rgba();
}

inline int alphaAt(const QImage& image, int x, int y)
{
    return image.pixelColor(x, y).alpha();
}

inline std::shared_ptr<Shape> strokeShape(double width, std::uint32_t color, double alpha = 1.0)
{
    auto shape = std::make_shared<Shape>();
    // Only the line style is set here; the shape stays empty until the caller adds moves and
    // lines.
    shape->graphics().lineStyle(width, color, alpha);
    return shape;
}

} // namespace displaytest
