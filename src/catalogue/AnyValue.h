#pragma once

#include <QJsonValue>
#include <QVariant>

#include <memory>

namespace catalogue {

// A record field that holds any JSON value as it arrived (number, text, Boolean, object,
// array or null). Plain values compare by kind and value; objects and arrays compare by
// identity, so assigning another object with the same content counts as a change while a
// copy of the same AnyValue does not. Undefined is held as null.
class AnyValue final {
public:
    AnyValue() = default; // null
    AnyValue(const QJsonValue& value);
    AnyValue(std::nullptr_t) {}

    bool isNull() const { return m_value.isNull(); }
    const QJsonValue& toJson() const { return m_value; }
    // The value as plain Qt types (double, QString, bool, QVariantMap, QVariantList); an
    // invalid QVariant for null.
    QVariant toVariant() const;
    static AnyValue fromVariant(const QVariant& value);

    bool operator==(const AnyValue& other) const;
    bool operator!=(const AnyValue& other) const { return !(*this == other); }

private:
    QJsonValue m_value{QJsonValue::Null};
    std::shared_ptr<const char> m_identity; // set for objects and arrays only
};

} // namespace catalogue

Q_DECLARE_METATYPE(catalogue::AnyValue)
