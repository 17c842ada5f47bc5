#pragma once

#include "catalogue/OutputList.h"
#include "catalogue/RecordBase.h"
#include "catalogue/RecordMacros.h"

#include <QMetaObject>

#include <memory>

namespace catalogue {

class _ApiResponseEntityMetadata;

// Index of each field of the list reply in its field table.
struct ApiResponseField final {
    enum Index : int { api, output, Count };
};

// Generated base of the list reply `ApiResponse`: its header `api` and its `output`, an
// observable list of catalogue records. Besides new values, any change of the held list's
// contents also re-checks `output` once its validity has been computed. Owns its metadata
// companion `_model`.
class _Super_ApiResponse : public RecordBase {
    Q_OBJECT

public:
    _Super_ApiResponse();
    ~_Super_ApiResponse() override;

    static EntityClass& entity();

    _ApiResponseEntityMetadata* _model() const;

    CATALOGUE_RECORD_FIELD(ApiResponseField, api, Api, ApiRecord)

    OutputListPtr output() const
    {
        return fieldAs<FieldKind::OutputCollection>(ApiResponseField::output);
    }
    // A list is stored as it is; the event goes out only when it is not the list held.
    void setOutput(const OutputListPtr& list);
    // A plain array is wrapped into a new list, which is stored.
    void setOutput(const QList<OutputPtr>& array);
    void setOutput(std::nullptr_t);
    // Any value: a list, an array (QList<OutputPtr> or a QVariantList of records) or nothing
    // as above; any other value fails with "value of output must be a collection" and
    // changes nothing.
    platform::core::Result<void> setOutput(const QVariant& value);

    CATALOGUE_RECORD_CHECK(ApiResponseField, api, Api, ApiRecord)
    CATALOGUE_RECORD_CHECK(ApiResponseField, output, Output, OutputCollection)

    // Serialization-alias hooks; they register nothing.
    static void initRemoteClassAliasSingle(const QString&) {}
    static void initRemoteClassAliasAllRelated() {}

protected:
    void fieldChanged(int index) override;

private:
    std::unique_ptr<_ApiResponseEntityMetadata> m_model;
    QMetaObject::Connection m_outputContents;
};

} // namespace catalogue
