#pragma once

#include "catalogue/RecordBase.h"
#include "catalogue/RecordMacros.h"

#include <memory>

namespace catalogue {

class _ApiEntityMetadata;

// Index of each field of the reply header record in its field table.
struct ApiField final {
    enum Index : int { total, current_page, api, output, Count };
};

// Generated base of the reply header `Api`: `total` (a 32-bit integer without watcher or
// check), and the checked `current_page`, `api` (a nested header) and `output` (one
// catalogue record). Owns its metadata companion `_model`.
class _Super_Api : public RecordBase {
    Q_OBJECT

public:
    _Super_Api();
    ~_Super_Api() override;

    static EntityClass& entity();

    _ApiEntityMetadata* _model() const;

    qint32 total() const { return fieldAs<FieldKind::Int>(ApiField::total); }
    // Converted to 32 bits first: the fraction cut off, out-of-range values wrapped.
    void setTotal(double value) { assignField(ApiField::total, toInt32(value)); }
    CATALOGUE_RECORD_FIELD(ApiField, current_page, Current_page, Text)
    CATALOGUE_RECORD_FIELD(ApiField, api, Api, ApiRecord)
    CATALOGUE_RECORD_FIELD(ApiField, output, Output, OutputRecord)

    CATALOGUE_RECORD_CHECK(ApiField, current_page, Current_page, Text)
    CATALOGUE_RECORD_CHECK(ApiField, api, Api, ApiRecord)
    CATALOGUE_RECORD_CHECK(ApiField, output, Output, OutputRecord)

    // Serialization-alias hooks; they register nothing. The related one only runs the
    // (empty) child hooks of Api and Output.
    static void initRemoteClassAliasSingle(const QString&) {}
    static void initRemoteClassAliasAllRelated();

private:
    std::unique_ptr<_ApiEntityMetadata> m_model;
};

} // namespace catalogue
