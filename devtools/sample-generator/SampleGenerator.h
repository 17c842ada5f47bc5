#pragma once

#include "platform/core/Result.h"

#include <QString>

namespace devtools {

// Lays out the sample content from the scripts of strokes: under outRoot, samples/ (the
// catalogue that catalogue-server serves: catalogue.json, categories.json, tutorials.json,
// site/ with recordings in both forms, thumbnails rendered by the player, brush images under
// quorvex/ and the excluded-keyword list) and assets/offline/ (the built-in favourites list
// and one stored copy per built-in tutorial). The brush image names come from sourceDir's
// assets/brush.xml. The same inputs always give the same bytes.
class SampleGenerator final {
public:
    SampleGenerator() = delete;

    // Landscape in the 3 : 2 shape of the player's screen, so the player scales both axes
    // alike and a drawing shows as drawn.
    static constexpr int CANVAS_WIDTH = 1200;
    static constexpr int CANVAS_HEIGHT = 800;
    // The scripts draw on a 600 px wide sheet, which sits in the middle of the canvas.
    static constexpr int DRAWING_WIDTH = 600;
    // Thumbnails are the canvas shrunk by this factor (240 × 160).
    static constexpr int THUMBNAIL_SHRINK = 5;

    static platform::core::Result<void> generate(const QString& sourceDir, const QString& outRoot);
};

} // namespace devtools
