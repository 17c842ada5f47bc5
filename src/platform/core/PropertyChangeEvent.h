#pragma once

#include <QString>
#include <QVariant>

namespace platform::core {

// The "propertyChange" update event of an observable object: which property changed,
// from what, to what.
struct PropertyChangeEvent final {
    static inline const QString PROPERTY_CHANGE = QStringLiteral("propertyChange");

    QString type = PROPERTY_CHANGE;
    QString property;
    QVariant oldValue;
    QVariant newValue;
};

} // namespace platform::core

Q_DECLARE_METATYPE(platform::core::PropertyChangeEvent)
