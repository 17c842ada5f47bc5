/*
 * Turns a shape's command list into pixels, keeping images between paints so that new commands
 * cost little more than their own drawing. GraphicsRaster::paint() checks whether the kept images
 * still match the scale, subpixel offset, blurs and generation, then resets, grows or continues
 * them, and consume() replays the commands not yet drawn. Finished runs and fills gather in
 * m_settled, the current run in m_active, blurred output in m_blurred. Lists and byte counters
 * shared by the rasters let touch() pack or release others to hold the budgets. paintOnce() and
 * paintGraphicsDirect() draw without leaving a raster behind.
 */
#include "platform/display/GraphicsRaster.h"

#include "platform/display/FilterPainter.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QRegion>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace platform::display {

namespace {

// The full images of all rasters together stay under this many bytes; the least recently
// painted are packed first.
constexpr std::size_t kBudgetBytes = std::size_t(16) << 20;
// Packed tiles of all rasters together stay under this many bytes; beyond it, rasters are
// dropped (and rasterised again when next painted).
constexpr std::size_t kPackedBudgetBytes = std::size_t(80) << 20;
// Side of a packed tile: small enough that a thin stroke's tiles hold few empty pixels, large
// enough that a repaint draws few of them.
constexpr int kTile = 16;
// A raster changed within this many changes of any raster counts as still being drawn.
constexpr std::uint64_t kStillDrawing = 8;
// Both limits apply: an image 8192 pixels wide may be at most 5120 high, since 8192 × 5120 is
// exactly 40 Mi pixels.
constexpr int kMaxSide = 8192;
constexpr qint64 kMaxPixels = qint64(40) << 20;

// Returned by reference so that setBudgets() can replace the default.
std::size_t& workingBudget()
{
    static std::size_t bytes = kBudgetBytes;
    return bytes;
}

std::size_t& packedBudget()
{
    static std::size_t bytes = kPackedBudgetBytes;
    return bytes;
}

// Rasters holding full images, most recently painted first.
std::list<GraphicsRaster*>& lru()
{
    static std::list<GraphicsRaster*> list;
    return list;
}

// Packed rasters, most recently painted first.
std::list<GraphicsRaster*>& packedLru()
{
    static std::list<GraphicsRaster*> list;
    return list;
}

// Bytes of the full images of kept and transient rasters. Code that allocates or drops such an
// image must adjust it; subtractions are capped at the current value so that the unsigned count
// cannot wrap.
std::size_t& totalBytes()
{
    static std::size_t bytes = 0;
    return bytes;
}

// Counts the paints that found a raster's commands changed.
std::uint64_t& changeSerial()
{
    static std::uint64_t serial = 0;
    return serial;
}

// Bytes of packed tiles, counted apart from totalBytes(): a raster's bytes are in one counter or
// the other, depending on m_packed.
std::size_t& packedBytes()
{
    static std::size_t bytes = 0;
    return bytes;
}

// The pen carries no alpha. A run's alpha is applied when the finished run is composited, so
// places where the run crosses itself do not turn darker.
QPen penFor(double width, std::uint32_t rgb)
{
    QPen pen(QColor::fromRgb(rgb & 0xffffffu));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    if (width < 1.0) {
        pen.setWidthF(0.0); // one device pixel, whatever the scale
        pen.setCosmetic(true);
    } else {
        pen.setWidthF(width);
    }
    return pen;
}

QBrush brushFor(const Graphics::Fill& fill)
{
    if (!fill.gradient) {
        return QBrush(fill.color);
    }
    // Happens when one of the lists given to beginGradientFill was empty; the fill then paints
    // nothing.
    if (fill.colors.empty()) {
        return QBrush(Qt::NoBrush);
    }
    QGradientStops stops;
    for (std::size_t i = 0; i < fill.colors.size(); ++i) {
        stops.append(QGradientStop(fill.ratios[i], fill.colors[i]));
    }
    QBrush brush;
    if (fill.type == GradientType::Radial) {
        QRadialGradient gradient(QPointF(0, 0), 819.2);
        gradient.setStops(stops);
        gradient.setSpread(QGradient::PadSpread);
        brush = QBrush(gradient);
    } else {
        QLinearGradient gradient(QPointF(-819.2, 0), QPointF(819.2, 0));
        gradient.setStops(stops);
        gradient.setSpread(QGradient::PadSpread);
        brush = QBrush(gradient);
    }
    brush.setTransform(fill.matrix);
    return brush;
}

QPointF pointOf(const Graphics::Command& command)
{
    return QPointF(command.a, command.b);
}

// Adds to what the image already holds, so stroking the same path twice would thicken its
// antialiased edges.
void strokeOnto(QImage& image, const QTransform& transform, const QPainterPath& path,
                const QPen& pen)
{
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(transform);
    painter.strokePath(path, pen);
}

void clearRect(QImage& image, const QRect& rect)
{
    QPainter painter(&image);
    // Source mode replaces pixels; blending transparent over them would change nothing.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect, Qt::transparent);
}

void copyInto(QImage& target, const QPoint& at, const QImage& source, const QRect& from)
{
    QPainter painter(&target);
    // Transparent source pixels must overwrite as well, or restoreTail() could not remove a
    // stroke.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(at, source, from);
}

QImage blankImage(const QSize& size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels until it is filled.
    image.fill(Qt::transparent);
    return image;
}

} // namespace

// Replays the whole list as vectors at the painter's own transform, so it also serves rotations
// and sizes the raster refuses. Its cost grows with the full list on every paint, and a run is
// stroked as one path rather than in chunks.
void paintGraphicsDirect(QPainter& painter, const Graphics& graphics)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double opacity = painter.opacity();
    bool runActive = false;
    QPen pen;
    double runAlpha = 1.0;
    QPainterPath run;
    bool fillActive = false;
    QBrush brush;
    QPainterPath fill;
    fill.setFillRule(Qt::OddEvenFill);
    QPointF pos;

    auto flushRun = [&]() {
        if (runActive && !run.isEmpty()) {
            // The run's alpha multiplies the opacity the painter came with, which is put back at
            // once so that a later fill is not faded by it.
            painter.setOpacity(opacity * runAlpha);
            painter.strokePath(run, pen);
            painter.setOpacity(opacity);
        }
        runActive = false;
        run = QPainterPath();
    };
    auto settleFill = [&]() {
        if (fillActive) {
            painter.fillPath(fill, brush);
        }
        fillActive = false;
        fill = QPainterPath();
        fill.setFillRule(Qt::OddEvenFill);
    };
    for (const Graphics::Command& command : graphics.commands()) {
        switch (command.op) {
        case Graphics::Op::LineStyle:
            flushRun();
            runActive = true;
            pen = penFor(command.a, static_cast<std::uint32_t>(command.b));
            runAlpha = command.c;
            break;
        case Graphics::Op::NoLineStyle:
            flushRun();
            break;
        case Graphics::Op::BeginFill:
            settleFill();
            fillActive = true;
            brush = brushFor(graphics.fills()[static_cast<std::size_t>(command.fillIndex)]);
            // A fill may begin without a moveTo of its own, so its figure starts at the current
            // pen position.
            fill.moveTo(pos);
            break;
        case Graphics::Op::EndFill:
            settleFill();
            break;
        case Graphics::Op::MoveTo:
            pos = pointOf(command);
            if (runActive) {
                run.moveTo(pos);
            }
            if (fillActive) {
                fill.moveTo(pos);
            }
            break;
        case Graphics::Op::LineTo:
        case Graphics::Op::CurveTo: {
            const bool curve = command.op == Graphics::Op::CurveTo;
            const QPointF to = curve ? QPointF(command.c, command.d) : pointOf(command);
            if (runActive) {
                // A style set after the last move leaves the run's path empty; without this moveTo
                // Qt would start the line at (0, 0).
                if (run.elementCount() == 0) {
                    run.moveTo(pos);
                }
                curve ? run.quadTo(pointOf(command), to) : run.lineTo(to);
            }
            if (fillActive) {
                curve ? fill.quadTo(pointOf(command), to) : fill.lineTo(to);
            }
            pos = to;
            break;
        }
        }
    }
    // What is still open at the end of the list is drawn too, with the fill first so that it lies
    // below its strokes.
    settleFill();
    flushRun();
    painter.restore();
}

GraphicsRaster::GraphicsRaster() = default;

// The shared lists hold plain pointers to rasters, so a raster must take itself out before it
// dies.
GraphicsRaster::~GraphicsRaster()
{
    release();
}

// Counts full images only; tiles have byte sizes of their own. Call it before dropping an image,
// since it measures what is held now.
std::size_t GraphicsRaster::byteSize() const
{
    return static_cast<std::size_t>(m_settled.sizeInBytes() + m_active.sizeInBytes() +
                                    m_tailBackup.sizeInBytes() + m_composite.sizeInBytes() +
                                    m_blurred.sizeInBytes());
}

// Gives back everything held, in either form, and leaves the raster invalid so that the next
// reset() cannot reuse its images. Calling it twice is harmless, as the second call finds nothing
// to subtract and no list entry.
void GraphicsRaster::release()
{
    if (m_packed) {
        const std::size_t tiles =
            m_settledTiles.byteSize() + m_activeTiles.byteSize() + m_blurredTiles.byteSize();
        packedBytes() -= std::min(packedBytes(), tiles);
        m_settledTiles = Tiles();
        m_activeTiles = Tiles();
        m_blurredTiles = Tiles();
    } else {
        totalBytes() -= std::min(totalBytes(), byteSize());
    }
    m_settled = QImage();
    m_active = QImage();
    m_tailBackup = QImage();
    m_composite = QImage();
    m_blurred = QImage();
    m_valid = false;
    if (m_inLru) {
        (m_packed ? packedLru() : lru()).erase(m_lru);
        m_inLru = false;
    }
    // Cleared last, because the counter and the list chosen above both depend on it.
    m_packed = false;
}

// Returns the previous pair so that a caller can put it back. Nothing is evicted here: the new
// limits act when a raster is next touched.
std::pair<std::size_t, std::size_t> GraphicsRaster::setBudgets(std::size_t workingBytes,
                                                               std::size_t packedBytes)
{
    const std::pair<std::size_t, std::size_t> previous(workingBudget(), packedBudget());
    workingBudget() = workingBytes;
    packedBudget() = packedBytes;
    return previous;
}

std::pair<std::size_t, std::size_t> GraphicsRaster::heldBytes()
{
    return {totalBytes(), packedBytes()};
}

// Marks this raster as the latest painted and then enforces both budgets at the expense of the
// others; it never evicts the raster it is called on. Transient rasters stay out of the lists,
// though their images do count while they exist.
void GraphicsRaster::touch()
{
    if (m_transient) {
        return;
    }
    std::list<GraphicsRaster*>& own = m_packed ? packedLru() : lru();
    if (m_inLru) {
        // Splicing moves the node without invalidating m_lru.
        own.splice(own.begin(), own, m_lru);
    } else {
        own.push_front(this);
        m_lru = own.begin();
        m_inLru = true;
    }
    // Shapes still being drawn (changed within the last few changes of any shape, like a pen's
    // body and tail drawn tick by tick) keep their images: packing one would rasterise it again
    // from the start on its next tick. They give way only far over the budget.
    while (totalBytes() > workingBudget()) {
        GraphicsRaster* victim = nullptr;
        // Searches from the least recently painted end. With a raster last changed at serial 90, a
        // serial of 98 still protects it (8 is not above 8), while 99 lets it be packed.
        for (auto it = lru().rbegin(); it != lru().rend(); ++it) {
            if (*it != this && changeSerial() - (*it)->m_changedAt > kStillDrawing) {
                victim = *it;
                break;
            }
        }
        // With the default budget of 16 MiB, rasters still being drawn are packed only above 64
        // MiB.
        if (!victim && totalBytes() > 4 * workingBudget() && !lru().empty() &&
            lru().back() != this) {
            victim = lru().back();
        }
        if (!victim) {
            break;
        }
        // Takes the victim out of lru() whether it is packed or, being invalid, released, so the
        // loop shrinks the list and ends.
        victim->pack();
    }
    // Repaints go over the shapes in the same order each time: dropping the raster packed or
    // painted last keeps the others' tiles for the next repaint, where dropping the oldest
    // would drop each one just before it is painted again.
    while (packedBytes() > packedBudget()) {
        auto victim = packedLru().begin();
        if (victim != packedLru().end() && *victim == this) {
            ++victim;
        }
        if (victim == packedLru().end()) {
            break;
        }
        (*victim)->release();
    }
}

namespace {

// The tiles of image within area that hold a pixel other than fully transparent.
// The premultiplied pixel of an opaque colour at a coverage.
inline std::uint32_t coverageColour(std::uint32_t colour, std::uint8_t coverage)
{
    // Red 0xff0000 at coverage 128 gives 0x80800000: alpha 0x80, with red scaled down to match.
    return qPremultiply((colour & 0xffffffu) | (std::uint32_t(coverage) << 24));
}

// Whether every pixel of tile is colour at some coverage, so that the coverage alone gives the
// same pixels back.
bool isCoverageOf(const QImage& image, const QRect& tile, std::uint32_t colour)
{
    // The comparison is exact, so one pixel that differs even by rounding sends the tile to full
    // storage and packing loses nothing. Fully transparent pixels pass, as coverage 0 gives 0.
    for (int y = tile.top(); y <= tile.bottom(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        for (int x = tile.left(); x <= tile.right(); ++x) {
            if (row[x] != coverageColour(colour, static_cast<std::uint8_t>(row[x] >> 24))) {
                return false;
            }
        }
    }
    return true;
}

// The tiles of image within area that hold a pixel other than fully transparent; only tiles
// meeting one of the painted rectangles (grown by margin) can, so only those are looked at.
std::vector<QRect> visibleTiles(const QImage& image, const QRect& within,
                                const std::vector<QRect>& painted, int margin)
{
    std::vector<QRect> found;
    const QRect area = within & image.rect();
    if (area.isEmpty()) {
        return found;
    }
    // Rounded up so that a partial tile counts: an area 35 wide has 3 columns, the last one 3
    // pixels wide.
    const int columns = (area.width() + kTile - 1) / kTile;
    const int rows = (area.height() + kTile - 1) / kTile;
    std::vector<unsigned char> candidate(std::size_t(columns) * std::size_t(rows), 0);
    for (const QRect& rect : painted) {
        // Clipping to area keeps the tile indices below within the candidate grid, whose origin is
        // area's corner and not the image's.
        const QRect r = rect.adjusted(-margin, -margin, margin, margin) & area;
        if (r.isEmpty()) {
            continue;
        }
        const int c0 = (r.left() - area.left()) / kTile;
        const int c1 = (r.right() - area.left()) / kTile;
        for (int row = (r.top() - area.top()) / kTile; row <= (r.bottom() - area.top()) / kTile;
             ++row) {
            std::fill_n(candidate.begin() + std::ptrdiff_t(row) * columns + c0, c1 - c0 + 1, 1);
        }
    }
    const auto* bits = reinterpret_cast<const std::uint32_t*>(image.constBits());
    // Counted in pixels, which needs an image of 4 bytes per pixel.
    const std::ptrdiff_t stride = image.bytesPerLine() / 4;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            if (!candidate[std::size_t(row) * std::size_t(columns) + std::size_t(column)]) {
                continue;
            }
            const QRect tile =
                QRect(area.left() + column * kTile, area.top() + row * kTile, kTile, kTile) & area;
            // Or-ing the pixels finds a non-transparent one without a branch per pixel; the scan
            // stops after the first line that has one.
            std::uint32_t any = 0;
            for (int y = tile.top(); y <= tile.bottom() && any == 0; ++y) {
                const std::uint32_t* line = bits + y * stride;
                for (int x = tile.left(); x <= tile.right(); ++x) {
                    any |= line[x];
                }
            }
            if (any != 0) {
                found.push_back(tile);
            }
        }
    }
    return found;
}

} // namespace

// Trades the full images for their visible tiles and moves the raster from one list and counter to
// the other. The tail's backup is lost, so a packed raster cannot take further commands: paint()
// releases it when the list has changed. m_fill and m_run stay, because paintPacked() still draws
// the open fill and needs the run's alpha.
void GraphicsRaster::pack()
{
    if (m_packed) {
        return;
    }
    // Images that match no command list are not worth tiles.
    if (!m_valid) {
        release();
        return;
    }
    // Everything drawn lies within the painted rectangles, the blur's spread around them.
    const QMargins spread = blurSpread(m_blurs);
    const int margin = std::max(spread.left(), spread.top()) + 1;
    // Works on a copy because an open fill is not in m_painted yet, only settleFill() notes it,
    // though a blurred image may already show it.
    std::vector<QRect> painted = m_painted;
    if (m_fill.active) {
        painted.push_back(cacheRectOf(m_fill.path.controlPointRect(), 2.0));
    }
    auto tilesOf = [&](const QImage& image, const QRect& within,
                       std::optional<std::uint32_t> colour = std::nullopt) {
        Tiles tiles;
        if (image.isNull() || within.isEmpty()) {
            return tiles;
        }
        tiles.at = visibleTiles(image, within, painted, margin);
        if (tiles.at.empty()) {
            return tiles;
        }
        // Used only by coverage tiles; for images packed without a colour no tile gets a negative
        // slot, so the 0 is never read.
        tiles.colour = colour.value_or(0);
        int full = 0;
        int covered = 0;
        for (const QRect& tile : tiles.at) {
            const bool coverageOnly = colour && isCoverageOf(image, tile, *colour);
            // The sign tells the store apart. Tiles that are full, coverage, full, coverage get
            // slots 0, -1, 1, -2, and -1 - slot turns the negative ones back into positions 0 and
            // 1.
            tiles.slot.push_back(coverageOnly ? -1 - covered++ : full++);
        }
        if (full > 0) {
            tiles.strip = blankImage(QSize(kTile, kTile * full));
        }
        if (covered > 0) {
            // One byte per pixel instead of four: 256 bytes of pixels for a tile rather than 1024.
            tiles.coverage = QImage(QSize(kTile, kTile * covered), QImage::Format_Alpha8);
            tiles.coverage.fill(0);
        }
        for (std::size_t k = 0; k < tiles.at.size(); ++k) {
            const QRect& tile = tiles.at[k];
            const int slot = tiles.slot[k];
            for (int y = 0; y < tile.height(); ++y) {
                const auto* from =
                    reinterpret_cast<const std::uint32_t*>(image.constScanLine(tile.top() + y)) +
                    tile.left();
                if (slot >= 0) {
                    // Tiles cut off at the area's edge copy fewer pixels; the rest of their slot
                    // keeps its transparent fill.
                    std::memcpy(tiles.strip.scanLine(slot * kTile + y), from,
                                static_cast<std::size_t>(tile.width()) * 4);
                } else {
                    std::uint8_t* to = tiles.coverage.scanLine((-1 - slot) * kTile + y);
                    for (int x = 0; x < tile.width(); ++x) {
                        to[x] = static_cast<std::uint8_t>(from[x] >> 24);
                    }
                }
            }
        }
        return tiles;
    };
    // With blurs the blurred image is the final picture and suffices. Without them settled pixels
    // and the active run stay apart, since the open fill goes between them and the run's alpha is
    // applied at paint time.
    if (!m_blurs.empty()) {
        m_blurredTiles = tilesOf(m_blurred, m_blurred.rect());
    } else {
        m_settledTiles = tilesOf(m_settled, m_settledRect);
        if (m_run.active) {
            // One run's coverage is all in its pen's colour, but where chunks overlap.
            m_activeTiles = tilesOf(m_active, m_activeRect, m_run.pen.color().rgb());
        }
    }
    // Must come before the images are cleared, or byteSize() would return 0 and the counter would
    // keep their bytes.
    totalBytes() -= std::min(totalBytes(), byteSize());
    m_settled = QImage();
    m_active = QImage();
    m_tailBackup = QImage();
    m_composite = QImage();
    m_blurred = QImage();
    // Swapping with an empty vector frees the capacity too, which clear() would not.
    std::vector<QRect>().swap(m_painted);
    if (m_inLru) {
        lru().erase(m_lru);
    }
    m_packed = true;
    packedLru().push_front(this);
    m_lru = packedLru().begin();
    m_inLru = true;
    packedBytes() +=
        m_settledTiles.byteSize() + m_activeTiles.byteSize() + m_blurredTiles.byteSize();
}

// Draws the tiles at their old places without rebuilding the images. origin is the device pixel of
// the raster's top-left corner, and the stacking matches paint(): settled pixels, open fill, then
// the active run.
void GraphicsRaster::paintPacked(QPainter& painter, const QPoint& origin) const
{
    auto drawTiles = [&](const Tiles& tiles) {
        if (tiles.at.empty()) {
            return;
        }
        painter.save();
        // Set before the clip is read, so that clipBoundingRect() comes back in device pixels and
        // can be compared with the tiles.
        painter.setWorldTransform(devicePixelWorldTransform(painter));
        const QRect clip =
            painter.hasClipping() ? painter.clipBoundingRect().toAlignedRect() : QRect();
        QImage expanded;
        for (std::size_t k = 0; k < tiles.at.size(); ++k) {
            const QRect at = tiles.at[k].translated(origin);
            if (!clip.isNull() && !clip.intersects(at)) {
                continue;
            }
            const int slot = tiles.slot[k];
            if (slot >= 0) {
                painter.drawImage(QPointF(at.topLeft()), tiles.strip,
                                  QRect(QPoint(0, slot * kTile), at.size()));
                continue;
            }
            // Made only when a coverage tile is met and reused for later ones. Narrow tiles leave
            // older pixels beyond their size, which the source rectangle below keeps from being
            // drawn.
            if (expanded.isNull()) {
                expanded = blankImage(QSize(kTile, kTile));
            }
            for (int y = 0; y < at.height(); ++y) {
                const std::uint8_t* from = tiles.coverage.constScanLine((-1 - slot) * kTile + y);
                auto* to = reinterpret_cast<std::uint32_t*>(expanded.scanLine(y));
                for (int x = 0; x < at.width(); ++x) {
                    to[x] = coverageColour(tiles.colour, from[x]);
                }
            }
            painter.drawImage(QPointF(at.topLeft()), expanded, QRect(QPoint(0, 0), at.size()));
        }
        painter.restore();
    };
    if (!m_blurs.empty()) {
        drawTiles(m_blurredTiles);
        return;
    }
    drawTiles(m_settledTiles);
    if (m_fill.active) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        // The open fill is not in the tiles, so it is drawn from its path in the painter's own
        // coordinates.
        painter.fillPath(m_fill.path, m_fill.brush);
        painter.restore();
    }
    if (m_run.active) {
        painter.save();
        // drawTiles() saves and restores around itself, so the faded opacity has to be set here,
        // outside it.
        painter.setOpacity(painter.opacity() * m_run.alpha);
        drawTiles(m_activeTiles);
        painter.restore();
    }
}

// Returns true when the shape has been painted or has nothing to show, and false when the caller
// has to paint it another way. Without rebuild the kept images are used only if scale, fraction
// and blurs match, and a mismatch leaves them untouched for a later paint.
bool GraphicsRaster::paint(QPainter& painter, const Graphics& graphics,
                           const std::vector<BlurFilter>& filters, bool rebuild)
{
    const QTransform device = painter.deviceTransform();
    // Types above TxScale rotate, shear or project; axis-aligned pixels cannot be reused under
    // them.
    if (device.type() > QTransform::TxScale) {
        if (rebuild) {
            release();
        }
        return false;
    }
    const double scaleX = device.m11();
    const double scaleY = device.m22();
    if (!std::isfinite(scaleX) || !std::isfinite(scaleY) || std::abs(scaleX) < 1e-6 ||
        std::abs(scaleY) < 1e-6 || !std::isfinite(device.dx()) || !std::isfinite(device.dy())) {
        if (rebuild) {
            release();
        }
        return false;
    }
    // The offset is split so that whole-pixel moves only shift the origin. An offset of 12.25
    // gives 12 and 0.25, and -0.5 gives -1 and 0.5; only a new fraction changes the antialiasing
    // and forces a redraw.
    const double wholeX = std::floor(device.dx());
    const double wholeY = std::floor(device.dy());
    const double fractionX = device.dx() - wholeX;
    const double fractionY = device.dy() - wholeY;
    std::vector<BoxBlur> blurs;
    // Dropping blurs that change nothing lets an empty list stand for no blur in the rest of the
    // class.
    for (const BoxBlur& blur : deviceBlurs(device, filters)) {
        if (!blur.isIdentity()) {
            blurs.push_back(blur);
        }
    }

    if (!rebuild && !(m_valid && scaleX == m_scaleX && scaleY == m_scaleY &&
                      std::abs(fractionX - m_fractionX) < 1e-9 &&
                      std::abs(fractionY - m_fractionY) < 1e-9 && blurs == m_blurs)) {
        return false; // kept for another scale
    }

    const QRectF bounds = graphics.bounds();
    if (bounds.isNull()) {
        return true;
    }
    // The device transform less its whole-pixel offset: extents are kept in these coordinates.
    const QTransform key(scaleX, 0, 0, scaleY, fractionX, fractionY);
    const QMargins spread = blurSpread(blurs);
    const QRectF mapped = key.mapRect(bounds);
    // Written as a negated chain so that a NaN size fails it too. The limits on position keep the
    // conversion to integer rectangles below in range, and the 4 is the two-pixel margin on both
    // sides.
    if (!(mapped.width() + 2 * spread.left() + 4 <= kMaxSide &&
          mapped.height() + 2 * spread.top() + 4 <= kMaxSide &&
          (mapped.width() + 2 * spread.left() + 4) * (mapped.height() + 2 * spread.top() + 4) <=
              double(kMaxPixels) &&
          std::abs(mapped.left()) < 1e7 && std::abs(mapped.top()) < 1e7)) {
        if (rebuild) {
            release(); // too large (or too far off) to cache: painted from the vectors instead
        }
        return false;
    }
    QRect needed = mapped.toAlignedRect().adjusted(-2, -2, 2, 2).marginsAdded(spread);
    if (m_transient) {
        // Only what can reach the device (or the clip) is drawn.
        QRect reach = deviceArea(painter);
        if (painter.hasClipping()) {
            reach &= device.mapRect(painter.clipBoundingRect()).toAlignedRect();
        }
        // Pixels just outside the visible part can be blurred into it, so they have to be drawn as
        // well.
        const int margin = std::max(spread.left(), spread.top()) + 2;
        // reach is in device pixels, so it is moved back by the whole offset to meet needed.
        needed &= reach.adjusted(-margin, -margin, margin, margin)
                      .translated(-static_cast<int>(wholeX), -static_cast<int>(wholeY));
        if (needed.isEmpty()) {
            return true;
        }
    }

    // A match also requires that the list has not become shorter than what was consumed; more
    // commands are fine and are simply appended to the images.
    const bool sameKey = m_valid && scaleX == m_scaleX && scaleY == m_scaleY &&
                         std::abs(fractionX - m_fractionX) < 1e-9 &&
                         std::abs(fractionY - m_fractionY) < 1e-9 &&
                         graphics.generation() == m_generation && blurs == m_blurs &&
                         m_consumed <= graphics.commands().size();
    if (m_packed) {
        if (sameKey && m_consumed == graphics.commands().size()) {
            // Safe before drawing, because touch() skips the raster it is called on when it frees
            // tiles.
            touch();
            paintPacked(painter, QPoint(static_cast<int>(wholeX) + m_extent.x(),
                                        static_cast<int>(wholeY) + m_extent.y()));
            return true;
        }
        release(); // changed since it was packed: rasterised again from the start
    }
    if (!m_valid || !sameKey) {
        // A change of generation or fraction alone keeps m_valid set, which allows reset() to
        // clear and reuse the images instead of allocating new ones.
        if (!(scaleX == m_scaleX && scaleY == m_scaleY && blurs == m_blurs)) {
            m_valid = false; // another scale: nothing to keep
        }
        m_scaleX = scaleX;
        m_scaleY = scaleY;
        m_fractionX = fractionX;
        m_fractionY = fractionY;
        m_generation = graphics.generation();
        m_blurs = blurs;
        reset(needed);
    } else if (!m_extent.contains(needed)) {
        // Same key but the drawing has spread: existing pixels are moved, not redrawn.
        grow(needed);
    }
    const std::size_t consumedBefore = m_consumed;
    consume(graphics);
    // Stamps only real changes, so repainting an unchanged shape neither protects it from packing
    // nor ages the others.
    if (!sameKey || m_consumed != consumedBefore) {
        m_changedAt = ++changeSerial();
    }
    if (!m_blurs.empty()) {
        // Must follow consume(), which collects in m_dirty the area to blur again, and precede the
        // line that clears it.
        updateFiltered();
    }
    m_dirty = QRect();
    // Comes after the images exist, so that the budgets are checked against their full size.
    touch();

    const QPoint origin(static_cast<int>(wholeX) + m_extent.x(),
                        static_cast<int>(wholeY) + m_extent.y());
    // Only the part within the painter's clip is drawn: a tick repaints a small area of a
    // raster that may cover the canvas.
    QRect within(QPoint(0, 0), m_extent.size());
    if (painter.hasClipping()) {
        within &= painter.deviceTransform()
                      .mapRect(painter.clipBoundingRect())
                      .toAlignedRect()
                      .adjusted(-1, -1, 1, 1)
                      .translated(-origin);
    }
    if (within.isEmpty()) {
        return true;
    }
    if (!m_blurs.empty()) {
        drawAtDevicePixels(painter, m_blurred, origin, within);
        return true;
    }
    if (!(m_settledRect & within).isEmpty()) {
        drawAtDevicePixels(painter, m_settled, origin, m_settledRect & within);
    }
    if (m_fill.active) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        // An open fill can change shape with the next segment, so without blurs it is not baked
        // into an image but drawn from its path on each paint.
        painter.fillPath(m_fill.path, m_fill.brush);
        painter.restore();
    }
    if (m_run.active && !(m_activeRect & within).isEmpty()) {
        painter.save();
        // m_active holds the run at full opacity; fading it here, once, keeps overlapping chunks
        // from showing.
        painter.setOpacity(painter.opacity() * m_run.alpha);
        drawAtDevicePixels(painter, m_active, origin, m_activeRect & within);
        painter.restore();
    }
    return true;
}

// Starts the raster over for the current key, with needed in key coordinates. The command position
// goes back to 0, so the following consume() replays the whole list onto transparent images.
void GraphicsRaster::reset(const QRect& needed)
{
    // A shape cleared and drawn again each tick keeps its images when they still fit.
    const QSize size = m_extent.size();
    // Old images are kept if they are large enough, but not wastefully so. For 100 × 100 needed
    // the limit is 4 × 164 × 164 = 107584 pixels: 320 × 320 passes, 400 × 400 does not. The
    // blurred image must also be present exactly when there are blurs.
    const bool reuse = m_valid && !m_extent.isEmpty() && size.width() >= needed.width() &&
                       size.height() >= needed.height() &&
                       qint64(size.width()) * size.height() <=
                           4 * qint64(needed.width() + 64) * (needed.height() + 64) &&
                       m_blurs.empty() == m_blurred.isNull();
    if (reuse) {
        // Taken off here and added back at the end, since the tail's backup is dropped in between;
        // the other branch subtracts inside release().
        totalBytes() -= std::min(totalBytes(), byteSize());
        // Centres needed in the larger extent, leaving room to grow on all sides.
        m_extent = QRect(needed.topLeft() - QPoint((size.width() - needed.width()) / 2,
                                                   (size.height() - needed.height()) / 2),
                         size);
        for (QImage* image : {&m_settled, &m_active}) {
            if (!image->isNull()) {
                image->fill(Qt::transparent);
            }
        }
        if (!m_composite.isNull()) {
            m_composite.fill(Qt::transparent);
        }
        if (!m_blurred.isNull()) {
            m_blurred.fill(Qt::transparent);
        }
    } else {
        release();
        // The 32-pixel border saves a grow() for small extensions; a transient raster is painted
        // once and needs none.
        m_extent = m_transient ? needed : needed.adjusted(-32, -32, 32, 32);
        if (!m_blurs.empty()) {
            m_blurred = blankImage(m_extent.size());
        }
    }
    m_compositeCurrent = false;
    // Maps the shape's coordinates to image pixels, with pixel (0, 0) at the extent's top-left
    // corner. It must be rebuilt whenever m_extent changes, as grow() does.
    m_toCache = QTransform(m_scaleX, 0, 0, m_scaleY, m_fractionX - m_extent.x(),
                           m_fractionY - m_extent.y());
    m_activeRect = QRect();
    m_settledRect = QRect();
    m_tailBackup = QImage();
    m_tailRect = QRect();
    m_painted.clear();
    // The blurred image holds nothing useful yet, so the whole of it is due.
    m_dirty = QRect(QPoint(0, 0), m_extent.size());
    m_consumed = 0;
    m_pos = QPointF();
    m_run = Run();
    m_fill = OpenFill();
    m_valid = true;
    totalBytes() += byteSize();
}

// Enlarges the extent while keeping the strokes already rasterised. Rectangles stored in image
// pixels have to move with the pixels, or later restores and clears would hit the wrong place.
void GraphicsRaster::grow(const QRect& needed)
{
    QRect extent = m_extent.united(needed);
    // The spare room grows with the size, so that a stroke running steadily outwards seldom
    // triggers a copy: an extent 1000 wide gets 250 more on both sides.
    const int marginX = std::max(64, extent.width() / 4);
    const int marginY = std::max(64, extent.height() / 4);
    extent.adjust(-marginX, -marginY, marginX, marginY);
    const QPoint shift = m_extent.topLeft() - extent.topLeft();
    totalBytes() -= std::min(totalBytes(), byteSize());

    auto moved = [&](const QImage& old) {
        if (old.isNull()) {
            return QImage();
        }
        QImage image = blankImage(extent.size());
        copyInto(image, shift, old, old.rect());
        return image;
    };
    m_settled = moved(m_settled);
    m_active = moved(m_active);
    // The composite and the blurred image are derived, so they are rebuilt rather than moved;
    // marking everything dirty below makes that happen.
    m_composite = QImage();
    m_compositeCurrent = false;
    if (!m_blurs.empty()) {
        m_blurred = blankImage(extent.size());
    }
    m_activeRect.translate(shift);
    m_settledRect.translate(shift);
    // Only the rectangle moves. m_tailBackup holds just the pixels of that rectangle and is copied
    // back to wherever it now lies.
    m_tailRect.translate(shift);
    for (QRect& rect : m_painted) {
        rect.translate(shift);
    }
    m_extent = extent;
    m_toCache =
        QTransform(m_scaleX, 0, 0, m_scaleY, m_fractionX - extent.x(), m_fractionY - extent.y());
    m_dirty = QRect(QPoint(0, 0), m_extent.size());
    totalBytes() += byteSize();
}

// Rounds outwards, adds the margin and clips to the image, so the result may be empty for parts
// outside a transient raster's extent.
QRect GraphicsRaster::cacheRectOf(const QRectF& localRect, double margin) const
{
    const int m = static_cast<int>(std::ceil(margin));
    return m_toCache.mapRect(localRect).toAlignedRect().adjusted(-m, -m, m, m) &
           QRect(QPoint(0, 0), m_extent.size());
}

// Creates an image on first use, which spares a shape made only of fills an active image and an
// unblurred one a composite.
QImage& GraphicsRaster::allocated(QImage& image)
{
    if (image.isNull()) {
        image = blankImage(m_extent.size());
        totalBytes() += static_cast<std::size_t>(image.sizeInBytes());
    }
    return image;
}

// Collects the places pack() searches for visible pixels. Comparing with the last entry alone is
// cheap and catches the usual case of a tail stroked again.
void GraphicsRaster::notePainted(const QRect& rect)
{
    if (rect.isEmpty() || (!m_painted.empty() && m_painted.back().contains(rect))) {
        return;
    }
    if (!m_painted.empty() && rect.contains(m_painted.back())) {
        m_painted.back() = rect; // a tail grown since it was last stroked
        return;
    }
    // The list is folded into one enclosing rectangle, which stays correct but makes pack() look
    // at more tiles.
    if (m_painted.size() >= 4096) {
        // Too many to be worth keeping apart.
        QRect all = rect;
        for (const QRect& r : m_painted) {
            all |= r;
        }
        m_painted.assign(1, all);
        return;
    }
    m_painted.push_back(rect);
}

void GraphicsRaster::markDirty(const QRect& rect)
{
    m_dirty |= rect;
}

// Undoes the last saveAndStrokeTail() by copying back the pixels from before it. The unfinished
// chunk can then be stroked again with its new segments, with no edge painted twice.
void GraphicsRaster::restoreTail()
{
    if (m_tailRect.isEmpty()) {
        return;
    }
    copyInto(m_active, m_tailRect.topLeft(), m_tailBackup, m_tailBackup.rect());
    // Marked although the tail is usually redrawn at once, because the blurred image still shows
    // the old one.
    markDirty(m_tailRect);
    m_tailRect = QRect();
    totalBytes() -= std::min(totalBytes(), static_cast<std::size_t>(m_tailBackup.sizeInBytes()));
    m_tailBackup = QImage();
}

namespace {

double penMargin(const QPen& pen, double scaleX, double scaleY)
{
    if (pen.isCosmetic() || pen.widthF() <= 0.0) {
        return 2.0;
    }
    // The larger scale is the cautious choice when the two differ: a width of 10 at scales 1 and 2
    // gives 10 × 2 / 2 + 2 = 12 pixels.
    return pen.widthF() * std::max(std::abs(scaleX), std::abs(scaleY)) / 2.0 + 2.0;
}

} // namespace

// Strokes the current chunk into m_active at full opacity and records where. The chunk is left as
// it is, so the caller either starts a new one or keeps the backup that can undo it.
void GraphicsRaster::strokeChunk()
{
    if (m_run.chunkSegments == 0) {
        return;
    }
    strokeOnto(allocated(m_active), m_toCache, m_run.chunk, m_run.pen);
    const QRect rect =
        cacheRectOf(m_run.chunk.controlPointRect(), penMargin(m_run.pen, m_scaleX, m_scaleY));
    m_activeRect |= rect;
    notePainted(rect);
    markDirty(rect);
}

// Shows the unfinished chunk now but keeps it replaceable. The pixels below it are copied before
// the stroke, and restoreTail() puts them back before further commands are consumed.
void GraphicsRaster::saveAndStrokeTail()
{
    if (!m_run.active || m_run.chunkSegments == 0) {
        return;
    }
    if (m_transient) {
        strokeChunk(); // nothing comes after it
        return;
    }
    const QRect rect =
        cacheRectOf(m_run.chunk.controlPointRect(), penMargin(m_run.pen, m_scaleX, m_scaleY));
    // The chunk lies wholly outside the image, so there is nothing to save or stroke.
    if (rect.isEmpty()) {
        return;
    }
    m_tailBackup = allocated(m_active).copy(rect);
    totalBytes() += static_cast<std::size_t>(m_tailBackup.sizeInBytes());
    m_tailRect = rect;
    strokeChunk();
}

// Ends the current run: strokes what is left, blends the run once into m_settled at its alpha and
// empties m_active for the next. The tail must have been restored beforehand, as consume() does,
// or the last chunk would be stroked twice.
void GraphicsRaster::flushRun()
{
    if (!m_run.active) {
        return;
    }
    strokeChunk();
    if (!m_activeRect.isEmpty()) {
        {
            QPainter painter(&allocated(m_settled));
            painter.setOpacity(m_run.alpha);
            painter.drawImage(m_activeRect.topLeft(), m_active, m_activeRect);
        }
        // m_active is shared by successive runs, so pixels left here would show up in the next
        // one.
        clearRect(m_active, m_activeRect);
        markDirty(m_activeRect);
        m_settledRect |= m_activeRect;
    }
    m_activeRect = QRect();
    m_run = Run();
}

// Bakes a finished fill into m_settled. The run in progress stays in m_active, so the fill lands
// below the strokes drawn along with it.
void GraphicsRaster::settleFill()
{
    if (!m_fill.active) {
        return;
    }
    {
        QPainter painter(&allocated(m_settled));
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setTransform(m_toCache);
        painter.fillPath(m_fill.path, m_fill.brush);
    }
    const QRect filled = cacheRectOf(m_fill.path.controlPointRect(), 2.0);
    notePainted(filled);
    markDirty(filled);
    m_settledRect |= filled;
    m_fill = OpenFill();
}

// Draws the commands added since the last call. The pen, run and open fill persist between calls,
// so a stroke can continue across paints exactly where it stopped.
void GraphicsRaster::consume(const Graphics& graphics)
{
    const auto& commands = graphics.commands();
    // Returns before restoreTail(), so an unchanged shape keeps its tail as stroked.
    if (m_consumed >= commands.size()) {
        return;
    }
    restoreTail();
    for (; m_consumed < commands.size(); ++m_consumed) {
        const Graphics::Command& command = commands[m_consumed];
        switch (command.op) {
        case Graphics::Op::LineStyle:
            flushRun();
            m_run.active = true;
            m_run.pen = penFor(command.a, static_cast<std::uint32_t>(command.b));
            m_run.alpha = command.c;
            break;
        case Graphics::Op::NoLineStyle:
            flushRun();
            break;
        case Graphics::Op::BeginFill:
            settleFill();
            m_fill.active = true;
            m_fill.brush = brushFor(graphics.fills()[static_cast<std::size_t>(command.fillIndex)]);
            m_fill.path = QPainterPath();
            m_fill.path.setFillRule(Qt::OddEvenFill);
            m_fill.path.moveTo(m_pos);
            break;
        case Graphics::Op::EndFill:
            settleFill();
            break;
        case Graphics::Op::MoveTo:
            m_pos = pointOf(command);
            if (m_run.active) {
                m_run.chunk.moveTo(m_pos);
            }
            if (m_fill.active) {
                m_fill.path.moveTo(m_pos);
            }
            break;
        case Graphics::Op::LineTo:
        case Graphics::Op::CurveTo: {
            const bool curve = command.op == Graphics::Op::CurveTo;
            const QPointF to = curve ? QPointF(command.c, command.d) : pointOf(command);
            if (m_run.active) {
                // The pen may have been placed before the line style began, so the chunk picks up
                // its start from m_pos.
                if (m_run.chunk.elementCount() == 0) {
                    m_run.chunk.moveTo(m_pos);
                }
                curve ? m_run.chunk.quadTo(pointOf(command), to) : m_run.chunk.lineTo(to);
                ++m_run.chunkSegments;
            }
            if (m_fill.active) {
                curve ? m_fill.path.quadTo(pointOf(command), to) : m_fill.path.lineTo(to);
            }
            m_pos = to;
            // A full chunk stays in m_active for good, and only the short one after it is stroked
            // again per paint, which keeps the cost of appending bounded. The next chunk starts at
            // the same point, where the round caps cover the joint.
            if (m_run.active && m_run.chunkSegments >= CHUNK_SEGMENTS) {
                strokeChunk();
                m_run.chunk = QPainterPath();
                m_run.chunk.moveTo(m_pos);
                m_run.chunkSegments = 0;
            }
            break;
        }
        }
    }
    // A new segment can flip the even-odd area well away from itself, so the whole open fill is
    // blurred again.
    if (m_fill.active) {
        markDirty(cacheRectOf(m_fill.path.controlPointRect(), 2.0));
    }
    saveAndStrokeTail();
}

// Brings m_blurred up to date for the dirty area. It picks the cheapest input that shows the whole
// shape there: nothing at all, one image used directly, or a composite of settled pixels, open
// fill and active run.
void GraphicsRaster::updateFiltered()
{
    const QRect whole(QPoint(0, 0), m_extent.size());
    QRect rect = m_dirty & whole;
    if (rect.isEmpty()) {
        return;
    }
    const bool hasActive = m_run.active && !m_activeRect.isEmpty();
    const bool hasSettled = !m_settledRect.isEmpty();
    // A changed pixel alters its surroundings as far as the blur spreads, so more than the dirty
    // part is written.
    const QRect reach = rect.marginsAdded(blurSpread(m_blurs));
    // Where one image alone holds what the composite would (a single opaque run, or settled
    // pixels only), it is blurred straight from there.
    const QImage* source = nullptr;
    if (!m_fill.active && !hasActive && !hasSettled) {
        m_compositeCurrent = false;
        clearRegion(m_blurred, reach);
        return;
    }
    // A faded run cannot be used directly, because m_active holds it at full opacity.
    if (!m_fill.active && hasActive && !hasSettled && m_run.alpha >= 1.0) {
        source = &m_active;
    } else if (!m_fill.active && !hasActive) {
        source = &m_settled;
    }
    if (source) {
        // The composite misses this change, so it has to be composed in full the next time it is
        // needed.
        m_compositeCurrent = false;
        blurRegion(*source, m_blurred, reach, m_blurs);
        return;
    }
    if (!m_compositeCurrent) {
        rect = whole; // parts not marked dirty were never composed
    }
    {
        QPainter painter(&allocated(m_composite));
        // Set while the painter has no transform, so the clip is in image pixels and stays so when
        // the fill's transform is applied.
        painter.setClipRect(rect);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        // Source mode replaces the old composite in the clip; what follows is then blended on top.
        if (hasSettled) {
            painter.drawImage(rect.topLeft(), m_settled, rect);
        } else {
            painter.fillRect(rect, Qt::transparent);
        }
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        if (m_fill.active) {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setTransform(m_toCache);
            painter.fillPath(m_fill.path, m_fill.brush);
            // The active image is placed in image pixels, so the fill's transform has to go first.
            painter.resetTransform();
        }
        if (hasActive) {
            painter.setOpacity(m_run.alpha);
            painter.drawImage(rect.topLeft(), m_active, rect);
        }
    }
    m_compositeCurrent = true;
    blurRegion(m_composite, m_blurred, rect.marginsAdded(blurSpread(m_blurs)), m_blurs);
}

namespace {

// An image for paints that keep nothing, reused from one to the next: every pixel is
// transparent between uses (a use clears what it painted).
struct Scratch {
    QImage coverage;

    // Grows by side and never shrinks. A larger image replaces the old one without copying, so it
    // must not be called while the scratch holds strokes.
    void reserve(const QSize& size)
    {
        if (coverage.width() < size.width() || coverage.height() < size.height()) {
            coverage = blankImage(QSize(std::max(coverage.width(), size.width()),
                                        std::max(coverage.height(), size.height())));
        }
    }
};

// One per thread, so that paints on different threads do not draw into the same pixels.
Scratch& scratch()
{
    thread_local Scratch images;
    return images;
}

// Whether the one-shot paint below serves graphics: strokes only (no fills) and, when the
// shape is faded or blurred as a whole, a single opaque run (so that fading or blurring each
// run is fading or blurring the shape).
bool strokesOnly(const Graphics& graphics, bool asAWhole)
{
    // Every BeginFill adds one of fills(), and an EndFill comes only after one.
    if (!graphics.fills().empty()) {
        return false;
    }
    if (!asAWhole) {
        return true; // no need to walk a stroke of millions of points for its runs
    }
    int runs = 0;
    for (const Graphics::Command& command : graphics.commands()) {
        if (command.op == Graphics::Op::LineStyle) {
            ++runs;
            // Overlapping runs faded one by one would show through each other, unlike a shape
            // faded as a whole, so a second run or a translucent one is refused.
            if (runs > 1 || command.c < 1.0) {
                return false;
            }
        }
    }
    return true;
}

// Paints strokes as a raster would (the same chunks of the same path, each run at full
// opacity then composited once at its alpha), straight onto the painter's device where a run
// is opaque and through the scratch coverage image elsewhere, compositing and clearing only the
// places the chunks painted. False when it does not serve (the caller then uses a raster made
// for the one paint).
bool paintStrokesOnce(QPainter& painter, const Graphics& graphics,
                      const std::vector<BlurFilter>& filters)
{
    // Every refusal happens before the first stroke is drawn, so the caller can paint the shape by
    // other means without doubling it.
    const QTransform device = painter.deviceTransform();
    if (device.type() > QTransform::TxScale || !std::isfinite(device.dx()) ||
        !std::isfinite(device.dy()) || std::abs(device.dx()) > 1e7 || std::abs(device.dy()) > 1e7) {
        return false;
    }
    std::vector<BoxBlur> blurs;
    for (const BoxBlur& blur : deviceBlurs(device, filters)) {
        if (!blur.isIdentity()) {
            blurs.push_back(blur);
        }
    }
    const double opacity = painter.opacity();
    // The painter's own opacity below 1 and a blur act on the finished shape, not on single runs.
    const bool asAWhole = !blurs.empty() || opacity < 1.0;
    if (!strokesOnly(graphics, asAWhole)) {
        return false;
    }
    const QRectF bounds = graphics.bounds();
    if (bounds.isNull()) {
        return true;
    }
    const QMargins spread = blurSpread(blurs);
    // Two pixels beyond the spread, so that edges fading into the visible part are drawn in full.
    const int reach = std::max(spread.left(), spread.top()) + 2;
    // The device pixels the strokes can show in.
    QRect visible = deviceArea(painter);
    if (painter.hasClipping()) {
        visible &= device.mapRect(painter.clipBoundingRect()).toAlignedRect();
    }
    const QRectF mapped = device.mapRect(bounds);
    // Also false for NaN sizes, which are refused in this way.
    if (!(mapped.width() < kMaxSide && mapped.height() < kMaxSide)) {
        return false;
    }
    const QRect area = mapped.toAlignedRect().adjusted(-reach, -reach, reach, reach) &
                       visible.adjusted(-reach, -reach, reach, reach);
    if (area.isEmpty()) {
        return true;
    }
    const double scaleX = device.m11();
    const double scaleY = device.m22();
    // Scratch pixel (0, 0) is device pixel area.topLeft().
    const QTransform toScratch(scaleX, 0, 0, scaleY, device.dx() - area.x(),
                               device.dy() - area.y());
    Scratch& images = scratch();
    bool reserved = false;

    // Device pixels painted in the scratch by the run drawn through it (the strokes reach past
    // area where the shape runs off the device: those pixels are cleared too).
    QRegion painted;
    bool runActive = false;
    bool direct = false;
    QPen pen;
    double runAlpha = 1.0;
    QPainterPath chunk;
    int segments = 0;
    QPointF pos;

    // Like the member function of that name, it strokes without resetting the chunk. Opaque runs
    // go straight to the painter, others to the scratch.
    auto strokeChunk = [&]() {
        if (segments == 0) {
            return;
        }
        if (direct) {
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing);
            painter.strokePath(chunk, pen);
            painter.restore();
            return;
        }
        // Reserved at the first run that needs it, so a shape of opaque runs never touches the
        // scratch.
        if (!reserved) {
            images.reserve(area.size());
            reserved = true;
        }
        strokeOnto(images.coverage, toScratch, chunk, pen);
        const int m = static_cast<int>(std::ceil(penMargin(pen, scaleX, scaleY)));
        // Clipped to the scratch image and not to area: the image may be larger, and strokes
        // landing in the surplus have to be cleared as well.
        painted |= device.mapRect(chunk.controlPointRect()).toAlignedRect().adjusted(-m, -m, m, m) &
                   images.coverage.rect().translated(area.topLeft());
    };
    // Composites the run from the scratch onto the painter, then clears what it touched, so that
    // the next run or paint finds the scratch transparent again.
    auto flushRun = [&]() {
        if (!runActive) {
            return;
        }
        strokeChunk();
        runActive = false;
        if (direct || painted.isEmpty()) {
            painted = QRegion();
            return;
        }
        const QPoint origin = area.topLeft();
        if (blurs.empty()) {
            painter.save();
            painter.setOpacity(opacity * runAlpha);
            // The rectangles of a QRegion do not overlap, so no pixel is blended twice even where
            // chunks meet.
            for (const QRect& rect : painted) {
                const QRect shown = rect & area & visible;
                if (!shown.isEmpty()) {
                    drawAtDevicePixels(painter, images.coverage, origin, shown.translated(-origin));
                }
            }
            painter.restore();
        } else {
            // Blurred in place: nothing lies outside what was painted but transparent pixels,
            // which is what the blur takes beyond an image's edge.
            const QRect blurred = (painted.boundingRect().marginsAdded(spread) &
                                   images.coverage.rect().translated(origin))
                                      .translated(-origin);
            // Wraps the scratch's own memory without a copy, so applyBlurs() changes
            // images.coverage directly. The address is the row offset in bytes plus 4 bytes per
            // pixel across.
            QImage part(images.coverage.bits() + blurred.y() * images.coverage.bytesPerLine() +
                            std::ptrdiff_t(blurred.x()) * 4,
                        blurred.width(), blurred.height(), images.coverage.bytesPerLine(),
                        QImage::Format_ARGB32_Premultiplied);
            applyBlurs(part, blurs);
            const QRect shown = blurred & visible.translated(-origin);
            if (!shown.isEmpty()) {
                painter.save();
                painter.setOpacity(opacity);
                drawAtDevicePixels(painter, images.coverage, origin, shown);
                painter.restore();
            }
            // The blur has spread beyond the painted region, so the whole blurred rectangle is
            // cleared instead.
            clearRegion(images.coverage, blurred);
            painted = QRegion();
            return;
        }
        for (const QRect& rect : painted) {
            clearRegion(images.coverage, rect.translated(-origin));
        }
        painted = QRegion();
    };

    for (const Graphics::Command& command : graphics.commands()) {
        switch (command.op) {
        case Graphics::Op::LineStyle:
            flushRun();
            runActive = true;
            pen = penFor(command.a, static_cast<std::uint32_t>(command.b));
            runAlpha = command.c;
            // At full opacity and without a blur, chunks may overlap on the device unseen; below
            // that their joints would be blended twice, so the run goes through the scratch.
            direct = blurs.empty() && opacity * runAlpha >= 1.0;
            chunk = QPainterPath();
            segments = 0;
            break;
        case Graphics::Op::NoLineStyle:
            flushRun();
            break;
        case Graphics::Op::MoveTo:
            pos = pointOf(command);
            if (runActive) {
                chunk.moveTo(pos);
            }
            break;
        case Graphics::Op::LineTo:
        case Graphics::Op::CurveTo: {
            const bool curve = command.op == Graphics::Op::CurveTo;
            const QPointF to = curve ? QPointF(command.c, command.d) : pointOf(command);
            if (runActive) {
                if (chunk.elementCount() == 0) {
                    chunk.moveTo(pos);
                }
                curve ? chunk.quadTo(pointOf(command), to) : chunk.lineTo(to);
                ++segments;
            }
            pos = to;
            // The same chunk length as the raster's consume(), which keeps both ways of painting
            // alike at the joints.
            if (runActive && segments >= GraphicsRaster::CHUNK_SEGMENTS) {
                strokeChunk();
                chunk = QPainterPath();
                chunk.moveTo(pos);
                segments = 0;
            }
            break;
        }
        // strokesOnly() has refused shapes with fills, so no such command arrives here.
        case Graphics::Op::BeginFill:
        case Graphics::Op::EndFill:
            break;
        }
    }
    // The last run has no style command after it to end it.
    flushRun();
    return true;
}

} // namespace

// For shapes whose pixels are not to be kept. Plain strokes are drawn through the scratch or
// directly; the rest go through a local raster that joins no list and gives its bytes back when it
// is destroyed. A false result means that neither way served.
bool GraphicsRaster::paintOnce(QPainter& painter, const Graphics& graphics,
                               const std::vector<BlurFilter>& filters)
{
    if (paintStrokesOnce(painter, graphics, filters)) {
        return true;
    }
    GraphicsRaster raster;
    raster.m_transient = true;
    return raster.paint(painter, graphics, filters);
}

} // namespace platform::display
