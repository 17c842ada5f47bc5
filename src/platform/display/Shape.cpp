#include "platform/display/Shape.h"

#include "platform/display/FilterPainter.h"
#include "platform/display/GraphicsRaster.h"

#include <QPaintDevice>
#include <QPainter>

namespace platform::display {

namespace {

// Raster devices (images, widgets) get the cache; others (pictures, printers) the vectors.
bool cachable(const QPainter& painter)
{
    const QPaintDevice* device = painter.device();
    if (!device) {
        return false;
    }
    const int type = device->devType();
    return type == QInternal::Image || type == QInternal::Widget || type == QInternal::Pixmap;
}

} // namespace

Shape::Shape() : m_graphics(*this) {}

Shape::~Shape() = default;

QRectF Shape::bounds() const
{
    return m_graphics.bounds();
}

void Shape::paintContent(QPainter& painter) const
{
    if (m_graphics.isEmpty()) {
        return;
    }
    if (cachable(painter)) {
        if (!m_raster) {
            m_raster = std::make_unique<GraphicsRaster>();
        }
        if (m_raster->paint(painter, m_graphics, {})) {
            return;
        }
    }
    paintGraphicsDirect(painter, m_graphics);
}

void Shape::paintFiltered(QPainter& painter) const
{
    if (m_graphics.isEmpty()) {
        return;
    }
    if (cachable(painter)) {
        if (!m_raster) {
            m_raster = std::make_unique<GraphicsRaster>();
        }
        if (m_raster->paint(painter, m_graphics, filters())) {
            return;
        }
    }
    paintThroughFilters(painter, bounds(), filters(), [this](QPainter& offscreen) {
        paintGraphicsDirect(offscreen, m_graphics);
    });
}

} // namespace platform::display
