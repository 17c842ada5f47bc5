/*
 * Answers questions about an entity's properties by name and keeps a validity state for each field
 * of one record. A name is checked against one of the entity's lists, then turned into a field
 * index or a key of the shared maps. Validity runs from the field's validator through
 * calculatePropertyIsValid, which stores first the flag and then the messages. Each store
 * announces only a change, and changed messages also refresh the record's own validity once that
 * has been computed.
 */
#include "catalogue/EntityMetadataBase.h"

#include "catalogue/RecordBase.h"

using platform::core::Error;
using platform::core::Result;

namespace catalogue {

namespace {

// No list becomes an invalid QVariant, which listeners can tell apart from an empty list.
QVariant messagesToVariant(const MessageList& messages)
{
    return messages ? QVariant(*messages) : QVariant();
}

} // namespace

EntityMetadataBase::EntityMetadataBase(EntityClass& entityClass, RecordBase* instance)
    : _instance(instance), m_class(entityClass), m_validity(entityClass.fields.size())
{
    // Every field gets an empty list of dependants, so getDependants succeeds with no names for a
    // known field and fails only for an unknown one.
    if (!entityClass.dependentsOnMap) {
        QHash<QString, QStringList> dependents;
        for (const FieldDescriptor& field : entityClass.fields) {
            dependents.insert(field.name, QStringList());
        }
        entityClass.dependentsOnMap = std::move(dependents);
        entityClass.collectionBaseMap = entityClass.collectionBases;
    }
    auto types = std::make_shared<QHash<QString, QString>>();
    for (const FieldDescriptor& field : entityClass.fields) {
        types->insert(field.name, field.typeName);
    }
    entityClass.propertyTypeMap = std::move(types);

    for (int i = 0; i < entityClass.fieldCount(); ++i) {
        // A field that is not validated keeps a default validator and a false isValid, so check
        // isValidated before relying on its state.
        if (!entityClass.fields[std::size_t(i)].validated) {
            continue;
        }
        RequiredValidator validator(instance, i, QString());
        validator.setRequired(true);
        validator.setRequiredFieldError(entityClass.requiredMessages.at(i));
        m_validity[std::size_t(i)].validator = std::move(validator);
    }
}

EntityMetadataBase::~EntityMetadataBase() = default;

namespace {
// getValue and isAvailable refuse a name the entity lacks with the same words.
constexpr const char* kDoesNotExist = " does not exist for entity ";
} // namespace

// The text sits between the two names and must bring its own spaces: "size" with " is not a
// property of " and the entity "Item" gives "size is not a property of Item".
Result<int> EntityMetadataBase::lookUp(const QString& name, const QStringList& among,
                                       const char* text) const
{
    if (!among.contains(name)) {
        return Error{name + QLatin1String(text) + m_class.entityName};
    }
    return m_class.indexOf(name);
}

Result<QStringList> EntityMetadataBase::getDependants(const QString& name) const
{
    const auto index =
        lookUp(name, m_class.nonDerivedProperties, " is not a data property of entity ");
    if (!index) {
        return Error{index.error()};
    }
    return m_class.dependentsOnMap ? m_class.dependentsOnMap->value(name) : QStringList();
}

Result<QString> EntityMetadataBase::getCollectionBase(const QString& name) const
{
    const auto index =
        lookUp(name, m_class.collectionProperties, " is not a collection property of entity ");
    if (!index) {
        return Error{index.error()};
    }
    return m_class.collectionBaseMap ? m_class.collectionBaseMap->value(name) : QString();
}

Result<QString> EntityMetadataBase::getPropertyType(const QString& name) const
{
    const auto index = lookUp(name, m_class.allProperties, " is not a property of ");
    if (!index) {
        return Error{index.error()};
    }
    return m_class.propertyTypeMap->value(name);
}

Result<QVariant> EntityMetadataBase::getValue(const QString& name) const
{
    const auto index = lookUp(name, m_class.allProperties, kDoesNotExist);
    if (!index) {
        return Error{index.error()};
    }
    return fieldToVariant(_instance->fieldValue(*index));
}

Result<void> EntityMetadataBase::setValue(const QString& name, const QVariant& value)
{
    const auto index =
        lookUp(name, m_class.nonDerivedProperties, " is not a modifiable property of entity ");
    if (!index) {
        return Error{index.error()};
    }
    // A known name is not yet success: the outcome of assignVariant is passed on as it is.
    return _instance->assignVariant(*index, value);
}

Result<bool> EntityMetadataBase::isAvailable(const QString& name) const
{
    const auto index = lookUp(name, m_class.allProperties, kDoesNotExist);
    if (!index) {
        return Error{index.error()};
    }
    return true;
}

QStringList EntityMetadataBase::invalidConstraints()
{
    // The result is dropped. The call makes sure the record's validity has been worked out before
    // the list is read.
    isValid();
    return _instance->_invalidConstraints;
}

QStringList EntityMetadataBase::validationFailureMessages()
{
    isValid();
    return _instance->_validationFailureMessages;
}

bool EntityMetadataBase::isValid()
{
    if (!_instance->_cacheInitialized_isValid) {
        _instance->_isValid = _instance->calculateIsValid();
    }
    return _instance->_isValid;
}

Result<MessageList> EntityMetadataBase::getDependantInvalidConstraints(const QString& name)
{
    const auto dependants = getDependants(name);
    if (!dependants) {
        return Error{dependants.error()};
    }
    // Leaving here spares the record's whole check, which invalidConstraints() may start.
    if (dependants->isEmpty()) {
        return m_class.emptyArray;
    }
    const QStringList constraints = invalidConstraints();
    if (constraints.isEmpty()) {
        return m_class.emptyArray;
    }
    QStringList found;
    for (const QString& constraint : constraints) {
        if (dependants->contains(constraint)) {
            found << constraint;
        }
    }
    return MessageList(std::make_shared<const QStringList>(std::move(found)));
}

MessageList EntityMetadataBase::getPropertyValidationFailureMessages(const QString& name)
{
    const int index = m_class.indexOf(name);
    // An unknown name has index -1, which must not reach m_validity.
    if (index < 0 || !isValidated(index)) {
        return m_class.emptyArray;
    }
    return propertyValidationFailureMessages(index);
}

void EntityMetadataBase::fireChangeEvent(const QString& name, const QVariant& oldValue,
                                         const QVariant& newValue)
{
    dispatchPropertyChange(name, oldValue, newValue);
}

bool EntityMetadataBase::isValidated(int index) const
{
    return index >= 0 && index < m_class.fieldCount() &&
           m_class.fields[std::size_t(index)].validated;
}

const RequiredValidator& EntityMetadataBase::validator(int index) const
{
    return m_validity[std::size_t(index)].validator;
}

// The index must be within 0 to fieldCount() - 1, as it is not checked here or in the other
// members that take an index straight into m_validity.
bool EntityMetadataBase::propertyIsValid(int index)
{
    if (!m_validity[std::size_t(index)].isValidCacheInitialized) {
        calculatePropertyIsValid(index);
    }
    return m_validity[std::size_t(index)].isValid;
}

MessageList EntityMetadataBase::propertyValidationFailureMessages(int index)
{
    // A null pointer means not yet computed. A valid property holds the shared empty list, which
    // is not null, so it is not computed again.
    if (!m_validity[std::size_t(index)].validationFailureMessages) {
        calculatePropertyIsValid(index);
    }
    return m_validity[std::size_t(index)].validationFailureMessages;
}

void EntityMetadataBase::calculatePropertyIsValid(int index)
{
    // The reference stays good through the announcements below, because m_validity keeps the size
    // the constructor gave it.
    PropertyValidity& property = m_validity[std::size_t(index)];
    const std::optional<ValidationResults> failures =
        property.validator.validate(_instance->fieldValue(index));
    storePropertyIsValid(index, !failures.has_value());
    // Set before the messages are stored, since that step can run the record's whole check, which
    // reads this state.
    property.isValidCacheInitialized = true;
    if (!failures) {
        storePropertyValidationFailureMessages(index, m_class.emptyArray);
        return;
    }
    QStringList messages;
    for (const ValidationResult& failure : *failures) {
        messages << failure.errorMessage;
    }
    storePropertyValidationFailureMessages(
        index, std::make_shared<const QStringList>(std::move(messages)));
}

void EntityMetadataBase::storePropertyIsValid(int index, bool value)
{
    PropertyValidity& property = m_validity[std::size_t(index)];
    // The flag starts as false, so a first result of valid is announced as false to true, while a
    // first result of invalid gives no announcement here.
    if (property.isValid == value) {
        return;
    }
    const bool old = property.isValid;
    property.isValid = value;
    fireChangeEvent(m_class.isValidNames.at(index), old, value);
}

void EntityMetadataBase::storePropertyValidationFailureMessages(int index, MessageList value)
{
    PropertyValidity& property = m_validity[std::size_t(index)];
    const MessageList& old = property.validationFailureMessages;
    // With no list stored yet, any value counts as a change, even the empty list. After that, two
    // empty lists, or separate lists with the same texts, count as equal and stay silent.
    bool differ = true;
    if (old) {
        const bool same = old == value || (old->isEmpty() && (!value || value->isEmpty()));
        differ = !same && (!value || *old != *value);
    }
    if (!differ) {
        return;
    }
    // old refers to the field itself and shows the new list after the exchange, so the replaced
    // one is kept in previous.
    const MessageList previous = std::exchange(property.validationFailureMessages, value);
    fireChangeEvent(m_class.messagesNames.at(index), messagesToVariant(previous),
                    messagesToVariant(value));
    // Before the record's validity is first asked for there is nothing to keep current, and the
    // check stays put off.
    if (_instance->_cacheInitialized_isValid) {
        _instance->isValid_der(_instance->calculateIsValid());
    }
}

void EntityMetadataBase::invalidateDependentOn(int index)
{
    if (!isValidated(index) || !m_validity[std::size_t(index)].isValidCacheInitialized) {
        return;
    }
    _instance->dropValidationCache(index);
    // Called directly, because propertyIsValid would answer from the cached flag.
    calculatePropertyIsValid(index);
}

// Reads without computing: false can also mean not yet checked, which isValidCacheInitialized
// tells apart.
bool EntityMetadataBase::storedIsValid(int index) const
{
    return m_validity[std::size_t(index)].isValid;
}

bool EntityMetadataBase::isValidCacheInitialized(int index) const
{
    return m_validity[std::size_t(index)].isValidCacheInitialized;
}

// From here on propertyIsValid returns the stored flag without running the validator, so store the
// right flag first.
void EntityMetadataBase::markValidCacheInitialized(int index)
{
    m_validity[std::size_t(index)].isValidCacheInitialized = true;
}

// Null until the first computation. The reference follows later stores, so copy the pointer to
// keep one particular list.
const MessageList& EntityMetadataBase::storedValidationFailureMessages(int index) const
{
    return m_validity[std::size_t(index)].validationFailureMessages;
}

} // namespace catalogue
