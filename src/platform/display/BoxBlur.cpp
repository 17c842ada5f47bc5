#include "platform/display/BoxBlur.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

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

// A pixel's four channels spread into 16-bit lanes, so that a window sum of up to 255 pixels
// adds and subtracts in one integer operation: lanes hold blue, red, green, alpha.
inline std::uint64_t spread(std::uint32_t p)
{
    return std::uint64_t(p & 0x00ff00ffu) | (std::uint64_t((p >> 8) & 0x00ff00ffu) << 32);
}

// Rounded window average: each channel's (sum + n/2) / n is (sum + half) × reciprocal >> 32,
// exact for these ranges. The passes spell it out in loops that run on vectors.
struct Divider {
    std::uint64_t half;
    std::uint64_t reciprocal;

    explicit Divider(int n)
        : half(std::uint64_t(n) / 2), reciprocal(((std::uint64_t(1) << 32) + n - 1) / n)
    {
    }
};

// Columns [first, last] of a row that may hold non-transparent pixels; empty when first > last.
struct Span {
    int first = 0;
    int last = -1;
    bool empty() const { return first > last; }
};

// The first pixel at or after from that is not transparent, w when there is none; eight at a
// time where it can (most rows of a stroke's image are empty).
int firstSet(const std::uint32_t* row, int from, int w)
{
    while (from + 8 <= w) {
        std::uint32_t any = 0;
        for (int i = 0; i < 8; ++i) {
            any |= row[from + i];
        }
        if (any != 0) {
            break;
        }
        from += 8;
    }
    while (from < w && row[from] == 0) {
        ++from;
    }
    return from;
}

// The last pixel before end that is not transparent, given that row[first] is not.
int lastSet(const std::uint32_t* row, int first, int end)
{
    while (end - 8 > first) {
        std::uint32_t any = 0;
        for (int i = 1; i <= 8; ++i) {
            any |= row[end - i];
        }
        if (any != 0) {
            break;
        }
        end -= 8;
    }
    int last = end - 1;
    while (row[last] == 0) {
        --last;
    }
    return last;
}

Span scanRow(const std::uint32_t* row, int w)
{
    Span span;
    const int first = firstSet(row, 0, w);
    if (first == w) {
        return span;
    }
    const int last = lastSet(row, first, w);
    span.first = first;
    span.last = last;
    return span;
}

constexpr int kBlock = 64;

// Narrows each span to the pixels that are not transparent: a pass leaves spans as wide as all
// it could reach (the column pass, the width of its blocks), most of which stays transparent.
void trimSpans(const std::uint32_t* bits, int stride, std::vector<Span>& spans)
{
    for (std::size_t y = 0; y < spans.size(); ++y) {
        Span& span = spans[y];
        const std::uint32_t* row = bits + static_cast<std::ptrdiff_t>(y) * stride;
        while (span.first <= span.last && row[span.first] == 0) {
            ++span.first;
        }
        while (span.last >= span.first && row[span.last] == 0) {
            --span.last;
        }
    }
}

// One horizontal pass over every row, touching only the columns a row's content can reach.
void blurRows(std::uint32_t* bits, int stride, int w, int h, std::vector<Span>& spans, int n,
              int before)
{
    const int after = n - 1 - before;
    const Divider divide(n);
    // The row with n transparent pixels of padding on each side: no bounds checks below.
    std::vector<std::uint32_t> line(static_cast<std::size_t>(w + 2 * n), 0u);
    std::uint32_t* padded = line.data() + n;
    // The window sums of a row, kept apart from their averages so that these run on vectors.
    std::vector<std::uint64_t> windows(static_cast<std::size_t>(w));
    const std::uint64_t half = divide.half;
    const std::uint64_t reciprocal = divide.reciprocal;
    for (int y = 0; y < h; ++y) {
        Span& span = spans[static_cast<std::size_t>(y)];
        if (span.empty()) {
            continue;
        }
        std::uint32_t* row = bits + static_cast<std::ptrdiff_t>(y) * stride;
        std::copy(row + span.first, row + span.last + 1, padded + span.first);
        const int from = std::max(0, span.first - after);
        const int to = std::min(w - 1, span.last + before);
        std::uint64_t sum = 0;
        for (int j = from - before; j <= from + after; ++j) {
            sum += spread(padded[j]);
        }
        std::uint64_t* __restrict sums = windows.data();
        for (int i = from; i <= to; ++i) {
            sums[i - from] = sum;
            sum += spread(padded[i + after + 1]);
            sum -= spread(padded[i - before]);
        }
        // Back from the lanes of spread(): blue, red, green, alpha.
        std::uint32_t* __restrict out = row + from;
        for (int i = 0; i <= to - from; ++i) {
            const std::uint64_t v = sums[i];
            const std::uint64_t b = (((v >> 0) & 0xffffu) + half) * reciprocal >> 32;
            const std::uint64_t r = (((v >> 16) & 0xffffu) + half) * reciprocal >> 32;
            const std::uint64_t g = (((v >> 32) & 0xffffu) + half) * reciprocal >> 32;
            const std::uint64_t a = (((v >> 48) & 0xffffu) + half) * reciprocal >> 32;
            out[i] = static_cast<std::uint32_t>(b | (g << 8) | (r << 16) | (a << 24));
        }
        std::fill(padded + span.first, padded + span.last + 1, 0u);
        span.first = from;
        span.last = to;
    }
}

// One vertical pass, in blocks of columns, each over only the rows its content can reach.
void blurColumns(std::uint32_t* bits, int stride, int w, int h, std::vector<Span>& spans, int n,
                 int before)
{
    const int after = n - 1 - before;
    const Divider divide(n);
    std::vector<Span> grown(spans.size());
    std::vector<std::uint32_t> block;
    std::uint32_t sums[4 * kBlock];
    // Rows of one block of columns from top to bottom, within columns left … right.
    auto blurSegment = [&](int top, int bottom, int left, int right) {
        const int width = right - left + 1;
        const int from = std::max(0, top - after);
        const int to = std::min(h - 1, bottom + before);
        // The input rows the outputs read, with transparent rows beyond the content.
        const int firstRow = from - before;
        const int rows = (to + after) - firstRow + 1;
        block.assign(static_cast<std::size_t>(rows) * static_cast<std::size_t>(width), 0u);
        for (int y = top; y <= bottom; ++y) {
            const std::uint32_t* src = bits + static_cast<std::ptrdiff_t>(y) * stride + left;
            std::copy(src, src + width,
                      block.data() + static_cast<std::ptrdiff_t>(y - firstRow) * width);
        }
        // One running sum per channel byte, so that the loops below run over plain bytes.
        const int lanes = 4 * width;
        std::fill(sums, sums + lanes, 0u);
        for (int r = 0; r < n; ++r) {
            const auto* in = reinterpret_cast<const std::uint8_t*>(
                block.data() + static_cast<std::ptrdiff_t>(r) * width);
            for (int i = 0; i < lanes; ++i) {
                sums[i] += in[i];
            }
        }
        // A window of at least two pixels: the reciprocal fits 32 bits.
        const auto half = static_cast<std::uint32_t>(divide.half);
        const auto reciprocal = static_cast<std::uint32_t>(divide.reciprocal);
        for (int y = from; y <= to; ++y) {
            auto* __restrict out = reinterpret_cast<std::uint8_t*>(
                bits + static_cast<std::ptrdiff_t>(y) * stride + left);
            const std::uint32_t* __restrict in = sums;
            for (int i = 0; i < lanes; ++i) {
                out[i] =
                    static_cast<std::uint8_t>((std::uint64_t(in[i] + half) * reciprocal) >> 32);
            }
            if (y < to) {
                const auto* leaving = reinterpret_cast<const std::uint8_t*>(
                    block.data() + static_cast<std::ptrdiff_t>(y - before - firstRow) * width);
                const std::uint8_t* entering = leaving + static_cast<std::ptrdiff_t>(n) * lanes;
                for (int i = 0; i < lanes; ++i) {
                    sums[i] += std::uint32_t(entering[i]) - std::uint32_t(leaving[i]);
                }
            }
            Span& span = grown[static_cast<std::size_t>(y)];
            if (span.empty()) {
                span.first = left;
                span.last = right;
            } else {
                span.first = std::min(span.first, left);
                span.last = std::max(span.last, right);
            }
        }
    };
    for (int x0 = 0; x0 < w; x0 += kBlock) {
        const int x1 = std::min(w, x0 + kBlock) - 1;
        // Content rows further apart than the window are blurred apart: the rows between
        // them stay transparent.
        int top = -1;
        int bottom = -1;
        int left = 0;
        int right = 0;
        for (int y = 0; y < h; ++y) {
            const Span& span = spans[static_cast<std::size_t>(y)];
            if (span.empty() || span.last < x0 || span.first > x1) {
                continue;
            }
            if (top >= 0 && y - bottom >= n) {
                blurSegment(top, bottom, left, right);
                top = -1;
            }
            if (top < 0) {
                top = y;
                left = std::max(x0, span.first);
                right = std::min(x1, span.last);
            }
            bottom = y;
            left = std::min(left, std::max(x0, span.first));
            right = std::max(right, std::min(x1, span.last));
        }
        if (top >= 0) {
            blurSegment(top, bottom, left, right);
        }
    }
    spans.swap(grown);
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
    const int stride = static_cast<int>(image.bytesPerLine() / 4);
    auto* bits = reinterpret_cast<std::uint32_t*>(image.bits());
    std::vector<Span> spans(static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y) {
        spans[static_cast<std::size_t>(y)] =
            scanRow(bits + static_cast<std::ptrdiff_t>(y) * stride, w);
    }
    for (int pass = 0; pass < passes; ++pass) {
        const bool mirrored = pass % 2 == 1;
        if (sizeX > 1) {
            blurRows(bits, stride, w, h, spans, sizeX, mirrored ? (sizeX - 1) / 2 : sizeX / 2);
        }
        if (sizeY > 1) {
            blurColumns(bits, stride, w, h, spans, sizeY, mirrored ? (sizeY - 1) / 2 : sizeY / 2);
            if (pass + 1 < passes) {
                trimSpans(bits, stride, spans);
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

void clearRegion(QImage& image, const QRect& region)
{
    const QRect rect = region & image.rect();
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
        std::fill(row + rect.left(), row + rect.right() + 1, 0u);
    }
}

void blurRegion(const QImage& source, QImage& target, const QRect& region,
                const std::vector<BoxBlur>& blurs)
{
    const QRect inner = region & target.rect();
    if (inner.isEmpty()) {
        return;
    }
    Q_ASSERT(source.format() == QImage::Format_ARGB32_Premultiplied &&
             target.format() == QImage::Format_ARGB32_Premultiplied);
    const QRect outer = inner.marginsAdded(blurSpread(blurs)) & source.rect();
    auto copyRows = [](const QImage& from, const QRect& rect, QImage& to, const QPoint& at) {
        for (int y = 0; y < rect.height(); ++y) {
            std::memcpy(to.scanLine(at.y() + y) + std::ptrdiff_t(at.x()) * 4,
                        from.constScanLine(rect.top() + y) + std::ptrdiff_t(rect.left()) * 4,
                        std::size_t(rect.width()) * 4);
        }
    };
    if (outer == target.rect() && inner == target.rect()) {
        // The whole image: blurred in place, no pixel beyond it to read.
        copyRows(source, outer, target, outer.topLeft());
        applyBlurs(target, blurs);
        return;
    }
    if (outer.isEmpty()) {
        clearRegion(target, inner);
        return;
    }
    QImage work(outer.size(), QImage::Format_ARGB32_Premultiplied);
    copyRows(source, outer, work, QPoint(0, 0));
    applyBlurs(work, blurs);
    copyRows(work, inner.translated(-outer.topLeft()), target, inner.topLeft());
}

} // namespace platform::display
