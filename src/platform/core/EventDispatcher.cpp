/*
 * Sends each event through one Qt signal, where every listener's connection filters by type, and
 * keeps a separate count of listeners per type.
 */
#include "platform/core/EventDispatcher.h"

namespace platform::core {

void EventDispatcher::addEventListener(const QString& type, QObject* context, Listener listener)
{
    ++m_counts[type];
    connect(this, &EventDispatcher::eventDispatched, context,
            [type, listener = std::move(listener)](const QString& sent, const QVariant& event) {
                if (sent == type) {
                    listener(event);
                }
            });
    // The connection above ends with context, so its count must drop then too.
    connect(context, &QObject::destroyed, this, [this, type] { --m_counts[type]; });
}

void EventDispatcher::dispatchEvent(const QString& type, const QVariant& event)
{
    emit eventDispatched(type, event);
}

int EventDispatcher::listenerCount(const QString& type) const
{
    return m_counts.value(type);
}

} // namespace platform::core
