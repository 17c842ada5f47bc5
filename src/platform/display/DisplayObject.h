#pragma once

#include "platform/display/BlurFilter.h"

#include <QRectF>
#include <QString>
#include <QTransform>

#include <cstdint>

#include <vector>

class QPainter;

namespace platform::display {

class Container;

// Base of every node of the display list: a name, a position, a scale, an opacity, a
// visibility flag and filters, relative to the parent container. Nodes are shared through
// std::shared_ptr: a container owns its children, and a tool may keep its own pointer to the
// pen it added. The parent pointer is a plain back pointer, cleared when the node is removed.
// Every visible change is reported up the tree as a dirty rectangle (see Container).
class DisplayObject {
public:
    DisplayObject() = default;
    virtual ~DisplayObject();
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;

    const QString& name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }

    double x() const { return m_x; }
    double y() const { return m_y; }
    void setX(double x);
    void setY(double y);
    void setPosition(double x, double y);

    double scaleX() const { return m_scaleX; }
    double scaleY() const { return m_scaleY; }
    void setScaleX(double scale);
    void setScaleY(double scale);
    void setScale(double scaleX, double scaleY);

    // Opacity 0 … 1 (clamped), multiplied into everything the node draws.
    double alpha() const { return m_alpha; }
    void setAlpha(double alpha);

    bool visible() const { return m_visible; }
    void setVisible(bool visible);

    const std::vector<BlurFilter>& filters() const { return m_filters; }
    void setFilters(std::vector<BlurFilter> filters);

    // A hint kept for callers that mark pens for caching; shapes always cache their raster.
    bool cacheAsBitmap() const { return m_cacheAsBitmap; }
    void setCacheAsBitmap(bool cache) { m_cacheAsBitmap = cache; }

    Container* parent() const { return m_parent; }

    // Own transform: translate by (x, y), then scale.
    QTransform transform() const;
    // From own coordinates to the top of the tree (all ancestors' transforms included).
    QTransform concatenatedTransform() const;
    QPointF localToGlobal(const QPointF& point) const;
    QPointF globalToLocal(const QPointF& point) const;

    // Bounds of what the node draws, in its own coordinates, without filters. Empty when the
    // node draws nothing.
    virtual QRectF bounds() const = 0;
    // Bounds in the parent's coordinates, filters and transform included.
    QRectF boundsInParent() const;

    // Paints the node's own content in its own coordinates (the painter is already placed and
    // its opacity already holds the node's alpha); filters are not applied here.
    virtual void paintContent(QPainter& painter) const = 0;
    // Paints the content with the node's filters applied (render() calls this when the node
    // has filters). The default renders into an offscreen image and filters that.
    virtual void paintFiltered(QPainter& painter) const;

    // Drops what the node keeps to paint faster (its rasters); they are made again when
    // needed. A layer calls it on a child whose pixels it has flattened.
    virtual void releaseCaches() const {}

protected:
    // Reports that the content changed within rect (own coordinates).
    void invalidate(const QRectF& rect) const;
    // Reports that everything the node draws may have changed.
    void invalidateAll() const;

private:
    friend class Container;
    void setParent(Container* parent) { m_parent = parent; }

    QString m_name;
    double m_x = 0.0;
    double m_y = 0.0;
    double m_scaleX = 1.0;
    double m_scaleY = 1.0;
    double m_alpha = 1.0;
    bool m_visible = true;
    bool m_cacheAsBitmap = false;
    std::vector<BlurFilter> m_filters;
    Container* m_parent = nullptr;
    // Kept by the parent: its change count at this node's last change, whether its pixels are
    // in the parent's flattened raster, and whether it changed after they were.
    mutable std::uint64_t m_changedAt = 0;
    mutable bool m_flattened = false;
    mutable bool m_hot = false;
};

// Grows rect by the spread of the filters (each blur pass spreads half its size per side).
QRectF expandedByFilters(const QRectF& rect, const std::vector<BlurFilter>& filters);

} // namespace platform::display
