/*
 * Builds catalogue records from reply JSON or stored AMF3 objects and writes them back to AMF3.
 * Both readers make a fresh record, let the base class walk its field table, and return the record
 * as a shared pointer. The three display fields lie outside that table: they travel through AMF3
 * here but are not read from JSON, and their setters report changes as property events.
 */
#include "catalogue/Output.h"

#include "platform/amf3/ClassAliases.h"

namespace catalogue {

OutputPtr Output::fromJson(const QJsonObject& object)
{
    auto record = std::make_shared<Output>();
    // Text and any-value fields take every JSON value, so this cannot fail.
    (void)record->assignJson(object);
    return record;
}

const QString& Output::className()
{
    static const QString name = QStringLiteral("Output");
    return name;
}

const QString& Output::classAlias()
{
    static const QString alias = QStringLiteral("output");
    return alias;
}

void Output::registerClassAlias(platform::amf3::ClassAliases& aliases)
{
    aliases.registerAlias(classAlias(), className());
}

platform::amf3::Value Output::toAmf3() const
{
    platform::amf3::Object object;
    object.className = className();
    object.dynamic = false;
    object.sealed = toAmf3Members();
    // The display members must be appended after the table fields, since the line above replaces
    // the whole list.
    object.sealed << platform::amf3::Member{QStringLiteral("selected"), m_selected}
                  << platform::amf3::Member{QStringLiteral("icon"),
                                            m_icon ? platform::amf3::Value(*m_icon)
                                                   : platform::amf3::Value::null()}
                  << platform::amf3::Member{QStringLiteral("isLoading"), m_isLoading};
    return object;
}

platform::core::Result<OutputPtr> Output::fromAmf3(const platform::amf3::Value& value)
{
    const platform::amf3::Object* object = value.object();
    if (!object) {
        return platform::core::Error{QStringLiteral("A stored catalogue record is no object.")};
    }
    auto record = std::make_shared<Output>();
    record->assignAmf3(*object);
    // A value of another type is skipped, so a stored number leaves `selected` at false.
    if (const auto* selected = object->find(QStringLiteral("selected"));
        selected && selected->isBool()) {
        record->setSelected(selected->toBool());
    }
    if (const auto* icon = object->find(QStringLiteral("icon"))) {
        record->setIcon(icon->isString() ? std::optional<QString>(icon->toString()) : std::nullopt);
    }
    if (const auto* loading = object->find(QStringLiteral("isLoading"));
        loading && loading->isBool()) {
        record->setIsLoading(loading->toBool());
    }
    return record;
}

void Output::setSelected(bool value)
{
    assignProperty(QStringLiteral("selected"), m_selected, value);
}

void Output::setIcon(const std::optional<QString>& value)
{
    // Absent and an empty text are different values here, so going from one to the other does send
    // an event.
    if (m_icon == value) {
        return;
    }
    // The member changes before the event goes out, so a listener that calls icon() already gets
    // the new path.
    const std::optional<QString> old = std::exchange(m_icon, value);
    dispatchPropertyChange(QStringLiteral("icon"), old ? QVariant(*old) : QVariant(),
                           value ? QVariant(*value) : QVariant());
}

void Output::setIsLoading(bool value)
{
    assignProperty(QStringLiteral("isLoading"), m_isLoading, value);
}

} // namespace catalogue
