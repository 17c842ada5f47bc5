#pragma once

#include "drawing/WalkTool.h"

namespace platform::display {
class DisplayObject;
class Shape;
} // namespace platform::display

namespace drawing {

class CurvePen;

// The freehand pen of "DRAW": a polyline (line types 0 and 2) or a smoothed curve through
// the midpoints of the points (1 and 3), in one pen added to the layer by swichOn when the
// colour is above -1. With colour -1 nothing is drawn, but the walk and its reports run.
//
// The smoothed curve is held by a CurvePen, which keeps everything but its last segment
// settled, so a tick costs the same at any length of the stroke.
class Draw_ final : public WalkTool {
    Q_OBJECT

public:
    Draw_(std::shared_ptr<platform::display::Container> layer, const TypeTool& record,
          PointsPtr points, double minWidth, double minHeight);
    ~Draw_() override;

    double alphaLines() const { return m_alphaLines; }
    std::int32_t lineType() const { return m_lineType; }
    // The pen put on the layer (null before swichOn, and when the colour is -1).
    std::shared_ptr<platform::display::DisplayObject> pen() const;

protected:
    void setUp() override;
    void drawPoint(int index) override;
    void drawAtOnce(int first, int last) override;
    void finishAnimated() override;
    void prepareEnd(bool instant) override;

private:
    bool isPolyline() const { return m_lineType == 0 || m_lineType == 2; }
    bool isSmoothed() const { return m_lineType == 1 || m_lineType == 3; }
    void drawCurve(int last);

    double m_pxLines = 0;
    double m_lineColors = 0;
    double m_alphaLines = 1;
    std::int32_t m_lineType = 0;
    bool m_onLayer = false;
    std::shared_ptr<platform::display::Shape> m_polyline;
    std::shared_ptr<CurvePen> m_curve;
};

} // namespace drawing
