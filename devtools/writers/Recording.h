#pragma once

#include "drawing/ToolItems.h"
#include "drawing/TypeTool.h"

#include <vector>

namespace devtools {

// A recording as the writers take it: the records the readers hand to the player, plus the
// id the compressed form carries. Item lists are parallel to the tool records; arrTimeTool
// holds each tool use's first item time, arrPoint the step end times in ascending order.
struct Recording final {
    double id = 0;
    double width = 0;
    double height = 0;
    std::vector<drawing::TypeTool> arrTool;
    std::vector<drawing::ToolItems> arrDraw;
    std::vector<double> arrTimeTool;
    std::vector<double> arrPoint;
};

} // namespace devtools
