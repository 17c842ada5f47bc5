#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>

namespace platform::core {

// A plain event channel: listeners subscribe to a type text and get every event of that type
// sent through dispatchEvent, synchronously, in the order they subscribed, in the middle of the
// sender's call. A listener lives as long as the object it was added for.
class EventDispatcher final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EventDispatcher)

public:
    using Listener = std::function<void(const QVariant& event)>;

    explicit EventDispatcher(QObject* parent = nullptr) : QObject(parent) {}

    void addEventListener(const QString& type, QObject* context, Listener listener);
    void dispatchEvent(const QString& type, const QVariant& event = {});
    int listenerCount(const QString& type) const;

signals:
    void eventDispatched(const QString& type, const QVariant& event);

private:
    QHash<QString, int> m_counts;
};

} // namespace platform::core
