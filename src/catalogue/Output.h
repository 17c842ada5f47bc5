#pragma once

#include "catalogue/_Super_Output.h"

#include <QJsonObject>

namespace catalogue {

// The catalogue record of a category or a tutorial, with the three display fields the lists
// add: `selected` (the chosen category row), `icon` (the category's icon path, absent at
// first) and `isLoading` (the loading placeholder row). The display fields send
// "propertyChange" on a change and take no part in validation.
class Output final : public _Super_Output {
    Q_OBJECT

public:
    Output() = default;

    // A record whose fields are set from the keys of one reply item.
    static OutputPtr fromJson(const QJsonObject& object);

    bool selected() const { return m_selected; }
    void setSelected(bool value);
    std::optional<QString> icon() const { return m_icon; }
    void setIcon(const std::optional<QString>& value);
    bool isLoading() const { return m_isLoading; }
    void setIsLoading(bool value);

    // Serialization-alias hooks; they register nothing.
    static void _initRemoteClassAlias() {}
    static void initRemoteClassAliasSingleChild() {}

private:
    bool m_selected = false;
    std::optional<QString> m_icon;
    bool m_isLoading = false;
};

} // namespace catalogue
