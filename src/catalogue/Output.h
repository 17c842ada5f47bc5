#pragma once

#include "catalogue/_Super_Output.h"

#include "platform/amf3/Value.h"
#include "platform/core/Result.h"

#include <QJsonObject>

namespace platform::amf3 {
class ClassAliases;
}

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

    // Stored records are typed AMF3 objects of this class name, written under the alias
    // "output" once the application has registered it (registerClassAlias).
    static const QString& className();
    static const QString& classAlias();
    static void registerClassAlias(platform::amf3::ClassAliases& aliases);

    // A typed object: the 47 fields in field order (absent as null), then `selected`, `icon`
    // and `isLoading`, all sealed.
    platform::amf3::Value toAmf3() const;
    // A record from a stored object of this class, of the alias, or anonymous; members that
    // are missing keep their initial values. Anything but an object is refused.
    static platform::core::Result<OutputPtr> fromAmf3(const platform::amf3::Value& value);

private:
    bool m_selected = false;
    std::optional<QString> m_icon;
    bool m_isLoading = false;
};

} // namespace catalogue
