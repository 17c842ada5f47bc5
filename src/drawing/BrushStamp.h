#pragma once

#include <QStringList>

#include <cstdint>
#include <memory>

namespace platform::display {
class BitmapData;
class Container;
} // namespace platform::display

namespace drawing {

// What the stamping tools (brush, eraser, smudge) share: checked sizes from the recording,
// the tinted and scaled stamp, the pixel copy of a layer and the replacement of a layer's
// children by that copy.
class BrushStamp final {
public:
    BrushStamp() = delete;

    // Largest stamp side (and smudge patch side) taken from a recording, in pixels.
    static constexpr double MAX_SIZE = 1024;

    // A stamp size from a recording: not a number or not above 0 gives 0 (no stamp), larger
    // than MAX_SIZE gives MAX_SIZE.
    static double validSize(double size);
    // The brush list's entry at posBrush; a null text when posBrush is not an index of it.
    static QString urlAt(const QStringList& arrBrush, double posBrush);

    // image with red, green and blue set to rgb (alpha kept), scaled without smoothing to
    // size × size (uniformly by size ÷ its width, then stretched on its height), into a
    // transparent bitmap of floor(size) × floor(size); null when that is below one pixel.
    static std::shared_ptr<platform::display::BitmapData>
    prepare(const platform::display::BitmapData& image, std::uint32_t rgb, double size);

    // A transparent width × height copy of the layer's children as drawn inside the layer
    // (without its own opacity, position or scale); null when the size is not a bitmap size.
    static std::shared_ptr<platform::display::BitmapData>
    flatten(const platform::display::Container& layer, double width, double height);

    // Removes the layer's children, last first; on a layer named "_container1" or
    // "_container2" the first child stays.
    static void removeForCopy(platform::display::Container& layer);
    // Whether the layer's first child survives a copy (its name is one of the two kept ones).
    static bool keepsFirstChild(const platform::display::Container& layer);

    // A point index given as a real: truncated and kept inside 0 … count − 1.
    static int toIndex(double value, int count);
    // The pixel a fractional coordinate falls in, kept inside the int range.
    static int toPixel(double value);
};

} // namespace drawing
