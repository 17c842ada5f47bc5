#pragma once

#include "catalogue/AnyValue.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>
#include <variant>

namespace catalogue {

class Api;
class Output;
class OutputList;

using ApiPtr = std::shared_ptr<Api>;
using OutputPtr = std::shared_ptr<Output>;
using OutputListPtr = std::shared_ptr<OutputList>;

// What a record field holds. The order matches the alternatives of FieldValue.
enum class FieldKind {
    Text,            // std::optional<QString>: absent and the empty text differ
    Any,             // AnyValue
    Int,             // 32-bit signed integer
    ApiRecord,       // shared Api record, or none
    OutputRecord,    // shared Output record, or none
    OutputCollection // shared list of Output records, or none
};

using FieldValue =
    std::variant<std::optional<QString>, AnyValue, qint32, ApiPtr, OutputPtr, OutputListPtr>;

template <FieldKind K> using FieldType = std::variant_alternative_t<std::size_t(K), FieldValue>;

// One row of an entity's field table: the property (also its JSON key), its kind, the type
// name its metadata reports, and whether it has a required-value check.
struct FieldDescriptor {
    QString name;
    FieldKind kind = FieldKind::Text;
    QString typeName;
    bool validated = true;
};

// Type names the metadata reports for fields that hold a reply header or a catalogue record.
inline const QString API_TYPE_NAME = QStringLiteral("valueObjects.Api");
inline const QString OUTPUT_TYPE_NAME = QStringLiteral("valueObjects.Output");

// The value a field holds on a new record.
FieldValue initialFieldValue(FieldKind kind);
// Absent: no text, a null value or no record (an integer is never absent).
bool isAbsent(const FieldValue& value);
// The value as carried by change events and getValue: an invalid QVariant when absent,
// else a QString, plain Qt value, qint32 or shared record pointer.
QVariant fieldToVariant(const FieldValue& value);

} // namespace catalogue

Q_DECLARE_METATYPE(catalogue::ApiPtr)
Q_DECLARE_METATYPE(catalogue::OutputPtr)
Q_DECLARE_METATYPE(catalogue::OutputListPtr)
Q_DECLARE_METATYPE(QList<catalogue::OutputPtr>)
