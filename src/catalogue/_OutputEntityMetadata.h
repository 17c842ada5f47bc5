#pragma once

#include "catalogue/EntityMetadataBase.h"
#include "catalogue/OutputFields.h"
#include "catalogue/RecordMacros.h"

namespace catalogue {

class _Super_Output;

// Metadata companion of one catalogue record (entity "Output"): the entity's description and,
// for each of the 47 fields, its validity block (see EntityMetadataBase).
class _OutputEntityMetadata final : public EntityMetadataBase {
    Q_OBJECT

public:
    explicit _OutputEntityMetadata(_Super_Output* value);

#define CATALOGUE_OUTPUT_METADATA(prop, Prop, Kind)                                                \
    CATALOGUE_METADATA_PROPERTY(OutputField, prop, Prop)                                           \
    CATALOGUE_METADATA_VALIDITY(OutputField, prop, Prop)
    CATALOGUE_OUTPUT_FIELDS(CATALOGUE_OUTPUT_METADATA)
#undef CATALOGUE_OUTPUT_METADATA
};

} // namespace catalogue
