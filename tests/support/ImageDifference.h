#pragma once

#include <QByteArray>
#include <QImage>

#include <algorithm>
#include <cstdlib>

namespace testsupport {

// How two pictures of the same size differ, channel by channel (ARGB, not premultiplied).
struct ImageDifference {
    int pixels = 0;  // pixels that differ at all; -1 when the sizes differ
    int largest = 0; // the largest difference of one channel
    int overOne = 0; // pixels that differ by more than one step

    // Within the rounding that compositing in another order brings: one step of a channel,
    // a step more here and there where several translucent layers stack.
    bool withinRounding() const { return pixels >= 0 && largest <= 3 && overOne * 20 <= pixels; }

    QByteArray describe() const
    {
        if (pixels < 0) {
            return "the sizes differ";
        }
        return QByteArray::number(pixels) + " pixels differ, by up to " +
               QByteArray::number(largest) + ", " + QByteArray::number(overOne) + " by more than 1";
    }
};

inline ImageDifference imageDifference(const QImage& a, const QImage& b)
{
    ImageDifference d;
    if (a.size() != b.size()) {
        d.pixels = -1;
        return d;
    }
    const QImage ca = a.convertToFormat(QImage::Format_ARGB32);
    const QImage cb = b.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < ca.height(); ++y) {
        for (int x = 0; x < ca.width(); ++x) {
            const QRgb p = ca.pixel(x, y);
            const QRgb q = cb.pixel(x, y);
            if (p == q) {
                continue;
            }
            ++d.pixels;
            const int by =
                std::max({std::abs(qAlpha(p) - qAlpha(q)), std::abs(qRed(p) - qRed(q)),
                          std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
            d.largest = std::max(d.largest, by);
            d.overOne += by > 1 ? 1 : 0;
        }
    }
    return d;
}

} // namespace testsupport
