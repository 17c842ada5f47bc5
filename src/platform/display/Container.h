#pragma once

#include "platform/display/DisplayObject.h"
#include "platform/display/LayerRaster.h"

#include <QImage>
#include <QTransform>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace platform::display {

// A node with ordered children, drawn first to last; serves as a layer, a canvas and an
// empty group. It owns its children (shared pointers, so that a tool can keep the pen it
// added). An explicit width and height, independent of the content and of the scale, give a
// layer its drawing area.
//
// Dirty tracking: every change inside the tree (a child added or removed, a property, a
// graphics command, a bitmap's pixels) adds the changed area, in this container's own
// coordinates, to dirtyRect() and bumps changeCount(); the listener, when set, hears each
// change as it happens (it must not change the tree itself; a canvas schedules a repaint).
// A canvas repaints dirtyRect() and then calls resetDirty().
//
// Flattening (a layer that collects many children): the children that are done changing are
// kept flattened in one raster at the scale the container is shown at, and a paint draws that
// raster and, over it, only the children not flattened yet. Which children are done: at a
// paint, every child but the last one (and but one that changed again after it was flattened,
// until it stays unchanged between two paints); at settle(), all of them. The children stay
// nodes with their meaning: a flattened one removed, or a child added before flattened ones,
// has the raster made again only within that child's bounds, from the children it overlaps;
// another change to a flattened one (its alpha, its filters) takes it and the ones after it
// back out of the raster, from the pixels kept under them when it can, else by flattening
// again from the first child. The raster is
// drawn at the scale and opacity it was made at; a paint at another one (a copy into a bitmap
// at scale 1) paints the children one by one instead, and only a paint for the screen (one not
// marked by PaintOnce) makes the raster again at a new scale.
class Container : public DisplayObject {
public:
    Container() = default;
    ~Container() override;

    int numChildren() const { return static_cast<int>(m_children.size()); }
    // The child at index, or null when index is out of range.
    std::shared_ptr<DisplayObject> getChildAt(int index) const;
    int getChildIndex(const DisplayObject* child) const; // -1 when not a child
    bool contains(const DisplayObject* child) const { return getChildIndex(child) >= 0; }

    // Adds child last (a child of another container moves here). Returns the child.
    DisplayObject* addChild(std::shared_ptr<DisplayObject> child);
    // Adds child at index, clamped to 0 … numChildren().
    DisplayObject* addChildAt(std::shared_ptr<DisplayObject> child, int index);
    // Removes and returns the child at index; null when out of range.
    std::shared_ptr<DisplayObject> removeChildAt(int index);
    bool removeChild(const DisplayObject* child);
    // Removes the last n children (fewer when there are fewer), last first.
    void removeLast(int n);
    // Removes every child from beginIndex on, last first.
    void removeChildren(int beginIndex = 0);

    // Explicit size of the drawing area.
    double width() const { return m_width; }
    double height() const { return m_height; }
    void setWidth(double width) { setSize(width, m_height); }
    void setHeight(double height) { setSize(m_width, height); }
    void setSize(double width, double height);
    // Raises the width and height to at least the given values; never shrinks.
    void growTo(double minWidth, double minHeight);

    QRectF bounds() const override;
    void paintContent(QPainter& painter) const override;
    void releaseCaches() const override;

    // See the class comment. Off by default.
    void setFlattening(bool on);
    bool flattening() const { return m_flat != nullptr; }
    // Flattens every child now (but the last one, unless all is set: it may still change, so it
    // only brings its own raster up to date), at the scale and opacity of the last paint for the
    // screen (or, before the first, at its place in the tree as if the root were painted at
    // scale 1).
    void settle(bool all = true);
    // All the children, settled and flattened: an image and where it lies in this container's
    // coordinates, at the key of settle(). None when nothing is drawn or flattening is off.
    std::optional<LayerRaster::Picture> flattenedPicture();
    // The number of children flattened now (tests).
    int flattenedCount() const;

    // Off by default: the container's alpha (and its ancestors') then multiplies into each
    // child as it is drawn, so children overlapping each other show darker there. On, the
    // children are composited together at full opacity and the result drawn at that alpha, as
    // a layer of a drawing is shown faded as a whole; a flattened raster then serves at any
    // alpha, so changing it draws no child again.
    void setGroupOpacity(bool on);
    bool groupOpacity() const { return m_groupOpacity; }

    QRectF dirtyRect() const { return m_dirty; }
    std::uint64_t changeCount() const { return m_changeCount; }
    void resetDirty() { m_dirty = QRectF(); }
    // Called with the changed area (own coordinates) on every change inside the tree.
    void setChangeListener(std::function<void(const QRectF&)> listener);

protected:
    // Hears every change inside the tree, in own coordinates (after the dirty area is kept).
    virtual void contentChanged(const QRectF&) {}

private:
    friend class DisplayObject;
    void childChanged(const DisplayObject& child, const QRectF& rectInOwnCoordinates);
    // A change within rect, made by child (null: by the container, adding or removing one).
    void changed(const DisplayObject* child, const QRectF& rectInOwnCoordinates);
    void detach(DisplayObject& child);
    void paintChildren(QPainter& painter, int from) const;
    // paintContent at the painter's opacity, the flattened raster included when it serves.
    void paintLayered(QPainter& painter) const;
    // paintLayered at full opacity into an image of what the clip reaches, drawn at the
    // painter's opacity.
    void paintAsGroup(QPainter& painter) const;
    // Flattens children while they are done (all of them when all is set) at key.
    void flatten(const LayerRaster::Key& key, bool all) const;
    // Takes the children from index on back out of the raster.
    void unflattenFrom(int index) const;
    // Brings the raster up to date for the flattened child at index about to be removed
    // (added false) or the child just added at index below flattened ones (added true),
    // redrawing only the area that child covers (an added one is then for the caller to mark
    // flattened); false when that cannot be done.
    bool redrawFlattenedFor(int index, bool added);
    void resetFlattened() const;
    LayerRaster::Key displayKey() const;
    // This container's alpha times its ancestors'.
    double alphaFromRoot() const;

    std::vector<std::shared_ptr<DisplayObject>> m_children;
    double m_width = 0.0;
    double m_height = 0.0;
    QRectF m_dirty;
    std::uint64_t m_changeCount = 0;
    std::function<void(const QRectF&)> m_listener;
    bool m_groupOpacity = false;
    mutable QRectF m_bounds;
    mutable bool m_boundsKnown = false;

    // Flattening (mutable: a paint brings the raster up to date).
    mutable std::unique_ptr<LayerRaster> m_flat;
    mutable bool m_flatStale = false;
    mutable std::uint64_t m_lastFlatten = 0;
    // From the root's coordinates to the device, and the opacity at the root, of the last
    // paint for the screen.
    mutable std::optional<QTransform> m_rootToDevice;
    mutable double m_rootOpacity = 1.0;
};

} // namespace platform::display
