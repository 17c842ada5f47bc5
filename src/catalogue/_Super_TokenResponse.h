#pragma once

#include "catalogue/RecordBase.h"
#include "catalogue/RecordMacros.h"

#include <memory>

namespace catalogue {

class _TokenResponseEntityMetadata;

// Index of each field of the token reply in its field table.
struct TokenResponseField final {
    enum Index : int { token, Count };
};

// Generated base of the token reply: one checked text `token`. Owns its metadata companion
// `_model`.
class _Super_TokenResponse : public RecordBase {
    Q_OBJECT

public:
    _Super_TokenResponse();
    ~_Super_TokenResponse() override;

    static EntityClass& entity();

    _TokenResponseEntityMetadata* _model() const;

    CATALOGUE_RECORD_FIELD(TokenResponseField, token, Token, Text)
    CATALOGUE_RECORD_CHECK(TokenResponseField, token, Token, Text)

    // Serialization-alias hooks; they register nothing.
    static void initRemoteClassAliasSingle(const QString&) {}
    static void initRemoteClassAliasAllRelated() {}

private:
    std::unique_ptr<_TokenResponseEntityMetadata> m_model;
};

} // namespace catalogue
