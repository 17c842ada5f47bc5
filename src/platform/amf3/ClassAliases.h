#pragma once

#include <QHash>
#include <QString>

namespace platform::amf3 {

// Maps the class aliases written in AMF3 traits to the class names the app uses, both ways.
// The app registers its aliases once at start-up on shared(); a Reader or Writer may also be
// given a registry of its own (tests do). An unregistered name passes through unchanged, so
// typed objects of unknown classes keep their name when written back.
class ClassAliases final {
public:
    ClassAliases() = default;

    // The registry used by readers and writers that are given none.
    static ClassAliases& shared();

    // Registers alias <-> className. A later registration of the same alias or class name
    // replaces the earlier pairing.
    void registerAlias(const QString& alias, const QString& className);
    void clear();

    bool hasAlias(const QString& alias) const { return m_classByAlias.contains(alias); }
    // The app's class name for an alias read from the wire (the alias itself when unknown).
    QString classNameFor(const QString& alias) const;
    // The alias to write for an app class name (the name itself when unknown).
    QString aliasFor(const QString& className) const;

private:
    QHash<QString, QString> m_classByAlias;
    QHash<QString, QString> m_aliasByClass;
};

} // namespace platform::amf3
