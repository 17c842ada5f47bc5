#pragma once

#include "catalogue/EntityClass.h"
#include "catalogue/RecordField.h"
#include "catalogue/ValidationResult.h"
#include "platform/amf3/Value.h"
#include "platform/core/Observable.h"
#include "platform/core/Result.h"

#include <QJsonObject>
#include <QList>
#include <QStringList>

#include <optional>
#include <vector>

namespace catalogue {

class EntityMetadataBase;

// The pattern every generated record follows, driven by its entity's field table: values held
// by field index, "propertyChange" sent only on a strict change, the field's change watcher
// run right after its event has been delivered, the record-side half of the lazy
// required-value check (cached per checked value), the whole-record validity, and the JSON
// mapping. The named getters and setters of each record are thin forwarders onto this.
//
// The record owns its metadata companion (see EntityMetadataBase), which holds a plain
// back-reference to it; both live and end together.
class RecordBase : public platform::core::Observable {
    Q_OBJECT

public:
    ~RecordBase() override;
    Q_DISABLE_COPY_MOVE(RecordBase)

    const EntityClass& entityClass() const { return m_class; }

    // The value-object interface; nothing in the app calls these.
    QList<QObject*> getChangedObjects();
    void clearChangedObjects() { _changedObjects.clear(); }
    void clearAssociations() {}
    void setManagingService(QObject* service) { _managingService = service; }

    const FieldValue& fieldValue(int index) const { return m_values[std::size_t(index)]; }
    // Stores a value of the field's kind. Only when it differs strictly from the one held:
    // stores it, sends "propertyChange" (name, old, new) and then runs the field's change
    // watcher. Returns whether it changed.
    bool assignField(int index, const FieldValue& value);
    // Converts a loosely typed value to the field's kind and assigns it. Fails, changing
    // nothing, only for a value the field's kind cannot take (a number for a collection).
    platform::core::Result<void> assignVariant(int index, const QVariant& value);

    // Sets every field whose key the object holds, in field order, through assignField.
    // Texts keep "" apart from a missing key or null; numbers and Booleans given for a text
    // field become their text. Fails only where assignVariant would. Records nested deeper
    // than a small limit are left absent.
    platform::core::Result<void> assignJson(const QJsonObject& object, int depth = 0);
    // The fields as a JSON object; absent fields are left out.
    QJsonObject toJson() const;

    // The text, any-value and integer fields as AMF3 members in field order, an absent field
    // as null (records nested in a record are not stored, and written as null).
    QList<platform::amf3::Member> toAmf3Members() const;
    // Sets every text, any-value and integer field the object holds a member for (sealed or
    // dynamic), through assignField; null and undefined give absent fields.
    void assignAmf3(const platform::amf3::Object& object);

    // Record side of validation, used by the metadata companion and the field validators.
    ValidationResults doValidationFor(int index, const FieldValue& value);
    void dropValidationCache(int index) { _doValidationCacheOf[std::size_t(index)].reset(); }
    const std::optional<ValidationResults>& validationCache(int index) const
    {
        return _doValidationCacheOf[std::size_t(index)];
    }
    // The value the field's last check was given.
    const FieldValue& validationLastValue(int index) const
    {
        return _doValidationLastValOf[std::size_t(index)];
    }
    bool cacheInitialized_isValid() const { return _cacheInitialized_isValid; }
    bool calculateIsValid();
    void isValid_der(bool value);
    void invalidConstraints_der(const QStringList& value);
    void validationFailureMessages_der(const QStringList& value);

    // Field-table name of the kind of list an OutputCollection field holds.
    static QString collectionTypeName();

protected:
    explicit RecordBase(const EntityClass& entityClass);

    template <FieldKind K> const FieldType<K>& fieldAs(int index) const
    {
        return std::get<FieldType<K>>(m_values[std::size_t(index)]);
    }

    EntityMetadataBase* metadata() const { return m_model; }
    // Stores the metadata link, sending "_model" when it changes.
    void setMetadata(EntityMetadataBase* model);

    // The change watcher of a validated field: asks the companion to revalidate the field.
    void setterListener(int index);
    // Called after a field's change event and watcher; the list reply uses it to follow the
    // contents of its collection.
    virtual void fieldChanged(int index) { Q_UNUSED(index); }

private:
    friend class EntityMetadataBase;

    const EntityClass& m_class;
    std::vector<FieldValue> m_values;
    EntityMetadataBase* m_model = nullptr;

    std::vector<std::optional<ValidationResults>> _doValidationCacheOf;
    std::vector<FieldValue> _doValidationLastValOf;
    bool _cacheInitialized_isValid = false;
    bool _isValid = false;
    QStringList _invalidConstraints;
    QStringList _validationFailureMessages;
    QList<QObject*> _changedObjects;
    QObject* _managingService = nullptr;
};

// ECMAScript's ToInt32: the fraction cut off, values outside 32 bits wrapped, NaN and the
// infinities giving 0.
qint32 toInt32(double value);

} // namespace catalogue
