#pragma once

#include "platform/display/DisplayObject.h"
#include "platform/display/Graphics.h"

#include <memory>

namespace platform::display {

class GraphicsRaster;

// A vector node: draws its Graphics command list. Its raster is cached per device transform
// and brought up to date incrementally as commands are appended, so a long stroke drawn tick
// by tick costs a constant amount per tick, and a stroke of one line style at an alpha below
// 1 shows no darker overlaps where its segments meet.
class Shape final : public DisplayObject {
public:
    Shape();
    ~Shape() override;

    Graphics& graphics() { return m_graphics; }
    const Graphics& graphics() const { return m_graphics; }

    QRectF bounds() const override;
    void paintContent(QPainter& painter) const override;
    void paintFiltered(QPainter& painter) const override;
    void releaseCaches() const override;

private:
    friend class Graphics;
    void graphicsChanged(const QRectF& rect) { invalidate(rect); }
    // Paints through the cached raster (or, for a paint marked by PaintOnce, through the raster
    // held when it fits, else once without keeping one); false when the vectors must serve.
    bool paintRaster(QPainter& painter, const std::vector<BlurFilter>& filters) const;

    Graphics m_graphics;
    mutable std::unique_ptr<GraphicsRaster> m_raster;
};

} // namespace platform::display
