/*
 * Encodes a tree of values by recursive descent: writeValue emits a type marker, and the array and
 * object writers call back into it for their contents. Strings, objects and traits each have their
 * own table, numbered from 0 in writing order, and a decoder rebuilds these by counting the same
 * entries. Output and tables carry over from one write call to the next, so a later value can
 * refer to an earlier one. The first failure is kept and stops every later write.
 */
#include "platform/amf3/Writer.h"

#include "platform/amf3/ClassAliases.h"
#include "platform/amf3/Markers.h"

#include <QHash>
#include <QtEndian>

#include <cstring>
#include <utility>
#include <vector>

namespace platform::amf3 {

class Writer::Impl {
public:
    explicit Impl(Options options)
        : m_aliases(options.aliases ? *options.aliases : ClassAliases::shared())
    {
    }

    // Remembers where the value begins, so that a failure deep in the tree can cut off everything
    // this call appended. The tables are not rolled back, which is why a kept error refuses
    // further calls.
    core::Result<void> write(const Value& value)
    {
        if (!m_error.isNull())
            return core::Result<void>::failure(m_error);
        const qsizetype start = m_out.size();
        if (!writeValue(value)) {
            m_out.truncate(start);
            return core::Result<void>::failure(m_error);
        }
        return {};
    }

    QByteArray m_out;

private:
    // Keeps the first message only. The prefix makes m_error non-null, which is what write tests,
    // and the false result lets callers return the failure directly.
    bool fail(const QString& message)
    {
        if (m_error.isNull())
            m_error = QStringLiteral("AMF3: ") + message;
        return false;
    }

    void writeByte(std::uint8_t byte) { m_out.append(char(byte)); }

    // Writes 1 to 4 bytes, high bits first, where a set top bit means that another byte follows.
    // For example, 300 becomes 0x82 0x2C: 300 >> 7 is 2, plus the continuation bit, then the low 7
    // bits.
    void writeU29(std::uint32_t value)
    {
        // Drops the sign extension of negative integers, leaving 29-bit two's complement: -1 is
        // written as FF FF FF FF.
        value &= marker::MaxU29;
        if (value < 0x80) {
            writeByte(std::uint8_t(value));
        } else if (value < 0x4000) {
            writeByte(std::uint8_t((value >> 7) | 0x80));
            writeByte(std::uint8_t(value & 0x7F));
        } else if (value < 0x200000) {
            writeByte(std::uint8_t((value >> 14) | 0x80));
            writeByte(std::uint8_t(((value >> 7) & 0x7F) | 0x80));
            writeByte(std::uint8_t(value & 0x7F));
        } else {
            writeByte(std::uint8_t((value >> 22) | 0x80));
            writeByte(std::uint8_t(((value >> 15) & 0x7F) | 0x80));
            writeByte(std::uint8_t(((value >> 8) & 0x7F) | 0x80));
            // A fourth byte needs no continuation bit and carries 8 bits, which gives 7 + 7 + 7 +
            // 8 = 29.
            writeByte(std::uint8_t(value & 0xFF));
        }
    }

    // Packs a count above its flag bits in one U29. The bound shrinks as flagBits grows, so the
    // shift cannot lose high bits. With one flag bit, a count of 3 becomes (3 << 1) | 1 = 7.
    bool writeInlineHeader(qsizetype count, std::uint32_t flags, int flagBits, const char* what)
    {
        if (count < 0 || quint64(count) > (marker::MaxU29 >> flagBits))
            return fail(QStringLiteral("%1 too long to encode").arg(QLatin1String(what)));
        writeU29((std::uint32_t(count) << flagBits) | flags);
        return true;
    }

    void writeDouble(double value)
    {
        quint64 bits = 0;
        // Copies the bit pattern unchanged, then stores it most significant byte first, whatever
        // the host's byte order.
        std::memcpy(&bits, &value, sizeof bits);
        char bytes[8];
        qToBigEndian(bits, bytes);
        m_out.append(bytes, 8);
    }

    // The low bit tells the two forms apart: set for an inline length, clear for a table index.
    // The third distinct string has index 2, so repeating it writes 4.
    bool writeString(const QString& text)
    {
        // An empty string is inline with length 0 and takes no table index, so it must not be
        // entered.
        if (text.isEmpty()) {
            writeByte(0x01);
            return true;
        }
        const auto known = m_strings.constFind(text);
        if (known != m_strings.cend()) {
            writeU29(std::uint32_t(*known) << 1);
            return true;
        }
        // The length on the wire counts UTF-8 bytes, not QString characters.
        const QByteArray utf8 = text.toUtf8();
        if (!writeInlineHeader(utf8.size(), 1, 1, "string"))
            return false;
        m_out.append(utf8);
        m_strings.insert(text, m_strings.size());
        return true;
    }

    // Writes a reference when the shared payload was written before; otherwise enters it in
    // the object table (keeping it alive, so that its address stays unique) and returns false.
    template <typename Pointer>
    bool writeReferenceOrEnter(const void* identity, const Pointer& keepAlive)
    {
        const auto known = m_objects.constFind(identity);
        if (known != m_objects.cend()) {
            writeU29(std::uint32_t(*known) << 1);
            return true;
        }
        // Entered before the contents are written, so nested objects get later indexes and an
        // object that contains itself ends in a reference instead of endless recursion.
        m_objects.insert(identity, m_objectCount++);
        m_keepAlive.push_back(std::make_shared<Pointer>(keepAlive));
        return false;
    }

    bool writeMembers(const QList<Member>& members)
    {
        for (const Member& member : members) {
            if (member.name.isEmpty())
                continue; // an empty name would end the list
            if (!writeString(member.name) || !writeValue(member.value))
                return false;
        }
        // The empty string closes the list, even when no member was written.
        writeByte(0x01);
        return true;
    }

    bool writeArray(const std::shared_ptr<Array>& array)
    {
        writeByte(marker::Array);
        if (writeReferenceOrEnter(array.get(), array))
            return true;
        // The dense count comes first, but the dense elements follow only after the named members
        // and their terminator.
        if (!writeInlineHeader(array->dense.size(), 1, 1, "array"))
            return false;
        if (!writeMembers(array->associative))
            return false;
        for (const Value& element : array->dense) {
            if (!writeValue(element))
                return false;
        }
        return true;
    }

    bool writeObject(const std::shared_ptr<Object>& object)
    {
        writeByte(marker::Object);
        if (writeReferenceOrEnter(object.get(), object))
            return true;
        const QString alias =
            object->className.isEmpty() ? QString() : m_aliases.aliasFor(object->className);
        // Dynamic members force the flag, since without it there would be no place in the output
        // for them.
        const bool dynamic = object->dynamic || !object->dynamicMembers.isEmpty();
        // Length-prefixed parts, so that no two different traits share a key.
        QString key =
            QChar(dynamic ? u'd' : u's') + QString::number(alias.size()) + QLatin1Char(':') + alias;
        // With the lengths, members "ab", "c" give 2:ab1:c and "a", "bc" give 1:a2:bc. Order
        // counts too, because sealed values are matched to names by position.
        for (const Member& member : object->sealed)
            key += QString::number(member.name.size()) + QLatin1Char(':') + member.name;
        const auto known = m_traits.constFind(key);
        if (known != m_traits.cend()) {
            // Low bits 01 mean an inline object with referenced traits, so traits index 1 gives 5.
            writeU29((std::uint32_t(*known) << 2) | 1);
        } else {
            // The four flag bits say inline object, inline traits, not externalizable, and dynamic
            // or not. Three sealed members on a dynamic object give (3 << 4) | 0x0B = 0x3B.
            if (!writeInlineHeader(object->sealed.size(), dynamic ? 0x0B : 0x03, 4,
                                   "sealed member list"))
                return false;
            if (!writeString(alias))
                return false;
            for (const Member& member : object->sealed) {
                if (!writeString(member.name))
                    return false;
            }
            // Entered before any member value is written, so a nested object with the same traits
            // can already refer to them.
            m_traits.insert(key, m_traits.size());
        }
        for (const Member& member : object->sealed) {
            if (!writeValue(member.value))
                return false;
        }
        return !dynamic || writeMembers(object->dynamicMembers);
    }

    bool writeByteArray(const QByteArray& bytes)
    {
        writeByte(marker::ByteArray);
        if (bytes.isEmpty()) {
            // Takes an index without an entry: empty QByteArrays can share one data address, so
            // the address does not identify them.
            ++m_objectCount;
        } else if (writeReferenceOrEnter(bytes.constData(), bytes)) {
            return true;
        }
        if (!writeInlineHeader(bytes.size(), 1, 1, "ByteArray"))
            return false;
        m_out.append(bytes);
        return true;
    }

    bool writeValue(const Value& value)
    {
        switch (value.type()) {
        case Value::Type::Undefined:
            writeByte(marker::Undefined);
            return true;
        case Value::Type::Null:
            writeByte(marker::Null);
            return true;
        case Value::Type::Boolean:
            writeByte(value.toBool() ? marker::True : marker::False);
            return true;
        case Value::Type::Integer: {
            const std::int32_t number = value.toInt();
            // Integers that do not fit in 29 signed bits would lose their high bits in writeU29.
            if (number < marker::MinInteger || number > marker::MaxInteger) {
                writeByte(marker::Double);
                writeDouble(double(number));
            } else {
                writeByte(marker::Integer);
                writeU29(std::uint32_t(number));
            }
            return true;
        }
        case Value::Type::Double:
            writeByte(marker::Double);
            writeDouble(std::get<double>(value.m_data));
            return true;
        case Value::Type::String:
            writeByte(marker::String);
            return writeString(*value.string());
        case Value::Type::Date:
            writeByte(marker::Date);
            writeU29(1);
            writeDouble(value.toDate()->millisecondsSinceEpoch);
            // Dates are written inline each time, but still use up an object index. Without this,
            // later references would point at the wrong entry.
            ++m_objectCount;
            return true;
        case Value::Type::Array:
            return writeArray(std::get<std::shared_ptr<Array>>(value.m_data));
        case Value::Type::Object:
            return writeObject(std::get<std::shared_ptr<Object>>(value.m_data));
        case Value::Type::ByteArray:
            return writeByteArray(*value.byteArray());
        }
        return fail(QStringLiteral("unknown value type"));
    }

    // Held by reference, so a table passed in the options must outlive the Writer.
    const ClassAliases& m_aliases;
    QString m_error;
    QHash<QString, int> m_strings;
    QHash<const void*, int> m_objects;
    // Next object index. It can exceed m_objects.size(), as dates and empty byte arrays are
    // counted but not entered.
    int m_objectCount = 0;
    QHash<QString, int> m_traits;
    std::vector<std::shared_ptr<void>> m_keepAlive;
};

Writer::Writer() : Writer(Options{}) {}

Writer::Writer(Options options) : m_impl(std::make_unique<Impl>(options)) {}

// Defined here because destroying m_impl needs the complete Impl.
Writer::~Writer() = default;

core::Result<void> Writer::write(const Value& value)
{
    return m_impl->write(value);
}

const QByteArray& Writer::data() const
{
    return m_impl->m_out;
}

// Empties the output but keeps the tables, so bytes written afterwards may refer to entries in the
// bytes taken here.
QByteArray Writer::takeData()
{
    return std::exchange(m_impl->m_out, QByteArray());
}

core::Result<QByteArray> Writer::encode(const Value& value)
{
    return encode(value, Options{});
}

// Uses a fresh Writer, so the result refers to nothing outside itself.
core::Result<QByteArray> Writer::encode(const Value& value, Options options)
{
    Writer writer(options);
    const core::Result<void> written = writer.write(value);
    if (!written)
        return core::Result<QByteArray>::failure(written.error());
    return writer.takeData();
}

} // namespace platform::amf3
