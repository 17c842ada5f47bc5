/*
 * Implements the value tree: type-checked reads from a variant, copy-on-write access to arrays and
 * objects, lookups by name and index, deep comparison and text rendering. Lookups that return a
 * Value reference fall back to one shared undefined value, so they can be chained without checks.
 * On a Value, changes to an array or object start at mutableArray() or mutableObject(), which
 * first give it storage of its own. Comparison and rendering recurse through nested values, so
 * they rely on the tree having no cycles.
 */
#include "platform/amf3/Value.h"

#include <QStringList>
#include <QTimeZone>

#include <cmath>
#include <limits>

namespace platform::amf3 {

namespace {

// Gives the lookups something to refer to that outlives the call when there is no member or
// element to return.
const Value& undefinedValue()
{
    static const Value value;
    return value;
}

QString membersDebugString(const QList<Member>& members)
{
    QStringList parts;
    for (const Member& member : members)
        parts << member.name + QStringLiteral(": ") + member.value.debugString();
    return parts.join(QStringLiteral(", "));
}

} // namespace

Date Date::fromDateTime(const QDateTime& dateTime)
{
    return Date{double(dateTime.toMSecsSinceEpoch())};
}

QDateTime Date::toDateTime() const
{
    // NaN and infinity have no integer form, so they give an invalid QDateTime. Otherwise the cast
    // drops fractions of a millisecond: 1500.9 becomes 1500.
    if (!std::isfinite(millisecondsSinceEpoch))
        return QDateTime();
    return QDateTime::fromMSecsSinceEpoch(qint64(millisecondsSinceEpoch), QTimeZone::utc());
}

Value Value::fromNumber(double number)
{
    // The range is tested before the cast to int. 3.0 becomes an Integer, while 2147483648.0 and
    // 0.5 stay Doubles, and so does -0.0, whose sign an integer would lose.
    if (std::isfinite(number) && number == std::trunc(number) && number >= -2147483648.0 &&
        number <= 2147483647.0 && !(number == 0 && std::signbit(number)))
        return Value(int(number));
    return Value(number);
}

bool Value::toBool(bool fallback) const
{
    const bool* value = std::get_if<bool>(&m_data);
    return value ? *value : fallback;
}

// Does not convert: a Double 3.0 gives the fallback, not 3.
std::int32_t Value::toInt(std::int32_t fallback) const
{
    const std::int32_t* value = std::get_if<std::int32_t>(&m_data);
    return value ? *value : fallback;
}

double Value::toNumber() const
{
    return number().value_or(std::numeric_limits<double>::quiet_NaN());
}

// Unlike toNumber(), this tells a stored NaN from a value that is no number. A Boolean counts as
// no number.
std::optional<double> Value::number() const
{
    if (const std::int32_t* value = std::get_if<std::int32_t>(&m_data))
        return double(*value);
    if (const double* value = std::get_if<double>(&m_data))
        return *value;
    return std::nullopt;
}

QString Value::toString() const
{
    const QString* value = string();
    return value ? *value : QString();
}

QByteArray Value::toByteArray() const
{
    const QByteArray* value = byteArray();
    return value ? *value : QByteArray();
}

std::optional<Date> Value::toDate() const
{
    if (const Date* value = std::get_if<Date>(&m_data))
        return *value;
    return std::nullopt;
}

// The pointer is borrowed; it stays valid only while some Value still holds this array.
const Array* Value::array() const
{
    const auto* pointer = std::get_if<std::shared_ptr<Array>>(&m_data);
    return pointer ? pointer->get() : nullptr;
}

const Object* Value::object() const
{
    const auto* pointer = std::get_if<std::shared_ptr<Object>>(&m_data);
    return pointer ? pointer->get() : nullptr;
}

// The copy made on detaching is one level deep: nested arrays and objects stay shared until they
// are made mutable in turn. Ask for a new reference after copying the Value, since writing through
// an old one would change both copies.
Array& Value::mutableArray()
{
    auto* pointer = std::get_if<std::shared_ptr<Array>>(&m_data);
    if (!pointer) {
        m_data = std::make_shared<Array>();
        // The assignment switched the variant to another alternative, so the earlier null pointer
        // has to be looked up again.
        pointer = std::get_if<std::shared_ptr<Array>>(&m_data);
    } else if (pointer->use_count() > 1) {
        *pointer = std::make_shared<Array>(**pointer);
    }
    return **pointer;
}

// Works like mutableArray(), including the loss of any value of another type held before.
Object& Value::mutableObject()
{
    auto* pointer = std::get_if<std::shared_ptr<Object>>(&m_data);
    if (!pointer) {
        m_data = std::make_shared<Object>();
        pointer = std::get_if<std::shared_ptr<Object>>(&m_data);
    } else if (pointer->use_count() > 1) {
        *pointer = std::make_shared<Object>(**pointer);
    }
    return **pointer;
}

const Value& Value::operator[](QStringView name) const
{
    const Object* target = object();
    // A missing step yields undefined, so value["a"]["b"] is undefined when "a" is absent.
    return target ? target->value(name) : undefinedValue();
}

const Value& Value::operator[](QLatin1String name) const
{
    const Object* target = object();
    return target ? target->value(name) : undefinedValue();
}

const Value& Value::at(qsizetype index) const
{
    const Array* target = array();
    return target ? target->at(index) : undefinedValue();
}

bool Value::operator==(const Value& other) const
{
    // Types must match exactly: Integer 1 and Double 1.0 are not equal. Past this point both sides
    // hold the same alternative, which the dereferences below depend on.
    if (m_data.index() != other.m_data.index())
        return false;
    // type() casts the variant index, so the order of the Type enumerators must match that of the
    // variant's alternatives.
    switch (type()) {
    case Type::Undefined:
    case Type::Null:
        return true;
    case Type::Boolean:
        return toBool() == other.toBool();
    case Type::Integer:
        return toInt() == other.toInt();
    case Type::Double: {
        const double a = std::get<double>(m_data);
        const double b = std::get<double>(other.m_data);
        return a == b || (std::isnan(a) && std::isnan(b));
    }
    case Type::String:
        return *string() == *other.string();
    case Type::Date: {
        // Compared by hand because Date's own operator would make a NaN date differ from itself.
        const double a = toDate()->millisecondsSinceEpoch;
        const double b = other.toDate()->millisecondsSinceEpoch;
        return a == b || (std::isnan(a) && std::isnan(b));
    }
    case Type::Array:
        // Shared storage is equal without a walk. Otherwise the lists are compared in order, so
        // the same named entries in another order make the arrays unequal.
        return array() == other.array() || *array() == *other.array();
    case Type::Object:
        // Class name, dynamic flag and the split between sealed and dynamic members count too, not
        // just names and values.
        return object() == other.object() || *object() == *other.object();
    case Type::ByteArray:
        return *byteArray() == *other.byteArray();
    }
    return false;
}

QString Value::debugString() const
{
    switch (type()) {
    case Type::Undefined:
        return QStringLiteral("undefined");
    case Type::Null:
        return QStringLiteral("null");
    case Type::Boolean:
        return toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case Type::Integer:
        return QString::number(toInt());
    case Type::Double:
        // The suffix tells a Double 1 ("1d") from an Integer 1 ("1"), and 17 digits are enough to
        // tell any two different finite doubles apart.
        return QString::number(std::get<double>(m_data), 'g', 17) + QStringLiteral("d");
    case Type::String:
        return QLatin1Char('"') + *string() + QLatin1Char('"');
    case Type::Date:
        return QStringLiteral("Date(%1)").arg(toDate()->millisecondsSinceEpoch, 0, 'g', 17);
    // Named entries follow the dense ones after a bar, as in [1, 2 | name: 3].
    case Type::Array: {
        const Array& target = *array();
        QStringList parts;
        for (const Value& element : target.dense)
            parts << element.debugString();
        QString text = QLatin1Char('[') + parts.join(QStringLiteral(", "));
        if (!target.associative.isEmpty())
            text += QStringLiteral(" | ") + membersDebugString(target.associative);
        return text + QLatin1Char(']');
    }
    // Dynamic members follow the sealed ones after a bar, as in Name{a: 1 | b: 2}.
    case Type::Object: {
        const Object& target = *object();
        QString text = target.className + QLatin1Char('{') + membersDebugString(target.sealed);
        if (!target.dynamicMembers.isEmpty())
            text += QStringLiteral(" | ") + membersDebugString(target.dynamicMembers);
        return text + QLatin1Char('}');
    }
    case Type::ByteArray:
        return QStringLiteral("bytes(") + QString::fromLatin1(byteArray()->toHex(' ')) +
               QLatin1Char(')');
    }
    return QString();
}

const Value& Array::at(qsizetype index) const
{
    // Negative and too large indexes both give undefined; QList::at itself requires a valid index.
    return index >= 0 && index < dense.size() ? dense.at(index) : undefinedValue();
}

// nullptr means absent, which differs from an entry that is present and holds undefined.
const Value* Array::find(QStringView name) const
{
    for (const Member& member : associative) {
        if (member.name == name)
            return &member.value;
    }
    return nullptr;
}

// A replaced entry keeps its position. Appending can move the list's storage, so pointers from an
// earlier find() must not be used afterwards.
void Array::insert(const QString& name, Value value)
{
    for (Member& member : associative) {
        if (member.name == name) {
            member.value = std::move(value);
            return;
        }
    }
    associative.append(Member{name, std::move(value)});
}

Object Object::typed(const QString& className, std::initializer_list<Member> members)
{
    Object object;
    object.className = className;
    // Set explicitly because a default Object is dynamic.
    object.dynamic = false;
    object.sealed = members;
    return object;
}

namespace {

// Shared by both name types. The first match wins, so a sealed member hides a dynamic one of the
// same name.
template<typename Name>
const Value* findMember(const Object& object, Name name)
{
    for (const Member& member : object.sealed) {
        if (member.name == name)
            return &member.value;
    }
    for (const Member& member : object.dynamicMembers) {
        if (member.name == name)
            return &member.value;
    }
    return nullptr;
}

} // namespace

const Value* Object::find(QStringView name) const
{
    return findMember(*this, name);
}

const Value* Object::find(QLatin1String name) const
{
    return findMember(*this, name);
}

const Value& Object::value(QStringView name) const
{
    const Value* found = find(name);
    return found ? *found : undefinedValue();
}

const Value& Object::value(QLatin1String name) const
{
    const Value* found = find(name);
    return found ? *found : undefinedValue();
}

// The value is moved from at most once, since a match returns immediately.
void Object::insert(const QString& name, Value value)
{
    for (QList<Member>* members : {&sealed, &dynamicMembers}) {
        for (Member& member : *members) {
            if (member.name == name) {
                member.value = std::move(value);
                return;
            }
        }
    }
    // An object created by typed() becomes dynamic here, keeping the rule that dynamic members go
    // with the flag.
    dynamic = true;
    dynamicMembers.append(Member{name, std::move(value)});
}

// Removes the first match only, sealed members first, and leaves the dynamic flag alone. Taking
// out a sealed member also shortens the sealed list, so the object no longer has the shape it was
// created with.
bool Object::remove(QStringView name)
{
    for (QList<Member>* members : {&sealed, &dynamicMembers}) {
        for (qsizetype i = 0; i < members->size(); ++i) {
            if (members->at(i).name == name) {
                members->removeAt(i);
                return true;
            }
        }
    }
    return false;
}

} // namespace platform::amf3
