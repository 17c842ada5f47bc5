/*
 * Describes the reply header record to the record base: one shared field table, created on first
 * use, and a metadata companion made for each record.
 */
#include "catalogue/_Super_Api.h"

#include "catalogue/Api.h"
#include "catalogue/Output.h"
#include "catalogue/_ApiEntityMetadata.h"

namespace catalogue {

void _Super_Api::initRemoteClassAliasAllRelated()
{
    Api::initRemoteClassAliasSingleChild();
    Output::initRemoteClassAliasSingleChild();
}

EntityClass& _Super_Api::entity()
{
    // The rows must stay in the order of ApiField, because accessors reach a field by index:
    // `total` is row 0 and `output` row 3.
    static EntityClass entity(
        QStringLiteral("Api"),
        {
            {QStringLiteral("total"), FieldKind::Int, QStringLiteral("int"), false},
            {QStringLiteral("current_page"), FieldKind::Text, QStringLiteral("String"), true},
            {QStringLiteral("api"), FieldKind::ApiRecord, API_TYPE_NAME, true},
            {QStringLiteral("output"), FieldKind::OutputRecord, OUTPUT_TYPE_NAME, true},
        });
    return entity;
}

_Super_Api::_Super_Api() : RecordBase(entity())
{
    // The base gets only a raw pointer; m_model keeps ownership.
    m_model = std::make_unique<_ApiEntityMetadata>(this);
    setMetadata(m_model.get());
}

_Super_Api::~_Super_Api() = default;

_ApiEntityMetadata* _Super_Api::_model() const
{
    return m_model.get();
}

} // namespace catalogue
