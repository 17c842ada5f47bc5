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
class Bitmap;
class BitmapData;
} // namespace platform::display

namespace drawing {

class BrushImageLoad;

// The eraser of "LASTIC": paints white. It stamps the use's brush image, turned white and
// scaled without smoothing to a square of sizeAirSmugleBrush, at each point (nothing in
// between, no clamping: a stamp past the edge is cut) into a pixel copy of the layer that
// replaces every child of the layer once the image is ready. A timed run begins one point
// before its requested start. It reports only its end, never "cur_time".
//
// The image comes from BrushCache or is downloaded first; until then the layer is left as it
// is and nothing is sent. A load that fails or does not arrive in time, or a posBrush
// outside the brush list, leaves the layer untouched and still ends the run.
class Lastic_ final : public ITool {
    Q_OBJECT

public:
    Lastic_(std::shared_ptr<platform::display::Container> layer, const TypeTool& record,
            const QStringList& arrBrush, PointsPtr points, double minWidth, double minHeight);
    ~Lastic_() override;

    // The dispatch-table entry of "LASTIC".
    static ToolEntry toolEntry();

    void swichOn(double curPosForTool, double goToPosForTool, double endTime, bool speedDraw,
                 double curTime, double goToTime);
    void onTimerComplete() override;
    void speed(double p) override;
    void stopDraw() override;

    const QString& brushUrl() const { return url; }
    double period() const { return offs; }
    // The layer copy that receives the stamps (null before the image is ready).
    std::shared_ptr<platform::display::BitmapData> layerBitmap() const;
    bool isWaitingForImage() const;

private:
    void setBrushAlpha(double alpha);
    void loadBrushComplete(std::shared_ptr<platform::display::BitmapData> image);
    void startTimer();
    void stopExit();
    void stampAt(int index);
    TypeDrawAllPtr pointAt(int index) const { return pointHandle(arr, std::size_t(index)); }
    int pointCount() const { return static_cast<int>(arr->size()); }

    std::shared_ptr<platform::display::Container> holst;
    TypeTool xml;
    PointsPtr arr;
    QString url;
    double size = 0;
    double alphaImg = 1;
    std::shared_ptr<platform::display::Bitmap> img;
    std::shared_ptr<platform::display::BitmapData> brushOrigin;
    std::shared_ptr<platform::display::BitmapData> brushbmd;
    std::unique_ptr<BrushImageLoad> loader;

    int requestedStart = 0;
    int curPosForTool = 0;
    int goToPosForTool = 0;
    bool speedDraw = false;
    double offs = 1;
    int m_index = 0;
    TypeDrawAllPtr my;
    bool m_stopped = false;
    platform::timing::Timer myTimer;
};

} // namespace drawing
