#pragma once

#include "catalogue/_Super_TokenResponse.h"

#include <QJsonObject>

namespace catalogue {

class TokenResponse;
using TokenResponsePtr = std::shared_ptr<TokenResponse>;

// The typed reply of the token endpoint.
class TokenResponse final : public _Super_TokenResponse {
    Q_OBJECT

public:
    TokenResponse() = default;

    // A reply set from a decoded reply object; without a `token` key the token stays absent.
    static TokenResponsePtr fromJson(const QJsonObject& object);

    // Serialization-alias hooks; they register nothing.
    static void _initRemoteClassAlias() {}
    static void initRemoteClassAliasSingleChild() {}
};

} // namespace catalogue
