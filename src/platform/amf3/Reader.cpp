/*
 * Decodes one value per read() call by recursive descent: readValue takes a marker byte and hands
 * arrays, objects, dates and byte arrays to their own methods, and arrays and objects call back
 * into readValue for what they hold. All of them advance one cursor, m_pos. Failures go through
 * fail(), which keeps the first error, and the false result unwinds the recursion up to read().
 * Strings, objects and traits fill three tables in input order, and later references index them,
 * so when an entry is added matters as much as what it holds.
 */
#include "platform/amf3/Reader.h"

#include "platform/amf3/ClassAliases.h"
#include "platform/amf3/Markers.h"

#include <QStringList>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace platform::amf3 {

namespace {

// Reserving no more than this up front keeps a lying count from allocating: the list grows
// only as values really arrive.
constexpr qsizetype ReserveCap = 4096;

const QString& emptyString()
{
    static const QString empty = QStringLiteral("");
    return empty;
}

// The shape of an object: class name, sealed member names in order, and whether dynamic members
// follow. Later objects can name it by table index instead of spelling it out again.
struct Traits {
    QString className; // the app's name
    QStringList sealedNames;
    bool dynamic = false;
};

struct ObjectEntry {
    Value value;
    // Size of the whole subtree, the value itself included, so that a reference can be charged for
    // everything it repeats.
    qint64 nodes = 0;
    // Stays false while the value's children are being read; readReference relies on this to
    // detect cycles.
    bool complete = false;
};

} // namespace

// Holds the cursor, the reference tables and the sticky error for one stream.
class Reader::Impl {
public:
    // The limits are copied, but the aliases are kept by reference, so a ClassAliases passed in
    // the options must outlive the Reader.
    Impl(QByteArrayView data, Options options)
        : m_data(reinterpret_cast<const std::uint8_t*>(data.data())), m_size(data.size()),
          m_limits(options.limits),
          m_aliases(options.aliases ? *options.aliases : ClassAliases::shared())
    {
    }

    core::Result<Value> read()
    {
        // After an error the cursor may stand in the middle of a value and the tables may hold
        // unfinished entries, so nothing more is decoded.
        if (!m_error.isNull())
            return core::Result<Value>::failure(m_error);
        Value value;
        // The top-level count is not used here; the budget in m_nodes is what counts, and it
        // carries over from one read() to the next.
        qint64 nodes = 0;
        if (!readValue(value, 0, nodes))
            return core::Result<Value>::failure(m_error);
        return value;
    }

    qsizetype position() const { return m_pos; }
    bool atEnd() const { return m_pos >= m_size; }

private:
    bool fail(const QString& message)
    {
        // Only the first error is kept. The offset is where the cursor stood at that moment,
        // usually just after the header that was rejected.
        if (m_error.isNull())
            m_error = QStringLiteral("AMF3 at byte %1: %2").arg(m_pos).arg(message);
        return false;
    }

    qsizetype remaining() const { return m_size - m_pos; }

    bool readByte(std::uint8_t& byte)
    {
        if (m_pos >= m_size)
            return fail(QStringLiteral("input ends too early"));
        byte = m_data[m_pos++];
        return true;
    }

    // Reads one to four bytes, high bits first. The first three give 7 bits each and use the top
    // bit to say that more follow; the fourth gives all 8, for 29 in total. For example 0x81 0x00
    // gives (1 << 7) | 0 = 128.
    bool readU29(std::uint32_t& value)
    {
        value = 0;
        for (int i = 0; i < 4; ++i) {
            std::uint8_t byte = 0;
            if (!readByte(byte))
                return false;
            if (i == 3) {
                value = (value << 8) | byte;
                return true;
            }
            value = (value << 7) | (byte & 0x7F);
            if (!(byte & 0x80))
                return true;
        }
        return true;
    }

    bool readDouble(double& value)
    {
        if (remaining() < 8)
            return fail(QStringLiteral("input ends inside a double"));
        // The bytes arrive in network order, so they are swapped as an integer first and the
        // finished bit pattern is then copied into the double.
        const quint64 bits = qFromBigEndian<quint64>(m_data + m_pos);
        std::memcpy(&value, &bits, sizeof value);
        m_pos += 8;
        return true;
    }

    // Adds to the running total for the Reader. Inline arrays and objects add only 1 for
    // themselves, because their children have been or will be counted by their own reads; a
    // reference adds its full subtree at once.
    bool countNodes(qint64 nodes)
    {
        m_nodes += nodes;
        if (m_nodes > m_limits.maxNodes)
            return fail(QStringLiteral("too many values"));
        return true;
    }

    // Reads string values, member names and class names alike, which share one table. The low
    // header bit tells a reference (0) from inline text (1), and the rest is the index or the
    // length in UTF-8 bytes: header 4 means table entry 2, header 7 means 3 bytes of text.
    bool readString(QString& value)
    {
        std::uint32_t header = 0;
        if (!readU29(header))
            return false;
        const qsizetype index = header >> 1;
        if (!(header & 1)) {
            if (index >= m_strings.size())
                return fail(QStringLiteral("string reference %1 past the table of %2")
                                .arg(index)
                                .arg(m_strings.size()));
            value = m_strings.at(index);
            return true;
        }
        const qsizetype length = index;
        if (length > m_limits.maxStringBytes)
            return fail(QStringLiteral("string of %1 bytes over the limit").arg(length));
        // Checked before the bytes are touched, since the length comes from the input.
        if (length > remaining())
            return fail(QStringLiteral("string of %1 bytes past the input").arg(length));
        // The empty string never takes a table slot. Adding one would shift the index of later
        // strings and make their references resolve wrongly.
        if (length == 0) {
            value = emptyString(); // empty, not absent
            return true;
        }
        if (m_strings.size() >= m_limits.maxTableEntries)
            return fail(QStringLiteral("too many strings"));
        value = QString::fromUtf8(reinterpret_cast<const char*>(m_data + m_pos), length);
        m_pos += length;
        m_strings.append(value);
        return true;
    }

    // Resolves an object-table reference; a reference to a value still being read is a cycle,
    // which a value tree cannot hold.
    bool readReference(std::uint32_t header, Value& value, qint64& nodes)
    {
        // Arrays, objects, dates and byte arrays share this table, numbered in the order they
        // began in the input.
        const qsizetype index = header >> 1;
        if (std::size_t(index) >= m_objects.size())
            return fail(QStringLiteral("object reference %1 past the table of %2")
                            .arg(index)
                            .arg(m_objects.size()));
        const ObjectEntry& entry = m_objects[std::size_t(index)];
        // An array whose own element refers back to it, for instance, finds its entry here with
        // complete still false.
        if (!entry.complete)
            return fail(QStringLiteral("cyclic object reference %1").arg(index));
        value = entry.value;
        nodes = entry.nodes;
        // The children are not read again, so their count is added here. An array of 1000 numbers
        // has 1001 nodes, and ten references to it add 10010 to the total.
        return countNodes(nodes);
    }

    // Claims the slot before any children are read, so an outer array gets index 0 and the first
    // array inside it index 1. The caller gets an index, not a reference, because nested reads can
    // grow the vector and move its entries.
    bool addObjectEntry(qsizetype& index)
    {
        if (qsizetype(m_objects.size()) >= m_limits.maxTableEntries)
            return fail(QStringLiteral("too many objects"));
        index = qsizetype(m_objects.size());
        m_objects.emplace_back();
        return true;
    }

    // Stores a copy that shares its array or object with the returned value. While the Reader
    // lives, a caller that changes the result through mutableArray() or mutableObject() therefore
    // detaches first and leaves the table entry as it was.
    void completeObjectEntry(qsizetype index, const Value& value, qint64 nodes)
    {
        ObjectEntry& entry = m_objects[std::size_t(index)];
        entry.value = value;
        entry.nodes = nodes;
        entry.complete = true;
    }

    // Rejects a count that the remaining bytes cannot satisfy, given the fewest bytes one item can
    // take. With 10 bytes left and a minimum of 1, a count of 1000 fails before anything is
    // reserved or looped over.
    bool checkCount(qsizetype count, qsizetype minBytesEach, const char* what)
    {
        if (count > m_limits.maxElements)
            return fail(
                QStringLiteral("%1 count %2 over the limit").arg(QLatin1String(what)).arg(count));
        // Dividing the remainder, rather than multiplying the count, keeps the arithmetic from
        // overflowing.
        if (count > remaining() / minBytesEach)
            return fail(
                QStringLiteral("%1 count %2 past the input").arg(QLatin1String(what)).arg(count));
        return true;
    }

    // Depth travels as an argument, so there is nothing to undo on leaving. The top value is at
    // depth 0; with a limit of 128, depths 0 to 127 pass.
    bool enter(int depth)
    {
        if (depth >= m_limits.maxDepth)
            return fail(QStringLiteral("nesting deeper than %1").arg(m_limits.maxDepth));
        return true;
    }

    // Named members up to the empty name that ends them; their values are one level deeper.
    bool readNamedMembers(QList<Member>& members, const char* what, int depth, qint64& nodes)
    {
        for (;;) {
            // Repeated names are kept as separate members; lookups by name then find the first
            // one.
            QString name;
            if (!readString(name))
                return false;
            if (name.isEmpty())
                return true;
            if (members.size() >= m_limits.maxElements)
                return fail(QStringLiteral("too many %1").arg(QLatin1String(what)));
            Member member{name, Value()};
            qint64 childNodes = 0;
            if (!readValue(member.value, depth + 1, childNodes))
                return false;
            // Adds to the caller's count, which must already hold 1 for the container itself.
            nodes += childNodes;
            members.append(std::move(member));
        }
    }

    bool readArray(Value& value, int depth, qint64& nodes)
    {
        std::uint32_t header = 0;
        if (!readU29(header))
            return false;
        if (!(header & 1))
            return readReference(header, value, nodes);
        const qsizetype denseCount = header >> 1;
        // A dense element takes at least its marker byte, hence the minimum of 1.
        if (!checkCount(denseCount, 1, "array") || !enter(depth) || !countNodes(1))
            return false;
        qsizetype index = 0;
        if (!addObjectEntry(index))
            return false;
        Array array;
        nodes = 1;
        // The named entries come between the dense count and the dense elements in the input, so
        // they must be read first. With no named entries this consumes just the empty name.
        if (!readNamedMembers(array.associative, "named array entries", depth, nodes))
            return false;
        array.dense.reserve(std::min(denseCount, ReserveCap));
        for (qsizetype i = 0; i < denseCount; ++i) {
            Value element;
            qint64 childNodes = 0;
            if (!readValue(element, depth + 1, childNodes))
                return false;
            nodes += childNodes;
            array.dense.append(std::move(element));
        }
        value = Value(std::move(array));
        completeObjectEntry(index, value, nodes);
        return true;
    }

    // Bit 0 was already tested by readObject. Bit 1 marks inline traits, bit 2 externalizable, bit
    // 3 dynamic, and the rest is the sealed count: header 0x2B means inline, dynamic, two sealed
    // members. With bit 1 clear the index starts at bit 2, so header 5 refers to traits entry 1.
    bool readTraits(std::uint32_t header, const Traits*& traits)
    {
        if (!(header & 2)) {
            const qsizetype index = header >> 2;
            if (std::size_t(index) >= m_traits.size())
                return fail(QStringLiteral("traits reference %1 past the table of %2")
                                .arg(index)
                                .arg(m_traits.size()));
            traits = m_traits[std::size_t(index)].get();
            return true;
        }
        if (header & 4)
            return fail(QStringLiteral("externalizable objects are not supported"));
        Traits inlineTraits;
        inlineTraits.dynamic = header & 8;
        const qsizetype sealedCount = header >> 4;
        if (!checkCount(sealedCount, 1, "sealed member"))
            return false;
        QString alias;
        if (!readString(alias))
            return false;
        // Mapped once here, so objects that reuse these traits get the app's name without another
        // lookup.
        inlineTraits.className = m_aliases.classNameFor(alias);
        inlineTraits.sealedNames.reserve(std::min(sealedCount, ReserveCap));
        for (qsizetype i = 0; i < sealedCount; ++i) {
            QString name;
            if (!readString(name))
                return false;
            inlineTraits.sealedNames.append(name);
        }
        if (qsizetype(m_traits.size()) >= m_limits.maxTableEntries)
            return fail(QStringLiteral("too many traits"));
        // Each entry is allocated on its own because nested objects can add traits while an outer
        // readObject is still looping over the names of its own.
        m_traits.push_back(std::make_unique<Traits>(std::move(inlineTraits)));
        traits = m_traits.back().get();
        return true;
    }

    bool readObject(Value& value, int depth, qint64& nodes)
    {
        std::uint32_t header = 0;
        if (!readU29(header))
            return false;
        if (!(header & 1))
            return readReference(header, value, nodes);
        const Traits* traitsPointer = nullptr;
        if (!readTraits(header, traitsPointer))
            return false;
        const Traits& traits = *traitsPointer; // stable: the table holds pointers
        // Needed again even though readTraits checked the names: referenced traits cost only a
        // header, yet each sealed member still needs at least one byte for its value.
        if (!checkCount(traits.sealedNames.size(), 1, "sealed member") || !enter(depth) ||
            !countNodes(1))
            return false;
        qsizetype index = 0;
        if (!addObjectEntry(index))
            return false;
        Object object;
        object.className = traits.className;
        object.dynamic = traits.dynamic;
        object.sealed.reserve(std::min(traits.sealedNames.size(), ReserveCap));
        nodes = 1;
        // Sealed values come without names, in the order the traits list them.
        for (const QString& name : traits.sealedNames) {
            object.sealed.append(Member{name, Value()});
            qint64 childNodes = 0;
            if (!readValue(object.sealed.last().value, depth + 1, childNodes))
                return false;
            nodes += childNodes;
        }
        // Without the dynamic flag no name list follows, and trying to read one would consume
        // bytes of the next value.
        if (traits.dynamic &&
            !readNamedMembers(object.dynamicMembers, "dynamic members", depth, nodes))
            return false;
        value = Value(std::move(object));
        completeObjectEntry(index, value, nodes);
        return true;
    }

    bool readByteArray(Value& value, qint64& nodes)
    {
        std::uint32_t header = 0;
        if (!readU29(header))
            return false;
        if (!(header & 1))
            return readReference(header, value, nodes);
        const qsizetype length = header >> 1;
        if (length > m_limits.maxByteArrayBytes)
            return fail(QStringLiteral("ByteArray of %1 bytes over the limit").arg(length));
        if (length > remaining())
            return fail(QStringLiteral("ByteArray of %1 bytes past the input").arg(length));
        qsizetype index = 0;
        // An empty ByteArray still takes a slot, unlike an empty string.
        if (!addObjectEntry(index) || !countNodes(1))
            return false;
        // Copies the bytes, so the value does not depend on the input buffer.
        value = Value(QByteArray(reinterpret_cast<const char*>(m_data + m_pos), length));
        m_pos += length;
        nodes = 1;
        completeObjectEntry(index, value, nodes);
        return true;
    }

    bool readDate(Value& value, qint64& nodes)
    {
        std::uint32_t header = 0;
        if (!readU29(header))
            return false;
        if (!(header & 1))
            return readReference(header, value, nodes);
        // Only the inline form carries the eight bytes; a reference has returned by now.
        double milliseconds = 0;
        if (!readDouble(milliseconds))
            return false;
        qsizetype index = 0;
        if (!addObjectEntry(index) || !countNodes(1))
            return false;
        value = Value(Date{milliseconds});
        nodes = 1;
        completeObjectEntry(index, value, nodes);
        return true;
    }

    // Sets nodes to the size of the subtree it read. The 1 set below holds for simple values; the
    // container, date and byte array methods set their own.
    bool readValue(Value& value, int depth, qint64& nodes)
    {
        std::uint8_t type = 0;
        if (!readByte(type))
            return false;
        nodes = 1;
        switch (type) {
        case marker::Undefined:
            value = Value();
            return countNodes(1);
        case marker::Null:
            value = Value::null();
            return countNodes(1);
        case marker::False:
            value = Value(false);
            return countNodes(1);
        case marker::True:
            value = Value(true);
            return countNodes(1);
        case marker::Integer: {
            std::uint32_t bits = 0;
            if (!readU29(bits))
                return false;
            // Sign-extends 29 bits: when bit 28 is set, 2^29 is subtracted. 0x1FFFFFFF becomes -1
            // and 0x10000000 becomes -268435456, while 0x0FFFFFFF stays positive.
            const std::int32_t number =
                (bits & 0x10000000) ? std::int32_t(bits) - 0x20000000 : std::int32_t(bits);
            value = Value(int(number));
            return countNodes(1);
        }
        case marker::Double: {
            double number = 0;
            if (!readDouble(number))
                return false;
            value = Value(number);
            return countNodes(1);
        }
        case marker::String: {
            QString text;
            if (!readString(text))
                return false;
            value = Value(text);
            return countNodes(1);
        }
        case marker::Date:
            return readDate(value, nodes);
        case marker::ByteArray:
            return readByteArray(value, nodes);
        case marker::Array:
            return readArray(value, depth, nodes);
        case marker::Object:
            return readObject(value, depth, nodes);
        case marker::Xml:
        case marker::XmlDocument:
            return fail(QStringLiteral("XML values are not supported"));
        case marker::VectorInt:
        case marker::VectorUint:
        case marker::VectorDouble:
        case marker::VectorObject:
            return fail(QStringLiteral("vectors are not supported"));
        case marker::Dictionary:
            return fail(QStringLiteral("dictionaries are not supported"));
        default:
            return fail(
                QStringLiteral("unknown type marker 0x%1").arg(type, 2, 16, QLatin1Char('0')));
        }
    }

    // Borrowed from the caller, not copied.
    const std::uint8_t* m_data;
    qsizetype m_size;
    qsizetype m_pos = 0;
    Limits m_limits;
    const ClassAliases& m_aliases;
    // Null means no error so far; once set it is never cleared.
    QString m_error;
    qint64 m_nodes = 0;
    QList<QString> m_strings;
    std::vector<ObjectEntry> m_objects;
    std::vector<std::unique_ptr<Traits>> m_traits;
};

Reader::Reader(QByteArrayView data) : Reader(data, Options{}) {}

Reader::Reader(QByteArrayView data, Options options) : m_impl(std::make_unique<Impl>(data, options))
{
}

// Defined here because destroying the unique_ptr needs the complete Impl type.
Reader::~Reader() = default;

core::Result<Value> Reader::read()
{
    return m_impl->read();
}

qsizetype Reader::position() const
{
    return m_impl->position();
}

bool Reader::atEnd() const
{
    return m_impl->atEnd();
}

// The temporary Reader and its tables are gone on return; the result keeps its own share of any
// arrays and objects.
core::Result<Value> Reader::decode(QByteArrayView data)
{
    return Reader(data).read();
}

core::Result<Value> Reader::decode(QByteArrayView data, Options options)
{
    return Reader(data, options).read();
}

} // namespace platform::amf3
