#include "platform/display/Container.h"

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
    m_children.insert(m_children.begin() + index, std::move(child));
    raw->setParent(this);
    if (raw->visible()) {
        childChanged(raw->boundsInParent());
    }
    return raw;
}

void Container::detach(DisplayObject& child)
{
    child.setParent(nullptr);
    if (child.visible()) {
        childChanged(child.boundsInParent());
    }
}

std::shared_ptr<DisplayObject> Container::removeChildAt(int index)
{
    if (index < 0 || index >= numChildren()) {
        return nullptr;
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
    for (int i = 0; i < n && !m_children.empty(); ++i) {
        removeChildAt(numChildren() - 1);
    }
}

void Container::removeChildren(int beginIndex)
{
    beginIndex = std::max(beginIndex, 0);
    while (numChildren() > beginIndex) {
        removeChildAt(numChildren() - 1);
    }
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
    QRectF result;
    for (const auto& child : m_children) {
        if (child->visible()) {
            result = result.united(child->boundsInParent());
        }
    }
    return result;
}

void Container::paintContent(QPainter& painter) const
{
    const bool clipped = painter.hasClipping();
    const QRectF clip = clipped ? painter.clipBoundingRect() : QRectF();
    for (const auto& child : m_children) {
        if (!child->visible() || child->alpha() <= 0.0) {
            continue;
        }
        if (clipped && !clip.intersects(child->boundsInParent())) {
            continue;
        }
        render(painter, *child);
    }
}

void Container::setChangeListener(std::function<void(const QRectF&)> listener)
{
    m_listener = std::move(listener);
}

void Container::childChanged(const QRectF& rect)
{
    if (rect.isNull()) {
        return;
    }
    m_dirty = m_dirty.united(rect);
    ++m_changeCount;
    if (m_listener) {
        m_listener(rect);
    }
    invalidate(rect);
}

} // namespace platform::display
