#pragma once

#include "catalogue/_Super_Api.h"

#include <QJsonObject>

namespace catalogue {

// The header of the catalogue's list replies (`total`, `current_page`), and the shape of a
// reply whose `output` is one catalogue record.
class Api final : public _Super_Api {
    Q_OBJECT

public:
    Api() = default;

    // A record set from a decoded reply (or header) object. A nested `api` or `output` that is
    // no object stays absent.
    static ApiPtr fromJson(const QJsonObject& object);

    // Serialization-alias hooks; they register nothing.
    static void _initRemoteClassAlias() {}
    static void initRemoteClassAliasSingleChild() {}
};

} // namespace catalogue
