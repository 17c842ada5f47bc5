/*
 * Splits an encoded query string or form body into decoded name and value pairs and appends them,
 * so repeated calls accumulate in call order.
 */
#include "FormParameters.h"

namespace catalogueserver {

namespace {

QString decodeComponent(QByteArray part)
{
    // Done before percent decoding, so that an escaped plus, "%2B", is not turned into a space.
    part.replace('+', ' ');
    return QString::fromUtf8(QByteArray::fromPercentEncoding(part));
}

} // namespace

void FormParameters::addEncoded(const QByteArray& encoded)
{
    for (const QByteArray& pair : encoded.split('&')) {
        if (pair.isEmpty()) {
            continue;
        }
        // Only the first "=" separates: "a=b=c" gives "a" the value "b=c".
        const qsizetype equals = pair.indexOf('=');
        const QByteArray name = equals < 0 ? pair : pair.left(equals);
        const QByteArray value = equals < 0 ? QByteArray() : pair.mid(equals + 1);
        m_items.append({decodeComponent(name), decodeComponent(value)});
    }
}

std::optional<QString> FormParameters::value(const QString& name) const
{
    for (const auto& [itemName, itemValue] : m_items) {
        if (itemName == name) {
            return itemValue;
        }
    }
    return std::nullopt;
}

} // namespace catalogueserver
