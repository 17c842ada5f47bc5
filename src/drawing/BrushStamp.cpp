/*
 * Turns recorded numbers and a brush image into values and bitmaps the stamping tools can use
 * directly. Sizes, list positions, indexes and coordinates arrive as reals, so each is checked for
 * NaN, infinity and range before it is cast to an integer. The functions keep no state between
 * calls; when a layer is replaced by its copy, flatten has to run before removeForCopy, because it
 * draws the children that the latter removes.
 */
#include "drawing/BrushStamp.h"

#include "drawing/Fill_.h"

#include "platform/display/BitmapData.h"
#include "platform/display/Container.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace drawing {

using platform::display::BitmapData;

double BrushStamp::validSize(double size)
{
    // NaN, minus infinity, zero and negatives give 0, while plus infinity counts as too large and
    // gives MAX_SIZE.
    if (!std::isfinite(size) || size <= 0.0) {
        return std::isinf(size) && size > 0 ? MAX_SIZE : 0.0;
    }
    return std::min(size, MAX_SIZE);
}

QString BrushStamp::urlAt(const QStringList& arrBrush, double posBrush)
{
    if (!std::isfinite(posBrush) || posBrush < 0.0 || posBrush >= double(arrBrush.size())) {
        return {};
    }
    return arrBrush.at(static_cast<qsizetype>(posBrush));
}

std::shared_ptr<BitmapData> BrushStamp::prepare(const BitmapData& image, std::uint32_t rgb,
                                                double size)
{
    size = validSize(size);
    const int side = static_cast<int>(size);
    if (side < 1 || image.isNull()) {
        return nullptr;
    }
    QImage out(side, side, QImage::Format_ARGB32);
    if (out.isNull()) {
        return nullptr;
    }
    // Nearest pixel: destination pixel d samples the source at its centre, (d + 0.5) scaled
    // back by the source side ÷ size (size may be fractional, the bitmap then cuts the rest).
    const int sw = image.width();
    const int sh = image.height();
    // With a source side of 100 and size 10.5 the bitmap has 10 pixels: d = 0 samples 4 (4.76
    // floored) and d = 9 samples 90, so the last part of the source is cut.
    auto source = [size](int d, int sourceSide) {
        const int s = static_cast<int>(std::floor((d + 0.5) * sourceSide / size));
        return std::clamp(s, 0, sourceSide - 1);
    };
    // The column lookup is the same for every row, so it is worked out once.
    std::vector<int> columns(static_cast<std::size_t>(side));
    for (int x = 0; x < side; ++x) {
        columns[static_cast<std::size_t>(x)] = source(x, sw);
    }
    const QImage& in = image.image();
    const std::uint32_t colour = rgb & 0x00ffffffu;
    for (int y = 0; y < side; ++y) {
        const auto* from = reinterpret_cast<const std::uint32_t*>(in.constScanLine(source(y, sh)));
        auto* to = reinterpret_cast<std::uint32_t*>(out.scanLine(y));
        for (int x = 0; x < side; ++x) {
            to[x] = (from[columns[static_cast<std::size_t>(x)]] & 0xff000000u) | colour;
        }
    }
    return BitmapData::fromImage(out);
}

std::shared_ptr<BitmapData> BrushStamp::flatten(const platform::display::Container& layer,
                                                double width, double height)
{
    if (!std::isfinite(width) || !std::isfinite(height) || width < 1.0 || height < 1.0 ||
        width > BitmapData::maxSide() || height > BitmapData::maxSide()) {
        return nullptr;
    }
    auto copy = BitmapData::create(static_cast<int>(width), static_cast<int>(height));
    if (copy->isNull()) {
        return nullptr;
    }
    copy->draw(layer);
    return copy;
}

void BrushStamp::removeForCopy(platform::display::Container& layer)
{
    layer.removeChildren(keepsFirstChild(layer) ? 1 : 0);
}

bool BrushStamp::keepsFirstChild(const platform::display::Container& layer)
{
    return layer.name() == Fill_::KEEPS_FIRST_CHILD_1 || layer.name() == Fill_::KEEPS_FIRST_CHILD_2;
}

int BrushStamp::toIndex(double value, int count)
{
    if (!std::isfinite(value) || value <= 0.0 || count <= 0) {
        return 0;
    }
    // The limit is applied while the value is still a real, so a huge one cannot overflow the
    // cast: with count 5, 7.9 gives 4.
    return static_cast<int>(std::min(std::trunc(value), double(count - 1)));
}

int BrushStamp::toPixel(double value)
{
    if (!std::isfinite(value)) {
        return 0;
    }
    // floor, not truncation, keeps negative positions in the right pixel: -0.5 falls in -1, not 0.
    constexpr double limit = 1 << 30;
    return static_cast<int>(std::floor(std::clamp(value, -limit, limit)));
}

} // namespace drawing
