#pragma once

#include "catalogue/Api.h"
#include "catalogue/ApiResponse.h"
#include "catalogue/TokenResponse.h"

namespace catalogue {

// The converted reply of one service call: the record of the operation's result type is set,
// the other two are empty.
struct ServiceResult final {
    ApiResponsePtr apiResponse;
    ApiPtr api;
    TokenResponsePtr tokenResponse;
};

} // namespace catalogue

Q_DECLARE_METATYPE(catalogue::ServiceResult)
