#pragma once

namespace platform::display {

// A box blur applied to a display object when it is drawn: blurX × blurY pixels, repeated
// `quality` times (1 = one box pass, 2 = two passes, which looks close to a gaussian). The
// amounts are in the pixels of the surface the object lands on at scale 1; a scaled parent
// scales them with it, so a flattened copy looks like the canvas.
struct BlurFilter final {
    double blurX = 4.0;
    double blurY = 4.0;
    int quality = 1;

    BlurFilter() = default;
    BlurFilter(double blurXAmount, double blurYAmount, int passes = 1)
        : blurX(blurXAmount), blurY(blurYAmount), quality(passes)
    {
    }

    bool operator==(const BlurFilter&) const = default;
};

} // namespace platform::display
