#include "drawing/BrushCache.h"

#include "platform/display/BitmapData.h"

namespace drawing {

std::shared_ptr<platform::display::BitmapData> BrushCache::copyOf(const QString& url)
{
    const auto it = brushesMap.constFind(url);
    if (it == brushesMap.constEnd()) {
        return nullptr;
    }
    return platform::display::BitmapData::fromImage(it.value());
}

void BrushCache::store(const QString& url, const QImage& image)
{
    // An image no bitmap can hold is not kept: its run goes on without it.
    const int side = platform::display::BitmapData::maxSide();
    if (image.isNull() || image.width() > side || image.height() > side) {
        return;
    }
    // A transparent ARGB copy at the image's own size; the caller keeps its own pixels.
    brushesMap.insert(url, image.convertToFormat(QImage::Format_ARGB32).copy());
}

} // namespace drawing
