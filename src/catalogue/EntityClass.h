#pragma once

#include "catalogue/BlankStyle.h"
#include "catalogue/RecordField.h"

#include <QHash>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace catalogue {

// Everything one entity shares across its records and metadata companions, built once from
// the entity's field table: the names, the class-wide property lists the metadata gives out
// (the objects themselves, never copies), the shared empty list and blank style, and the
// maps the companions' constructors build.
struct EntityClass final {
    EntityClass(QString entityName, std::vector<FieldDescriptor> fields,
                QHash<QString, QString> collectionBases = {});
    Q_DISABLE_COPY_MOVE(EntityClass)

    int indexOf(const QString& name) const { return m_indexByName.value(name, -1); }
    int fieldCount() const { return int(fields.size()); }

    const QString entityName;
    const std::vector<FieldDescriptor> fields;

    // Per field, by index: the names of its validity announcements and its required message.
    QStringList isValidNames;
    QStringList messagesNames;
    QStringList requiredMessages;

    QStringList allProperties;
    QStringList allAssociationProperties;
    QStringList allRequiredProperties;
    QStringList allAlwaysAvailableProperties;
    QStringList guardedProperties;
    QStringList dataProperties;
    QStringList nonDerivedProperties;
    QStringList derivedProperties;
    QStringList collectionProperties;
    QStringList dependedOnServices;

    const std::shared_ptr<const QStringList> emptyArray;
    // The entity has no source properties: the shared empty list itself.
    const QStringList& sourceProperties;
    const StylePtr _nullStyle;

    // Built by the first companion of the entity and kept from then on.
    std::optional<QHash<QString, QStringList>> dependentsOnMap;
    std::optional<QHash<QString, QString>> collectionBaseMap;
    // Rebuilt, with the same entries, by every companion's constructor.
    std::shared_ptr<const QHash<QString, QString>> propertyTypeMap;

    const QHash<QString, QString> collectionBases;

private:
    QHash<QString, int> m_indexByName;
};

} // namespace catalogue
