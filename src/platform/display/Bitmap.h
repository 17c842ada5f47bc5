#pragma once

#include "platform/display/DisplayObject.h"

#include <memory>

namespace platform::display {

class BitmapData;

// A node that shows a shared BitmapData at its origin, one bitmap pixel per unit, with or
// without smoothing when scaled. Changes to the pixels mark the node dirty.
class Bitmap final : public DisplayObject {
public:
    explicit Bitmap(std::shared_ptr<BitmapData> data = nullptr, bool smoothing = false);
    ~Bitmap() override;

    const std::shared_ptr<BitmapData>& bitmapData() const { return m_data; }
    void setBitmapData(std::shared_ptr<BitmapData> data);
    bool smoothing() const { return m_smoothing; }
    void setSmoothing(bool smoothing);

    QRectF bounds() const override;
    void paintContent(QPainter& painter) const override;

private:
    friend class BitmapData;
    void pixelsChanged(const QRect& rect) { invalidate(QRectF(rect)); }

    std::shared_ptr<BitmapData> m_data;
    bool m_smoothing = false;
};

} // namespace platform::display
