#pragma once

class QPainter;

namespace platform::display {

class DisplayObject;

// Paints object and its subtree with painter: the object's own transform, alpha, visibility
// and filters included, on top of the painter's current state. A canvas sets the painter's
// clip to the dirty area it repaints.
void render(QPainter& painter, const DisplayObject& object);

} // namespace platform::display
