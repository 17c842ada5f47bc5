#pragma once

#include "platform/core/Observable.h"

#include <QList>
#include <QObject>
#include <QStringList>

// Records, in delivery order, the "propertyChange" events of a record and of its metadata
// companion, as "record:<name>" and "metadata:<name>", with the events themselves.
class RecordEventLog final {
public:
    void watch(platform::core::Observable* source, const QString& label)
    {
        m_connections << QObject::connect(
            source, &platform::core::Observable::propertyChange,
            [this, label](const platform::core::PropertyChangeEvent& e) {
                m_names << label + QLatin1Char(':') + e.property;
                m_events << e;
            });
    }

    ~RecordEventLog()
    {
        for (const auto& connection : m_connections) {
            QObject::disconnect(connection);
        }
    }

    const QStringList& names() const { return m_names; }
    const QList<platform::core::PropertyChangeEvent>& events() const { return m_events; }
    // The last event of that property, or an empty one.
    platform::core::PropertyChangeEvent last(const QString& property) const
    {
        for (auto it = m_events.crbegin(); it != m_events.crend(); ++it) {
            if (it->property == property) {
                return *it;
            }
        }
        return {};
    }
    int count(const QString& labelledName) const { return int(m_names.count(labelledName)); }
    void clear()
    {
        m_names.clear();
        m_events.clear();
    }

private:
    QStringList m_names;
    QList<platform::core::PropertyChangeEvent> m_events;
    QList<QMetaObject::Connection> m_connections;
};
