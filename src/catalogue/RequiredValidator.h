#pragma once

#include "catalogue/RecordField.h"
#include "catalogue/ValidationResult.h"

#include <optional>

namespace catalogue {

class RecordBase;

// The required-value validator of one validated property. It runs the record's own field
// check and answers with no list when the value passes, otherwise with the check's failures
// in order. It adds no failure of its own: the record's check alone decides (only an absent
// value is missing; an empty text is present).
class RequiredValidator final {
public:
    RequiredValidator() = default;
    RequiredValidator(RecordBase* record, int fieldIndex, QString requiredFieldError);

    bool required() const { return m_required; }
    void setRequired(bool required) { m_required = required; }
    const QString& requiredFieldError() const { return m_requiredFieldError; }
    void setRequiredFieldError(const QString& message) { m_requiredFieldError = message; }

    std::optional<ValidationResults> validate(const FieldValue& value) const;

private:
    RecordBase* m_record = nullptr;
    int m_fieldIndex = -1;
    bool m_required = false;
    QString m_requiredFieldError;
};

} // namespace catalogue
