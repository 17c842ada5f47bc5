#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QLatin1String>
#include <QStringView>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <variant>

namespace platform::amf3 {

class Writer;
struct Array;
struct Object;

// The "undefined" value (an absent member reads as this too).
struct Undefined {
    bool operator==(const Undefined&) const = default;
};

// The "null" value.
struct Null {
    bool operator==(const Null&) const = default;
};

// A point in time, as milliseconds since 1970-01-01 UTC (fractions allowed).
struct Date {
    double millisecondsSinceEpoch = 0;

    static Date fromDateTime(const QDateTime& dateTime);
    QDateTime toDateTime() const;
    bool operator==(const Date&) const = default;
};

// One decoded or to-be-encoded AMF3 value.
//
// Values have value semantics. Arrays and objects are implicitly shared: copying a Value
// copies a pointer, and the first mutation through mutableArray()/mutableObject() detaches
// the copy. The Writer writes a reference wherever the same shared array, object or
// ByteArray appears again, so a decoded tree with references is written back with them.
// Never insert a value into itself: that would build a cycle.
class Value final {
public:
    enum class Type {
        Undefined,
        Null,
        Boolean,
        Integer,
        Double,
        String,
        Date,
        Array,
        Object,
        ByteArray
    };

    // A string literal makes a String, a QByteArray a ByteArray; for other integer types use
    // fromNumber().
    Value() = default; // undefined
    Value(Undefined) {}
    Value(Null) : m_data(Null{}) {}
    Value(bool value) : m_data(value) {}
    Value(int value) : m_data(std::int32_t(value)) {}
    Value(double value) : m_data(value) {}
    Value(const QString& value) : m_data(value) {}
    Value(const char* utf8) : m_data(QString::fromUtf8(utf8)) {}
    Value(const QByteArray& bytes) : m_data(bytes) {}
    Value(Date value) : m_data(value) {}
    Value(Array array);
    Value(Object object);
    template <typename T> Value(T*) = delete; // no silent pointer-to-bool conversion

    static Value null() { return Value(Null{}); }
    // An Integer when the number is a whole number that fits 32 bits, a Double otherwise.
    static Value fromNumber(double number);

    Type type() const { return Type(m_data.index()); }
    bool isUndefined() const { return type() == Type::Undefined; }
    bool isNull() const { return type() == Type::Null; }
    // Undefined or null: "holds nothing".
    bool isNothing() const { return isUndefined() || isNull(); }
    bool isBool() const { return type() == Type::Boolean; }
    bool isInt() const { return type() == Type::Integer; }
    bool isDouble() const { return type() == Type::Double; }
    bool isNumber() const { return isInt() || isDouble(); }
    bool isString() const { return type() == Type::String; }
    bool isDate() const { return type() == Type::Date; }
    bool isArray() const { return type() == Type::Array; }
    bool isObject() const { return type() == Type::Object; }
    bool isByteArray() const { return type() == Type::ByteArray; }

    // Typed reads; each gives the fallback when the value is of another type.
    bool toBool(bool fallback = false) const;
    std::int32_t toInt(std::int32_t fallback = 0) const; // Integer only
    // Integer or Double; NaN when the value is no number.
    double toNumber() const;
    std::optional<double> number() const;
    QString toString() const; // a null QString when the value is no string
    QByteArray toByteArray() const;
    std::optional<Date> toDate() const;

    // Pointers into the value (nullptr when it is of another type).
    const QString* string() const { return std::get_if<QString>(&m_data); }
    const QByteArray* byteArray() const { return std::get_if<QByteArray>(&m_data); }
    const Array* array() const;
    const Object* object() const;

    // Mutable access; turns the value into an empty array/object first when it is of another
    // type, and detaches it when it is shared.
    Array& mutableArray();
    Object& mutableObject();

    // Member of an object (sealed or dynamic) by name; undefined when absent or no object.
    const Value& operator[](QStringView name) const;
    const Value& operator[](QLatin1String name) const;
    const Value& operator[](const char* name) const { return (*this)[QLatin1String(name)]; }
    // Dense element of an array; undefined when out of range or no array.
    const Value& at(qsizetype index) const;

    // Deep comparison (doubles compare as numbers; NaN equals NaN here so that decoded
    // values compare equal to themselves).
    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

    // A short human-readable rendering for logs and test failures.
    QString debugString() const;

private:
    friend class Writer;

    std::variant<Undefined, Null, bool, std::int32_t, double, QString, Date, std::shared_ptr<Array>,
                 std::shared_ptr<Object>, QByteArray>
        m_data;
};

// A named member of an array's associative part or of an object.
struct Member {
    QString name;
    Value value;

    bool operator==(const Member&) const = default;
};

// An AMF3 array: a dense part read by position and an associative part of named entries,
// kept in the order they were read or inserted.
struct Array final {
    QList<Value> dense;
    QList<Member> associative;

    Array() = default;
    Array(std::initializer_list<Value> values) : dense(values) {}
    Array(QList<Value> values) : dense(std::move(values)) {}

    qsizetype size() const { return dense.size(); }
    const Value& at(qsizetype index) const;
    const Value* find(QStringView name) const;
    void insert(const QString& name, Value value); // replaces an entry of that name
    bool operator==(const Array&) const = default;
};

// An AMF3 object: an optional class name (the app's name, after alias mapping), sealed
// members in trait order, and dynamic members in the order read or inserted.
// A default Object is anonymous and dynamic, like a plain object literal.
struct Object final {
    QString className;
    QList<Member> sealed;
    bool dynamic = true;
    QList<Member> dynamicMembers;

    Object() = default;
    // An anonymous dynamic object with the given members.
    Object(std::initializer_list<Member> members) : dynamicMembers(members) {}
    // A typed object whose members are all sealed, in the given order.
    static Object typed(const QString& className, std::initializer_list<Member> members);

    // Lookups by name, sealed members first, then dynamic ones; value() gives undefined
    // when absent. Latin-1 names (plain field names) are compared without a conversion.
    const Value* find(QStringView name) const;
    const Value* find(QLatin1String name) const;
    const Value& value(QStringView name) const;
    const Value& value(QLatin1String name) const;
    bool contains(QStringView name) const { return find(name) != nullptr; }
    bool contains(QLatin1String name) const { return find(name) != nullptr; }
    // Replaces the member of that name (sealed or dynamic) or appends a dynamic one.
    void insert(const QString& name, Value value);
    bool remove(QStringView name);
    qsizetype memberCount() const { return sealed.size() + dynamicMembers.size(); }
    bool operator==(const Object&) const = default;
};

} // namespace platform::amf3

// A Value is a variant of implicitly shared handles, all of which may be moved in memory.
Q_DECLARE_TYPEINFO(platform::amf3::Value, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(platform::amf3::Member, Q_RELOCATABLE_TYPE);

namespace platform::amf3 {

inline Value::Value(Array array) : m_data(std::make_shared<Array>(std::move(array))) {}
inline Value::Value(Object object) : m_data(std::make_shared<Object>(std::move(object))) {}

} // namespace platform::amf3
