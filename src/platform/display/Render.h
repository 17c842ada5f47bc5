#pragma once

class QPainter;

namespace platform::display {

class DisplayObject;

// Paints object and its subtree with painter: the object's own transform, alpha, visibility
// and filters included, on top of the painter's current state. Children outside the
// painter's clip are skipped, so a canvas repaints only its dirty area cheaply:
//   root.setChangeListener([widget](const QRectF& r) { widget->update(r.toAlignedRect()); });
//   paintEvent: clip to the event's region, render(painter, root), then root.resetDirty().
void render(QPainter& painter, const DisplayObject& object);

} // namespace platform::display
