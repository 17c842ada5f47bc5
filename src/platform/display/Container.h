#pragma once

#include "platform/display/DisplayObject.h"

#include <cstdint>
#include <functional>
#include <memory>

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

    QRectF dirtyRect() const { return m_dirty; }
    std::uint64_t changeCount() const { return m_changeCount; }
    void resetDirty() { m_dirty = QRectF(); }
    // Called with the changed area (own coordinates) on every change inside the tree.
    void setChangeListener(std::function<void(const QRectF&)> listener);

private:
    friend class DisplayObject;
    void childChanged(const QRectF& rectInOwnCoordinates);
    void detach(DisplayObject& child);

    std::vector<std::shared_ptr<DisplayObject>> m_children;
    double m_width = 0.0;
    double m_height = 0.0;
    QRectF m_dirty;
    std::uint64_t m_changeCount = 0;
    std::function<void(const QRectF&)> m_listener;
};

} // namespace platform::display
