#pragma once

#include "drawing/ToolItems.h"
#include "drawing/TypeTool.h"

#include <QString>

#include <cstddef>
#include <vector>

namespace player {

// A recording as a reader hands it over: exactly the arguments of Tutorial::initXML except the
// screen's mode. The item lists are parallel to the tool records; arrTimeTool holds each tool
// use's start time, arrPoint the step end times as the recording gives them.
struct DecodedRecording final {
    double width = 0;
    double height = 0;
    std::vector<drawing::TypeTool> arrTool;
    std::vector<drawing::ToolItems> arrDraw;
    std::vector<double> arrTimeTool;
    std::vector<double> arrPoint;
    QString fileType;
};

// Bounds both readers apply to what a recording asks for.
struct RecordingLimits final {
    // Longest side of a canvas; layers and their bitmap copies are made this large.
    static constexpr double MAX_CANVAS_SIDE = 4096;
    // Most items a recording may hold over all its tool uses (12 bytes each as points): more
    // is refused rather than given gigabytes.
    static constexpr std::size_t MAX_POINTS = 4'000'000;

    // True when a canvas of w × h pixels can be made: finite, at least 1 and at most the cap.
    static bool isCanvasSizeValid(double w, double h)
    {
        const auto ok = [](double side) { return side >= 1 && side <= MAX_CANVAS_SIDE; };
        return ok(w) && ok(h); // NaN fails both comparisons
    }
};

} // namespace player
