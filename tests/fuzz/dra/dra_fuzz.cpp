// Feeds arbitrary input to the compressed-recording reader at both of its entry points: as the
// loader's reply text (Base64, zlib, AMF3, records) and as stored recording bytes (AMF3,
// records). Each call must end in exactly one report; what loads must have parallel lists and
// a usable canvas. Whatever the bytes reader for the site's own shape takes, the general AMF3
// reader must read into the very same records.

#include "../../support/LoadedRecording.h"

#include "player/DraReader.h"
#include "player/LoadArrReader.h"

#include "platform/amf3/ClassAliases.h"

#include <cstddef>
#include <cstdint>

using player::DecodedRecording;
using player::DraReader;

namespace {

void run(const std::uint8_t* data, std::size_t size, bool asReply)
{
    DraReader reader;
    int calls = 0;
    reader.setOnLoaded([&](DecodedRecording r) {
        fuzzcheck::checkLoaded(r);
        ++calls;
    });
    reader.setOnFailed([&](const QString&) { ++calls; });
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    if (asReply)
        reader.processReply(QString::fromLatin1(input));
    else
        reader.processBytes(input);
    if (calls != 1)
        __builtin_trap();
}

void compareReaders(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto straight = DraReader::decodeRecording(bytes);
    if (!straight || !*straight)
        return;
    const auto tree = DraReader::decodeBytes(bytes);
    if (!tree)
        __builtin_trap();
    const auto general = DraReader::toRecording(*tree);
    if (!general || !fuzzcheck::sameRecording(straight->value(), general.value()))
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    auto& aliases = platform::amf3::ClassAliases::shared();
    aliases.registerAlias(QStringLiteral("Ascript.TypeTool"), QStringLiteral("TypeTool"));
    aliases.registerAlias(QStringLiteral("Ascript.TypeDrawAll"), QStringLiteral("TypeDrawAll"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    run(data, size, false);
    run(data, size, true);
    compareReaders(data, size);
    return 0;
}
