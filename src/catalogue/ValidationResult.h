#pragma once

#include <QList>
#include <QString>

namespace catalogue {

// One finding of a record's field check: an error flag, the sub-field and error code (both
// empty here) and the message shown for it.
struct ValidationResult {
    bool isError = true;
    QString subField;
    QString errorCode;
    QString errorMessage;

    bool operator==(const ValidationResult&) const = default;
};

using ValidationResults = QList<ValidationResult>;

} // namespace catalogue
