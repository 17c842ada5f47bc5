/*
 * Each object or array gets a token on construction that its copies share, so containers compare
 * by pointer and plain values by content. A variant keeps that token only if it holds an AnyValue
 * itself.
 */
#include "catalogue/AnyValue.h"

namespace catalogue {

AnyValue::AnyValue(const QJsonValue& value) : m_value(value)
{
    if (m_value.isUndefined()) {
        m_value = QJsonValue(QJsonValue::Null);
    }
    if (m_value.isObject() || m_value.isArray()) {
        // The char is never read. Only its address counts, and it cannot be reused while a copy
        // still holds it.
        m_identity = std::make_shared<const char>('\0');
    }
}

QVariant AnyValue::toVariant() const
{
    if (m_value.isNull()) {
        return {};
    }
    return m_value.toVariant();
}

AnyValue AnyValue::fromVariant(const QVariant& value)
{
    if (!value.isValid() || value.isNull()) {
        return {};
    }
    // Unwrapping keeps the identity. The paths below make a new one, so an object sent through
    // toVariant() and back differs from its source.
    if (value.metaType() == QMetaType::fromType<AnyValue>()) {
        return value.value<AnyValue>();
    }
    if (value.metaType() == QMetaType::fromType<QJsonValue>()) {
        return AnyValue(value.value<QJsonValue>());
    }
    return AnyValue(QJsonValue::fromVariant(value));
}

bool AnyValue::operator==(const AnyValue& other) const
{
    if (m_value.type() != other.m_value.type()) {
        return false;
    }
    switch (m_value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return true;
    case QJsonValue::Bool:
        return m_value.toBool() == other.m_value.toBool();
    case QJsonValue::Double:
        return m_value.toDouble() == other.m_value.toDouble();
    case QJsonValue::String:
        return m_value.toString() == other.m_value.toString();
    case QJsonValue::Array:
    case QJsonValue::Object:
        return m_identity == other.m_identity;
    }
    return false;
}

} // namespace catalogue
