#include "catalogue/Output.h"

namespace catalogue {

OutputPtr Output::fromJson(const QJsonObject& object)
{
    auto record = std::make_shared<Output>();
    // Text and any-value fields take every JSON value, so this cannot fail.
    (void)record->assignJson(object);
    return record;
}

void Output::setSelected(bool value)
{
    assignProperty(QStringLiteral("selected"), m_selected, value);
}

void Output::setIcon(const std::optional<QString>& value)
{
    if (m_icon == value) {
        return;
    }
    const std::optional<QString> old = std::exchange(m_icon, value);
    dispatchPropertyChange(QStringLiteral("icon"), old ? QVariant(*old) : QVariant(),
                           value ? QVariant(*value) : QVariant());
}

void Output::setIsLoading(bool value)
{
    assignProperty(QStringLiteral("isLoading"), m_isLoading, value);
}

} // namespace catalogue
