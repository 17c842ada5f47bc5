#pragma once

#include "player/DecodedRecording.h"

#include "platform/amf3/Limits.h"
#include "platform/core/Result.h"

#include <QByteArrayView>

#include <optional>

namespace player {

// The dense slots of a recording array that the readers read; 0, 1, 6 and 7 are not read.
struct LoadArrSlots final {
    static constexpr qsizetype COUNT = 10;
    static constexpr qsizetype STEPS = 2;
    static constexpr qsizetype TOOLS = 3;
    static constexpr qsizetype ITEMS = 4;
    static constexpr qsizetype STARTS = 5;
    static constexpr qsizetype WIDTH = 8;
    static constexpr qsizetype HEIGHT = 9;
};

// Reads a recording array straight from its AMF3 bytes into the records, without building a
// value tree: the points of each item list go side by side into their Points as they are met,
// and only tool objects and balloon states make texts. It knows the shape the site writes: an
// inline array of at least ten dense slots holding number lists (2, 5), an array of tool
// objects (3), an array of item lists of objects (4) and the canvas size (8, 9), with fields
// found by name as sealed or dynamic members, traits and strings given once and referred to
// after; the other slots may hold anything.
//
// Anything else is left to the general AMF3 reader: read() gives nothing for bytes that are
// not of this shape or break any rule the general reader enforces (a reference to an earlier
// object or array, a marker a recording never holds, a length, count or depth past the
// limits or the input, a slot or element of the wrong type, lists that do not run parallel,
// an unusable canvas), so the general path reads them or names the fault exactly as it would
// have. What read() does give is what the general path would build. More than
// RecordingLimits::MAX_POINTS items fail here, before any of them is read.
class LoadArrReader final {
public:
    static std::optional<platform::core::Result<DecodedRecording>>
    read(QByteArrayView bytes, const platform::amf3::Limits& limits = {});
};

} // namespace player
