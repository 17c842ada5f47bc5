#pragma once

#include "platform/display/BlurFilter.h"

#include <QImage>
#include <QRect>

#include <vector>

namespace platform::display {

// Box blur of premultiplied ARGB pixels, the engine behind BlurFilter and
// BitmapData::applyBlur. A blur of n pixels averages a window of n pixels (an even n leans
// one pixel left on odd passes and right on even ones, so two passes stay centred); each
// pass blurs rows, then columns. Pixels outside the image count as transparent. Every output
// pixel depends only on the input within spread() of it, which lets a caller blur just the
// region that changed.
struct BoxBlur final {
    int sizeX = 1;
    int sizeY = 1;
    int passes = 0;

    // Sizes scaled by the device scale of the surface the filter lands on.
    static BoxBlur fromFilter(const BlurFilter& filter, double scaleX = 1.0, double scaleY = 1.0);
    bool operator==(const BoxBlur&) const = default;
    bool isIdentity() const { return passes <= 0 || (sizeX <= 1 && sizeY <= 1); }
    // How far, in pixels, an input pixel reaches.
    int spreadX() const { return passes * (sizeX / 2); }
    int spreadY() const { return passes * (sizeY / 2); }

    // Blurs the whole image in place (Format_ARGB32_Premultiplied).
    void apply(QImage& image) const;
};

// Blurs a chain of filters over image in place.
void applyBlurs(QImage& image, const std::vector<BoxBlur>& blurs);
// Total spread of a chain.
QMargins blurSpread(const std::vector<BoxBlur>& blurs);
// Writes into target's region the blurred source (both premultiplied, the same size), reading
// only what that region needs.
void blurRegion(const QImage& source, QImage& target, const QRect& region,
                const std::vector<BoxBlur>& blurs);
// Makes the pixels of image within region transparent.
void clearRegion(QImage& image, const QRect& region);

} // namespace platform::display
