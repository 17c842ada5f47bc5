#include "catalogue/RequiredValidator.h"

#include "catalogue/RecordBase.h"

namespace catalogue {

RequiredValidator::RequiredValidator(RecordBase* record, int fieldIndex, QString requiredFieldError)
    : m_record(record), m_fieldIndex(fieldIndex), m_required(true),
      m_requiredFieldError(std::move(requiredFieldError))
{
}

std::optional<ValidationResults> RequiredValidator::validate(const FieldValue& value) const
{
    if (!m_record) {
        return std::nullopt;
    }
    ValidationResults results = m_record->doValidationFor(m_fieldIndex, value);
    if (results.isEmpty()) {
        return std::nullopt;
    }
    return results;
}

} // namespace catalogue
