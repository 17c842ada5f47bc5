#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

namespace platform::net {

// Named text values sent with a request, in the order they are sent.
using FormVariables = QList<std::pair<QString, QString>>;

// "name=value&name=value" with names and values percent-encoded as UTF-8; every byte outside
// the unreserved set (letters, digits, "-", ".", "_", "~") is escaped, so "+", "&", "=" and "/"
// arrive as themselves whatever the server's decoder does with "+".
QByteArray encodeForm(const FormVariables& variables);

} // namespace platform::net
