#pragma once

#include "catalogue/BlankStyle.h"
#include "catalogue/EntityClass.h"
#include "catalogue/RequiredValidator.h"
#include "platform/core/Observable.h"
#include "platform/core/Result.h"

#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <vector>

namespace catalogue {

class RecordBase;

using MessageList = std::shared_ptr<const QStringList>;

// The metadata companion of one record: describes the entity (names, property lists, types,
// collection element types), reads and writes the record's properties by name, and holds the
// per-property validity, computed only when first asked for and recomputed after each change
// of a property whose validity has been computed. Announcements go out as "propertyChange"
// from the companion, never from the record. The record owns its companion; the companion
// keeps a plain back-reference (`_instance`).
//
// Lists handed out are the entity's class-wide objects, never copies; a valid property's
// message list is the entity's one shared empty list.
class EntityMetadataBase : public platform::core::Observable {
    Q_OBJECT

public:
    ~EntityMetadataBase() override;
    Q_DISABLE_COPY_MOVE(EntityMetadataBase)

    const QString& getEntityName() const { return m_class.entityName; }
    const QStringList& getProperties() const { return m_class.allProperties; }
    const QStringList& getAssociationProperties() const { return m_class.allAssociationProperties; }
    const QStringList& getRequiredProperties() const { return m_class.allRequiredProperties; }
    const QStringList& getDataProperties() const { return m_class.dataProperties; }
    const QStringList& getSourceProperties() const { return m_class.sourceProperties; }
    const QStringList& getNonDerivedProperties() const { return m_class.nonDerivedProperties; }
    const QStringList& getGuardedProperties() const { return m_class.guardedProperties; }
    const QStringList& getUnguardedProperties() const
    {
        return m_class.allAlwaysAvailableProperties;
    }
    platform::core::Result<QStringList> getDependants(const QString& name) const;
    const QStringList& getDependedOnServices() const { return m_class.dependedOnServices; }
    const QStringList& getCollectionProperties() const { return m_class.collectionProperties; }
    platform::core::Result<QString> getCollectionBase(const QString& name) const;
    platform::core::Result<QString> getPropertyType(const QString& name) const;
    QStringList getAvailableProperties() const { return m_class.allAlwaysAvailableProperties; }
    platform::core::Result<QVariant> getValue(const QString& name) const;
    platform::core::Result<void> setValue(const QString& name, const QVariant& value);
    QString getMappedByProperty(const QString&) const { return {}; }
    int getPropertyLength(const QString&) const { return 0; }
    platform::core::Result<bool> isAvailable(const QString& name) const;
    QVariantMap getIdentityMap() const { return {}; }

    // The record's validity view: computed on first use (stored without an "isValid"
    // announcement), then kept current by the record.
    QStringList invalidConstraints();
    QStringList validationFailureMessages();
    platform::core::Result<MessageList> getDependantInvalidConstraints(const QString& name);
    bool isValid();

    StylePtr getStyle(const QString&) const { return nullptr; }
    // The named validated property's failure messages (computed first if need be); the
    // shared empty list for any other name. Never fails.
    MessageList getPropertyValidationFailureMessages(const QString& name);

    void fireChangeEvent(const QString& name, const QVariant& oldValue, const QVariant& newValue);

    // Class-wide objects of the entity.
    const MessageList& emptyArray() const { return m_class.emptyArray; }
    const StylePtr& nullStyle() const { return m_class._nullStyle; }
    const EntityClass& entityClass() const { return m_class; }

    // Per-property validity by field index; the named members of each companion forward here.
    const RequiredValidator& validator(int index) const;
    bool propertyIsValid(int index);
    MessageList propertyValidationFailureMessages(int index);
    void calculatePropertyIsValid(int index);
    void storePropertyIsValid(int index, bool value);
    void storePropertyValidationFailureMessages(int index, MessageList value);
    void invalidateDependentOn(int index);

    // Internal state the record's check and whole-record validity read and mark.
    bool storedIsValid(int index) const;
    bool isValidCacheInitialized(int index) const;
    void markValidCacheInitialized(int index);
    const MessageList& storedValidationFailureMessages(int index) const;

protected:
    EntityMetadataBase(EntityClass& entityClass, RecordBase* instance);

    RecordBase* const _instance;

private:
    struct PropertyValidity {
        bool isValid = false;
        RequiredValidator validator;
        bool isValidCacheInitialized = false;
        MessageList validationFailureMessages; // none until first computed
    };

    platform::core::Result<int> lookUp(const QString& name, const QStringList& among,
                                       const char* text) const;
    bool isValidated(int index) const;

    const EntityClass& m_class;
    std::vector<PropertyValidity> m_validity;
};

} // namespace catalogue
