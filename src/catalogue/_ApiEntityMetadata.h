#pragma once

#include "catalogue/EntityMetadataBase.h"
#include "catalogue/RecordMacros.h"
#include "catalogue/_Super_Api.h"

namespace catalogue {

// Metadata companion of one reply header (entity "Api"). `total` has no validity block: only
// its availability and style.
class _ApiEntityMetadata final : public EntityMetadataBase {
    Q_OBJECT

public:
    explicit _ApiEntityMetadata(_Super_Api* value);

    CATALOGUE_METADATA_PROPERTY(ApiField, total, Total)
    CATALOGUE_METADATA_PROPERTY(ApiField, current_page, Current_page)
    CATALOGUE_METADATA_VALIDITY(ApiField, current_page, Current_page)
    CATALOGUE_METADATA_PROPERTY(ApiField, api, Api)
    CATALOGUE_METADATA_VALIDITY(ApiField, api, Api)
    CATALOGUE_METADATA_PROPERTY(ApiField, output, Output)
    CATALOGUE_METADATA_VALIDITY(ApiField, output, Output)
};

} // namespace catalogue
