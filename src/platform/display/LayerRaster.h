#pragma once

#include <QImage>
#include <QRect>
#include <QTransform>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

class QPainter;

namespace platform::display {

// The pixels of the first children of a container, flattened into one image at one key: the
// device scale the container is shown at, the fraction of a pixel its origin falls on, and the
// opacity it is painted at (so the image, drawn at full opacity, gives what the children drawn
// one by one at that opacity gave).
//
// Layout: one premultiplied ARGB image covering `extent`, a rectangle of key pixels (device
// pixels less the whole part of the device position of the container's origin, so the image
// serves wherever the container is moved by whole pixels). It holds the first count() children
// composited in order over transparent. For the last children added that cover a small area,
// the pixels that were under each are kept (within a byte budget), so that taking one of them
// out again restores what lay below instead of flattening everything from the first child.
class LayerRaster final {
public:
    struct Key {
        double scaleX = 1;
        double scaleY = 1;
        double fractionX = 0;
        double fractionY = 0;
        double opacity = 1;
        bool matches(const Key& other) const;
        // From the container's coordinates to key pixels.
        QTransform toKeyPixels() const;
    };
    // The key of a device transform placed at the container's origin, at an opacity; none when
    // the transform rotates, shears or is degenerate.
    static std::optional<Key> keyOf(const QTransform& device, double opacity);
    static std::optional<Key> keyOf(const QPainter& painter);

    // An image and where its pixels lie in the container's coordinates.
    struct Picture {
        QImage image;
        QTransform toLocal;
    };

    LayerRaster() = default;
    ~LayerRaster();
    LayerRaster(const LayerRaster&) = delete;
    LayerRaster& operator=(const LayerRaster&) = delete;

    const Key& key() const { return m_key; }
    bool hasKey() const { return m_hasKey; }
    int count() const { return m_count; }

    // Empties it and sets its key; nothing is kept.
    void reset(const Key& key);
    // Empties it, keeping its key.
    void clear();

    // Paints the next child, whose bounds in the container's coordinates are childBounds,
    // through paint (a painter in the container's coordinates, at the key's opacity). The
    // image grows to hold it, starting from the container's own area. False, painting nothing,
    // when the image could not hold it.
    bool add(const QRectF& childBounds, const QRectF& containerArea,
             const std::function<void(QPainter&)>& paint);
    // Ends a run of add() calls (their painter).
    void endPass();
    // Takes the last n children back out; false when the pixels under one of them were not
    // kept (the caller then starts again from the first child).
    bool takeBack(int n);

    // Takes one of the children out of the middle (added: -1), or puts one in (+1): the
    // pixels within childBounds (that child's bounds in the container's coordinates) are made
    // again from the children flattened after the change, which paint draws in order through a
    // painter clipped to them; the pixels kept under the last children go, as they may hold
    // that child. False, changing nothing, when the area cannot be mapped (the caller then
    // flattens again from the first child).
    bool redrawFor(const QRectF& childBounds, int added,
                   const std::function<void(QPainter&)>& paint);

    // Draws the image with painter, whose device transform has this key, clipped to the
    // painter's clip, at full opacity.
    void draw(QPainter& painter) const;
    Picture picture() const;
    std::size_t byteSize() const;

private:
    struct Kept {
        QRect area; // key pixels
        QImage pixels;
        bool missing = false; // too large to keep
    };

    bool reserve(const QRect& area, const QRectF& containerArea);
    void keep(const QRect& area);
    void trimKept();
    QPainter& painter();

    Key m_key;
    bool m_hasKey = false;
    int m_count = 0;
    QRect m_extent;
    QImage m_image;
    std::unique_ptr<QPainter> m_painter;
    std::deque<Kept> m_kept; // for the last m_kept.size() children
    std::size_t m_keptBytes = 0;
};

} // namespace platform::display
