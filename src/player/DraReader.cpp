/*
 * Turns a recording, given as Base64 text, a reply body or inflated bytes, into a DecodedRecording
 * and passes it to a callback. Data goes through Base64 decoding and zlib inflation to one of two
 * parsers: LoadArrReader tries first, and the general AMF3 reader with toRecording takes over
 * where it returns nothing. The process calls end in fail() or hand(), which update the reader's
 * fields before calling back. The decoding steps return results and leave those fields alone, so
 * the background variants run the same steps as a job and meet the direct path only at the end.
 */
#include "player/DraReader.h"

#include "drawing/TypeBalloon.h"
#include "drawing/TypeDrawAll.h"

#include "player/LoadArrReader.h"

#include "platform/amf3/ClassAliases.h"
#include "platform/amf3/Reader.h"

#include <QScopeGuard>

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>

namespace player {

using platform::amf3::Array;
using platform::amf3::Object;
using platform::amf3::Value;
using platform::core::Result;

namespace {

bool isAsciiSpace(QChar c)
{
    return c == u' ' || c == u'\n' || c == u'\r' || c == u'\t' || c == u'\f' || c == u'\v';
}

bool isBase64Char(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '/';
}

// A number field: AMF3 integer or double; anything else (absent included) reads as NaN.
double number(const Object& object, QLatin1String name)
{
    return object.value(name).toNumber();
}

// A text field: a null QString when absent or not a string.
QString text(const Object& object, QLatin1String name)
{
    return object.value(name).toString();
}

// An array of finite numbers, as the step and start times must be.
Result<std::vector<double>> numbers(const Value& slot, const QString& what)
{
    // One bad entry fails the whole list, because the callers use the entries by position and a
    // skipped one would shift those after it. An empty array is accepted and gives an empty
    // vector.
    const Array* array = slot.array();
    if (!array) {
        return Result<std::vector<double>>::failure(what + QStringLiteral(" is not an array"));
    }
    std::vector<double> out;
    out.reserve(std::size_t(array->size()));
    for (qsizetype i = 0; i < array->size(); ++i) {
        const double value = array->at(i).toNumber();
        if (!std::isfinite(value)) {
            return Result<std::vector<double>>::failure(
                what + QStringLiteral(": entry %1 is not a number").arg(i));
        }
        out.push_back(value);
    }
    return out;
}

// typeLine comes from the caller because it may be carried over from an earlier tool. The other
// fields are passed on as read: absent numbers as NaN, absent texts as null strings.
drawing::TypeTool toolRecord(const Object& tool, double typeLine)
{
    using namespace Qt::Literals::StringLiterals;
    return drawing::TypeTool(text(tool, "holst"_L1), text(tool, "name"_L1),
                             number(tool, "pxLine"_L1), number(tool, "lineColor"_L1),
                             number(tool, "bgColor"_L1), number(tool, "alphaLine"_L1),
                             number(tool, "alphaBg"_L1), number(tool, "sizeAirSmugleBrush"_L1),
                             number(tool, "posBrush"_L1), number(tool, "alphaHolst1"_L1),
                             number(tool, "alphaHolst2"_L1), typeLine);
}

drawing::TypeBalloonPtr balloonState(const Object& item)
{
    using namespace Qt::Literals::StringLiterals;
    double alphaColor = number(item, "alphaColor"_L1);
    // Absent and zero are treated alike and become 1, so no state built here is given an
    // alphaColor of zero.
    if (std::isnan(alphaColor) || alphaColor == 0) {
        alphaColor = 1;
    }
    return std::make_shared<drawing::TypeBalloon>(
        text(item, "holst"_L1), number(item, "time"_L1), number(item, "x"_L1), number(item, "y"_L1),
        number(item, "pxLine"_L1), number(item, "lineColor"_L1), number(item, "bgColor"_L1),
        number(item, "sizeText"_L1), number(item, "textColor"_L1), text(item, "typeText"_L1),
        number(item, "wi"_L1), number(item, "he"_L1), number(item, "wiTri"_L1),
        number(item, "heTri"_L1), number(item, "offs"_L1), text(item, "type"_L1),
        text(item, "align"_L1), text(item, "txt"_L1), alphaColor);
}

// The items of tool k, decided item by item: a balloon state when its align is a non-empty
// text, a point otherwise. A list that holds any state keeps its points among the states as
// items the balloon passes over, so both run on the same timeline.
Result<drawing::ToolItems> itemList(const Value& slot, qsizetype k)
{
    using namespace Qt::Literals::StringLiterals;
    const Array* array = slot.array();
    if (!array) {
        return Result<drawing::ToolItems>::failure(
            QStringLiteral("the item list of tool %1 is not an array").arg(k));
    }
    auto points = std::make_shared<drawing::Points>();
    points->reserve(std::size_t(array->size()));
    std::shared_ptr<drawing::BalloonStates> states;
    for (qsizetype j = 0; j < array->size(); ++j) {
        const Object* item = array->at(j).object();
        if (!item) {
            return Result<drawing::ToolItems>::failure(
                QStringLiteral("item %1 of tool %2 is not an object").arg(j).arg(k));
        }
        const QString* align = item->value("align"_L1).string();
        if (align && !align->isEmpty()) {
            // The first balloon state creates the second list and fills it up from the points read
            // so far. If item 2 is the first state, items 0 and 1 are entered as notAState, so
            // index j means the same item in both lists.
            if (!states) {
                states = std::make_shared<drawing::BalloonStates>();
                states->reserve(std::size_t(array->size()));
                for (const drawing::TypeDrawAll& point : *points) {
                    states->push_back(
                        drawing::TypeBalloon::notAState(point.time, point.x, point.y));
                }
            }
            states->push_back(balloonState(*item));
            const drawing::TypeBalloon& state = *states->back();
            // Time and position are taken from the finished state instead of being read from the
            // item again, so both lists hold the same values for it.
            points->push_back(drawing::TypeDrawAll::ofStored(state.time, state.x, state.y));
        } else {
            points->push_back(drawing::TypeDrawAll(number(*item, "time"_L1), number(*item, "x"_L1),
                                                   number(*item, "y"_L1)));
            if (states) {
                const drawing::TypeDrawAll& point = points->back();
                states->push_back(drawing::TypeBalloon::notAState(point.time, point.x, point.y));
            }
        }
    }
    // Without any balloon state the states pointer stays null, which tells a plain list of points
    // from a mixed one. The points are filled in either case.
    drawing::ToolItems list(drawing::PointsPtr(std::move(points)));
    list.states = std::move(states);
    return list;
}

} // namespace

namespace {

// The sextet of each Base64 character; kSpace for skipped white space, kStop for anything else
// ("=" included), which ends the fast pass.
constexpr std::int8_t kSpace = -1;
constexpr std::int8_t kStop = -2;
constexpr std::array<std::int8_t, 128> base64Table()
{
    std::array<std::int8_t, 128> table{};
    for (auto& entry : table) {
        // The table starts out zeroed, and 0 is the valid sextet of "A", so every entry must be
        // marked as a stop before the real characters are entered.
        entry = kStop;
    }
    for (int i = 0; i < 26; ++i) {
        table[std::size_t('A' + i)] = std::int8_t(i);
        table[std::size_t('a' + i)] = std::int8_t(26 + i);
    }
    for (int i = 0; i < 10; ++i) {
        table[std::size_t('0' + i)] = std::int8_t(52 + i);
    }
    table['+'] = 62;
    table['/'] = 63;
    for (const char c : {' ', '\n', '\r', '\t', '\f', '\v'}) {
        table[std::size_t(c)] = kSpace;
    }
    return table;
}
constexpr std::array<std::int8_t, 128> kBase64 = base64Table();

std::int8_t sextetOf(char16_t c)
{
    // The bound check keeps wide characters from reading past the 128 entries. A negative char
    // from a byte body turns into a large char16_t on its way here, so it counts as kStop too.
    return c < 128 ? kBase64[c] : kStop;
}

// Decodes Base64 in one pass, skipping white space, into out (room for size / 4 * 3 bytes).
// Gives nothing unless the text is plainly valid: whole groups of four, at most two "=" at the
// very end (white space aside); the caller then names the fault.
template <typename Char>
std::optional<qsizetype> decodeBase64Plainly(const Char* text, qsizetype size, char* out)
{
    char* const begin = out;
    const auto sextet = [text](qsizetype at) { return int(sextetOf(char16_t(text[at]))); };
    std::uint32_t group = 0;
    int held = 0;
    qsizetype i = 0;
    while (i < size) {
        // Whole groups of four at a time, as long as they come without white space.
        while (held == 0 && i + 4 <= size) {
            const int a = sextet(i);
            const int b = sextet(i + 1);
            const int c = sextet(i + 2);
            const int d = sextet(i + 3);
            // Both markers are negative and OR keeps the sign bit, so one test covers four
            // characters. Nothing has been consumed at this point; the slower step below looks at
            // the same characters again, one by one.
            if ((a | b | c | d) < 0) {
                break;
            }
            // Four sextets make 24 bits, cut into three bytes. "TWFu" gives 19, 22, 5 and 46,
            // which join to 0x4D616E, the text "Man".
            const std::uint32_t whole = std::uint32_t(a << 18 | b << 12 | c << 6 | d);
            out[0] = char(whole >> 16);
            out[1] = char(whole >> 8);
            out[2] = char(whole);
            out += 3;
            i += 4;
        }
        if (i >= size) {
            break;
        }
        const int one = sextet(i);
        // The stopping character is not consumed, so the padding loop below sees it and decides
        // whether it is "=" or a fault.
        if (one == kStop) {
            break;
        }
        ++i;
        if (one == kSpace) {
            continue;
        }
        group = (group << 6) | std::uint32_t(one);
        // White space inside a group brings the text here, where sextets gather until four are
        // held. Once held is back at 0 the quick loop can take over again.
        if (++held == 4) {
            out[0] = char(group >> 16);
            out[1] = char(group >> 8);
            out[2] = char(group);
            out += 3;
            group = 0;
            held = 0;
        }
    }
    int padding = 0;
    for (; i < size; ++i) {
        const char16_t c = char16_t(text[i]);
        if (c == u'=') {
            // After the first stop only "=" and white space may follow. A Base64 character here
            // means that text comes after the padding, and the input is refused.
            ++padding;
        } else if (sextetOf(c) != kSpace) {
            return std::nullopt;
        }
    }
    // Padding must complete the last group exactly: two held sextets need two "=", three need one.
    // A single held sextet would need three, which the first test refuses. Padding after complete
    // groups and input without any sextet are refused as well.
    if (padding > 2 || (held + padding) % 4 != 0 || (held == 0 && padding > 0) ||
        (out == begin && held == 0)) {
        return std::nullopt;
    }
    if (held == 3) {
        // Three sextets carry 18 bits, enough for two bytes. The shift brings them to the top of
        // the 24-bit group: "TWE=" becomes 0x4D6100, which gives "Ma". The two bits left over are
        // dropped unchecked.
        group <<= 6;
        out[0] = char(group >> 16);
        out[1] = char(group >> 8);
        out += 2;
    } else if (held == 2) {
        // Two sextets carry 12 bits, enough for one byte: "TQ==" becomes 0x4D0000, which gives
        // "M". The lower four bits of the second sextet are dropped.
        group <<= 12;
        out[0] = char(group >> 16);
        out += 1;
    }
    return out - begin;
}

} // namespace

Result<QByteArray> DraReader::decodeBase64(QStringView text)
{
    // Each group of four characters writes at most three bytes, so this size always suffices. The
    // bytes are uninitialised, which is why the result must be truncated to the count returned.
    QByteArray decoded(text.size() / 4 * 3 + 3, Qt::Uninitialized);
    if (const auto size = decodeBase64Plainly(text.utf16(), text.size(), decoded.data())) {
        decoded.truncate(*size);
        return decoded;
    }
    // Not plainly valid: the checks one by one, for the message.
    for (const QChar c : text) {
        // This has to come before toLatin1(), which cannot represent every character; after it a
        // foreign character could no longer be told from what replaced it.
        if (c.unicode() > 0x7f) {
            return Result<QByteArray>::failure(QStringLiteral("the reply is not Base64 text"));
        }
    }
    QByteArray compact = text.toLatin1();
    compact.removeIf([](char c) { return isAsciiSpace(QChar(c)); });
    if (compact.isEmpty()) {
        return Result<QByteArray>::failure(QStringLiteral("the reply is empty"));
    }
    if (compact.size() % 4 != 0) {
        return Result<QByteArray>::failure(
            QStringLiteral("the reply is not Base64 text in whole groups of four"));
    }
    // Padding only at the very end, at most two.
    qsizetype padding = 0;
    // The size bound matters for text made of "=" alone, where the count would otherwise run past
    // the front of the array.
    while (padding < compact.size() && compact.at(compact.size() - 1 - padding) == '=') {
        ++padding;
    }
    if (padding > 2) {
        return Result<QByteArray>::failure(QStringLiteral("the reply has bad Base64 padding"));
    }
    for (qsizetype i = 0; i < compact.size() - padding; ++i) {
        // An "=" before the trailing run is also caught here, since it is not a Base64 character.
        // The position reported counts characters after white space was removed, not positions in
        // the original reply.
        if (!isBase64Char(compact.at(i))) {
            return Result<QByteArray>::failure(
                QStringLiteral("the reply is not Base64 text (character %1)").arg(i));
        }
    }
    auto result = QByteArray::fromBase64Encoding(
        compact, QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!result) {
        return Result<QByteArray>::failure(QStringLiteral("the reply is not Base64 text"));
    }
    return std::move(result.decoded);
}

Result<QByteArray> DraReader::inflate(QByteArrayView stream, qsizetype maxBytes)
{
    z_stream z{};
    if (inflateInit(&z) != Z_OK) {
        return Result<QByteArray>::failure(QStringLiteral("cannot start inflating"));
    }
    // The guard is set up only after inflateInit succeeded, and then frees zlib's state on every
    // return below, the failures included.
    const auto end = qScopeGuard([&z] { inflateEnd(&z); });

    QByteArray out;
    // A first guess, grown by doubling up to the cap.
    qsizetype capacity =
        std::min<qsizetype>(maxBytes, std::max<qsizetype>(64 * 1024, stream.size() * 4));
    // A stream of 10,000 bytes starts with a buffer of 65,536, one of 100,000 with 400,000, unless
    // maxBytes is smaller. The lower bound of 1 keeps the buffer from being empty, as doubling a
    // size of zero would never grow it.
    out.resize(std::max<qsizetype>(capacity, 1));

    const auto* input = reinterpret_cast<const Bytef*>(stream.data());
    qsizetype inputLeft = stream.size();
    qsizetype produced = 0;
    // zlib counts in uInt; feed large inputs in slices.
    constexpr qsizetype kSlice = 1 << 30;
    for (;;) {
        // A new slice is given only once zlib has used up the last one, so next_in is never moved
        // away from unread input.
        if (z.avail_in == 0 && inputLeft > 0) {
            const qsizetype slice = std::min(inputLeft, kSlice);
            z.next_in = const_cast<Bytef*>(input);
            z.avail_in = uInt(slice);
            input += slice;
            inputLeft -= slice;
        }
        // The buffer grows only when it is completely full. Having filled maxBytes without
        // reaching the end of the stream is the failure, so a small reply cannot expand without
        // limit.
        if (produced == out.size()) {
            if (out.size() >= maxBytes) {
                return Result<QByteArray>::failure(
                    QStringLiteral("the recording inflates to more than %1 bytes").arg(maxBytes));
            }
            out.resize(std::min<qsizetype>(maxBytes, out.size() * 2));
        }
        const qsizetype room = std::min<qsizetype>(out.size() - produced, kSlice);
        // Growing the buffer may move it, so the output position is worked out anew from produced
        // in each round instead of relying on the pointer zlib advanced.
        z.next_out = reinterpret_cast<Bytef*>(out.data() + produced);
        z.avail_out = uInt(room);
        const int status = ::inflate(&z, Z_NO_FLUSH);
        // avail_out now holds the room zlib left unused, so the difference is what this call
        // wrote. It is counted before the status is looked at, because the last call can both
        // write bytes and end the stream.
        produced += room - qsizetype(z.avail_out);
        if (status == Z_STREAM_END) {
            break;
        }
        // Z_BUF_ERROR means that no progress was possible. With all input spent, more room would
        // not help, so the stream is incomplete.
        if (status == Z_BUF_ERROR && z.avail_in == 0 && inputLeft == 0) {
            return Result<QByteArray>::failure(QStringLiteral("the zlib stream is truncated"));
        }
        // Z_BUF_ERROR alone is not fatal in zlib: the next round can supply input or room. Other
        // codes, such as damaged data or a stream that asks for a preset dictionary, end the
        // attempt.
        if (status != Z_OK && status != Z_BUF_ERROR) {
            return Result<QByteArray>::failure(
                QStringLiteral("the zlib stream is broken (%1)")
                    .arg(QString::fromLatin1(z.msg ? z.msg : "error")));
        }
        // Unused room with no input left means zlib is waiting for bytes that will not come. If
        // avail_out is 0 it may still hold output, so the loop has to go round once more.
        if (status == Z_OK && z.avail_in == 0 && inputLeft == 0 && z.avail_out != 0) {
            return Result<QByteArray>::failure(QStringLiteral("the zlib stream is truncated"));
        }
    }
    out.truncate(produced);
    // The guess or the last doubling may have left much room; a favourite keeps these bytes.
    if (out.capacity() > produced + produced / 4 + 4096) {
        // Squeezing copies the data, so it is done only for a sizeable excess: 1,000,000 bytes are
        // reallocated when the capacity is above 1,254,096.
        out.squeeze();
    }
    return out;
}

Result<QByteArray> DraReader::decodeReply(QStringView text)
{
    auto compressed = decodeBase64(text);
    if (!compressed) {
        return compressed;
    }
    return inflate(*compressed);
}

Result<QByteArray> DraReader::decodeBase64Body(QByteArrayView body)
{
    // Base64 text is plain ASCII, whose bytes are its characters; anything else is read as
    // its text would be (a leading byte-order mark dropped), for the message.
    const bool ascii =
        std::all_of(body.begin(), body.end(), [](char c) { return uchar(c) < 0x80; });
    // A body that starts with a byte-order mark takes this branch too, and still decodes if the
    // rest is valid Base64.
    if (!ascii) {
        const QByteArrayView utf8BOM("\xEF\xBB\xBF");
        return decodeBase64(QString::fromUtf8(body.startsWith(utf8BOM) ? body.sliced(3) : body));
    }
    QByteArray compressed(body.size() / 4 * 3 + 3, Qt::Uninitialized);
    const auto size = decodeBase64Plainly(body.data(), body.size(), compressed.data());
    if (!size) {
        // The text is decoded a second time here, which costs something only for input already
        // refused, and the single checks then choose the message.
        return decodeBase64(QString::fromLatin1(body));
    }
    compressed.truncate(*size);
    return compressed;
}

Result<QByteArray> DraReader::decodeReplyBody(QByteArrayView body)
{
    auto compressed = decodeBase64Body(body);
    if (!compressed) {
        return compressed;
    }
    return inflate(*compressed);
}

std::optional<Result<DecodedRecording>> DraReader::decodeRecording(QByteArrayView bytes)
{
    // There are three outcomes. An empty optional leaves the bytes to the general reader, while a
    // failure inside it is final and must not be retried there. Callers therefore test the
    // optional first and the Result second.
    auto recording = LoadArrReader::read(bytes);
    if (recording && recording->ok()) {
        recording->value().fileType = FILE_TYPE;
    }
    return recording;
}

Result<DecodedRecording> DraReader::decode(const QByteArray& bytes)
{
    if (auto recording = decodeRecording(bytes)) {
        return std::move(*recording);
    }
    auto loadArr = decodeBytes(bytes);
    if (!loadArr) {
        return Result<DecodedRecording>::failure(loadArr.error());
    }
    return toRecording(*loadArr);
}

Result<Value> DraReader::decodeBytes(const QByteArray& bytes)
{
    if (bytes.isEmpty()) {
        return Result<Value>::failure(QStringLiteral("the recording is empty"));
    }
    // The general reader builds a value per node; recordings of the site's own shape never
    // come here (see processBytes), so fewer nodes bound what an odd one may cost.
    // Class names play no part in a recording, so the shared registry is not read: decoding
    // may run on a worker thread.
    static const platform::amf3::ClassAliases noAliases;
    platform::amf3::Reader::Options options;
    options.limits.maxNodes = GENERAL_READER_MAX_NODES;
    // The options hold only a pointer, so the registry must outlive the call. Being a constant
    // static it does, and C++ makes its first initialisation safe when several threads arrive
    // together.
    options.aliases = &noAliases;
    auto value = platform::amf3::Reader::decode(bytes, options);
    if (!value) {
        return Result<Value>::failure(QStringLiteral("the recording is not AMF3: ") +
                                      value.error());
    }
    return value;
}

Result<DecodedRecording> DraReader::toRecording(const Value& loadArr)
{
    using Failure = Result<DecodedRecording>;
    const Array* slotList = loadArr.array();
    if (!slotList) {
        return Failure::failure(QStringLiteral("the recording is not an array"));
    }
    // The slots are read by fixed index below, so a shorter array must be refused first. Slots
    // beyond COUNT are accepted and not looked at.
    if (slotList->size() < LoadArrSlots::COUNT) {
        return Failure::failure(
            QStringLiteral("the recording array has %1 slots, not ten").arg(slotList->size()));
    }
    const Array* tools = slotList->at(LoadArrSlots::TOOLS).array();
    const Array* items = slotList->at(LoadArrSlots::ITEMS).array();
    if (!tools) {
        return Failure::failure(QStringLiteral("the tools of the recording are not an array"));
    }
    if (!items) {
        return Failure::failure(QStringLiteral("the items of the recording are not an array"));
    }
    if (tools->size() == 0) {
        return Failure::failure(QStringLiteral("the recording has no tool"));
    }
    if (items->size() != tools->size()) {
        return Failure::failure(QStringLiteral("the recording has %1 tools but %2 item lists")
                                    .arg(tools->size())
                                    .arg(items->size()));
    }

    DecodedRecording recording;
    recording.fileType = FILE_TYPE;
    auto steps = numbers(slotList->at(LoadArrSlots::STEPS), QStringLiteral("the step end times"));
    if (!steps) {
        return Failure::failure(steps.error());
    }
    auto starts =
        numbers(slotList->at(LoadArrSlots::STARTS), QStringLiteral("the tool start times"));
    if (!starts) {
        return Failure::failure(starts.error());
    }
    // Start times are matched to tools by index, so the counts must agree. The step end times
    // carry no such rule and may be of any number.
    if (qsizetype(starts->size()) != tools->size()) {
        return Failure::failure(QStringLiteral("the recording has %1 tools but %2 start times")
                                    .arg(tools->size())
                                    .arg(starts->size()));
    }
    recording.arrPoint = std::move(*steps);
    recording.arrTimeTool = std::move(*starts);

    recording.width = slotList->at(LoadArrSlots::WIDTH).toNumber();
    recording.height = slotList->at(LoadArrSlots::HEIGHT).toNumber();
    // A width or height that is absent or not a number arrives as NaN and is refused here.
    if (!RecordingLimits::isCanvasSizeValid(recording.width, recording.height)) {
        return Failure::failure(QStringLiteral("the canvas size %1 × %2 is not usable")
                                    .arg(recording.width)
                                    .arg(recording.height));
    }

    std::size_t itemCount = 0;
    for (qsizetype k = 0; k < items->size(); ++k) {
        // A slot that is not an array adds nothing to the count; itemList() refuses it later and
        // names the tool it belongs to. The total is taken first because itemList() reserves
        // memory by list size.
        if (const Array* list = items->at(k).array()) {
            itemCount += std::size_t(list->size());
        }
    }
    if (itemCount > RecordingLimits::MAX_POINTS) {
        return Failure::failure(QStringLiteral("the recording has more than %1 points")
                                    .arg(RecordingLimits::MAX_POINTS));
    }

    using namespace Qt::Literals::StringLiterals;
    recording.arrTool.reserve(std::size_t(tools->size()));
    recording.arrDraw.reserve(std::size_t(tools->size()));
    double typeLine = 0;
    for (qsizetype k = 0; k < tools->size(); ++k) {
        const Object* tool = tools->at(k).object();
        if (!tool) {
            return Failure::failure(QStringLiteral("tool %1 is not an object").arg(k));
        }
        // A tool without a line type of its own keeps the last one given before it.
        const double own = number(*tool, "typeLine"_L1);
        // Tools with 2.7, nothing, 0 and 3 get the line types 2, 2, 2 and 3. Tools before the
        // first one given get 0.
        if (std::isfinite(own) && own != 0) {
            typeLine = std::trunc(own);
        }
        recording.arrTool.push_back(toolRecord(*tool, typeLine));
        auto list = itemList(items->at(k), k);
        if (!list) {
            return Failure::failure(list.error());
        }
        recording.arrDraw.push_back(std::move(*list));
    }
    // The end time is the time of the last item of the last tool.
    if (recording.arrDraw.back().isEmpty()) {
        return Failure::failure(QStringLiteral("the last tool of the recording has no item"));
    }
    return recording;
}

void DraReader::processReply(QStringView text)
{
    auto bytes = decodeReply(text);
    if (!bytes) {
        fail(bytes.error());
        return;
    }
    processBytes(*bytes);
}

void DraReader::processBytes(const QByteArray& bytes)
{
    if (auto recording = decodeRecording(bytes)) {
        if (!*recording) {
            fail(recording->error());
            return;
        }
        hand(std::move(recording->value()), bytes);
        return;
    }
    const auto loadArr = decodeBytes(bytes);
    if (!loadArr) {
        fail(loadArr.error());
        return;
    }
    // processLoadArr() takes these bytes out before it checks anything, so a recording it refuses
    // leaves none behind to be paired with a later one.
    m_pendingBytes = bytes;
    processLoadArr(*loadArr);
}

void DraReader::processLoadArr(const Value& loadArr)
{
    // Bytes go with the recording only when processBytes decoded this very array.
    QByteArray bytes = std::exchange(m_pendingBytes, QByteArray());
    auto recording = toRecording(loadArr);
    if (!recording) {
        fail(recording.error());
        return;
    }
    hand(std::move(*recording), bytes);
}

void DraReader::processReplyInBackground(const QString& text)
{
    // The job holds its own copy of the text and no pointer to this reader, so the decoding does
    // not depend on the reader staying alive.
    inBackground([text] { return decodedFrom(decodeReply(text)); });
}

void DraReader::processReplyInBackground(const QByteArray& body)
{
    processReplyInBackground(platform::net::ReplyBody(body));
}

void DraReader::processReplyInBackground(platform::net::ReplyBody body)
{
    // The job owns the body, and the lambda is mutable because take() changes it. It is therefore
    // meant to run once.
    inBackground([reply = std::move(body)]() mutable {
        // Each layer is let go as soon as the next is made, so a large reply costs two of its
        // layers at a time, not all of them.
        auto compressed = decodeBase64Body(reply.take());
        if (!compressed) {
            return decodedFrom(std::move(compressed));
        }
        return decodedFrom(inflate(std::exchange(*compressed, QByteArray())));
    });
}

DraReader::Decoded DraReader::decodedFrom(Result<QByteArray> bytes)
{
    Decoded decoded;
    if (!bytes) {
        decoded.recording = Result<DecodedRecording>::failure(bytes.error());
        return decoded;
    }
    // The bytes are stored before decoding because they travel with the recording to hand(), which
    // keeps them. If inflating failed they stay empty and only the error is passed on.
    decoded.bytes = std::move(*bytes);
    decoded.recording = decode(decoded.bytes);
    return decoded;
}

void DraReader::processBytesInBackground(const QByteArray& bytes)
{
    inBackground([bytes] {
        Decoded decoded;
        decoded.bytes = bytes;
        decoded.recording = decode(bytes);
        return decoded;
    });
}

void DraReader::inBackground(std::function<Decoded()> work)
{
    // The second function ends in the same fail() and hand() as the direct calls, so the callbacks
    // see no difference. The third builds a failed result that goes the same way and uses none of
    // the job's data.
    m_decode.start(
        std::move(work),
        [this](Decoded decoded) {
            if (!decoded.recording) {
                fail(decoded.recording.error());
                return;
            }
            hand(std::move(decoded.recording.value()), decoded.bytes);
        },
        [] {
            Decoded decoded;
            decoded.recording =
                Result<DecodedRecording>::failure(QStringLiteral("the recording is too large"));
            return decoded;
        });
}

void DraReader::fail(const QString& message)
{
    // Bytes of an earlier recording are dropped before the callback runs, so it cannot mistake
    // them for those of the one that failed.
    currentByteArray.clear();
    if (m_onFailed) {
        const FailedCallback callback = m_onFailed; // may destroy this reader
        callback(message);
    }
}

void DraReader::hand(DecodedRecording recording, const QByteArray& bytes)
{
    // Both fields are set before the callback, which may therefore read them from this reader.
    currentByteArray = bytes;
    tutorialLoaded = true;
    if (m_onLoaded) {
        // The copy keeps the running function alive if the callback replaces m_onLoaded or
        // destroys the reader. For the same reason no member may be used after the call.
        const LoadedCallback callback = m_onLoaded;
        callback(std::move(recording));
    }
}

} // namespace player
