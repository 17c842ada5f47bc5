#pragma once

#include "player/DecodedRecording.h"

namespace fuzzcheck {

// Stops the fuzzer unless a loaded recording has its lists in parallel, a last drawing that
// is not empty and a canvas size the player can use.
inline void checkLoaded(const player::DecodedRecording& r)
{
    if (r.arrTool.empty() || r.arrDraw.size() != r.arrTool.size() ||
        r.arrTimeTool.size() != r.arrTool.size() || r.arrDraw.back().isEmpty() ||
        !player::RecordingLimits::isCanvasSizeValid(r.width, r.height))
        __builtin_trap();
}

} // namespace fuzzcheck
