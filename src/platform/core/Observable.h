#pragma once

#include "platform/core/PropertyChangeEvent.h"

#include <QObject>

namespace platform::core {

// Base of every observable object: sends "propertyChange" synchronously, only when a value
// really changes. Listeners may set properties again from inside their handler (re-entrant:
// each change is delivered in the order it happened, with the values of that change).
class Observable : public QObject {
    Q_OBJECT

public:
    explicit Observable(QObject* parent = nullptr) : QObject(parent) {}

signals:
    void propertyChange(const platform::core::PropertyChangeEvent& event);

protected:
    // Stores value into field and reports the change; returns false (and sends nothing) when
    // the value is equal to the one held.
    template<typename T>
    bool assignProperty(const QString& name, T& field, const T& value) {
        if (field == value) {
            return false;
        }
        T old = std::move(field);
        field = value;
        dispatchPropertyChange(name, QVariant::fromValue(old), QVariant::fromValue(value));
        return true;
    }

    void dispatchPropertyChange(const QString& name, const QVariant& oldValue,
                                const QVariant& newValue) {
        emit propertyChange(PropertyChangeEvent{PropertyChangeEvent::PROPERTY_CHANGE, name,
                                                oldValue, newValue});
    }
};

} // namespace platform::core
