// Feeds arbitrary bytes to the AMF3 reader. Whatever decodes must encode again, and decode
// back to an equal value: the writer writes what the reader reads.

#include "platform/amf3/ClassAliases.h"
#include "platform/amf3/Reader.h"
#include "platform/amf3/Writer.h"

#include <cstddef>
#include <cstdint>

using namespace platform::amf3;

namespace {

Reader::Options fuzzOptions()
{
    Reader::Options options;
    options.limits.maxNodes = 1 << 20; // keeps the comparison below quick on reference-heavy input
    return options;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ClassAliases::shared().registerAlias(QStringLiteral("Ascript.TypeDrawAll"),
                                         QStringLiteral("TypeDrawAll"));
    ClassAliases::shared().registerAlias(QStringLiteral("output"), QStringLiteral("Output"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView input(reinterpret_cast<const char*>(data), qsizetype(size));

    // A stream of values sharing one set of reference tables.
    Reader stream(input, fuzzOptions());
    for (int i = 0; i < 64 && !stream.atEnd(); ++i) {
        if (!stream.read().ok())
            break;
    }

    const auto decoded = Reader::decode(input, fuzzOptions());
    if (!decoded.ok())
        return 0;
    const auto encoded = Writer::encode(*decoded);
    if (!encoded.ok())
        __builtin_trap();
    const auto again = Reader::decode(*encoded, fuzzOptions());
    if (!again.ok() || !(*again == *decoded))
        __builtin_trap();
    const auto reencoded = Writer::encode(*again);
    if (!reencoded.ok() || *reencoded != *encoded)
        __builtin_trap();
    return 0;
}
