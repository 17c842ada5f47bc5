#pragma once

#include "drawing/ITool.h"
#include "drawing/ToolTable.h"
#include "drawing/TypeDrawAll.h"
#include "drawing/TypeTool.h"

#include "platform/display/Container.h"
#include "platform/timing/Timer.h"

#include <QStringList>

#include <memory>

namespace platform::display {
class BitmapData;
}

namespace drawing {

class BrushImageLoad;

// The brush of "BRUSH": stamps the use's brush image, tinted to lineColor and scaled
// without smoothing to a square of sizeAirSmugleBrush, at one-pixel spacing along the
// points, into one pixel copy of the layer. The constructor flattens the layer into that
// copy (the layer then holds one bitmap); the stamps go into its pixels.
//
// The image comes from BrushCache, or is downloaded first: until it has arrived the run
// draws and reports nothing. A load that fails or does not arrive in time, or a posBrush
// outside the brush list, skips the stamps and still ends the run. stopDraw() also drops a
// pending load. Stamp centres are kept size ÷ 2 inside the layer and written back into the
// points (the start point of a run only for stamping).
class Brush_ final : public ITool {
    Q_OBJECT

public:
    Brush_(std::shared_ptr<platform::display::Container> layer, const TypeTool& record,
           const QStringList& arrBrush, PointsPtr points, double minWidth, double minHeight);
    ~Brush_() override;

    // The dispatch-table entry of "BRUSH".
    static ToolEntry toolEntry();

    void swichOn(double curPosForTool, double goToPosForTool, double endTime, bool speedDraw,
                 double curTime, double goToTime);
    void onTimerComplete() override;
    void speed(double p) override;
    void stopDraw() override;

    const QString& url() const { return brushUrl; }
    double size() const { return brushSize; }
    double alpha() const { return brushAlpha; }
    double period() const { return timeOffset; }
    // The layer copy that receives the stamps (null when the layer has no bitmap size).
    const std::shared_ptr<platform::display::BitmapData>& holstBitmap() const { return holstBmd; }
    bool isWaitingForImage() const;

private:
    void loadBrushComplete(std::shared_ptr<platform::display::BitmapData> image);
    void loadFailed();
    void startTimer();
    void stopExit(const TypeDrawAllPtr& point);

    void clampPosition(double& x, double& y) const;
    void stamp(double x, double y);
    void walkTo(int index);
    TypeDrawAllPtr pointAt(int index) const
    {
        return pointHandle(brushPositionArr, std::size_t(index));
    }
    int pointCount() const { return static_cast<int>(brushPositionArr->size()); }

    std::shared_ptr<platform::display::Container> holst;
    TypeTool brushTool;
    PointsPtr brushPositionArr;
    QString brushUrl;
    double brushColor = 0;
    double brushSize = 0;
    double brushAlpha = 1;
    std::shared_ptr<platform::display::BitmapData> holstBmd;
    std::shared_ptr<platform::display::BitmapData> brushBmd;
    std::unique_ptr<BrushImageLoad> brushLoader;

    int curPosForTool = 0;
    int goToPosForTool = 0;
    bool speedDraw = false;
    double curTime = 0;
    double goToTime = 0;
    double timeOffset = 1;
    int m_index = 0;
    TypeDrawAllPtr brushPosition;
    double lastMoveX = -1;
    double lastMoveY = -1;
    bool stopDrawing = false;
    platform::timing::Timer drawTimer;
};

} // namespace drawing
