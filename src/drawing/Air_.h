#pragma once

#include "drawing/WalkTool.h"

namespace platform::display {
class Shape;
}

namespace drawing {

// The airbrush of "AIR": a polyline in a pen blurred by BLUR_COEFF pixels on both axes at
// quality 2. The pen is added to the layer at construction, also when it stays empty (a
// colour of -1 gives it no line style, blur or opacity).
class Air_ final : public WalkTool {
    Q_OBJECT

public:
    static constexpr double BLUR_COEFF = 10;

    Air_(std::shared_ptr<platform::display::Container> layer, const TypeTool& record,
         PointsPtr points, double minWidth, double minHeight);
    ~Air_() override;

    std::shared_ptr<platform::display::Shape> pen() const { return m_pen; }

protected:
    void setUp() override;
    void drawPoint(int index) override;
    void prepareEnd(bool instant) override;

private:
    double m_pxLines = 0;
    double m_lineColors = 0;
    bool m_stroking = false;
    std::shared_ptr<platform::display::Shape> m_pen;
};

} // namespace drawing
