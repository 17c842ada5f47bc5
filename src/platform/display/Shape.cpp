/*
 * Paints a vector node from a cached raster on pixel devices, and from its commands elsewhere.
 * paintContent() and paintFiltered() both try paintRaster() first and draw the vectors only when
 * it returns false.
 */
#include "platform/display/Shape.h"

#include "platform/display/FilterPainter.h"
#include "platform/display/GraphicsRaster.h"
#include "platform/display/PaintOnce.h"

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

bool Shape::paintRaster(QPainter& painter, const std::vector<BlurFilter>& filters) const
{
    if (!cachable(painter)) {
        return false;
    }
    if (PaintOnce::active()) {
        // Passing false for rebuild keeps a raster held for another scale from being replaced by
        // this one-off paint.
        if (m_raster && m_raster->paint(painter, m_graphics, filters, false)) {
            return true;
        }
        return GraphicsRaster::paintOnce(painter, m_graphics, filters);
    }
    if (!m_raster) {
        // Made on the first repeated paint, so a shape painted only under PaintOnce holds no
        // raster.
        m_raster = std::make_unique<GraphicsRaster>();
    }
    return m_raster->paint(painter, m_graphics, filters);
}

void Shape::paintContent(QPainter& painter) const
{
    if (m_graphics.isEmpty() || paintRaster(painter, {})) {
        return;
    }
    paintGraphicsDirect(painter, m_graphics);
}

void Shape::paintFiltered(QPainter& painter) const
{
    if (m_graphics.isEmpty() || paintRaster(painter, filters())) {
        return;
    }
    // The direct path knows nothing of filters, so the vectors are handed over as a callback that
    // draws them offscreen.
    paintThroughFilters(painter, bounds(), filters(), [this](QPainter& offscreen) {
        paintGraphicsDirect(offscreen, m_graphics);
    });
}

void Shape::releaseCaches() const
{
    // The commands stay in m_graphics, so a later paint can build the raster again.
    m_raster.reset();
}

} // namespace platform::display
