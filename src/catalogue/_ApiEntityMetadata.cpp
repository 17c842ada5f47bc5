#include "catalogue/_ApiEntityMetadata.h"

namespace catalogue {

_ApiEntityMetadata::_ApiEntityMetadata(_Super_Api* value)
    : EntityMetadataBase(_Super_Api::entity(), value)
{
}

} // namespace catalogue
