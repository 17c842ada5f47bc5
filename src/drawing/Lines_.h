#pragma once

#include "drawing/WalkTool.h"

namespace platform::display {
class Shape;
}

namespace drawing {

// The straight line of "LINE": one segment from the use's first point (the anchor, never
// clamped) to the latest point drawn, in exactly one shape per run, added by swichOn. A run
// that starts past the first point draws the segment to its start point at once, so that a
// resumed line does not vanish until its next tick.
class Lines_ final : public WalkTool {
    Q_OBJECT

public:
    Lines_(std::shared_ptr<platform::display::Container> layer, const TypeTool& record,
           PointsPtr points, double minWidth, double minHeight);
    ~Lines_() override;

    double lineX() const { return m_lineX; }
    double lineY() const { return m_lineY; }
    std::shared_ptr<platform::display::Shape> pen() const { return m_pen; }

protected:
    void setUp() override;
    void drawPoint(int index) override;
    void prepareEnd(bool instant) override;

private:
    double m_pxLines = 0;
    double m_lineColors = 0;
    double m_lineX = 0;
    double m_lineY = 0;
    std::shared_ptr<platform::display::Shape> m_pen;
};

} // namespace drawing
