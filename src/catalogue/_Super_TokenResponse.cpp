/*
 * Describes the token reply as a record with a single checked text field, using one entity shared
 * by all such records.
 */
#include "catalogue/_Super_TokenResponse.h"

#include "catalogue/_TokenResponseEntityMetadata.h"

namespace catalogue {

EntityClass& _Super_TokenResponse::entity()
{
    static EntityClass entity(
        QStringLiteral("TokenResponse"),
        {{QStringLiteral("token"), FieldKind::Text, QStringLiteral("String"), true}});
    return entity;
}

_Super_TokenResponse::_Super_TokenResponse() : RecordBase(entity())
{
    // Each record makes its own companion and owns it; the base is only handed the pointer.
    m_model = std::make_unique<_TokenResponseEntityMetadata>(this);
    setMetadata(m_model.get());
}

_Super_TokenResponse::~_Super_TokenResponse() = default;

_TokenResponseEntityMetadata* _Super_TokenResponse::_model() const
{
    return m_model.get();
}

} // namespace catalogue
