/*
 * Flattens a container's first children into one image and keeps it in step as children are added,
 * taken off the end or changed in the middle. add() maps a child's bounds to key pixels, reserves
 * room, saves the pixels about to be covered, then paints; takeBack() copies saved pixels back.
 * One QPainter stays open on the image across add() calls, so code that replaces the image or
 * writes to it by other means closes that painter first. The key fixes every mapping, so a new key
 * comes in through reset(), which empties the image.
 */
#include "platform/display/LayerRaster.h"

#include "platform/display/FilterPainter.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform::display {

namespace {

constexpr int kMaxSide = 8192;
// 16,777,216 pixels, or 64 MiB at four bytes each: an image 8192 wide can be at most 2048 high.
constexpr qint64 kMaxPixels = qint64(16) << 20;
// Room added around the needed area when the image grows, so that a drawing spreading over
// the canvas does not grow it at every child.
constexpr int kGrowMargin = 64;
// Children whose underlying pixels are kept, and the bytes they may take (at least this much,
// or the image's own size).
constexpr std::size_t kMaxKept = 32;
constexpr std::size_t kMinKeptBytes = std::size_t(4) << 20;
// A child covering more pixels than this keeps nothing: copying a canvas-wide stroke's area
// each time would cost more than flattening again in the rare case that needs it.
constexpr qint64 kMaxKeptArea = 256 * 256;

// The tolerance is relative above 1 and absolute below it: scales near 4 may differ by 4e-9,
// scales near 0.5 by 1e-9.
bool near(double a, double b)
{
    return std::abs(a - b) <= 1e-9 * std::max(1.0, std::abs(a));
}

// Copies rect of from (image pixels) into to at at.
void copyPixels(const QImage& from, const QRect& rect, QImage& to, const QPoint& at)
{
    // Rows are copied raw at four bytes a pixel, so both images must be 32-bit and the rectangle
    // must lie inside both.
    const std::size_t bytes = std::size_t(rect.width()) * 4;
    for (int y = 0; y < rect.height(); ++y) {
        std::memcpy(to.scanLine(at.y() + y) + std::size_t(at.x()) * 4,
                    from.constScanLine(rect.y() + y) + std::size_t(rect.x()) * 4, bytes);
    }
}

} // namespace

bool LayerRaster::Key::matches(const Key& other) const
{
    return near(scaleX, other.scaleX) && near(scaleY, other.scaleY) &&
           std::abs(fractionX - other.fractionX) < 1e-9 &&
           std::abs(fractionY - other.fractionY) < 1e-9 && std::abs(opacity - other.opacity) < 1e-9;
}

QTransform LayerRaster::Key::toKeyPixels() const
{
    return QTransform(scaleX, 0, 0, scaleY, fractionX, fractionY);
}

std::optional<LayerRaster::Key> LayerRaster::keyOf(const QTransform& device, double opacity)
{
    // Rotation, shear and projection rank above TxScale and are refused; a mirroring (negative)
    // scale passes.
    if (device.type() > QTransform::TxScale) {
        return std::nullopt;
    }
    Key key;
    key.scaleX = device.m11();
    key.scaleY = device.m22();
    if (!std::isfinite(key.scaleX) || !std::isfinite(key.scaleY) || std::abs(key.scaleX) < 1e-6 ||
        std::abs(key.scaleY) < 1e-6 || !std::isfinite(device.dx()) || !std::isfinite(device.dy()) ||
        std::abs(device.dx()) > 1e7 || std::abs(device.dy()) > 1e7 || !std::isfinite(opacity)) {
        return std::nullopt;
    }
    // floor() keeps negative positions in range: -0.25 gives 0.75. A value a hair under a whole
    // number, such as 12.9999999999, gives 0, so it matches the key made at 13.
    auto fraction = [](double v) {
        const double f = v - std::floor(v);
        return f > 1.0 - 1e-9 ? 0.0 : f;
    };
    key.fractionX = fraction(device.dx());
    key.fractionY = fraction(device.dy());
    key.opacity = std::clamp(opacity, 0.0, 1.0);
    return key;
}

std::optional<LayerRaster::Key> LayerRaster::keyOf(const QPainter& painter)
{
    return keyOf(painter.deviceTransform(), painter.opacity());
}

LayerRaster::~LayerRaster() = default;

void LayerRaster::reset(const Key& key)
{
    clear();
    m_key = key;
    m_hasKey = true;
}

void LayerRaster::clear()
{
    // The painter has to end before the image it paints on is replaced.
    m_painter.reset();
    m_image = QImage();
    m_extent = QRect();
    m_count = 0;
    m_kept.clear();
    m_keptBytes = 0;
}

QPainter& LayerRaster::painter()
{
    if (!m_painter) {
        m_painter = std::make_unique<QPainter>(&m_image);
        // Key pixels first, then a shift by the extent's corner to reach image pixels.
        m_painter->setTransform(m_key.toKeyPixels() *
                                QTransform::fromTranslate(-m_extent.x(), -m_extent.y()));
        m_painter->setOpacity(m_key.opacity);
    }
    // Paired with the restore() in add(), so that state set by one child does not reach the next.
    m_painter->save();
    return *m_painter;
}

void LayerRaster::endPass()
{
    m_painter.reset();
}

bool LayerRaster::reserve(const QRect& area, const QRectF& containerArea)
{
    if (!m_image.isNull() && m_extent.contains(area)) {
        return true;
    }
    QRect extent = area;
    if (m_image.isNull()) {
        // The first image starts from the container's whole area: 200 by 100 at scale 2 gives 400
        // by 200, and 528 by 328 with the margins. A container too large or too far off is left
        // out, and only the child's area counts.
        const QRectF own = m_key.toKeyPixels().mapRect(containerArea);
        if (!own.isEmpty() && own.width() < kMaxSide && own.height() < kMaxSide &&
            std::abs(own.left()) < 1e6 && std::abs(own.top()) < 1e6) {
            extent |= own.toAlignedRect();
        }
    } else {
        extent |= m_extent;
    }
    extent.adjust(-kGrowMargin, -kGrowMargin, kGrowMargin, kGrowMargin);
    if (extent.width() > kMaxSide || extent.height() > kMaxSide ||
        qint64(extent.width()) * extent.height() > kMaxPixels) {
        // Too large with the extras, so try again with only what must be held. Failing here leaves
        // the old image and extent as they were.
        extent = m_image.isNull() ? area : (m_extent | area);
        if (extent.width() > kMaxSide || extent.height() > kMaxSide ||
            qint64(extent.width()) * extent.height() > kMaxPixels) {
            return false;
        }
    }
    QImage image(extent.size(), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) {
        return false;
    }
    image.fill(Qt::transparent);
    m_painter.reset();
    if (!m_image.isNull()) {
        // The old image lands where its corner falls in the new extent: a corner moving from 10 to
        // -54 puts it at 64. Kept areas are in key pixels, so they stay valid.
        copyPixels(m_image, m_image.rect(), image, m_extent.topLeft() - extent.topLeft());
    }
    m_image = std::move(image);
    m_extent = extent;
    return true;
}

// Each child gets an entry, even one with an empty or too large area, because takeBack() matches
// entries to children by counting from the end.
void LayerRaster::keep(const QRect& area)
{
    Kept kept;
    kept.area = area;
    if (qint64(area.width()) * area.height() > kMaxKeptArea) {
        kept.missing = true;
    } else if (!area.isEmpty()) {
        const QRect inImage = area.translated(-m_extent.topLeft());
        kept.pixels = QImage(area.size(), QImage::Format_ARGB32_Premultiplied);
        copyPixels(m_image, inImage, kept.pixels, QPoint(0, 0));
        m_keptBytes += std::size_t(kept.pixels.sizeInBytes());
    }
    m_kept.push_back(std::move(kept));
    trimKept();
}

void LayerRaster::trimKept()
{
    const std::size_t budget =
        std::max(kMinKeptBytes, static_cast<std::size_t>(m_image.sizeInBytes()));
    // The oldest entries go first, which limits how far back takeBack() can reach.
    while (!m_kept.empty() && (m_kept.size() > kMaxKept || m_keptBytes > budget)) {
        m_keptBytes -= std::size_t(m_kept.front().pixels.sizeInBytes());
        m_kept.pop_front();
    }
}

bool LayerRaster::add(const QRectF& childBounds, const QRectF& containerArea,
                      const std::function<void(QPainter&)>& paint)
{
    QRect area;
    // isNull() needs both width and height to be zero, so a flat line still gets an area. A child
    // with null bounds is counted but not painted.
    if (!childBounds.isNull()) {
        const QRectF mapped = m_key.toKeyPixels().mapRect(childBounds);
        if (!std::isfinite(mapped.left()) || !std::isfinite(mapped.right()) ||
            !std::isfinite(mapped.top()) || !std::isfinite(mapped.bottom()) ||
            mapped.width() > kMaxSide || mapped.height() > kMaxSide ||
            std::abs(mapped.left()) > 1e6 || std::abs(mapped.top()) > 1e6) {
            return false;
        }
        // Antialiasing may reach a pixel beyond the bounds.
        area = mapped.toAlignedRect().adjusted(-2, -2, 2, 2);
    }
    if (!area.isEmpty()) {
        if (!reserve(area, containerArea)) {
            return false;
        }
        // Must follow reserve(), which can move the image's corner, and precede paint(), which
        // covers the pixels being saved.
        keep(area);
        QPainter& p = painter();
        paint(p);
        p.restore();
    } else {
        keep(QRect());
    }
    ++m_count;
    return true;
}

bool LayerRaster::takeBack(int n)
{
    if (n <= 0) {
        return true;
    }
    // Everything is checked before any pixel changes, so false leaves the image and the count
    // intact.
    if (std::size_t(n) > m_kept.size() ||
        std::any_of(m_kept.end() - n, m_kept.end(), [](const Kept& k) { return k.missing; })) {
        return false;
    }
    m_painter.reset();
    // Newest first: where two children overlap, the pixels saved for the later one still contain
    // the earlier one.
    for (int i = 0; i < n; ++i) {
        Kept& kept = m_kept.back();
        if (!kept.area.isEmpty()) {
            copyPixels(kept.pixels, kept.pixels.rect(), m_image,
                       kept.area.topLeft() - m_extent.topLeft());
            m_keptBytes -= std::size_t(kept.pixels.sizeInBytes());
        }
        m_kept.pop_back();
        --m_count;
    }
    return true;
}

bool LayerRaster::redrawFor(const QRectF& childBounds, int added,
                            const std::function<void(QPainter&)>& paint)
{
    if (m_count + added < 0 || m_image.isNull()) {
        return false;
    }
    if (!childBounds.isNull()) {
        const QRectF mapped = m_key.toKeyPixels().mapRect(childBounds);
        if (!std::isfinite(mapped.left()) || !std::isfinite(mapped.right()) ||
            !std::isfinite(mapped.top()) || !std::isfinite(mapped.bottom()) ||
            mapped.width() > kMaxSide || mapped.height() > kMaxSide) {
            return false;
        }
        // As add() painted it: antialiasing may reach a pixel beyond the bounds.
        const QRect area = mapped.toAlignedRect().adjusted(-2, -2, 2, 2);
        // A removed child may lie partly outside the extent, since only pixels in the image need
        // remaking.
        if (added > 0 && !m_extent.contains(area)) {
            return false; // the image would have to grow first
        }
        if (!(area & m_extent).isEmpty()) {
            m_painter.reset();
            const QRect inImage = (area & m_extent).translated(-m_extent.topLeft());
            QPainter p(&m_image);
            // Source mode replaces the pixels; drawing transparent with SourceOver would change
            // nothing.
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.fillRect(inImage, Qt::transparent);
            p.setCompositionMode(QPainter::CompositionMode_SourceOver);
            // Set before the transform, as inImage is in image pixels. Without the clip, children
            // reaching past the area would be blended a second time there.
            p.setClipRect(inImage);
            p.setTransform(m_key.toKeyPixels() *
                           QTransform::fromTranslate(-m_extent.x(), -m_extent.y()));
            p.setOpacity(m_key.opacity);
            paint(p);
        }
    }
    // From here takeBack() can only undo children added later.
    m_kept.clear();
    m_keptBytes = 0;
    m_count += added;
    return true;
}

void LayerRaster::draw(QPainter& painter) const
{
    if (m_image.isNull()) {
        return;
    }
    const QTransform device = painter.deviceTransform();
    // With dx 100.25, fraction 0.25 and an extent starting at -64, the image goes to 100 - 64 =
    // 36.
    const QPoint origin(static_cast<int>(std::lround(device.dx() - m_key.fractionX)) + m_extent.x(),
                        static_cast<int>(std::lround(device.dy() - m_key.fractionY)) +
                            m_extent.y());
    const double opacity = painter.opacity();
    // The key's opacity is already in the pixels; applying 0.5 again would show 0.25.
    painter.setOpacity(1.0);
    drawClippedAtDevicePixels(painter, m_image, origin);
    painter.setOpacity(opacity);
}

LayerRaster::Picture LayerRaster::picture() const
{
    Picture picture;
    picture.image = m_image;
    // Inverts the key mapping: with scale 2, fraction 0 and an extent starting at -64, image pixel
    // 0 lies at local -32.
    picture.toLocal = QTransform(1.0 / m_key.scaleX, 0, 0, 1.0 / m_key.scaleY,
                                 (m_extent.x() - m_key.fractionX) / m_key.scaleX,
                                 (m_extent.y() - m_key.fractionY) / m_key.scaleY);
    return picture;
}

std::size_t LayerRaster::byteSize() const
{
    return static_cast<std::size_t>(m_image.sizeInBytes()) + m_keptBytes;
}

} // namespace platform::display
