/*
 * Builds a reply record from decoded JSON; if assignJson fails, the caller gets its error and no
 * half-filled record.
 */
#include "catalogue/ApiResponse.h"

namespace catalogue {

platform::core::Result<ApiResponsePtr> ApiResponse::fromJson(const QJsonObject& object)
{
    auto record = std::make_shared<ApiResponse>();
    if (const auto assigned = record->assignJson(object); !assigned) {
        return platform::core::Error{assigned.error()};
    }
    return record;
}

} // namespace catalogue
