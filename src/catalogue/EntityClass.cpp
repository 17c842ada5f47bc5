/*
 * Fills the tables an entity shares in one pass over its fields, so that one field index fits the
 * names, messages and property lists alike. A second pass picks out the collection properties,
 * also in field order.
 */
#include "catalogue/EntityClass.h"

namespace catalogue {

// sourceProperties binds to *emptyArray, so emptyArray must stay declared before it.
EntityClass::EntityClass(QString entityName, std::vector<FieldDescriptor> fields,
                         QHash<QString, QString> collectionBases)
    : entityName(std::move(entityName)), fields(std::move(fields)),
      emptyArray(std::make_shared<const QStringList>()), sourceProperties(*emptyArray),
      _nullStyle(std::make_shared<const BlankStyle>()), collectionBases(std::move(collectionBases))
{
    // The plain name fields would mean the parameter, which has been moved from.
    for (int i = 0; i < int(this->fields.size()); ++i) {
        const QString& name = this->fields[i].name;
        m_indexByName.insert(name, i);
        isValidNames << name + QStringLiteral("IsValid");
        messagesNames << name + QStringLiteral("ValidationFailureMessages");
        requiredMessages << name + QStringLiteral(" is required");
        allProperties << name;
    }
    // Five lists with the same names, each a list object of its own.
    allRequiredProperties = allProperties;
    allAlwaysAvailableProperties = allProperties;
    dataProperties = allProperties;
    nonDerivedProperties = allProperties;
    for (const FieldDescriptor& field : this->fields) {
        if (this->collectionBases.contains(field.name)) {
            collectionProperties << field.name;
        }
    }
}

} // namespace catalogue
