/*
 * Holds a record's fields as a list of typed values driven by a field table, and converts them
 * from and to JSON, QVariant and AMF3. Input in each format is first turned into a FieldValue by a
 * helper for the field's kind and then passes through assignField, which compares, stores and
 * sends the change events. Writing walks the same table the other way. Validation works beside
 * this: a change to a validated field tells the metadata model, if one is set, to drop what
 * depends on it, and results are computed again on demand and cached per field.
 */
#include "catalogue/RecordBase.h"

#include "catalogue/Api.h"
#include "catalogue/EntityMetadataBase.h"
#include "catalogue/Output.h"
#include "catalogue/OutputList.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

using platform::core::Error;
using platform::core::Result;

namespace catalogue {

namespace {

// Replies nest `api` headers inside each other; anything deeper than this is junk.
constexpr int maxRecordNesting = 16;

// Whole numbers are printed through qint64 because the 'g' format may choose an exponent for them.
// 12.0 gives "12" and 2.5 gives "2.5". The 1e15 limit keeps the cast within range; larger values,
// infinities and NaN take the second form.
QString numberText(double number)
{
    if (std::isfinite(number) && number == std::trunc(number) && std::fabs(number) < 1e15) {
        return QString::number(qint64(number));
    }
    return QString::number(number, 'g', QLocale::FloatingPointShortest);
}

// ECMAScript's ToNumber for a text: blank gives 0, anything unparsable NaN.
double textToNumber(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        return 0;
    }
    bool ok = false;
    const double number = trimmed.toDouble(&ok);
    // The NaN is meant for toInt32, which turns it into 0: " 7 " ends up as 7, "12px" as 0.
    return ok ? number : std::nan("");
}

// Gives a text for each JSON type that carries a value, so a Text field accepts a number, a flag
// or even a nested structure, which is kept as compact JSON. Null and undefined give an absent
// text, which is not the same as an empty one.
std::optional<QString> textFromJson(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double:
        return numberText(value.toDouble());
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    return std::nullopt;
}

qint32 intFromJson(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Double:
        return toInt32(value.toDouble());
    case QJsonValue::String:
        return toInt32(textToNumber(value.toString()));
    case QJsonValue::Bool:
        return value.toBool() ? 1 : 0;
    default:
        return 0;
    }
}

QString collectionError(const QString& name)
{
    return QStringLiteral("value of ") + name + QStringLiteral(" must be a collection");
}

// Converts one JSON value to the kind its field holds. An error arises when a collection field
// gets something other than an array or null, and such an error inside a nested api record is
// passed up. Other mismatches become an absent value, a null pointer or 0.
Result<FieldValue> fieldFromJson(const FieldDescriptor& field, const QJsonValue& value, int depth)
{
    switch (field.kind) {
    case FieldKind::Text:
        return FieldValue(textFromJson(value));
    case FieldKind::Any:
        return FieldValue(AnyValue(value));
    case FieldKind::Int:
        return FieldValue(intFromJson(value));
    case FieldKind::ApiRecord: {
        // The depth grows by one with each nested record. One found at depth 16 is dropped as a
        // null pointer instead of failing the reply, which also bounds the recursion.
        if (!value.isObject() || depth >= maxRecordNesting) {
            return FieldValue(ApiPtr());
        }
        auto record = std::make_shared<Api>();
        if (const auto assigned = record->assignJson(value.toObject(), depth + 1); !assigned) {
            return Error{assigned.error()};
        }
        return FieldValue(ApiPtr(record));
    }
    case FieldKind::OutputRecord:
        if (!value.isObject()) {
            return FieldValue(OutputPtr());
        }
        return FieldValue(Output::fromJson(value.toObject()));
    case FieldKind::OutputCollection: {
        // Null gives no list at all, whereas an empty array gives a list of length 0.
        if (value.isNull() || value.isUndefined()) {
            return FieldValue(OutputListPtr());
        }
        if (!value.isArray()) {
            return Error{collectionError(field.name)};
        }
        auto list = std::make_shared<OutputList>();
        for (const QJsonValue& element : value.toArray()) {
            // One record per element; one that is no object has no keys, so none is set.
            list->addItem(Output::fromJson(element.toObject()));
        }
        return FieldValue(OutputListPtr(list));
    }
    }
    return FieldValue(std::optional<QString>());
}

// Returns no value for an absent field, which makes toJson leave the key out instead of writing
// null. Integers have no absent state, so 0 is written too.
std::optional<QJsonValue> fieldToJson(const FieldValue& value)
{
    return std::visit(
        [](const auto& held) -> std::optional<QJsonValue> {
            using T = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<T, std::optional<QString>>) {
                return held ? std::optional<QJsonValue>(*held) : std::nullopt;
            } else if constexpr (std::is_same_v<T, AnyValue>) {
                return held.isNull() ? std::nullopt : std::optional<QJsonValue>(held.toJson());
            } else if constexpr (std::is_same_v<T, qint32>) {
                return QJsonValue(held);
            } else if constexpr (std::is_same_v<T, OutputListPtr>) {
                if (!held) {
                    return std::nullopt;
                }
                QJsonArray array;
                for (const OutputPtr& record : held->source()) {
                    // An empty slot is written as null, so the records after it keep their
                    // positions.
                    array.append(record ? QJsonValue(record->toJson()) : QJsonValue());
                }
                return QJsonValue(array);
            } else {
                // Serves both remaining pointer kinds, api and output records, each through its
                // own toJson.
                return held ? std::optional<QJsonValue>(held->toJson()) : std::nullopt;
            }
        },
        value);
}

std::optional<QString> textFromVariant(const QVariant& value)
{
    if (!value.isValid() || value.metaType() == QMetaType::fromType<std::nullptr_t>()) {
        return std::nullopt;
    }
    switch (value.metaType().id()) {
    case QMetaType::QString: {
        const QString text = value.toString();
        // A null QString means absent, while an empty but non-null one stays a real, empty text.
        return text.isNull() ? std::nullopt : std::optional<QString>(text);
    }
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        // Uses the same number format as JSON input, so a field compares equal whichever way the
        // number arrived.
        return numberText(value.toDouble());
    default:
        break;
    }
    if (value.canConvert<QString>()) {
        return value.toString();
    }
    return std::nullopt;
}

qint32 intFromVariant(const QVariant& value)
{
    if (!value.isValid()) {
        return 0;
    }
    // Texts are parsed here instead of by QVariant so that they follow the same rules as JSON
    // texts, with blank and unparsable ones giving 0.
    if (value.metaType().id() == QMetaType::QString) {
        return toInt32(textToNumber(value.toString()));
    }
    if (value.metaType().id() == QMetaType::Bool) {
        return value.toBool() ? 1 : 0;
    }
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok ? toInt32(number) : 0;
}

bool isNothing(const QVariant& value)
{
    return !value.isValid() || value.metaType() == QMetaType::fromType<std::nullptr_t>();
}

// Accepts nothing but the exact pointer type, with no conversion tried. An invalid or nullptr
// variant clears the field, and anything else gives an error that names the field and the expected
// type.
template <typename Ptr>
Result<FieldValue> recordFromVariant(const FieldDescriptor& field, const QVariant& value)
{
    if (isNothing(value)) {
        return FieldValue(Ptr());
    }
    if (value.metaType() == QMetaType::fromType<Ptr>()) {
        return FieldValue(value.value<Ptr>());
    }
    return Error{QStringLiteral("value of ") + field.name + QStringLiteral(" must be ") +
                 field.typeName};
}

// Takes a list object, a QList of records or a QVariantList. A list object is stored as it is, so
// the caller and the field then share it and see each other's changes. The other two forms are
// copied into a new list whose records are still shared.
Result<FieldValue> collectionFromVariant(const FieldDescriptor& field, const QVariant& value)
{
    if (isNothing(value)) {
        return FieldValue(OutputListPtr());
    }
    if (value.metaType() == QMetaType::fromType<OutputListPtr>()) {
        return FieldValue(value.value<OutputListPtr>());
    }
    if (value.metaType() == QMetaType::fromType<QList<OutputPtr>>()) {
        return FieldValue(OutputList::fromArray(value.value<QList<OutputPtr>>()));
    }
    if (value.metaType() == QMetaType::fromType<QVariantList>()) {
        QList<OutputPtr> records;
        for (const QVariant& element : value.toList()) {
            if (isNothing(element)) {
                records << OutputPtr();
            } else if (element.metaType() == QMetaType::fromType<OutputPtr>()) {
                records << element.value<OutputPtr>();
            } else {
                // One wrong element rejects the whole list, and since nothing has been stored yet,
                // the field keeps its old value.
                return Error{collectionError(field.name)};
            }
        }
        return FieldValue(OutputList::fromArray(records));
    }
    return Error{collectionError(field.name)};
}

namespace amf3 = platform::amf3;

// Stored values nest no deeper than the decoder allows; this only guards hand-built trees.
constexpr int maxAmf3Nesting = 64;

// Turns a stored value into JSON for an Any field. Some detail is lost: a date becomes its
// millisecond count, a class name is dropped, and byte arrays become null. The outermost value has
// depth 0, so levels 0 to 64 are kept and anything deeper becomes null.
QJsonValue jsonFromAmf3(const amf3::Value& value, int depth)
{
    if (depth > maxAmf3Nesting) {
        return QJsonValue(QJsonValue::Null);
    }
    switch (value.type()) {
    case amf3::Value::Type::Boolean:
        return value.toBool();
    case amf3::Value::Type::Integer:
    case amf3::Value::Type::Double:
        return value.toNumber();
    case amf3::Value::Type::String:
        return value.toString();
    case amf3::Value::Type::Date:
        return value.toDate()->millisecondsSinceEpoch;
    case amf3::Value::Type::Array: {
        const amf3::Array& array = *value.array();
        // JSON arrays cannot carry named members, so a mixed array becomes an object with the
        // positions as keys: dense a, b plus k = c gives {"0": a, "1": b, "k": c}. Names are
        // inserted last and win if one equals a position.
        if (!array.associative.isEmpty()) {
            QJsonObject object;
            for (qsizetype i = 0; i < array.dense.size(); ++i) {
                object.insert(QString::number(i), jsonFromAmf3(array.dense.at(i), depth + 1));
            }
            for (const amf3::Member& member : array.associative) {
                object.insert(member.name, jsonFromAmf3(member.value, depth + 1));
            }
            return object;
        }
        QJsonArray out;
        for (const amf3::Value& element : array.dense) {
            out.append(jsonFromAmf3(element, depth + 1));
        }
        return out;
    }
    case amf3::Value::Type::Object: {
        const amf3::Object& object = *value.object();
        QJsonObject out;
        for (const amf3::Member& member : object.sealed) {
            out.insert(member.name, jsonFromAmf3(member.value, depth + 1));
        }
        // Inserted after the sealed members, so a dynamic member of the same name replaces the
        // sealed one.
        for (const amf3::Member& member : object.dynamicMembers) {
            out.insert(member.name, jsonFromAmf3(member.value, depth + 1));
        }
        return out;
    }
    case amf3::Value::Type::Undefined:
    case amf3::Value::Type::Null:
    case amf3::Value::Type::ByteArray:
        break;
    }
    return QJsonValue(QJsonValue::Null);
}

// The way back for Any fields. Object keys become dynamic members and no class name is set, so a
// typed object that went through jsonFromAmf3 does not regain its type.
amf3::Value amf3FromJson(const QJsonValue& value, int depth)
{
    if (depth > maxAmf3Nesting) {
        return amf3::Value::null();
    }
    switch (value.type()) {
    case QJsonValue::Bool:
        return value.toBool();
    case QJsonValue::Double:
        return amf3::Value::fromNumber(value.toDouble());
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Array: {
        amf3::Array out;
        for (const QJsonValue& element : value.toArray()) {
            out.dense << amf3FromJson(element, depth + 1);
        }
        return out;
    }
    case QJsonValue::Object: {
        amf3::Object out;
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            out.dynamicMembers << amf3::Member{it.key(), amf3FromJson(it.value(), depth + 1)};
        }
        return out;
    }
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    return amf3::Value::null();
}

// Narrower than the JSON reader: arrays, objects and dates give an absent text here instead of a
// serialized one.
std::optional<QString> textFromAmf3(const amf3::Value& value)
{
    switch (value.type()) {
    case amf3::Value::Type::String:
        return value.toString();
    case amf3::Value::Type::Integer:
    case amf3::Value::Type::Double:
        return numberText(value.toNumber());
    case amf3::Value::Type::Boolean:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default:
        return std::nullopt;
    }
}

// The outer optional says whether to assign at all. An empty one leaves the field untouched, while
// a FieldValue holding an absent text clears it. Record and collection kinds always give the empty
// one.
std::optional<FieldValue> fieldFromAmf3(FieldKind kind, const amf3::Value& value)
{
    switch (kind) {
    case FieldKind::Text:
        return FieldValue(textFromAmf3(value));
    case FieldKind::Any:
        return FieldValue(AnyValue(jsonFromAmf3(value, 0)));
    case FieldKind::Int:
        if (value.isString()) {
            return FieldValue(toInt32(textToNumber(value.toString())));
        }
        return FieldValue(value.isBool() ? qint32(value.toBool()) : toInt32(value.toNumber()));
    default:
        return std::nullopt;
    }
}

amf3::Value fieldToAmf3(const FieldValue& value)
{
    return std::visit(
        [](const auto& held) -> amf3::Value {
            using T = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<T, std::optional<QString>>) {
                return held ? amf3::Value(*held) : amf3::Value::null();
            } else if constexpr (std::is_same_v<T, AnyValue>) {
                return amf3FromJson(held.toJson(), 0);
            } else if constexpr (std::is_same_v<T, qint32>) {
                return amf3::Value(int(held));
            } else {
                // Nested records and lists are written as null. The reader skips those kinds, so
                // this null does not overwrite a field when it is loaded again.
                return amf3::Value::null();
            }
        },
        value);
}

} // namespace

// Wraps a number into 32 bits as ECMAScript's ToInt32 does, instead of clamping it. 4294967297
// gives 1, and 3000000000 gives -1294967296. NaN and the infinities give 0.
qint32 toInt32(double value)
{
    if (!std::isfinite(value)) {
        return 0;
    }
    constexpr double twoTo32 = 4294967296.0;
    double wrapped = std::fmod(std::trunc(value), twoTo32);
    // fmod keeps the sign of its input, and converting a negative double to quint32 is undefined.
    // Adding 2^32 first turns -1 into 4294967295, which the final cast reads as -1 again.
    if (wrapped < 0) {
        wrapped += twoTo32;
    }
    return qint32(quint32(wrapped));
}

// Sets up three lists that run parallel to the field table, one slot per field index: the values,
// the cached validation results and the value each result was computed for. The caches start
// empty, so the first validation of a field always computes.
RecordBase::RecordBase(const EntityClass& entityClass)
    : m_class(entityClass), _doValidationCacheOf(entityClass.fields.size())
{
    m_values.reserve(entityClass.fields.size());
    _doValidationLastValOf.reserve(entityClass.fields.size());
    for (const FieldDescriptor& field : entityClass.fields) {
        m_values.push_back(initialFieldValue(field.kind));
        _doValidationLastValOf.push_back(initialFieldValue(field.kind));
    }
}

RecordBase::~RecordBase() = default;

QList<QObject*> RecordBase::getChangedObjects()
{
    _changedObjects.prepend(this);
    return _changedObjects;
}

// Setting the same model again is silent. The model that is replaced is not deleted here, and
// either end of the event is an invalid variant when there is no model.
void RecordBase::setMetadata(EntityMetadataBase* model)
{
    if (m_model == model) {
        return;
    }
    EntityMetadataBase* old = std::exchange(m_model, model);
    dispatchPropertyChange(QStringLiteral("_model"),
                           old ? QVariant::fromValue<QObject*>(old) : QVariant(),
                           model ? QVariant::fromValue<QObject*>(model) : QVariant());
}

// Stores one value and returns whether anything changed. The index must lie within the field
// table, as it is not checked here. The order matters: the value is stored before the event, so
// listeners read the new one, and fieldChanged runs last, after dependent validation has been
// invalidated.
bool RecordBase::assignField(int index, const FieldValue& value)
{
    const FieldDescriptor& field = m_class.fields[std::size_t(index)];
    FieldValue& held = m_values[std::size_t(index)];
    // Relies on FieldKind listing its kinds in the same order as the alternatives of FieldValue.
    // Reordering one without the other would make valid values be refused.
    Q_ASSERT(value.index() == std::size_t(field.kind));
    if (value.index() != std::size_t(field.kind) || held == value) {
        return false;
    }
    const FieldValue old = std::exchange(held, value);
    dispatchPropertyChange(field.name, fieldToVariant(old), fieldToVariant(value));
    if (field.validated) {
        setterListener(index);
    }
    fieldChanged(index);
    return true;
}

Result<void> RecordBase::assignVariant(int index, const QVariant& value)
{
    const FieldDescriptor& field = m_class.fields[std::size_t(index)];
    // Just a placeholder, which the case for the field's kind replaces.
    Result<FieldValue> converted = FieldValue();
    switch (field.kind) {
    case FieldKind::Text:
        converted = FieldValue(textFromVariant(value));
        break;
    case FieldKind::Any:
        converted = FieldValue(AnyValue::fromVariant(value));
        break;
    case FieldKind::Int:
        converted = FieldValue(intFromVariant(value));
        break;
    case FieldKind::ApiRecord:
        converted = recordFromVariant<ApiPtr>(field, value);
        break;
    case FieldKind::OutputRecord:
        converted = recordFromVariant<OutputPtr>(field, value);
        break;
    case FieldKind::OutputCollection:
        converted = collectionFromVariant(field, value);
        break;
    }
    // Conversion comes before storing, so a refused value leaves the field as it was and sends no
    // event.
    if (!converted) {
        return Error{converted.error()};
    }
    assignField(index, *converted);
    return {};
}

// Walks the field table, not the object, so unknown keys are ignored and events come in table
// order. A missing key keeps the field's value, but a key holding null does assign: {"title":
// null} clears the title.
Result<void> RecordBase::assignJson(const QJsonObject& object, int depth)
{
    for (int i = 0; i < m_class.fieldCount(); ++i) {
        const FieldDescriptor& field = m_class.fields[std::size_t(i)];
        const auto found = object.constFind(field.name);
        if (found == object.constEnd()) {
            continue;
        }
        Result<FieldValue> converted = fieldFromJson(field, *found, depth);
        if (!converted) {
            // Stops at the first error; fields earlier in the table have already been assigned and
            // stay so.
            return Error{converted.error()};
        }
        assignField(i, *converted);
    }
    return {};
}

QJsonObject RecordBase::toJson() const
{
    QJsonObject object;
    for (int i = 0; i < m_class.fieldCount(); ++i) {
        if (const auto value = fieldToJson(m_values[std::size_t(i)])) {
            object.insert(m_class.fields[std::size_t(i)].name, *value);
        }
    }
    return object;
}

// Unlike toJson, this keeps a member for each field and writes absent ones as null, so the member
// list always has the table's length and order.
QList<amf3::Member> RecordBase::toAmf3Members() const
{
    QList<amf3::Member> members;
    members.reserve(m_class.fieldCount());
    for (int i = 0; i < m_class.fieldCount(); ++i) {
        members << amf3::Member{m_class.fields[std::size_t(i)].name,
                                fieldToAmf3(m_values[std::size_t(i)])};
    }
    return members;
}

// Members that are not in the table are ignored. A stored null clears a text field, while a
// missing member leaves it alone.
void RecordBase::assignAmf3(const amf3::Object& object)
{
    for (int i = 0; i < m_class.fieldCount(); ++i) {
        const FieldDescriptor& field = m_class.fields[std::size_t(i)];
        const amf3::Value* member = object.find(field.name);
        if (!member) {
            continue;
        }
        if (const std::optional<FieldValue> value = fieldFromAmf3(field.kind, *member)) {
            assignField(i, *value);
        }
    }
}

void RecordBase::setterListener(int index)
{
    if (m_model) {
        m_model->invalidateDependentOn(index);
    }
}

ValidationResults RecordBase::doValidationFor(int index, const FieldValue& value)
{
    std::optional<ValidationResults>& cache = _doValidationCacheOf[std::size_t(index)];
    FieldValue& lastValue = _doValidationLastValOf[std::size_t(index)];
    // Both parts are needed: the last value starts out as the field's initial value, so comparing
    // it alone would report a hit before anything had been computed.
    if (cache && lastValue == value) {
        return *cache;
    }
    if (m_model) {
        m_model->markValidCacheInitialized(index);
    }
    ValidationResults results;
    // Every property is always available; only an absent stored value is missing.
    if (isAbsent(m_values[std::size_t(index)])) {
        // The messages share the field index, so the list needs an entry for each field that can
        // be absent.
        results << ValidationResult{true, QString(), QString(), m_class.requiredMessages.at(index)};
    }
    cache = results;
    lastValue = value;
    return results;
}

// Asks the model about each validated field and gathers the messages of the invalid ones in table
// order. Without a model every field is skipped and the record counts as valid. The result is
// returned and not written to _isValid, which is the task of isValid_der.
bool RecordBase::calculateIsValid()
{
    QStringList constraints;
    QStringList messages;
    bool valid = true;
    for (int i = 0; i < m_class.fieldCount(); ++i) {
        if (!m_class.fields[std::size_t(i)].validated || !m_model) {
            continue;
        }
        if (!m_model->propertyIsValid(i)) {
            valid = false;
            if (const MessageList& stored = m_model->storedValidationFailureMessages(i)) {
                messages << *stored;
            }
        }
    }
    // Set before the two calls below, as they can send events and a listener may look at the flag.
    _cacheInitialized_isValid = true;
    invalidConstraints_der(constraints);
    validationFailureMessages_der(messages);
    return constraints.isEmpty() && valid;
}

// Stores the new state even without a model; only the event needs one. An unchanged state sends
// nothing.
void RecordBase::isValid_der(bool value)
{
    if (_isValid == value) {
        return;
    }
    const bool old = std::exchange(_isValid, value);
    if (m_model) {
        m_model->fireChangeEvent(QStringLiteral("isValid"), old, value);
    }
}

// The lists come fresh from calculateIsValid, so "another list object" always holds; only
// an empty list replacing an empty one is skipped.
void RecordBase::invalidConstraints_der(const QStringList& value)
{
    if (_invalidConstraints.isEmpty() && value.isEmpty()) {
        return;
    }
    const QStringList old = std::exchange(_invalidConstraints, value);
    if (m_model) {
        m_model->fireChangeEvent(QStringLiteral("invalidConstraints"), old, value);
    }
}

// Equal lists that are not empty still count as a change: replacing one message by the same
// message sends an event.
void RecordBase::validationFailureMessages_der(const QStringList& value)
{
    if (_validationFailureMessages.isEmpty() && value.isEmpty()) {
        return;
    }
    const QStringList old = std::exchange(_validationFailureMessages, value);
    if (m_model) {
        m_model->fireChangeEvent(QStringLiteral("validationFailureMessages"), old, value);
    }
}

QString RecordBase::collectionTypeName()
{
    return QStringLiteral("catalogue.OutputList");
}

} // namespace catalogue
