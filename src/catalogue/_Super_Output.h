#pragma once

#include "catalogue/OutputFields.h"
#include "catalogue/RecordBase.h"
#include "catalogue/RecordMacros.h"

#include <memory>

namespace catalogue {

class _OutputEntityMetadata;

// Generated base of the catalogue record: the 47 fields (texts, and any JSON value for
// `resolution_x`, `resolution_y` and `duration`), each with its change event, its change
// watcher and its cached required-value check, and the record's metadata companion `_model`,
// which it owns. The field list is OutputFields.h.
class _Super_Output : public RecordBase {
    Q_OBJECT

public:
    _Super_Output();
    ~_Super_Output() override;

    // The entity shared by every catalogue record and companion.
    static EntityClass& entity();

    _OutputEntityMetadata* _model() const;

#define CATALOGUE_OUTPUT_ACCESSORS(prop, Prop, Kind)                                               \
    CATALOGUE_RECORD_FIELD(OutputField, prop, Prop, Kind)
    CATALOGUE_OUTPUT_FIELDS(CATALOGUE_OUTPUT_ACCESSORS)
#undef CATALOGUE_OUTPUT_ACCESSORS

    // Record side of the lazy validation, used by the companion and its validators.
#define CATALOGUE_OUTPUT_CHECKS(prop, Prop, Kind)                                                  \
    CATALOGUE_RECORD_CHECK(OutputField, prop, Prop, Kind)
    CATALOGUE_OUTPUT_FIELDS(CATALOGUE_OUTPUT_CHECKS)
#undef CATALOGUE_OUTPUT_CHECKS

    // Serialization-alias hooks: the record's alias is registered by the application.
    static void initRemoteClassAliasSingle(const QString&) {}
    static void initRemoteClassAliasAllRelated() {}

private:
    std::unique_ptr<_OutputEntityMetadata> m_model;
};

} // namespace catalogue
