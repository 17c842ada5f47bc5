#pragma once

#include "catalogue/EntityMetadataBase.h"
#include "catalogue/RecordMacros.h"
#include "catalogue/_Super_ApiResponse.h"

namespace catalogue {

// Metadata companion of one list reply (entity "ApiResponse"); `output` is its collection
// property, of element type "valueObjects.Output".
class _ApiResponseEntityMetadata final : public EntityMetadataBase {
    Q_OBJECT

public:
    explicit _ApiResponseEntityMetadata(_Super_ApiResponse* value);

    CATALOGUE_METADATA_PROPERTY(ApiResponseField, api, Api)
    CATALOGUE_METADATA_VALIDITY(ApiResponseField, api, Api)
    CATALOGUE_METADATA_PROPERTY(ApiResponseField, output, Output)
    CATALOGUE_METADATA_VALIDITY(ApiResponseField, output, Output)
};

} // namespace catalogue
