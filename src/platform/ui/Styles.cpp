#include "platform/ui/Styles.h"

#include <QHash>
#include <QObject>

namespace platform::ui {

namespace {

QHash<QByteArray, QVariant>& globals()
{
    static QHash<QByteArray, QVariant> values;
    return values;
}

} // namespace

QVariant Styles::get(const QObject* control, const char* name, const QVariant& fallback)
{
    for (const QObject* object = control; object; object = object->parent()) {
        const QVariant value = object->property(name);
        if (value.isValid()) {
            return value;
        }
    }
    const QVariant value = global(name);
    return value.isValid() ? value : fallback;
}

void Styles::setGlobal(const char* name, const QVariant& value)
{
    if (value.isValid()) {
        globals().insert(QByteArray(name), value);
    } else {
        globals().remove(QByteArray(name));
    }
}

QVariant Styles::global(const char* name)
{
    return globals().value(QByteArray(name));
}

} // namespace platform::ui
