#pragma once

#include "platform/display/BlurFilter.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QTransform>

#include <cstdint>
#include <memory>
#include <vector>

namespace platform::display {

class Bitmap;
class DisplayObject;

// A pixel buffer shared by the Bitmap nodes that show it (std::shared_ptr<BitmapData>).
// Pixels are non-premultiplied 32-bit ARGB (QImage::Format_ARGB32), so the values given to
// setPixel32, floodFill and the pixel operations are stored and read back exactly; drawing
// goes through QPainter on the same image. Every change tells the Bitmaps that show it, so
// their trees see the dirty area.
//
// Sizes are checked: a width or height below 1 or above maxSide() makes a null bitmap on
// which every operation does nothing and every read gives 0.
class BitmapData final {
public:
    static constexpr int maxSide() { return 8192; }

    // A width × height bitmap filled with fillColor (0xAARRGGBB; transparent black by
    // default). An opaque bitmap (transparent false) keeps every alpha at 255.
    BitmapData(int width, int height, bool transparent = true, std::uint32_t fillColor = 0);
    // A copy of image, converted to non-premultiplied ARGB.
    explicit BitmapData(const QImage& image);
    ~BitmapData();
    BitmapData(const BitmapData&) = delete;
    BitmapData& operator=(const BitmapData&) = delete;

    static std::shared_ptr<BitmapData> create(int width, int height, bool transparent = true,
                                              std::uint32_t fillColor = 0);
    static std::shared_ptr<BitmapData> fromImage(const QImage& image);
    std::shared_ptr<BitmapData> clone() const;

    bool isNull() const { return m_image.isNull(); }
    int width() const { return m_image.width(); }
    int height() const { return m_image.height(); }
    QRect rect() const { return m_image.rect(); }
    bool transparent() const { return m_transparent; }
    // The pixels, Format_ARGB32 (non-premultiplied).
    const QImage& image() const { return m_image; }

    // 0xAARRGGBB of a pixel; 0 outside the bitmap.
    std::uint32_t getPixel32(int x, int y) const;
    // 0xRRGGBB of a pixel; 0 outside the bitmap.
    std::uint32_t getPixel(int x, int y) const;
    void setPixel32(int x, int y, std::uint32_t argb);
    // Sets red, green and blue, keeping the pixel's alpha.
    void setPixel(int x, int y, std::uint32_t rgb);
    void fillRect(const QRect& rect, std::uint32_t argb);
    // Sets red, green and blue of every pixel to rgb, keeping each pixel's alpha.
    void setRgbKeepingAlpha(std::uint32_t rgb);
    // Multiplies every alpha by factor (0 … 1), rounding to the nearest value.
    void multiplyAlpha(double factor);

    // Draws source's content over the pixels: a container's children with their transforms,
    // alphas and filters, but not source's own transform, alpha or filters. matrix places the
    // content; alpha fades it; smoothing filters scaled bitmaps.
    void draw(const DisplayObject& source, const QTransform& matrix = QTransform(),
              double alpha = 1.0, bool smoothing = false);
    void draw(const BitmapData& source, const QTransform& matrix = QTransform(), double alpha = 1.0,
              bool smoothing = false);

    // Copies sourceRect of source to destPoint. Without mergeAlpha the pixels are replaced
    // (alpha included); with it they are composited source-over. An alphaBitmap multiplies
    // the source's alpha by its own, its pixel alphaPoint matching sourceRect's top-left.
    // Parts outside either bitmap are skipped; source may be this bitmap (the source is read
    // as it was before the copy).
    void copyPixels(const BitmapData& source, const QRect& sourceRect, const QPoint& destPoint,
                    const BitmapData* alphaBitmap = nullptr, const QPoint& alphaPoint = QPoint(),
                    bool mergeAlpha = false);

    // Replaces the 4-connected region of pixels whose 32-bit value equals the seed pixel's
    // exactly by argb. A seed outside the bitmap changes nothing.
    void floodFill(int x, int y, std::uint32_t argb);

    // Box-blurs the pixels in place (quality passes, premultiplied while blurring).
    void applyBlur(const BlurFilter& blur);

    // A new width × height bitmap scaled from this one without smoothing (nearest pixel).
    std::shared_ptr<BitmapData> scaledNearest(int width, int height) const;

private:
    friend class Bitmap;
    void addViewer(Bitmap* bitmap);
    void removeViewer(Bitmap* bitmap);
    void changed(const QRect& rect);

    QImage m_image;
    bool m_transparent = true;
    std::vector<Bitmap*> m_viewers;
};

} // namespace platform::display
