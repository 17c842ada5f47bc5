/*
 * Builds the catalogue record's field table by expanding the shared field list once, so table and
 * accessors come from the same source. The table is made on first use and shared by every record.
 */
#include "catalogue/_Super_Output.h"

#include "catalogue/_OutputEntityMetadata.h"

namespace catalogue {

// Stops the build when a field is added or removed without updating this number.
static_assert(OutputField::Count == 47, "the catalogue record has 47 fields");

namespace {

// Gives only `Any` fields the type name "Object"; every other kind, Text included, becomes
// "String".
QString typeNameOf(FieldKind kind)
{
    return kind == FieldKind::Any ? QStringLiteral("Object") : QStringLiteral("String");
}

std::vector<FieldDescriptor> outputFieldTable()
{
    return {
#define CATALOGUE_OUTPUT_DESCRIPTOR(prop, Prop, Kind)                                              \
    FieldDescriptor{QStringLiteral(#prop), FieldKind::Kind, typeNameOf(FieldKind::Kind), true},
        CATALOGUE_OUTPUT_FIELDS(CATALOGUE_OUTPUT_DESCRIPTOR)
#undef CATALOGUE_OUTPUT_DESCRIPTOR
    };
}

} // namespace

EntityClass& _Super_Output::entity()
{
    static EntityClass entity(QStringLiteral("Output"), outputFieldTable());
    return entity;
}

_Super_Output::_Super_Output() : RecordBase(entity())
{
    m_model = std::make_unique<_OutputEntityMetadata>(this);
    setMetadata(m_model.get());
}

_Super_Output::~_Super_Output() = default;

_OutputEntityMetadata* _Super_Output::_model() const
{
    return m_model.get();
}

} // namespace catalogue
