#pragma once

namespace platform::display {

// Marks the paints made while it lives as ones that are not repeated: a copy of a layer into a
// bitmap, or a node flattened into its layer's raster. Nodes then use a cache they already hold
// for the painter's scale, but build none for it and change none they hold for another scale,
// so that a copy at scale 1 never throws away what the screen shows at its own scale.
class PaintOnce final {
public:
    PaintOnce() { ++depth(); }
    ~PaintOnce() { --depth(); }
    PaintOnce(const PaintOnce&) = delete;
    PaintOnce& operator=(const PaintOnce&) = delete;

    static bool active() { return depth() > 0; }

private:
    static int& depth()
    {
        thread_local int value = 0;
        return value;
    }
};

} // namespace platform::display
