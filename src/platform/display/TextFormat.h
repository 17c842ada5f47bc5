#pragma once

#include <QString>

#include <cstdint>

namespace platform::display {

enum class TextAlign { Left, Center, Right, Justify };

// How a TextField's text looks: font family, size in pixels, colour 0xRRGGBB, alignment,
// bold and italic. The default family is the app's embedded face.
struct TextFormat final {
    static inline const QString DEFAULT_FONT = QStringLiteral("Comic Neue");

    QString font = DEFAULT_FONT;
    double size = 12.0;
    std::uint32_t color = 0x000000;
    TextAlign align = TextAlign::Left;
    bool bold = false;
    bool italic = false;

    // "left", "center", "right", "justify" (any other name gives Left).
    static TextAlign alignFromName(const QString& name);

    bool operator==(const TextFormat&) const = default;
};

} // namespace platform::display
