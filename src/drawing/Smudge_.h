#pragma once

#include "drawing/WalkTool.h"

#include <QTransform>

namespace platform::display {
class Bitmap;
class BitmapData;
class Shape;
} // namespace platform::display

namespace drawing {

// The smudge of "SMUDGE": drags paint along the points. At each point it copies the
// d × d patch (d = 2 × sizeAirSmugleBrush) at the previous point to the current one, within a
// pixel copy of the layer, through a mask whose alpha falls linearly from 1 at the centre to
// 0 at the radius; the copy is composited over what is there. From the first step on the
// layer shows the copy as its only child. It loads nothing and changes no point, except that
// a run starting at the last point clamps its end point radius inside the layer.
class Smudge_ final : public WalkTool {
    Q_OBJECT

public:
    // Largest radius taken from a recording, in pixels.
    static constexpr double MAX_RADIUS = 512;

    Smudge_(std::shared_ptr<platform::display::Container> layer, const TypeTool& record,
            PointsPtr points, double minWidth, double minHeight);
    ~Smudge_() override;

    // Hides the walk's start: a run from the last point ends at once (see above).
    void swichOn(double curPosForTool, double goToPosForTool, double endTime, bool speedDraw,
                 double curTime, double goToTime);
    // Draws the gradient disc of the mask into brush.
    void drawRadial();

    double getDiameter() const { return diameter; }
    double getRadius() const { return radius; }
    const std::shared_ptr<platform::display::BitmapData>& mask() const { return brushAlpha; }
    const std::shared_ptr<platform::display::BitmapData>& workingCopy() const
    {
        return myBitmapData;
    }

protected:
    void setUp() override;
    void drawPoint(int index) override;

private:
    void showCopy();

    // The walk's layer, tool use and points under this tool's own names, and the current
    // point: the one reported last.
    std::shared_ptr<platform::display::Container>& holst = m_layer;
    const TypeTool& xml = m_record;
    PointsPtr& arr = m_points;
    TypeDrawAllPtr my;

    double diameter = 120;
    double radius = 60;
    std::shared_ptr<platform::display::Shape> brush;
    QTransform matrix;
    std::shared_ptr<platform::display::BitmapData> brushAlpha;
    std::shared_ptr<platform::display::BitmapData> myBitmapData;
    std::shared_ptr<platform::display::Bitmap> bmp;
    double px = 0;
    double py = 0;
    double xp = 0;
    double yp = 0;
};

} // namespace drawing
