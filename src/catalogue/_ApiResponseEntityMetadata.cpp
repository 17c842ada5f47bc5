#include "catalogue/_ApiResponseEntityMetadata.h"

namespace catalogue {

_ApiResponseEntityMetadata::_ApiResponseEntityMetadata(_Super_ApiResponse* value)
    : EntityMetadataBase(_Super_ApiResponse::entity(), value)
{
}

} // namespace catalogue
