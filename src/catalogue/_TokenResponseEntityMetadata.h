#pragma once

#include "catalogue/EntityMetadataBase.h"
#include "catalogue/RecordMacros.h"
#include "catalogue/_Super_TokenResponse.h"

namespace catalogue {

// Metadata companion of one token reply (entity "TokenResponse").
class _TokenResponseEntityMetadata final : public EntityMetadataBase {
    Q_OBJECT

public:
    explicit _TokenResponseEntityMetadata(_Super_TokenResponse* value);

    CATALOGUE_METADATA_PROPERTY(TokenResponseField, token, Token)
    CATALOGUE_METADATA_VALIDITY(TokenResponseField, token, Token)
};

} // namespace catalogue
