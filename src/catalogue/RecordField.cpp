#include "catalogue/RecordField.h"

namespace catalogue {

FieldValue initialFieldValue(FieldKind kind)
{
    switch (kind) {
    case FieldKind::Text:
        return std::optional<QString>();
    case FieldKind::Any:
        return AnyValue();
    case FieldKind::Int:
        return qint32(0);
    case FieldKind::ApiRecord:
        return ApiPtr();
    case FieldKind::OutputRecord:
        return OutputPtr();
    case FieldKind::OutputCollection:
        return OutputListPtr();
    }
    return std::optional<QString>();
}

bool isAbsent(const FieldValue& value)
{
    return std::visit(
        [](const auto& held) -> bool {
            using T = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<T, std::optional<QString>>) {
                return !held.has_value();
            } else if constexpr (std::is_same_v<T, AnyValue>) {
                return held.isNull();
            } else if constexpr (std::is_same_v<T, qint32>) {
                return false;
            } else {
                return held == nullptr;
            }
        },
        value);
}

QVariant fieldToVariant(const FieldValue& value)
{
    return std::visit(
        [](const auto& held) -> QVariant {
            using T = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<T, std::optional<QString>>) {
                return held ? QVariant(*held) : QVariant();
            } else if constexpr (std::is_same_v<T, AnyValue>) {
                return held.toVariant();
            } else if constexpr (std::is_same_v<T, qint32>) {
                return QVariant(held);
            } else {
                return held ? QVariant::fromValue(held) : QVariant();
            }
        },
        value);
}

} // namespace catalogue
