#pragma once

#include <QString>

#include <memory>

namespace platform::display {
class BitmapData;
}

namespace drawing {

// An event that would carry a flood-filled layer copy (bmp) to whoever shows it. The flood
// fill shows its copy itself, so nothing sends or listens for it; it always bubbles.
class FillEvent final {
public:
    static inline const QString FILL_BITMAP_FOR_LAYER = QStringLiteral("fill_bitmap_for_layer");

    QString type;
    std::shared_ptr<platform::display::BitmapData> bmp;

    FillEvent(const QString& type_, std::shared_ptr<platform::display::BitmapData> bmp_)
        : type(type_), bmp(std::move(bmp_))
    {
    }

    bool bubbles() const { return true; }
};

} // namespace drawing
