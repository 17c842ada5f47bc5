/*
 * Describes the list reply and keeps its validity in step with the list it holds. The setters turn
 * a list, an array or nothing into one stored list pointer, and fieldChanged then moves a single
 * subscription to the list now held. A later change inside that list reaches the companion through
 * this subscription.
 */
#include "catalogue/_Super_ApiResponse.h"

#include "catalogue/_ApiResponseEntityMetadata.h"

namespace catalogue {

EntityClass& _Super_ApiResponse::entity()
{
    static EntityClass entity(
        QStringLiteral("ApiResponse"),
        {
            {QStringLiteral("api"), FieldKind::ApiRecord, API_TYPE_NAME, true},
            {QStringLiteral("output"), FieldKind::OutputCollection,
             RecordBase::collectionTypeName(), true},
        },
        {{QStringLiteral("output"), OUTPUT_TYPE_NAME}});
    return entity;
}

_Super_ApiResponse::_Super_ApiResponse() : RecordBase(entity())
{
    m_model = std::make_unique<_ApiResponseEntityMetadata>(this);
    setMetadata(m_model.get());
}

_Super_ApiResponse::~_Super_ApiResponse()
{
    // Cut here because the lambda uses m_model, which is destroyed before QObject's own destructor
    // would drop the connection.
    QObject::disconnect(m_outputContents);
}

_ApiResponseEntityMetadata* _Super_ApiResponse::_model() const
{
    return m_model.get();
}

void _Super_ApiResponse::setOutput(const OutputListPtr& list)
{
    assignField(ApiResponseField::output, list);
}

void _Super_ApiResponse::setOutput(const QList<OutputPtr>& array)
{
    assignField(ApiResponseField::output, OutputList::fromArray(array));
}

void _Super_ApiResponse::setOutput(std::nullptr_t)
{
    assignField(ApiResponseField::output, OutputListPtr());
}

platform::core::Result<void> _Super_ApiResponse::setOutput(const QVariant& value)
{
    return assignVariant(ApiResponseField::output, value);
}

void _Super_ApiResponse::fieldChanged(int index)
{
    if (index != ApiResponseField::output) {
        return;
    }
    // Without this, a replaced list that is still alive elsewhere would go on invalidating this
    // record.
    QObject::disconnect(m_outputContents);
    // A null list leaves nothing connected.
    if (const OutputListPtr& list = output()) {
        m_outputContents = connect(list.get(), &OutputList::collectionChange, this,
                                   [this] { m_model->invalidateDependentOnOutput(); });
    }
}

} // namespace catalogue
