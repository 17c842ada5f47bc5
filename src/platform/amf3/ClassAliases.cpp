/*
 * Keeps two hashes as mirror images of each other, so that a name can be looked up from either
 * side; every change must touch both.
 */
#include "platform/amf3/ClassAliases.h"

namespace platform::amf3 {

ClassAliases& ClassAliases::shared()
{
    static ClassAliases registry;
    return registry;
}

void ClassAliases::registerAlias(const QString& alias, const QString& className)
{
    // Stale partners go first to keep the pairing one to one: after A-X and B-Y, registering A-Y
    // drops X and B.
    const auto oldClass = m_classByAlias.constFind(alias);
    if (oldClass != m_classByAlias.cend())
        m_aliasByClass.remove(*oldClass);
    const auto oldAlias = m_aliasByClass.constFind(className);
    if (oldAlias != m_aliasByClass.cend())
        m_classByAlias.remove(*oldAlias);
    m_classByAlias.insert(alias, className);
    m_aliasByClass.insert(className, alias);
}

void ClassAliases::clear()
{
    m_classByAlias.clear();
    m_aliasByClass.clear();
}

QString ClassAliases::classNameFor(const QString& alias) const
{
    return m_classByAlias.value(alias, alias);
}

QString ClassAliases::aliasFor(const QString& className) const
{
    return m_aliasByClass.value(className, className);
}

} // namespace platform::amf3
