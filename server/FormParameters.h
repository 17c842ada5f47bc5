#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace catalogueserver {

// Named text parameters of one request, in arrival order: the query string first, then a
// form-encoded body. Decoding follows application/x-www-form-urlencoded ("+" is a space,
// "%2B" a plus sign); values are UTF-8.
class FormParameters final {
public:
    void addEncoded(const QByteArray& encoded);

    // The first value given under name, or nothing when the name was not sent.
    std::optional<QString> value(const QString& name) const;
    const QList<std::pair<QString, QString>>& items() const { return m_items; }

private:
    QList<std::pair<QString, QString>> m_items;
};

} // namespace catalogueserver
