#pragma once

#include "platform/display/BlurFilter.h"
#include "platform/display/BoxBlur.h"
#include "platform/display/Graphics.h"

#include <QBrush>
#include <QImage>
#include <QPainterPath>
#include <QPen>

#include <cstdint>
#include <list>
#include <utility>
#include <vector>

class QPainter;

namespace platform::display {

// The cached raster of one Shape at one device scale.
//
// Layout: all images cover the same extent of device pixels (premultiplied ARGB), grown
// when the drawing grows, each made on first use. `settled` holds every fill and finished stroke
// run; `active` holds the coverage of the stroke run of the current line style in its colour at
// full opacity, composited over `settled` at the run's alpha when painted, so segments of one run
// never darken where they overlap. A run is stroked in chunks of a fixed number of segments; the
// last, unfinished chunk (the tail) is stroked over a saved copy of the pixels under it and
// taken back before the next update. Chunks depend only on the command list, so a stroke
// appended tick by tick ends with the same pixels as the same stroke drawn at once. An open
// fill is painted live from its path. With filters, `composite` and `blurred` are kept too,
// and only the changed region is blurred again.
//
// Full images are kept only for the rasters painted most recently (a working budget), and for
// rasters still being drawn (changed within the last few changes of any raster). A raster
// pushed out of it is packed: only the tiles of what it paints that hold visible pixels are kept,
// which a settled thin stroke needs a small part of the canvas for. A packed raster paints the
// same pixels; when its commands change it is rasterised again from the start (chunks depend
// only on the commands, so the pixels are the same as if it had been kept). Packed rasters have
// a budget of their own, beyond which the one packed or painted last is dropped whole (a
// repaint goes over the shapes in the same order each time, so the others stay).
class GraphicsRaster final {
public:
    static constexpr int CHUNK_SEGMENTS = 32;

    GraphicsRaster();
    ~GraphicsRaster();
    GraphicsRaster(const GraphicsRaster&) = delete;
    GraphicsRaster& operator=(const GraphicsRaster&) = delete;

    // Brings the raster up to date for the painter's device transform and paints it; returns
    // false (painting nothing) when the transform rotates or the extent is too large. Without
    // rebuild, it also returns false when the raster is kept for another scale, leaving it as it
    // is.
    bool paint(QPainter& painter, const Graphics& graphics, const std::vector<BlurFilter>& filters,
               bool rebuild = true);
    // Paints graphics with the same pixels as a raster would, keeping nothing: the images cover
    // only what can reach the painter's device, and go with the call.
    static bool paintOnce(QPainter& painter, const Graphics& graphics,
                          const std::vector<BlurFilter>& filters);

    // Drops the images (they are rebuilt on the next paint).
    void release();

    // Sets the bytes the full images and the packed tiles of all rasters may take together
    // (tests use tiny budgets to see rasters packed and dropped); returns the previous budgets.
    static std::pair<std::size_t, std::size_t> setBudgets(std::size_t workingBytes,
                                                          std::size_t packedBytes);
    // Bytes held now by full images and by packed tiles, over all rasters.
    static std::pair<std::size_t, std::size_t> heldBytes();
    bool isPacked() const { return m_packed; }

private:
    struct Run {
        bool active = false;
        QPen pen;
        double alpha = 1.0;
        QPainterPath chunk;
        int chunkSegments = 0;
    };
    // Tiles of an image that hold visible pixels, stacked in one strip.
    // Tiles of an image that hold visible pixels, stacked in strips. A tile whose pixels are
    // all `colour` at some coverage keeps only the coverage, a quarter of the bytes.
    struct Tiles {
        QImage strip;             // premultiplied tiles
        QImage coverage;          // Alpha8 tiles
        std::vector<QRect> at;    // each tile's place in the image it came from
        std::vector<int> slot;    // its row of tiles in strip, or -1 - its row in coverage
        std::uint32_t colour = 0; // opaque ARGB of the coverage tiles
        std::size_t byteSize() const
        {
            return static_cast<std::size_t>(strip.sizeInBytes() + coverage.sizeInBytes());
        }
    };
    struct OpenFill {
        bool active = false;
        QBrush brush;
        QPainterPath path;
    };

    void reset(const QRect& needed);
    void grow(const QRect& needed);
    void consume(const Graphics& graphics);
    void restoreTail();
    void saveAndStrokeTail();
    void strokeChunk();
    void flushRun();
    void settleFill();
    void markDirty(const QRect& rect);
    // Keeps rect (in cache pixels) among the places anything was painted since the reset.
    void notePainted(const QRect& rect);
    // The image, made blank at the extent's size on first use.
    QImage& allocated(QImage& image);
    QRect cacheRectOf(const QRectF& localRect, double margin) const;
    void updateFiltered();
    std::size_t byteSize() const;
    void touch();
    void pack();
    void paintPacked(QPainter& painter, const QPoint& origin) const;

    // Key: device scale and the fraction of the device translation.
    bool m_valid = false;
    double m_scaleX = 1.0;
    double m_scaleY = 1.0;
    double m_fractionX = 0.0;
    double m_fractionY = 0.0;
    std::uint64_t m_generation = 0;
    std::vector<BoxBlur> m_blurs;

    QRect m_extent; // in device pixels less the integer part of the translation
    QTransform m_toCache;
    QImage m_settled;
    QRect m_settledRect;
    QImage m_active;
    QRect m_activeRect;
    QImage m_tailBackup;
    QRect m_tailRect;
    QImage m_composite; // made only when no single image holds what is blurred
    bool m_compositeCurrent = false;
    QImage m_blurred;
    QRect m_dirty;
    std::vector<QRect> m_painted;

    std::size_t m_consumed = 0;
    QPointF m_pos;
    Run m_run;
    OpenFill m_fill;

    std::uint64_t m_changedAt = 0; // the change count when its commands last changed
    bool m_packed = false;
    Tiles m_settledTiles;
    Tiles m_activeTiles;
    Tiles m_blurredTiles;

    std::list<GraphicsRaster*>::iterator m_lru;
    bool m_inLru = false;
    // Made for one paint: kept out of the budgets' lists, without room to grow or a copy under
    // its unfinished chunk.
    bool m_transient = false;
};

// Paints graphics straight through painter, without a cache.
void paintGraphicsDirect(QPainter& painter, const Graphics& graphics);

} // namespace platform::display
