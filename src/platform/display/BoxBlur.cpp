#include "platform/display/BoxBlur.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace platform::display {

namespace {

int boxSize(double amount, double scale)
{
    const double value = amount * std::abs(scale);
    if (!std::isfinite(value) || value <= 1.0) {
        return 1;
    }
    return std::min(255, static_cast<int>(std::lround(value)));
}

// Averages `count` contiguous pixels into `out` (spaced `outStride` apart) with a window of n
// pixels starting `before` pixels ahead of each output pixel.
void blurLine(const std::uint32_t* in, std::uint32_t* out, int count, int outStride, int n,
              int before)
{
    const int after = n - 1 - before;
    std::uint32_t sum[4] = {0, 0, 0, 0};
    auto add = [&](int index, int sign) {
        if (index < 0 || index >= count) {
            return;
        }
        const std::uint32_t p = in[index];
        if (sign > 0) {
            sum[0] += p & 0xff;
            sum[1] += (p >> 8) & 0xff;
            sum[2] += (p >> 16) & 0xff;
            sum[3] += p >> 24;
        } else {
            sum[0] -= p & 0xff;
            sum[1] -= (p >> 8) & 0xff;
            sum[2] -= (p >> 16) & 0xff;
            sum[3] -= p >> 24;
        }
    };
    for (int j = -before; j <= after; ++j) {
        add(j, 1);
    }
    const std::uint32_t half = static_cast<std::uint32_t>(n) / 2;
    const std::uint32_t divisor = static_cast<std::uint32_t>(n);
    for (int i = 0; i < count; ++i) {
        out[static_cast<std::ptrdiff_t>(i) * outStride] =
            ((sum[0] + half) / divisor) | (((sum[1] + half) / divisor) << 8) |
            (((sum[2] + half) / divisor) << 16) | (((sum[3] + half) / divisor) << 24);
        add(i - before, -1);
        add(i + after + 1, 1);
    }
}

} // namespace

BoxBlur BoxBlur::fromFilter(const BlurFilter& filter, double scaleX, double scaleY)
{
    BoxBlur blur;
    blur.sizeX = boxSize(filter.blurX, scaleX);
    blur.sizeY = boxSize(filter.blurY, scaleY);
    blur.passes = std::clamp(filter.quality, 0, 15);
    return blur;
}

void BoxBlur::apply(QImage& image) const
{
    if (isIdentity() || image.isNull()) {
        return;
    }
    Q_ASSERT(image.format() == QImage::Format_ARGB32_Premultiplied);
    const int w = image.width();
    const int h = image.height();
    std::vector<std::uint32_t> line(static_cast<std::size_t>(std::max(w, h)));
    const int stride = static_cast<int>(image.bytesPerLine() / 4);
    auto* bits = reinterpret_cast<std::uint32_t*>(image.bits());
    for (int pass = 0; pass < passes; ++pass) {
        const bool mirrored = pass % 2 == 1;
        if (sizeX > 1) {
            const int before = mirrored ? (sizeX - 1) / 2 : sizeX / 2;
            for (int y = 0; y < h; ++y) {
                std::uint32_t* row = bits + static_cast<std::ptrdiff_t>(y) * stride;
                std::copy(row, row + w, line.begin());
                blurLine(line.data(), row, w, 1, sizeX, before);
            }
        }
        if (sizeY > 1) {
            const int before = mirrored ? (sizeY - 1) / 2 : sizeY / 2;
            for (int x = 0; x < w; ++x) {
                std::uint32_t* column = bits + x;
                for (int y = 0; y < h; ++y) {
                    line[static_cast<std::size_t>(y)] =
                        column[static_cast<std::ptrdiff_t>(y) * stride];
                }
                blurLine(line.data(), column, h, stride, sizeY, before);
            }
        }
    }
}

void applyBlurs(QImage& image, const std::vector<BoxBlur>& blurs)
{
    for (const BoxBlur& blur : blurs) {
        blur.apply(image);
    }
}

QMargins blurSpread(const std::vector<BoxBlur>& blurs)
{
    int x = 0;
    int y = 0;
    for (const BoxBlur& blur : blurs) {
        if (!blur.isIdentity()) {
            x += blur.spreadX();
            y += blur.spreadY();
        }
    }
    return QMargins(x, y, x, y);
}

void blurRegion(const QImage& source, QImage& target, const QRect& region,
                const std::vector<BoxBlur>& blurs)
{
    const QRect inner = region & target.rect();
    if (inner.isEmpty()) {
        return;
    }
    const QRect outer = inner.marginsAdded(blurSpread(blurs)) & source.rect();
    QImage work = source.copy(outer);
    applyBlurs(work, blurs);
    QPainter painter(&target);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(inner.topLeft(), work, inner.translated(-outer.topLeft()));
}

} // namespace platform::display
