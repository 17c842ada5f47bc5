#include "catalogue/Api.h"

namespace catalogue {

ApiPtr Api::fromJson(const QJsonObject& object)
{
    auto record = std::make_shared<Api>();
    // No field of a header rejects a JSON value, so this cannot fail.
    (void)record->assignJson(object);
    return record;
}

} // namespace catalogue
