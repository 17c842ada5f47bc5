/*
 * Turns the bytes of an AMF3 recording array straight into the player's records, without building
 * a tree of values. Decoder walks the input once from front to back: the primitives move m_pos,
 * the list readers call them slot by slot, and an object's members land in m_slots, from which its
 * record is made. Values that are not used are still parsed, because strings and traits met in
 * them may be referred to later by number. An input that this reader does not take yields an empty
 * optional, while too many points yields a failure with a message.
 */
#include "player/LoadArrReader.h"

#include "drawing/ToolItems.h"
#include "drawing/TypeBalloon.h"
#include "drawing/TypeDrawAll.h"
#include "drawing/TypeTool.h"

#include "platform/amf3/Markers.h"

#include <QtEndian>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string_view>
#include <vector>

namespace player {

namespace marker = platform::amf3::marker;
using platform::amf3::Limits;
using platform::core::Result;

namespace {

// Stands for a member that is missing or is not a number, so that it stays distinct from a stored
// 0.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The members the records read, of tool objects, points and balloon states.
enum class Field : std::uint8_t {
    // Members with no use here share this value, and with it one slot that nothing reads.
    Other,
    Time,
    X,
    Y,
    Align,
    Holst,
    Name,
    PxLine,
    LineColor,
    BgColor,
    AlphaLine,
    AlphaBg,
    SizeAirSmugleBrush,
    PosBrush,
    AlphaHolst1,
    AlphaHolst2,
    TypeLine,
    SizeText,
    TextColor,
    TypeText,
    Wi,
    He,
    WiTri,
    HeTri,
    Offs,
    Type,
    Txt,
    AlphaColor,
    // Sizes the slot array, so it must stay last. The values must also fit the std::int8_t entries
    // of m_stringFields.
    Count
};

struct Named {
    std::string_view name;
    Field field;
};

// A Field without an entry here is never matched, so its member reads as missing.
constexpr std::array kNames{
    Named{"time", Field::Time},
    Named{"x", Field::X},
    Named{"y", Field::Y},
    Named{"align", Field::Align},
    Named{"holst", Field::Holst},
    Named{"name", Field::Name},
    Named{"pxLine", Field::PxLine},
    Named{"lineColor", Field::LineColor},
    Named{"bgColor", Field::BgColor},
    Named{"alphaLine", Field::AlphaLine},
    Named{"alphaBg", Field::AlphaBg},
    Named{"sizeAirSmugleBrush", Field::SizeAirSmugleBrush},
    Named{"posBrush", Field::PosBrush},
    Named{"alphaHolst1", Field::AlphaHolst1},
    Named{"alphaHolst2", Field::AlphaHolst2},
    Named{"typeLine", Field::TypeLine},
    Named{"sizeText", Field::SizeText},
    Named{"textColor", Field::TextColor},
    Named{"typeText", Field::TypeText},
    Named{"wi", Field::Wi},
    Named{"he", Field::He},
    Named{"wiTri", Field::WiTri},
    Named{"heTri", Field::HeTri},
    Named{"offs", Field::Offs},
    Named{"type", Field::Type},
    Named{"txt", Field::Txt},
    Named{"alphaColor", Field::AlphaColor},
};

// Names are compared as bytes: a UTF-8 name that decodes to one of these plain names has
// exactly its bytes.
Field fieldNamed(std::string_view name)
{
    // A linear search is enough, as name() keeps the result for each entry of the string table.
    for (const Named& named : kNames) {
        if (named.name == name) {
            return named.field;
        }
    }
    return Field::Other;
}

// The value of one member of the object being read, as the records take it.
struct Slot {
    // Other covers a value that is present but neither a number nor a text, such as null or an
    // array.
    enum class Kind : std::uint8_t { Number, Text, Other };
    // A slot counts as filled only while this equals m_object, which saves clearing the slots
    // between objects.
    std::uint32_t object = 0; // which object the value belongs to
    Kind kind = Kind::Other;
    double number = 0;
    // A view into the input bytes, copied into a QString when a record is built.
    std::string_view text;
};

// The layout that AMF3 objects of one kind share: the sealed members, whose names are sent once
// and whose values then follow in this order, and whether further named members may come after
// them.
struct Traits {
    bool dynamic = false;
    std::vector<Field> sealed;
    // Exactly the sealed members time, x and y, in some order: a point, read without slots.
    bool point = false;
    std::array<std::uint8_t, 3> pointOrder{}; // where each member goes in (time, x, y)
};

// The value of a string of the input: a null text, or its UTF-8 bytes (an empty one is the
// empty text, not the absent one).
QString textOf(std::string_view bytes)
{
    // An empty view may hold a null pointer, from which fromUtf8 would make a null string, and
    // text() uses the null string for a missing member.
    if (bytes.empty()) {
        return QStringLiteral("");
    }
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

// One decoder serves one input, since its tables, position and counts run through the whole
// stream. A reader that returns false may leave m_pos in the middle of a value, so callers give up
// rather than try again; plainPoint() is the exception.
class Decoder final {
public:
    // Keeps only a pointer to the bytes, which must outlive the decoder.
    Decoder(QByteArrayView bytes, const Limits& limits)
        : m_data(reinterpret_cast<const std::uint8_t*>(bytes.data())), m_size(bytes.size()),
          m_limits(limits)
    {
    }

    // Has three outcomes: the records, a failure whose message is final, or nothing, which leaves
    // the input to another reader. In the last two a half-filled recording is dropped.
    std::optional<Result<DecodedRecording>> read()
    {
        DecodedRecording recording;
        if (!recordingArray(recording)) {
            if (m_failure) {
                return Result<DecodedRecording>::failure(*m_failure);
            }
            return std::nullopt;
        }
        return Result<DecodedRecording>(std::move(recording));
    }

private:
    // Never negative, because each step forward is checked against the end of the input first.
    qsizetype remaining() const { return m_size - m_pos; }

    bool byte(std::uint8_t& value)
    {
        if (m_pos >= m_size) {
            return false;
        }
        value = m_data[m_pos++];
        return true;
    }

    // Reads AMF3's variable-length unsigned integer. The first three bytes give 7 bits each, a set
    // high bit meaning that another byte follows, and a fourth gives all of its 8, so 29 bits in
    // total. Bytes 81 00 give (1 << 7) | 0 = 128, and FF FF FF FF gives 0x1FFFFFFF.
    bool u29(std::uint32_t& value)
    {
        // Values under 128 take a single byte and need no loop.
        if (m_pos < m_size && m_data[m_pos] < 0x80) {
            value = m_data[m_pos++];
            return true;
        }
        value = 0;
        for (int i = 0; i < 3; ++i) {
            std::uint8_t b = 0;
            if (!byte(b)) {
                return false;
            }
            value = (value << 7) | (b & 0x7F);
            if (!(b & 0x80)) {
                return true;
            }
        }
        std::uint8_t b = 0;
        if (!byte(b)) {
            return false;
        }
        value = (value << 8) | b;
        return true;
    }

    bool integer(double& value)
    {
        std::uint32_t bits = 0;
        if (!u29(bits)) {
            return false;
        }
        // Bit 28 is the sign of the 29-bit number, so subtracting 2^29 when it is set undoes the
        // two's complement: 0x1FFFFFFF becomes 536870911 - 536870912 = -1.
        const std::int32_t number =
            (bits & 0x10000000) ? std::int32_t(bits) - 0x20000000 : std::int32_t(bits);
        value = double(number);
        return true;
    }

    // The number after an integer or double marker.
    bool number(std::uint8_t type, double& value)
    {
        return type == marker::Integer ? integer(value) : real(value);
    }

    bool real(double& value)
    {
        if (remaining() < 8) {
            return false;
        }
        // The eight bytes are a big-endian IEEE 754 double. Going through an integer puts them in
        // the machine's order, and memcpy then carries the bits over unchanged.
        const quint64 bits = qFromBigEndian<quint64>(m_data + m_pos);
        std::memcpy(&value, &bits, sizeof value);
        m_pos += 8;
        return true;
    }

    // A string value or name, inline or from the table; index is its place in the table (or
    // -1 for the empty string, which is never entered there).
    bool string(std::string_view& value, qsizetype& index)
    {
        std::uint32_t header = 0;
        if (!u29(header)) {
            return false;
        }
        // The low bit tells an inline string (1) from a table reference (0), and the other bits
        // are its length or its index. Header 7 is a string of three bytes, header 4 refers to
        // entry 2.
        const qsizetype n = header >> 1;
        if (!(header & 1)) {
            if (n >= qsizetype(m_strings.size())) {
                return false;
            }
            value = m_strings[std::size_t(n)];
            index = n;
            return true;
        }
        // Checked before the view is made, so a false length cannot reach past the input.
        if (n > m_limits.maxStringBytes || n > remaining()) {
            return false;
        }
        // Entering an empty string in the table would shift the number of each entry after it.
        if (n == 0) {
            value = {};
            index = -1;
            return true;
        }
        if (qsizetype(m_strings.size()) >= m_limits.maxTableEntries) {
            return false;
        }
        value = std::string_view(reinterpret_cast<const char*>(m_data + m_pos), std::size_t(n));
        m_pos += n;
        index = qsizetype(m_strings.size());
        // Both tables must grow together, as name() uses one index for the two.
        m_strings.push_back(value);
        m_stringFields.push_back(kUnknownField);
        return true;
    }

    bool string(std::string_view& value)
    {
        qsizetype index = 0;
        return string(value, index);
    }

    // A member name; empty ends the named members. Names met again by reference are looked up
    // once.
    bool name(Field& field, bool& empty)
    {
        std::string_view text;
        qsizetype index = 0;
        if (!string(text, index)) {
            return false;
        }
        // string() gives -1 for the empty string alone. The caller's field is then left as it was.
        empty = index < 0;
        if (empty) {
            return true;
        }
        // A string that first came as a value is looked up only once it is used as a name.
        std::int8_t& known = m_stringFields[std::size_t(index)];
        if (known == kUnknownField) {
            known = std::int8_t(fieldNamed(text));
        }
        field = Field(known);
        return true;
    }

    // Bounds the recursion: nested arrays and objects are read with a greater depth, so deep
    // nesting ends in a refusal and not in an exhausted stack.
    bool enter(int depth) const { return depth < m_limits.maxDepth; }

    // The object table is only counted. References to objects, arrays, dates and byte arrays are
    // refused, so nothing has to be kept for them, but the limit on table entries still holds.
    bool tableEntry()
    {
        if (m_objects >= m_limits.maxTableEntries) {
            return false;
        }
        ++m_objects;
        return true;
    }

    // The count of an inline array header: within the limits and the input.
    bool arrayCount(std::uint32_t header, qsizetype& count) const
    {
        if (!(header & 1)) {
            return false; // a reference: left to the general reader
        }
        count = header >> 1;
        // Each element takes at least one byte, so a count above the bytes left cannot be true.
        // This also keeps a short input from causing a huge reserve().
        return count <= m_limits.maxElements && count <= remaining();
    }

    // Reads the rest of an object header whose bit 0 the caller has tested. Bit 1 marks inline
    // traits, bit 2 externalizable ones, bit 3 dynamic ones, and the sealed count starts at bit 4.
    // Header 0x33 is inline with 3 sealed members; header 0x05 refers to entry 1.
    bool traits(std::uint32_t header, const Traits*& traits)
    {
        if (!(header & 2)) {
            const qsizetype index = header >> 2;
            if (index >= qsizetype(m_traits.size())) {
                return false;
            }
            traits = m_traits[std::size_t(index)].get();
            return true;
        }
        if (header & 4) {
            return false; // externalizable
        }
        Traits inlineTraits;
        inlineTraits.dynamic = header & 8;
        const qsizetype sealedCount = header >> 4;
        if (sealedCount > m_limits.maxElements || sealedCount > remaining()) {
            return false;
        }
        std::string_view className;
        // The class name does not affect the result, but reading it moves past it and gives it its
        // place in the string table.
        if (!string(className)) {
            return false;
        }
        inlineTraits.sealed.reserve(std::size_t(sealedCount));
        for (qsizetype i = 0; i < sealedCount; ++i) {
            Field field = Field::Other;
            bool empty = false;
            if (!name(field, empty)) {
                return false;
            }
            // An empty name keeps its place in the list, since values are matched to it by
            // position.
            inlineTraits.sealed.push_back(empty ? Field::Other : field);
        }
        if (qsizetype(m_traits.size()) >= m_limits.maxTableEntries) {
            return false;
        }
        // Entered traits are not changed again, so the point test is made once for a layout and
        // not for each object.
        markPoint(inlineTraits);
        m_traits.push_back(std::make_unique<Traits>(std::move(inlineTraits)));
        traits = m_traits.back().get();
        return true;
    }

    static void markPoint(Traits& traits)
    {
        if (traits.dynamic || traits.sealed.size() != 3) {
            return;
        }
        std::array<bool, 3> seen{};
        for (std::size_t i = 0; i < 3; ++i) {
            const Field field = traits.sealed[i];
            const int place = field == Field::Time ? 0
                              : field == Field::X  ? 1
                              : field == Field::Y  ? 2
                                                   : -1;
            // A different member or a repeated one leaves point false, and objects of that layout
            // go through the slots.
            if (place < 0 || seen[std::size_t(place)]) {
                return;
            }
            seen[std::size_t(place)] = true;
            // For members sent as y, time, x the order becomes 2, 0, 1, so plainPoint() can put
            // each value straight into its place.
            traits.pointOrder[i] = std::uint8_t(place);
        }
        traits.point = true;
    }

    // The common item, an object of known point traits whose three members are numbers, read
    // in one go; false (with nothing read) for anything else, which the general path takes.
    bool plainPoint(drawing::TypeDrawAll& point, int depth)
    {
        // Works on a copy of the position and commits it only on success, so that after a refusal
        // object() can start from the same item.
        qsizetype at = m_pos;
        if (at + 2 > m_size || m_data[at] != marker::Object) {
            return false;
        }
        ++at;
        std::uint32_t header = 0;
        // A point that brings its traits inline goes through object(), which enters them in the
        // table; later ones that refer to them can be read here.
        if (!u29At(at, header) || (header & 3) != 1) {
            return false; // not an object with a traits reference
        }
        const std::size_t index = header >> 2;
        if (index >= m_traits.size() || !m_traits[index]->point) {
            return false;
        }
        const Traits& traits = *m_traits[index];
        // Integers land in the unsigned fields as they are (wrapped), reals as any real does.
        std::array<std::uint32_t, 3> values{};
        for (std::size_t k = 0; k < 3; ++k) {
            if (at >= m_size) {
                return false;
            }
            const std::uint8_t type = m_data[at++];
            std::uint32_t& value = values[traits.pointOrder[k]];
            if (type == marker::Integer) {
                std::uint32_t bits = 0;
                if (!u29At(at, bits)) {
                    return false;
                }
                // The sign rule of integer(), followed by the wrap to unsigned: -1 is stored as
                // 4294967295.
                value = std::uint32_t((bits & 0x10000000) ? std::int32_t(bits) - 0x20000000
                                                          : std::int32_t(bits));
            } else if (type == marker::Double && m_size - at >= 8) {
                const quint64 bits = qFromBigEndian<quint64>(m_data + at);
                double real = 0;
                std::memcpy(&real, &bits, sizeof real);
                value = drawing::toUnsigned32(real);
                at += 8;
            } else {
                return false;
            }
        }
        // The item is counted only once it has been read whole, so the general path does not count
        // it a second time after a refusal here.
        if (!enter(depth) || !tableEntry()) {
            return false;
        }
        m_pos = at;
        point = drawing::TypeDrawAll::ofStored(values[0], values[1], values[2]);
        return true;
    }

    // A U29 at a place of the input, moving the place past it.
    bool u29At(qsizetype& at, std::uint32_t& value) const
    {
        // Decodes as u29() does, but on the caller's own position, leaving m_pos alone.
        value = 0;
        for (int i = 0; i < 3; ++i) {
            if (at >= m_size) {
                return false;
            }
            const std::uint8_t b = m_data[at++];
            value = (value << 7) | (b & 0x7F);
            if (!(b & 0x80)) {
                return true;
            }
        }
        if (at >= m_size) {
            return false;
        }
        value = (value << 8) | m_data[at++];
        return true;
    }

    // An object's header and traits (its marker read): the traits, within the limits.
    bool objectStart(const Traits*& objectTraits, int depth)
    {
        std::uint32_t header = 0;
        if (!u29(header) || !(header & 1) || !traits(header, objectTraits)) {
            return false;
        }
        // The traits may come from an earlier object by reference, so their length is tested
        // against the bytes left at this point: each sealed value needs at least one.
        const qsizetype sealed = qsizetype(objectTraits->sealed.size());
        return sealed <= m_limits.maxElements && sealed <= remaining() && enter(depth) &&
               tableEntry();
    }

    // Named members up to the empty name, their values skipped.
    bool skipNamed(int depth)
    {
        qsizetype count = 0;
        for (;;) {
            Field field = Field::Other;
            bool empty = false;
            // Names are read through the string table even though their values are dropped, or
            // later references would point at the wrong entries.
            if (!name(field, empty)) {
                return false;
            }
            if (empty) {
                return true;
            }
            if (count++ >= m_limits.maxElements || !skipValue(depth + 1)) {
                return false;
            }
        }
    }

    // Any value, read only as far as the tables and the limits need.
    bool skipValue(int depth)
    {
        std::uint8_t type = 0;
        if (!byte(type)) {
            return false;
        }
        return skipAfterMarker(type, depth);
    }

    // Leaves m_object and the slots untouched, so a nested array or object met as a member does
    // not disturb what the enclosing object has gathered. A marker not handled here refuses the
    // whole input, even in a part that is not used, because the reader could not tell where the
    // value ends.
    bool skipAfterMarker(std::uint8_t type, int depth)
    {
        switch (type) {
        case marker::Undefined:
        case marker::Null:
        case marker::False:
        case marker::True:
            return true;
        case marker::Integer: {
            std::uint32_t bits = 0;
            return u29(bits);
        }
        case marker::Double: {
            double value = 0;
            return real(value);
        }
        case marker::String: {
            std::string_view text;
            return string(text);
        }
        case marker::Date: {
            std::uint32_t header = 0;
            double value = 0;
            // A set low bit means that the date follows inline as a double; a clear one would be a
            // reference.
            return u29(header) && (header & 1) && real(value) && tableEntry();
        }
        case marker::ByteArray: {
            std::uint32_t header = 0;
            if (!u29(header) || !(header & 1)) {
                return false;
            }
            const qsizetype length = header >> 1;
            if (length > m_limits.maxByteArrayBytes || length > remaining() || !tableEntry()) {
                return false;
            }
            m_pos += length;
            return true;
        }
        case marker::Array: {
            std::uint32_t header = 0;
            qsizetype count = 0;
            // AMF3 puts an array's named entries before its dense ones, so they have to be skipped
            // before the loop.
            if (!u29(header) || !arrayCount(header, count) || !enter(depth) || !tableEntry() ||
                !skipNamed(depth)) {
                return false;
            }
            for (qsizetype i = 0; i < count; ++i) {
                if (!skipValue(depth + 1)) {
                    return false;
                }
            }
            return true;
        }
        case marker::Object: {
            const Traits* objectTraits = nullptr;
            if (!objectStart(objectTraits, depth)) {
                return false;
            }
            // Nested values may add traits; the table keeps each in place.
            for (std::size_t i = 0; i < objectTraits->sealed.size(); ++i) {
                if (!skipValue(depth + 1)) {
                    return false;
                }
            }
            // Dynamic members come after the sealed ones and end with an empty name.
            return !objectTraits->dynamic || skipNamed(depth);
        }
        default:
            return false; // XML, vectors, dictionaries, unknown markers
        }
    }

    // One member value into the slot of its field, unless an earlier member of the same name
    // holds it (sealed members come first, as a lookup by name finds them).
    bool member(Field field, int depth)
    {
        std::uint8_t type = 0;
        if (!byte(type)) {
            return false;
        }
        Slot& slot = m_slots[std::size_t(field)];
        // The first value under a name wins: with a sealed x of 5 and a dynamic x of 9 the slot
        // keeps 5, and the 9 is read only to move past it.
        const bool first = slot.object != m_object;
        if (first) {
            slot.object = m_object;
            // Set at once, so that a first value such as null still claims the slot and reads as
            // missing, whatever a later member of that name holds.
            slot.kind = Slot::Kind::Other;
        }
        switch (type) {
        case marker::Integer:
        case marker::Double: {
            double value = 0;
            if (!number(type, value)) {
                return false;
            }
            if (first) {
                slot.kind = Slot::Kind::Number;
                slot.number = value;
            }
            return true;
        }
        case marker::String: {
            std::string_view text;
            if (!string(text)) {
                return false;
            }
            if (first) {
                slot.kind = Slot::Kind::Text;
                slot.text = text;
            }
            return true;
        }
        default:
            return skipAfterMarker(type, depth);
        }
    }

    // An object (its marker read): its members into the slots, under a new object stamp.
    bool object(int depth)
    {
        const Traits* objectTraits = nullptr;
        if (!objectStart(objectTraits, depth)) {
            return false;
        }
        // From here has() is false for a field until member() fills its slot again.
        const std::uint32_t self = ++m_object;
        for (std::size_t i = 0; i < objectTraits->sealed.size(); ++i) {
            m_object = self; // a nested object may have moved the stamp on
            if (!member(objectTraits->sealed[i], depth + 1)) {
                return false;
            }
        }
        if (objectTraits->dynamic) {
            qsizetype count = 0;
            for (;;) {
                Field field = Field::Other;
                bool empty = false;
                if (!name(field, empty)) {
                    return false;
                }
                if (empty) {
                    break;
                }
                m_object = self;
                if (count++ >= m_limits.maxElements || !member(field, depth + 1)) {
                    return false;
                }
            }
        }
        m_object = self;
        return true;
    }

    bool has(Field field) const { return m_slots[std::size_t(field)].object == m_object; }

    double number(Field field) const
    {
        const Slot& slot = m_slots[std::size_t(field)];
        // Gives NaN for a missing member and for one of another kind alike; a number sent as text
        // is not converted.
        return has(field) && slot.kind == Slot::Kind::Number ? slot.number : kNaN;
    }

    QString text(Field field) const
    {
        const Slot& slot = m_slots[std::size_t(field)];
        // Gives a null string for a missing member and an empty one for a stored empty text.
        return has(field) && slot.kind == Slot::Kind::Text ? textOf(slot.text) : QString();
    }

    bool isState() const
    {
        const Slot& slot = m_slots[std::size_t(Field::Align)];
        return has(Field::Align) && slot.kind == Slot::Kind::Text && !slot.text.empty();
    }

    // An inline array (marker read): its dense count; its named entries are skipped.
    bool arrayStart(qsizetype& count, int depth)
    {
        std::uint32_t header = 0;
        // skipNamed() comes last and leaves m_pos at the first dense element.
        return u29(header) && arrayCount(header, count) && enter(depth) && tableEntry() &&
               skipNamed(depth);
    }

    bool arrayMarker()
    {
        std::uint8_t type = 0;
        return byte(type) && type == marker::Array;
    }

    // A list of finite numbers (step or start times).
    bool numbers(std::vector<double>& out, int depth)
    {
        qsizetype count = 0;
        if (!arrayMarker() || !arrayStart(count, depth)) {
            return false;
        }
        out.reserve(std::size_t(count));
        for (qsizetype i = 0; i < count; ++i) {
            std::uint8_t type = 0;
            double value = 0;
            const bool isNumber = byte(type) && (type == marker::Integer || type == marker::Double);
            // An infinite or NaN time refuses the whole input, as does an element that is not a
            // number.
            if (!isNumber || !number(type, value) || !std::isfinite(value)) {
                return false;
            }
            out.push_back(value);
        }
        return true;
    }

    // A canvas side: any value, a number or NaN.
    bool side(double& out, int depth)
    {
        std::uint8_t type = 0;
        if (!byte(type)) {
            return false;
        }
        // A value of another kind leaves NaN and is no error here; recordingArray() judges the
        // canvas size once both sides are read.
        out = kNaN;
        if (type == marker::Integer || type == marker::Double) {
            return number(type, out);
        }
        return skipAfterMarker(type, depth);
    }

    bool tools(std::vector<drawing::TypeTool>& arrTool, int depth)
    {
        qsizetype count = 0;
        if (!arrayMarker() || !arrayStart(count, depth)) {
            return false;
        }
        arrTool.reserve(std::size_t(count));
        // Carried from tool to tool, and 0 until one of them gives a type.
        double typeLine = 0;
        for (qsizetype k = 0; k < count; ++k) {
            std::uint8_t type = 0;
            if (!byte(type) || type != marker::Object || !object(depth + 1)) {
                return false;
            }
            // A tool without a line type of its own keeps the last one given before it.
            const double own = number(Field::TypeLine);
            // Line types 2, missing, 0 and 3.7 become 2, 2, 2 and 3: a zero counts as not given,
            // and a fraction is cut off.
            if (std::isfinite(own) && own != 0) {
                typeLine = std::trunc(own);
            }
            // The slots hold this tool only until the next object() call, so its record is built
            // now.
            arrTool.emplace_back(text(Field::Holst), text(Field::Name), number(Field::PxLine),
                                 number(Field::LineColor), number(Field::BgColor),
                                 number(Field::AlphaLine), number(Field::AlphaBg),
                                 number(Field::SizeAirSmugleBrush), number(Field::PosBrush),
                                 number(Field::AlphaHolst1), number(Field::AlphaHolst2), typeLine);
        }
        return true;
    }

    drawing::TypeBalloonPtr balloonState() const
    {
        double alphaColor = number(Field::AlphaColor);
        // A missing or zero alphaColor counts as 1.
        if (std::isnan(alphaColor) || alphaColor == 0) {
            alphaColor = 1;
        }
        return std::make_shared<drawing::TypeBalloon>(
            text(Field::Holst), number(Field::Time), number(Field::X), number(Field::Y),
            number(Field::PxLine), number(Field::LineColor), number(Field::BgColor),
            number(Field::SizeText), number(Field::TextColor), text(Field::TypeText),
            number(Field::Wi), number(Field::He), number(Field::WiTri), number(Field::HeTri),
            number(Field::Offs), text(Field::Type), text(Field::Align), text(Field::Txt),
            alphaColor);
    }

    // The items of one tool, decided one by one: a balloon state when its align is a
    // non-empty text, a point otherwise (as the general path builds them).
    bool itemList(drawing::ToolItems& items, int depth)
    {
        qsizetype count = 0;
        if (!arrayMarker() || !arrayStart(count, depth)) {
            return false;
        }
        // The limit covers the points of all tools together. The subtraction cannot wrap, since
        // m_points never passes the maximum.
        if (std::size_t(count) > RecordingLimits::MAX_POINTS - m_points) {
            // Setting a message makes read() report this failure instead of returning nothing, so
            // the refusal is final.
            m_failure = QStringLiteral("the recording has more than %1 points")
                            .arg(RecordingLimits::MAX_POINTS);
            return false;
        }
        m_points += std::size_t(count);
        auto points = std::make_shared<drawing::Points>();
        points->reserve(std::size_t(count));
        // Stays null for a tool without balloon states. Once made, it keeps one entry for each
        // point, at the same index.
        std::shared_ptr<drawing::BalloonStates> states;
        for (qsizetype j = 0; j < count; ++j) {
            drawing::TypeDrawAll plain = drawing::TypeDrawAll::ofStored(0, 0, 0);
            if (plainPoint(plain, depth + 1)) {
                points->push_back(plain);
                if (states) {
                    states->push_back(
                        drawing::TypeBalloon::notAState(plain.time, plain.x, plain.y));
                }
                continue;
            }
            std::uint8_t type = 0;
            if (!byte(type) || type != marker::Object || !object(depth + 1)) {
                return false;
            }
            if (isState()) {
                if (!states) {
                    states = std::make_shared<drawing::BalloonStates>();
                    states->reserve(std::size_t(count));
                    // Catches up on the points read before the first balloon state: after two
                    // points, two placeholders go in first and the state lands at index 2, beside
                    // its own point.
                    for (const drawing::TypeDrawAll& point : *points) {
                        states->push_back(
                            drawing::TypeBalloon::notAState(point.time, point.x, point.y));
                    }
                }
                states->push_back(balloonState());
                const drawing::TypeBalloon& state = *states->back();
                // Time and place are taken from the finished state, so the point agrees with it.
                points->push_back(drawing::TypeDrawAll::ofStored(state.time, state.x, state.y));
                continue;
            }
            points->push_back(
                drawing::TypeDrawAll(number(Field::Time), number(Field::X), number(Field::Y)));
            if (states) {
                const drawing::TypeDrawAll& point = points->back();
                states->push_back(drawing::TypeBalloon::notAState(point.time, point.x, point.y));
            }
        }
        items = drawing::ToolItems(drawing::PointsPtr(std::move(points)));
        items.states = std::move(states);
        return true;
    }

    bool itemLists(std::vector<drawing::ToolItems>& arrDraw, int depth)
    {
        qsizetype count = 0;
        if (!arrayMarker() || !arrayStart(count, depth)) {
            return false;
        }
        arrDraw.reserve(std::size_t(count));
        for (qsizetype k = 0; k < count; ++k) {
            drawing::ToolItems items;
            if (!itemList(items, depth + 1)) {
                return false;
            }
            // An empty list is added too, because arrDraw has to stay parallel to arrTool.
            arrDraw.push_back(std::move(items));
        }
        return true;
    }

    bool recordingArray(DecodedRecording& recording)
    {
        qsizetype count = 0;
        // The recording array is at depth 0 and its slots are at depth 1. An array longer than
        // COUNT is accepted.
        if (!arrayMarker() || !arrayStart(count, 0) || count < LoadArrSlots::COUNT) {
            return false;
        }
        // The stream gives the slots in index order, so the checks that compare one slot with
        // another wait until the loop has ended.
        for (qsizetype slot = 0; slot < count; ++slot) {
            bool ok = true;
            switch (slot) {
            case LoadArrSlots::STEPS:
                ok = numbers(recording.arrPoint, 1);
                break;
            case LoadArrSlots::TOOLS:
                ok = tools(recording.arrTool, 1);
                break;
            case LoadArrSlots::ITEMS:
                ok = itemLists(recording.arrDraw, 1);
                break;
            case LoadArrSlots::STARTS:
                ok = numbers(recording.arrTimeTool, 1);
                break;
            case LoadArrSlots::WIDTH:
                ok = side(recording.width, 1);
                break;
            case LoadArrSlots::HEIGHT:
                ok = side(recording.height, 1);
                break;
            default:
                ok = skipValue(1);
                break;
            }
            if (!ok) {
                return false;
            }
        }
        // What the general path would refuse, it refuses itself, in its own words.
        const std::size_t tools = recording.arrTool.size();
        // The count and the equal lengths are tested first, because back() on an empty arrDraw
        // would be undefined. The last tool must have items, while an earlier one may have none.
        return tools > 0 && recording.arrDraw.size() == tools &&
               recording.arrTimeTool.size() == tools &&
               RecordingLimits::isCanvasSizeValid(recording.width, recording.height) &&
               !recording.arrDraw.back().isEmpty();
    }

    // Marks a string not looked up yet, as distinct from Field::Other, which records a lookup that
    // found nothing.
    static constexpr std::int8_t kUnknownField = -1;

    const std::uint8_t* m_data;
    qsizetype m_size;
    qsizetype m_pos = 0;
    Limits m_limits;
    // Views into the input in order of first appearance; a string reference is an index into this
    // table.
    std::vector<std::string_view> m_strings;
    std::vector<std::int8_t> m_stringFields;       // parallel to m_strings
    std::vector<std::unique_ptr<Traits>> m_traits; // each in place as the table grows
    qsizetype m_objects = 0;
    std::size_t m_points = 0;
    std::array<Slot, std::size_t(Field::Count)> m_slots{};
    // Starts at 0 as the stamps in the slots do. object() raises it before it reads members, so
    // the first object has stamp 1.
    std::uint32_t m_object = 0;
    // While this is empty, a false from the readers means only that the input is not for this
    // decoder.
    std::optional<QString> m_failure;
};

} // namespace

std::optional<Result<DecodedRecording>> LoadArrReader::read(QByteArrayView bytes,
                                                            const Limits& limits)
{
    // The bytes are needed only during this call, as texts are copied into QStrings when the
    // records are built.
    return Decoder(bytes, limits).read();
}

} // namespace player
