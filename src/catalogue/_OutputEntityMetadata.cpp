#include "catalogue/_OutputEntityMetadata.h"

#include "catalogue/_Super_Output.h"

namespace catalogue {

_OutputEntityMetadata::_OutputEntityMetadata(_Super_Output* value)
    : EntityMetadataBase(_Super_Output::entity(), value)
{
}

} // namespace catalogue
