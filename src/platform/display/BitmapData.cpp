/*
 * Holds pixels as a QImage in ARGB32, with colours not multiplied by alpha, and edits, composes,
 * fills, blurs and scales them. Editing methods write the pixels first and then pass the affected
 * rectangle to changed(), which tells the registered Bitmap viewers to repaint. When m_transparent
 * is false, methods that take a colour with alpha force it to 255. A refused size leaves the image
 * null, and the operations then do nothing or answer zero.
 */
#include "platform/display/BitmapData.h"

#include "platform/display/Bitmap.h"
#include "platform/display/BoxBlur.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/FilterPainter.h"
#include "platform/display/PaintOnce.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace platform::display {

namespace {

using Pixel = std::uint32_t;

bool validSide(int side)
{
    return side >= 1 && side <= BitmapData::maxSide();
}

Pixel alphaOf(Pixel p)
{
    return p >> 24;
}

// Source-over of two non-premultiplied pixels, in exact integer arithmetic.
Pixel over(Pixel source, Pixel dest)
{
    const Pixel sa = alphaOf(source);
    if (sa == 255) {
        return source;
    }
    if (sa == 0) {
        return dest;
    }
    const Pixel da = alphaOf(dest);
    // Half-transparent red 0x80FF0000 over opaque blue 0xFF0000FF: dw is 255 * 127 = 32385 and
    // outScaled is 32640 + 32385 = 65025, so alpha is 255. Red becomes 128 and blue 127, giving
    // 0xFF80007F.
    const Pixel dw = da * (255 - sa); // dest weight, scaled by 255
    const Pixel outScaled = sa * 255 + dw;
    if (outScaled == 0) {
        return 0;
    }
    Pixel result = ((outScaled + 127) / 255) << 24;
    for (int shift = 0; shift <= 16; shift += 8) {
        const Pixel sc = (source >> shift) & 0xff;
        const Pixel dc = (dest >> shift) & 0xff;
        // Adding half the divisor rounds to nearest. The sum stays below 256 * 65025, about 16.6
        // million, so 32 bits suffice.
        const Pixel c = (sc * sa * 255 + dc * dw + outScaled / 2) / outScaled;
        result |= std::min<Pixel>(c, 255) << shift;
    }
    return result;
}

Pixel withAlpha(Pixel p, Pixel alpha)
{
    return (p & 0x00ffffff) | (alpha << 24);
}

} // namespace

BitmapData::BitmapData(int width, int height, bool transparent, std::uint32_t fillColor)
    : m_transparent(transparent)
{
    // A refused side and a failed allocation both end in a null image, not an exception, so
    // callers have to ask isNull().
    if (!validSide(width) || !validSide(height)) {
        return;
    }
    m_image = QImage(width, height, QImage::Format_ARGB32);
    if (m_image.isNull()) {
        return;
    }
    m_image.fill(transparent ? fillColor : (fillColor | 0xff000000u));
}

BitmapData::BitmapData(const QImage& image)
{
    if (image.isNull() || !validSide(image.width()) || !validSide(image.height())) {
        return;
    }
    m_image = image.convertToFormat(QImage::Format_ARGB32);
    // With a ratio of 2, QPainter would spread 200 pixels over only 100 units, while bounds() in
    // Bitmap counts one unit per pixel.
    m_image.setDevicePixelRatio(1.0);
}

// Viewers hold a shared pointer, so none is left when the pixels go.
BitmapData::~BitmapData() = default;

std::shared_ptr<BitmapData> BitmapData::create(int width, int height, bool transparent,
                                               std::uint32_t fillColor)
{
    return std::make_shared<BitmapData>(width, height, transparent, fillColor);
}

std::shared_ptr<BitmapData> BitmapData::fromImage(const QImage& image)
{
    return std::make_shared<BitmapData>(image);
}

std::shared_ptr<BitmapData> BitmapData::clone() const
{
    // QImage shares the pixels until one side writes, so the copy is cheap at first. Viewers stay
    // with the original. The transparency flag is not part of the image and has to be carried over
    // separately.
    auto copy = std::make_shared<BitmapData>(m_image);
    copy->m_transparent = m_transparent;
    return copy;
}

std::uint32_t BitmapData::getPixel32(int x, int y) const
{
    // Outside the image the answer is transparent black, which copyPixels() uses where its mask
    // doesn't reach.
    if (!m_image.valid(x, y)) {
        return 0;
    }
    return reinterpret_cast<const Pixel*>(m_image.constScanLine(y))[x];
}

std::uint32_t BitmapData::getPixel(int x, int y) const
{
    return getPixel32(x, y) & 0x00ffffffu;
}

void BitmapData::setPixel32(int x, int y, std::uint32_t argb)
{
    if (!m_image.valid(x, y)) {
        return;
    }
    reinterpret_cast<Pixel*>(m_image.scanLine(y))[x] = m_transparent ? argb : argb | 0xff000000u;
    changed(QRect(x, y, 1, 1));
}

void BitmapData::setPixel(int x, int y, std::uint32_t rgb)
{
    if (!m_image.valid(x, y)) {
        return;
    }
    Pixel& p = reinterpret_cast<Pixel*>(m_image.scanLine(y))[x];
    // The old alpha stays, so a fully transparent pixel takes the colour but remains invisible.
    p = (p & 0xff000000u) | (rgb & 0x00ffffffu);
    changed(QRect(x, y, 1, 1));
}

void BitmapData::fillRect(const QRect& rect, std::uint32_t argb)
{
    const QRect area = rect & m_image.rect();
    if (area.isEmpty()) {
        return;
    }
    const Pixel value = m_transparent ? argb : argb | 0xff000000u;
    // QRect::bottom() and right() name the last row and column inside the rectangle, hence the
    // "<=" here and the "+ 1" for the end of std::fill.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        Pixel* row = reinterpret_cast<Pixel*>(m_image.scanLine(y));
        std::fill(row + area.left(), row + area.right() + 1, value);
    }
    changed(area);
}

void BitmapData::setRgbKeepingAlpha(std::uint32_t rgb)
{
    if (isNull()) {
        return;
    }
    for (int y = 0; y < height(); ++y) {
        Pixel* row = reinterpret_cast<Pixel*>(m_image.scanLine(y));
        for (int x = 0; x < width(); ++x) {
            row[x] = (row[x] & 0xff000000u) | (rgb & 0x00ffffffu);
        }
    }
    changed(rect());
}

void BitmapData::multiplyAlpha(double factor)
{
    // An opaque bitmap is left alone, since its alpha has to remain 255.
    if (isNull() || !m_transparent) {
        return;
    }
    // NaN would pass through clamp() unchanged, so a factor that isn't finite counts as 1. Each
    // call works on the alpha already rounded by the one before: halving 3 again and again gives
    // 2, 1, 1.
    factor = std::isfinite(factor) ? std::clamp(factor, 0.0, 1.0) : 1.0;
    for (int y = 0; y < height(); ++y) {
        Pixel* row = reinterpret_cast<Pixel*>(m_image.scanLine(y));
        for (int x = 0; x < width(); ++x) {
            const Pixel a = static_cast<Pixel>(std::lround(alphaOf(row[x]) * factor));
            row[x] = withAlpha(row[x], a);
        }
    }
    changed(rect());
}

void BitmapData::draw(const DisplayObject& source, const QTransform& matrix, double alpha,
                      bool smoothing)
{
    if (isNull()) {
        return;
    }
    {
        // A copy: the nodes' caches for the screen stay as they are.
        PaintOnce once;
        // The inner block ends the painter before the rows are written directly and before viewers
        // hear of the change.
        QPainter painter(&m_image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, smoothing);
        painter.setTransform(matrix);
        painter.setOpacity(std::isfinite(alpha) ? std::clamp(alpha, 0.0, 1.0) : 1.0);
        source.paintContent(painter);
    }
    if (!m_transparent) {
        // Brings alpha back to 255, whatever the source painted.
        for (int y = 0; y < height(); ++y) {
            Pixel* row = reinterpret_cast<Pixel*>(m_image.scanLine(y));
            for (int x = 0; x < width(); ++x) {
                row[x] |= 0xff000000u;
            }
        }
    }
    changed(clippedPixelRect(matrix.mapRect(source.bounds()), rect(), 1));
}

void BitmapData::draw(const BitmapData& source, const QTransform& matrix, double alpha,
                      bool smoothing)
{
    if (isNull() || source.isNull()) {
        return;
    }
    const QImage image = source.m_image; // a shared copy, so drawing onto ourselves is safe
    {
        QPainter painter(&m_image);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, smoothing);
        painter.setTransform(matrix);
        painter.setOpacity(std::isfinite(alpha) ? std::clamp(alpha, 0.0, 1.0) : 1.0);
        painter.drawImage(QPointF(0, 0), image);
    }
    changed(clippedPixelRect(matrix.mapRect(QRectF(image.rect())), rect(), 1));
}

void BitmapData::copyPixels(const BitmapData& source, const QRect& sourceRect,
                            const QPoint& destPoint, const BitmapData* alphaBitmap,
                            const QPoint& alphaPoint, bool mergeAlpha)
{
    if (isNull() || source.isNull()) {
        return;
    }
    // Clip the source rectangle to the source, then the destination to ourselves.
    QRect from = sourceRect & source.rect();
    if (from.isEmpty()) {
        return;
    }
    // Cutting the source on the left or top moves the destination equally. With 10×10 bitmaps, a
    // source rectangle at (-2, 0) of 6×4 and destination (5, 5), from becomes (0, 0) 4×4 and to
    // becomes (7, 5); the right edge then cuts the target to 3×4.
    QPoint to = destPoint + (from.topLeft() - sourceRect.topLeft());
    const QRect target = QRect(to, from.size()) & rect();
    if (target.isEmpty()) {
        return;
    }
    // What the destination cuts off on its left or top is skipped in the source as well, keeping
    // pixels paired.
    from = QRect(from.topLeft() + (target.topLeft() - to), target.size());
    to = target.topLeft();
    // alphaPoint belongs to the corner of the unclipped source rectangle, so the mask is moved by
    // both cuts. In the example above, an alphaPoint of (0, 0) becomes (2, 0).
    const QPoint maskOffset = alphaPoint + (from.topLeft() - sourceRect.topLeft());

    // Read the source as it was before the copy (it may be this bitmap).
    const QImage pixels = &source == this ? m_image.copy(from) : source.m_image;
    // The private copy starts at from, so it is read from its own origin.
    const QPoint readOrigin = &source == this ? QPoint(0, 0) : from.topLeft();
    for (int row = 0; row < target.height(); ++row) {
        const Pixel* in =
            reinterpret_cast<const Pixel*>(pixels.constScanLine(readOrigin.y() + row)) +
            readOrigin.x();
        Pixel* out = reinterpret_cast<Pixel*>(m_image.scanLine(to.y() + row)) + to.x();
        for (int column = 0; column < target.width(); ++column) {
            Pixel s = in[column];
            if (!source.m_transparent) {
                s |= 0xff000000u;
            }
            if (alphaBitmap) {
                const Pixel m =
                    alphaOf(alphaBitmap->getPixel32(maskOffset.x() + column, maskOffset.y() + row));
                // The two alphas multiply, rounded to nearest: 200 under a mask of 128 gives 25727
                // / 255 = 100.
                s = withAlpha(s, (alphaOf(s) * m + 127) / 255);
            }
            // Without mergeAlpha the source replaces the destination, alpha included, so
            // transparent source pixels erase.
            Pixel result = mergeAlpha ? over(s, out[column]) : s;
            if (!m_transparent) {
                result |= 0xff000000u;
            }
            out[column] = result;
        }
    }
    changed(target);
}

void BitmapData::floodFill(int x, int y, std::uint32_t argb)
{
    if (!m_image.valid(x, y)) {
        return;
    }
    const Pixel fill = m_transparent ? argb : argb | 0xff000000u;
    const Pixel target = getPixel32(x, y);
    // Filled pixels must stop matching the target. If both were equal, runs would seed each other
    // without end.
    if (target == fill) {
        return;
    }
    const int w = width();
    const int h = height();
    // Detach once: the non-const scanLine() checks sharing on every call.
    uchar* const bits = m_image.bits();
    const qsizetype stride = m_image.bytesPerLine();
    auto at = [bits, stride](int px, int py) -> Pixel& {
        return reinterpret_cast<Pixel*>(bits + py * stride)[px];
    };
    QRect touched;
    std::vector<QPoint> seeds{QPoint(x, y)};
    // Fills whole horizontal runs from an explicit stack, so a large area can't exhaust the call
    // stack. Matching is exact, alpha included.
    while (!seeds.empty()) {
        const QPoint seed = seeds.back();
        seeds.pop_back();
        // Another run may have filled this seed since it was pushed.
        if (at(seed.x(), seed.y()) != target) {
            continue;
        }
        int left = seed.x();
        int right = seed.x();
        while (left > 0 && at(left - 1, seed.y()) == target) {
            --left;
        }
        while (right < w - 1 && at(right + 1, seed.y()) == target) {
            ++right;
        }
        for (int px = left; px <= right; ++px) {
            at(px, seed.y()) = fill;
        }
        touched |= QRect(left, seed.y(), right - left + 1, 1);
        for (int ny : {seed.y() - 1, seed.y() + 1}) {
            if (ny < 0 || ny >= h) {
                continue;
            }
            // One seed per unbroken run is enough, because popping it widens the run to both ends.
            // Matches at columns 0, 1 and 3 push 0 and 3. Looking only from left to right means
            // diagonal neighbours don't connect.
            bool inRun = false;
            for (int px = left; px <= right; ++px) {
                const bool matches = at(px, ny) == target;
                if (matches && !inRun) {
                    seeds.emplace_back(px, ny);
                }
                inRun = matches;
            }
        }
    }
    changed(touched);
}

void BitmapData::applyBlur(const BlurFilter& blur)
{
    if (isNull()) {
        return;
    }
    const BoxBlur box = BoxBlur::fromFilter(blur);
    // Leaving here also spares the pixels the premultiplied round trip below, which rounds colours
    // at low alpha.
    if (box.isIdentity()) {
        return;
    }
    // Averaging plain ARGB would let the hidden colour of transparent pixels bleed into their
    // neighbours; premultiplied, they weigh nothing.
    QImage work = m_image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    box.apply(work);
    m_image = work.convertToFormat(QImage::Format_ARGB32);
    changed(rect());
}

std::shared_ptr<BitmapData> BitmapData::scaledNearest(int width, int height) const
{
    auto result = create(width, height, m_transparent);
    // Has to come before the column table, whose size would be huge for a negative width.
    if (result->isNull() || isNull()) {
        return result;
    }
    const qint64 sw = this->width();
    const qint64 sh = this->height();
    std::vector<int> columns(static_cast<std::size_t>(width));
    for (int x = 0; x < width; ++x) {
        // Samples at pixel centres: 4 columns scaled to 2 read columns 1 and 3, and 2 scaled to 4
        // read 0, 0, 1, 1. The result stays below sw, and the 64-bit sw keeps the product from
        // overflowing.
        columns[static_cast<std::size_t>(x)] = static_cast<int>((2 * x + 1) * sw / (2 * width));
    }
    for (int y = 0; y < height; ++y) {
        const int sy = static_cast<int>((2 * y + 1) * sh / (2 * static_cast<qint64>(height)));
        const Pixel* in = reinterpret_cast<const Pixel*>(m_image.constScanLine(sy));
        Pixel* out = reinterpret_cast<Pixel*>(result->m_image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            out[x] = in[columns[static_cast<std::size_t>(x)]];
        }
    }
    return result;
}

void BitmapData::addViewer(Bitmap* bitmap)
{
    // A plain pointer without ownership: the viewer must call removeViewer() before it goes, as
    // the Bitmap destructor does.
    m_viewers.push_back(bitmap);
}

void BitmapData::removeViewer(Bitmap* bitmap)
{
    m_viewers.erase(std::remove(m_viewers.begin(), m_viewers.end(), bitmap), m_viewers.end());
}

void BitmapData::changed(const QRect& area)
{
    if (area.isEmpty()) {
        return;
    }
    // A listener up the tree may add or remove viewers while it hears of the change.
    const std::vector<Bitmap*> viewers = m_viewers;
    for (Bitmap* viewer : viewers) {
        // A viewer removed during this loop may already be destroyed, so its pointer is only
        // compared until it is found still registered. Viewers added meanwhile are not told of
        // this change.
        if (std::find(m_viewers.begin(), m_viewers.end(), viewer) != m_viewers.end()) {
            viewer->pixelsChanged(area);
        }
    }
}

} // namespace platform::display
