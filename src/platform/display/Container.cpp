#include "platform/display/Container.h"

#include "platform/display/FilterPainter.h"
#include "platform/display/PaintOnce.h"
#include "platform/display/Render.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace platform::display {

Container::~Container()
{
    for (const auto& child : m_children) {
        child->setParent(nullptr);
    }
}

std::shared_ptr<DisplayObject> Container::getChildAt(int index) const
{
    if (index < 0 || index >= numChildren()) {
        return nullptr;
    }
    return m_children[static_cast<std::size_t>(index)];
}

int Container::getChildIndex(const DisplayObject* child) const
{
    for (int i = 0; i < numChildren(); ++i) {
        if (m_children[static_cast<std::size_t>(i)].get() == child) {
            return i;
        }
    }
    return -1;
}

DisplayObject* Container::addChild(std::shared_ptr<DisplayObject> child)
{
    return addChildAt(std::move(child), numChildren());
}

DisplayObject* Container::addChildAt(std::shared_ptr<DisplayObject> child, int index)
{
    if (!child) {
        return nullptr;
    }
    // A container cannot hold itself or one of its ancestors.
    for (const DisplayObject* node = this; node; node = node->parent()) {
        if (node == child.get()) {
            return nullptr;
        }
    }
    if (Container* old = child->parent()) {
        old->removeChild(child.get());
    }
    index = std::clamp(index, 0, numChildren());
    DisplayObject* raw = child.get();
    raw->m_flattened = false;
    raw->m_hot = false;
    m_children.insert(m_children.begin() + index, std::move(child));
    raw->setParent(this);
    // The children from index on move up one place: the raster takes the new one in where it
    // covers, or no longer holds them in order.
    const bool redrawn = redrawFlattenedFor(index, true);
    if (!redrawn && m_flat) {
        // Taken back as the children were before it came: the raster then holds those below.
        auto held = std::move(m_children[static_cast<std::size_t>(index)]);
        m_children.erase(m_children.begin() + index);
        unflattenFrom(index);
        m_children.insert(m_children.begin() + index, std::move(held));
    }
    if (raw->visible()) {
        childChanged(*raw, raw->boundsInParent());
    }
    if (redrawn) {
        // Marked only now: marked before, the notice of its coming would count as a change
        // after it was flattened and take it and the ones above back out of the raster.
        raw->m_flattened = true;
        raw->releaseCaches();
    }
    return raw;
}

void Container::detach(DisplayObject& child)
{
    child.setParent(nullptr);
    child.m_flattened = false;
    child.m_hot = false;
    if (child.visible()) {
        changed(nullptr, child.boundsInParent());
    }
}

std::shared_ptr<DisplayObject> Container::removeChildAt(int index)
{
    if (index < 0 || index >= numChildren()) {
        return nullptr;
    }
    if (!redrawFlattenedFor(index, false)) {
        unflattenFrom(index);
    }
    std::shared_ptr<DisplayObject> child = std::move(m_children[static_cast<std::size_t>(index)]);
    m_children.erase(m_children.begin() + index);
    detach(*child);
    return child;
}

bool Container::removeChild(const DisplayObject* child)
{
    const int index = getChildIndex(child);
    if (index < 0) {
        return false;
    }
    removeChildAt(index);
    return true;
}

void Container::removeLast(int n)
{
    if (n > 0) {
        removeChildren(std::max(0, numChildren() - n));
    }
}

void Container::removeChildren(int beginIndex)
{
    beginIndex = std::max(beginIndex, 0);
    if (beginIndex >= numChildren()) {
        return;
    }
    if (beginIndex == 0) {
        resetFlattened();
    } else {
        unflattenFrom(beginIndex);
    }
    // One change for all of them: a layer of thousands of shapes is cleared at once.
    QRectF removed;
    while (numChildren() > beginIndex) {
        std::shared_ptr<DisplayObject> child = std::move(m_children.back());
        m_children.pop_back();
        child->setParent(nullptr);
        child->m_flattened = false;
        child->m_hot = false;
        if (child->visible()) {
            removed = removed.united(child->boundsInParent());
        }
    }
    changed(nullptr, removed);
}

void Container::setSize(double width, double height)
{
    if (std::isfinite(width)) {
        m_width = width;
    }
    if (std::isfinite(height)) {
        m_height = height;
    }
}

void Container::growTo(double minWidth, double minHeight)
{
    if (std::isfinite(minWidth)) {
        m_width = std::max(m_width, minWidth);
    }
    if (std::isfinite(minHeight)) {
        m_height = std::max(m_height, minHeight);
    }
}

QRectF Container::bounds() const
{
    // Kept between changes: a paint asks a layer of thousands of shapes for it each time.
    if (!m_boundsKnown) {
        QRectF result;
        for (const auto& child : m_children) {
            if (child->visible()) {
                result = result.united(child->boundsInParent());
            }
        }
        m_bounds = result;
        m_boundsKnown = true;
    }
    return m_bounds;
}

void Container::setGroupOpacity(bool on)
{
    if (on != m_groupOpacity) {
        m_groupOpacity = on;
        // What the raster holds was made for the other way of applying alpha.
        resetFlattened();
        invalidateAll();
    }
}

void Container::paintContent(QPainter& painter) const
{
    if (m_groupOpacity && painter.opacity() < 1.0) {
        paintAsGroup(painter);
        return;
    }
    paintLayered(painter);
}

void Container::paintAsGroup(QPainter& painter) const
{
    const QTransform device = painter.deviceTransform();
    if (device.type() > QTransform::TxScale) {
        paintLayered(painter); // not at device pixels: each child at the opacity instead
        return;
    }
    QRect area = clippedPixelRect(device.mapRect(bounds()), deviceArea(painter), 2);
    if (painter.hasClipping()) {
        area &=
            clippedPixelRect(device.mapRect(painter.clipBoundingRect()), deviceArea(painter), 1);
    }
    if (area.isEmpty()) {
        return;
    }
    QImage group(area.size(), QImage::Format_ARGB32_Premultiplied);
    group.fill(Qt::transparent);
    {
        // The same scale and fraction of a pixel as the device, so every raster serves.
        QPainter inGroup(&group);
        const QTransform toGroup = device * QTransform::fromTranslate(-area.x(), -area.y());
        inGroup.setClipRect(QRect(QPoint(0, 0), area.size()));
        inGroup.setTransform(toGroup);
        inGroup.setRenderHints(painter.renderHints());
        paintLayered(inGroup);
    }
    drawAtDevicePixels(painter, group, area.topLeft());
}

void Container::paintLayered(QPainter& painter) const
{
    if (!m_flat) {
        paintChildren(painter, 0);
        return;
    }
    const std::optional<LayerRaster::Key> key = LayerRaster::keyOf(painter);
    if (!key) {
        paintChildren(painter, 0);
        return;
    }
    if (!PaintOnce::active()) {
        // A paint for the screen: its scale is the one to flatten at.
        bool invertible = false;
        const QTransform fromRoot = concatenatedTransform().inverted(&invertible);
        if (invertible) {
            m_rootToDevice = fromRoot * painter.deviceTransform();
            const double alphas = alphaFromRoot();
            m_rootOpacity = alphas > 0.0 ? painter.opacity() / alphas : 1.0;
        }
        flatten(*key, false);
    } else if (m_flat->hasKey() && m_flat->key().matches(*key)) {
        // A copy at the screen's scale: from the raster, every child flattened first, so that
        // the copy has the same pixels however much was flattened before.
        flatten(*key, true);
    } else {
        paintChildren(painter, 0);
        return;
    }
    if (m_flatStale || !m_flat->key().matches(*key)) {
        paintChildren(painter, 0);
        return;
    }
    m_flat->draw(painter);
    paintChildren(painter, m_flat->count());
}

void Container::paintChildren(QPainter& painter, int from) const
{
    const bool clipped = painter.hasClipping();
    const QRectF clip = clipped ? painter.clipBoundingRect() : QRectF();
    for (int i = std::max(0, from); i < numChildren(); ++i) {
        const DisplayObject& child = *m_children[static_cast<std::size_t>(i)];
        if (!child.visible() || child.alpha() <= 0.0) {
            continue;
        }
        if (clipped && !clip.intersects(child.boundsInParent())) {
            continue;
        }
        render(painter, child);
    }
}

void Container::releaseCaches() const
{
    if (m_flat) {
        resetFlattened();
    }
    for (const auto& child : m_children) {
        child->releaseCaches();
    }
}

void Container::setFlattening(bool on)
{
    if (on == flattening()) {
        return;
    }
    if (on) {
        m_flat = std::make_unique<LayerRaster>();
    } else {
        resetFlattened();
        m_flat.reset();
    }
}

int Container::flattenedCount() const
{
    return m_flat && !m_flatStale ? m_flat->count() : 0;
}

void Container::resetFlattened() const
{
    if (!m_flat) {
        return;
    }
    for (const auto& child : m_children) {
        child->m_flattened = false;
    }
    m_flat->clear();
    m_flatStale = false;
}

bool Container::redrawFlattenedFor(int index, bool added)
{
    // With nothing flattened after it, unflattenFrom takes it back cheaply.
    const int after = added ? 1 : 2;
    if (!m_flat || m_flatStale || !m_flat->hasKey() || index > m_flat->count() - after) {
        return false;
    }
    const DisplayObject& changed = *m_children[static_cast<std::size_t>(index)];
    const QRectF area =
        changed.visible() && changed.alpha() > 0.0 ? changed.boundsInParent() : QRectF();
    const int flattened = m_flat->count() + (added ? 1 : 0);
    // Only the children it overlaps are drawn again, and only within its bounds, from what
    // they keep or from their vectors.
    const bool done = m_flat->redrawFor(area, added ? 1 : -1, [&](QPainter& p) {
        const PaintOnce once;
        const QRectF clip = p.clipBoundingRect();
        for (int i = 0; i < flattened; ++i) {
            const DisplayObject& child = *m_children[static_cast<std::size_t>(i)];
            if ((added || i != index) && child.visible() && child.alpha() > 0.0 &&
                clip.intersects(child.boundsInParent())) {
                render(p, child);
            }
        }
    });
    return done;
}

void Container::unflattenFrom(int index) const
{
    if (!m_flat) {
        return;
    }
    index = std::max(index, 0);
    const int count = std::min(m_flat->count(), numChildren());
    if (index >= count) {
        return;
    }
    for (int i = index; i < count; ++i) {
        m_children[static_cast<std::size_t>(i)]->m_flattened = false;
    }
    if (!m_flatStale && !m_flat->takeBack(m_flat->count() - index)) {
        m_flatStale = true; // flattened again from the first child when next needed
    }
}

double Container::alphaFromRoot() const
{
    double alphas = 1.0;
    for (const DisplayObject* node = this; node; node = node->parent()) {
        alphas *= node->alpha();
    }
    return alphas;
}

LayerRaster::Key Container::displayKey() const
{
    QTransform device = concatenatedTransform();
    if (m_rootToDevice) {
        device *= *m_rootToDevice;
    }
    const double opacity = m_groupOpacity ? 1.0 : alphaFromRoot() * m_rootOpacity;
    return LayerRaster::keyOf(device, opacity).value_or(LayerRaster::Key{});
}

void Container::flatten(const LayerRaster::Key& key, bool all) const
{
    if (!m_flat->hasKey() || !m_flat->key().matches(key)) {
        resetFlattened();
        m_flat->reset(key);
    } else if (m_flatStale) {
        resetFlattened();
    }
    const int end = all ? numChildren() : numChildren() - 1;
    int i = m_flat->count();
    if (i < end) {
        PaintOnce once;
        const QRectF area(0, 0, m_width, m_height);
        for (; i < end; ++i) {
            const DisplayObject& child = *m_children[static_cast<std::size_t>(i)];
            if (!all && child.m_hot && child.m_changedAt > m_lastFlatten) {
                break; // still changing
            }
            const QRectF bounds =
                child.visible() && child.alpha() > 0.0 ? child.boundsInParent() : QRectF();
            if (!m_flat->add(bounds, area, [&child](QPainter& p) { render(p, child); })) {
                break;
            }
            child.m_hot = false;
            child.m_flattened = true;
            child.releaseCaches();
        }
        m_flat->endPass();
    }
    m_lastFlatten = m_changeCount;
}

void Container::settle(bool all)
{
    if (!m_flat) {
        return;
    }
    const LayerRaster::Key key = displayKey();
    flatten(key, all);
    if (m_flat->count() >= numChildren()) {
        return;
    }
    // The children left out bring their own rasters up to date for the screen now, so that
    // the next paint only copies pixels: painted through an empty clip, they draw nothing.
    QImage nowhere(1, 1, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&nowhere);
    painter.setTransform(key.toKeyPixels());
    painter.setOpacity(key.opacity);
    painter.setClipRect(QRect());
    for (int i = m_flat->count(); i < numChildren(); ++i) {
        render(painter, *m_children[static_cast<std::size_t>(i)]);
    }
}

std::optional<LayerRaster::Picture> Container::flattenedPicture()
{
    if (!m_flat) {
        return std::nullopt;
    }
    settle();
    LayerRaster::Picture picture = m_flat->picture();
    if (picture.image.isNull()) {
        return std::nullopt;
    }
    if (m_flat->count() < numChildren()) {
        // A child too large for the raster: painted over a copy.
        picture.image = picture.image.copy();
        QPainter painter(&picture.image);
        painter.setTransform(picture.toLocal.inverted());
        painter.setOpacity(m_flat->key().opacity);
        PaintOnce once;
        paintChildren(painter, m_flat->count());
    }
    return picture;
}

void Container::setChangeListener(std::function<void(const QRectF&)> listener)
{
    m_listener = std::move(listener);
}

void Container::childChanged(const DisplayObject& child, const QRectF& rect)
{
    changed(&child, rect);
}

void Container::changed(const DisplayObject* child, const QRectF& rect)
{
    m_boundsKnown = false;
    if (rect.isNull()) {
        return;
    }
    m_dirty = m_dirty.united(rect);
    ++m_changeCount;
    if (child) {
        child->m_changedAt = m_changeCount;
        if (child->m_flattened) {
            // Changed after it was flattened: out of the raster, and left alone until it rests.
            child->m_hot = true;
            unflattenFrom(getChildIndex(child));
        }
    }
    contentChanged(rect);
    if (m_listener) {
        m_listener(rect);
    }
    invalidate(rect);
}

} // namespace platform::display
