/*
 * Binds a companion to its token reply, using the same shared entity as the record.
 */
#include "catalogue/_TokenResponseEntityMetadata.h"

namespace catalogue {

_TokenResponseEntityMetadata::_TokenResponseEntityMetadata(_Super_TokenResponse* value)
    : EntityMetadataBase(_Super_TokenResponse::entity(), value)
{
}

} // namespace catalogue
