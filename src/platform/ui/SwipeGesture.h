#pragma once

#include <QMetaType>
#include <QPoint>

namespace platform::ui {

// One recognised swipe. offsetX is +1 for a swipe to the right, −1 to the left and 0 for a mainly
// vertical swipe; offsetY likewise +1 down, −1 up, 0 for a mainly horizontal one. distance is the
// travel in pixels from press to release, start the press position in the widget's coordinates.
struct SwipeGesture final {
    enum class Direction { Left, Right, Up, Down };

    Direction direction = Direction::Right;
    int offsetX = 0;
    int offsetY = 0;
    QPoint distance;
    QPoint start;
    double speed = 0.0; // pixels per millisecond along the main axis
};

} // namespace platform::ui

Q_DECLARE_METATYPE(platform::ui::SwipeGesture)
