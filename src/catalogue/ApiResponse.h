#pragma once

#include "catalogue/_Super_ApiResponse.h"

#include <QJsonObject>

namespace catalogue {

class ApiResponse;
using ApiResponsePtr = std::shared_ptr<ApiResponse>;

// The typed list reply of the catalogue API: the header `api` and `output`, the page's
// records in reply order.
class ApiResponse final : public _Super_ApiResponse {
    Q_OBJECT

public:
    ApiResponse() = default;

    // A reply set from a decoded reply object: an `output` array becomes a list of records in
    // its order (elements that are no objects are left out), a missing or null `output`
    // stays absent, and any other `output` (the API's error object, a number) fails with
    // "value of output must be a collection".
    static platform::core::Result<ApiResponsePtr> fromJson(const QJsonObject& object);

    // Serialization-alias hooks; they register nothing.
    static void _initRemoteClassAlias() {}
    static void initRemoteClassAliasSingleChild() {}
};

} // namespace catalogue
