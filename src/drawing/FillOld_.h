#pragma once

#include "drawing/ToolTable.h"
#include "drawing/WalkTool.h"

namespace platform::display {
class Shape;
}

namespace drawing {

// The older polygon fill of "FILL_OLD": traces the use's outline point by point as one filled
// polygon in the fill colour (bgColor), with a hairline outline, starting at the list's first
// point whatever the start index. While it traces, the polygon shows closed by a straight edge
// back to that anchor; at the target the outline is closed and the fill ended. The pen is
// added at construction and stays on the layer; its opacity alphaLine multiplies the fill's
// alphaBg. A fill colour of -1 or less draws nothing in either kind of run.
class FillOld_ final : public WalkTool {
    Q_OBJECT

public:
    // The delay is divided by this to give the tick period (3 points a tick at delay 17).
    static constexpr double SPEED_FACTOR = 2.1;
    // The outline width: a hairline.
    static constexpr double OUTLINE_WIDTH = 0.01;

    FillOld_(std::shared_ptr<platform::display::Container> layer, const TypeTool& record,
             PointsPtr points);
    ~FillOld_() override;

    // The dispatch-table row: a new fill per use, built with (layer, record, points).
    static ToolEntry toolEntry();

    double lineX() const { return m_lineX; }
    double lineY() const { return m_lineY; }
    double lineColors() const { return m_lineColors; }
    std::shared_ptr<platform::display::Shape> pen() const { return m_pen; }

protected:
    void setUp() override;
    void drawPoint(int index) override;
    void prepareEnd(bool instant) override;

private:
    bool fills() const { return m_lineColors > -1; }

    double m_lineColors = 0;
    double m_lineX = 0;
    double m_lineY = 0;
    bool m_closed = false;
    std::shared_ptr<platform::display::Shape> m_pen;
};

} // namespace drawing
