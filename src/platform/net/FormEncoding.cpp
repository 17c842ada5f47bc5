/*
 * Joins name and value pairs in list order, repeated names included: ("a b", "1") and ("c", "")
 * give "a%20b=1&c=", and no pairs give nothing.
 */
#include "platform/net/FormEncoding.h"

#include <QUrl>

namespace platform::net {

QByteArray encodeForm(const FormVariables& variables)
{
    QByteArray encoded;
    for (const auto& [name, value] : variables) {
        if (!encoded.isEmpty())
            encoded += '&';
        encoded += QUrl::toPercentEncoding(name);
        encoded += '=';
        encoded += QUrl::toPercentEncoding(value);
    }
    return encoded;
}

} // namespace platform::net
