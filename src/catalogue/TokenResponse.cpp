#include "catalogue/TokenResponse.h"

namespace catalogue {

TokenResponsePtr TokenResponse::fromJson(const QJsonObject& object)
{
    auto record = std::make_shared<TokenResponse>();
    (void)record->assignJson(object);
    return record;
}

} // namespace catalogue
