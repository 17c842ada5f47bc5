// Feeds arbitrary text to the text-recording reader and runs its batches on a virtual clock
// until it is done. Each parse must end in exactly one report, in bounded virtual time; what
// loads must have parallel lists, step times on the timeline and a usable canvas.

#include "../../support/LoadedRecording.h"

#include "player/TxtReader.h"

#include "platform/timing/VirtualTime.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

using player::DecodedRecording;
using player::TxtReader;

namespace {

void check(const DecodedRecording& r)
{
    fuzzcheck::checkLoaded(r);
    for (double p : r.arrPoint) {
        if (!std::isfinite(p))
            __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    platform::timing::VirtualTime time;
    TxtReader reader;
    int calls = 0;
    reader.setOnLoaded([&](DecodedRecording r) {
        check(r);
        ++calls;
    });
    reader.setOnFailed([&](const QString&) { ++calls; });
    reader.processStr(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)));
    // One batch per 2 ms for every 50 records, then 50 ms: the input bounds the time.
    const double limit = 100 + 2.0 * (double(size) / 50 + 2);
    while (reader.isParsing() && time.now() < limit)
        time.advance(10);
    if (reader.isParsing() || calls != 1)
        __builtin_trap();
    return 0;
}
