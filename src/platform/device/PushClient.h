#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

namespace platform::device {

// The push-messaging service's client extension: one instance per process, told that the
// device is ready and then asked to register it; it answers with a granted token, a refused
// permission, or a notification received. A system without the extension answers
// isSupported() false and never sends anything.
class PushClient : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(PushClient)

public:
    explicit PushClient(QObject* parent = nullptr) : QObject(parent) {}

    virtual bool isSupported() const = 0;
    virtual void deviceReady() = 0;
    virtual void registerForPush() = 0;

signals:
    void tokenGranted(const QString& token);
    void permissionRefused(const QString& reason);
    void notificationReceived(const QVariantMap& payload);
};

} // namespace platform::device
