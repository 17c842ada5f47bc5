#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>

namespace platform::device {

// The native side of one extension: answers named calls and reports outcomes as status
// events (a code and a level). Its context owns it; status events reach the context's
// listeners on a later turn of the event loop, as a device's would.
class NativeExtension : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(NativeExtension)

public:
    explicit NativeExtension(QObject* parent = nullptr) : QObject(parent) {}

    // Unknown names answer an invalid QVariant and do nothing.
    virtual QVariant call(const QString& name, const QVariantList& arguments) = 0;

signals:
    void status(const QString& code, const QString& level);
};

} // namespace platform::device
