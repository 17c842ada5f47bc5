#pragma once

#include "platform/device/Analytics.h"

#include <QElapsedTimer>
#include <QHash>

namespace platform::device {

// Analytics written as JSON lines, one object per line, appended to a file (by default
// "analytics.jsonl" in the data folder). Each line has "time" (ISO 8601, UTC) and "kind"
// ("session", "event", "timedEvent", "endTimedEvent" or "error"), then "name" and "params",
// or "id" and "message" for errors; an ended timed event adds "durationMs". The application
// key is never written (and is kept out of every error report); error texts lose their
// key=/token= values and known secrets. Error reports also go to standard error.
class DesktopAnalytics final : public Analytics {
    Q_OBJECT

public:
    static inline const QString FILE_NAME = QStringLiteral("analytics.jsonl");

    // An empty path means FILE_NAME in Runtime's storage folder, resolved at each write.
    explicit DesktopAnalytics(const QString& filePath = {}, QObject* parent = nullptr);

    QString filePath() const;
    bool sessionStarted() const { return m_sessionStarted; }

    bool isAvailable() const override { return true; }
    void startSession(const QString& appKey) override;
    void logEvent(const QString& name, const QVariantMap& params = {}) override;
    void logTimedEvent(const QString& name, const QVariantMap& params = {}) override;
    void endTimedEvent(const QString& name, const QVariantMap& params = {}) override;
    void logError(const QString& errorId, const QString& message) override;

private:
    void append(const QString& kind, const QVariantMap& fields);

    QString m_filePath;
    bool m_sessionStarted = false;
    QHash<QString, QElapsedTimer> m_timedEvents;
};

} // namespace platform::device
