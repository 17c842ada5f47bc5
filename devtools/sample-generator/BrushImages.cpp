/*
 * Draws a brush image by evaluating a coverage formula at each pixel centre and storing the result
 * as the alpha of a white pixel. make() maps the pixels to a square from -1 to 1 with y pointing
 * down, picks one of eight formulas by the index modulo 8, and clamps what alphaAt() returns. One
 * noise source goes by reference through the whole image, so the chalk and pencil grain depends on
 * the pixels being visited row by row.
 */
#include "devtools/sample-generator/BrushImages.h"

#include "devtools/sample-generator/Wobble.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace devtools {

namespace {

// Rises from 0 at edge0 to 1 at edge1 with a flat slope at both ends; callers use 1 - smooth() for
// "opaque inside, clear outside". The edges must differ, as their distance is the divisor.
double smooth(double edge0, double edge1, double x)
{
    const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

double alphaAt(int style, double x, double y, Wobble& noise)
{
    const double r = std::hypot(x, y);
    switch (style) {
    case 0: // soft round
        return std::exp(-r * r * 4.5);
    case 1: // hard round
        return 1 - smooth(0.86, 0.96, r);
    case 2: // chalk: round with gaps
        return (1 - smooth(0.7, 0.95, r)) * (noise.next() > -0.2 ? 1.0 : 0.15);
    case 3: // pencil: a small grainy dot
        return (1 - smooth(0.35, 0.5, r)) * (0.55 + 0.45 * std::abs(noise.next()));
    case 4: { // flat nib at 45 degrees
        // Scaling v by 4 makes an ellipse with half axes of 1 along the diagonal and 0.25 across
        // it.
        const double u = (x + y) / std::numbers::sqrt2;
        const double v = (x - y) / std::numbers::sqrt2;
        return 1 - smooth(0.9, 1.0, std::hypot(u, v * 4));
    }
    case 5: { // splatter: a few dots
        static const double dots[][3] = {{0, 0, 0.35},       {0.55, 0.3, 0.16}, {-0.5, 0.45, 0.12},
                                         {-0.3, -0.6, 0.14}, {0.45, -0.5, 0.1}, {0.8, -0.1, 0.08}};
        double a = 0;
        for (const auto& dot : dots) {
            a = std::max(a, 1 - smooth(dot[2] * 0.8, dot[2], std::hypot(x - dot[0], y - dot[1])));
        }
        return a;
    }
    case 6: { // five-pointed star
        // The quarter turn puts a tip at the top, where atan2 gives -pi/2 and the angle becomes 0:
        // k is 1 and the edge 0.95. Between tips k falls to about 0.31 and the edge to about 0.45.
        const double angle = std::atan2(y, x) + std::numbers::pi / 2;
        const double k = std::cos(std::asin(std::sin(2.5 * angle)) * 0.8);
        const double edge = 0.45 + 0.5 * std::pow(std::max(0.0, k), 6);
        return 1 - smooth(edge - 0.06, edge, r);
    }
    default: { // grass tuft: thin blades rising from the bottom
        double a = 0;
        for (int blade = -2; blade <= 2; ++blade) {
            const double t = (1 - y) / 2; // 0 at the bottom, 1 at the top
            const double centre = blade * 0.3 * t + blade * 0.05;
            const double half = 0.08 * (1 - t) + 0.01;
            // Outer blades are shorter: blades 2 and -2 stop at 0.7 of the height, the middle one
            // reaches the top.
            if (t <= 1 - std::abs(blade) * 0.15) {
                a = std::max(a, 1 - smooth(half * 0.6, half, std::abs(x - centre)));
            }
        }
        return a;
    }
    }
}

} // namespace

QImage BrushImages::make(int index)
{
    const int style = index % 8;
    Wobble noise(0x1234u + std::uint32_t(index) * 7919u);
    QImage image(SIZE, SIZE, QImage::Format_ARGB32);
    for (int py = 0; py < SIZE; ++py) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(py));
        for (int px = 0; px < SIZE; ++px) {
            const double x = (px + 0.5) / SIZE * 2 - 1;
            const double y = (py + 0.5) / SIZE * 2 - 1;
            const double a = std::clamp(alphaAt(style, x, y, noise), 0.0, 1.0);
            row[px] = qRgba(255, 255, 255, int(std::lround(a * 255)));
        }
    }
    return image;
}

} // namespace devtools
