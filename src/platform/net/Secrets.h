#pragma once

#include <QString>

namespace platform::net {

// Replaces the values of "key=" and "token=" (also as "api_key=", any case) by "***", so that
// a URL or a message built from one can go to a log, an alert or an error dump.
QString scrubSecrets(const QString& text);

} // namespace platform::net
