#pragma once

#include "drawing/TypeDrawAll.h"

#include "platform/display/Container.h"

#include <QImage>
#include <QTransform>

#include <cstdint>
#include <memory>

namespace platform::display {
class Shape;
}

namespace drawing {

// The pen of a smoothed stroke: the curve from point 0 through the midpoints of points 1 …
// last − 1 to point last, drawn as quadratic curves whose control points are the points.
//
// Showing the curve one point further changes only its last segment, so the pen keeps the
// curves that end on midpoints in a settled shape that only grows (its raster is brought up
// to date incrementally) and only the last curve in a shape of its own, redrawn on each
// change. The two shapes are one stroke: below full opacity they are painted together at full
// opacity into an image of their own, kept between paints and brought up to date only where
// they changed, which is composited once, so they never darken where they meet.
// It is a single node on the layer.
class CurvePen final : public platform::display::Container {
public:
    CurvePen();
    ~CurvePen() override;

    // The line style of the stroke; takes effect from the next showCurve.
    void setStyle(double width, std::uint32_t color);
    // Empties the pen.
    void clearCurve();
    // Shows the curve for the given last index (at least 1) over points; last = 0 shows only
    // the move to point 0, that is nothing. Reuses what is settled when the curve only grew.
    void showCurve(const Points& points, int last);

    void paintContent(QPainter& painter) const override;
    void releaseCaches() const override;

    // The number of curve segments settled so far.
    int settledSegments() const { return m_settledSegments; }

protected:
    void contentChanged(const QRectF& rect) override;

private:
    void restart(const Points& points);
    // Paints body and tail at full opacity into an image for the painter's scale, made (when
    // mayMake) or brought up to date as needed; false when there is none for that scale.
    bool paintComposite(QPainter& painter, bool mayMake) const;

    std::shared_ptr<platform::display::Shape> m_body;
    std::shared_ptr<platform::display::Shape> m_tail;
    double m_width = 0;
    std::uint32_t m_color = 0;
    bool m_started = false;
    int m_settledSegments = 0;
    // The points the settled part was drawn from, to tell a grown curve from another one.
    const Points* m_source = nullptr;

    // The two parts together at full opacity, in key pixels (device pixels less the whole part
    // of the device position of the pen's origin) at one scale and fraction of a pixel.
    mutable QImage m_composite;
    mutable QRect m_compositeExtent;
    mutable QTransform m_compositeKey;
    mutable bool m_compositeValid = false;
    mutable QRectF m_changed; // own coordinates, since the composite was last brought up to date
};

} // namespace drawing
