#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

namespace platform::device {

// The analytics service: a session started with an application key, named events with
// optional parameters, timed events, and error reports. Callers skip their events when
// isAvailable() is false.
class Analytics : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(Analytics)

public:
    explicit Analytics(QObject* parent = nullptr) : QObject(parent) {}

    virtual bool isAvailable() const = 0;
    virtual void startSession(const QString& appKey) = 0;
    virtual void logEvent(const QString& name, const QVariantMap& params = {}) = 0;
    virtual void logTimedEvent(const QString& name, const QVariantMap& params = {}) = 0;
    virtual void endTimedEvent(const QString& name, const QVariantMap& params = {}) = 0;
    virtual void logError(const QString& errorId, const QString& message) = 0;
};

} // namespace platform::device
