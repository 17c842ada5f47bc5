/*
 * Records analytics calls by turning each into a map of fields and passing it to append(), which
 * stamps it and adds it to the file as one line of JSON. The file is opened and closed again for
 * each record, so no handle is held between calls. Timed events also leave a running clock in
 * m_timedEvents, keyed by name, which the matching end call reads and removes.
 */
#include "platform/device/DesktopAnalytics.h"

#include "platform/core/UncaughtError.h"
#include "platform/device/Runtime.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

namespace platform::device {

DesktopAnalytics::DesktopAnalytics(const QString& filePath, QObject* parent)
    : Analytics(parent), m_filePath(filePath)
{
}

QString DesktopAnalytics::filePath() const
{
    if (!m_filePath.isEmpty()) {
        return m_filePath;
    }
    return QDir(Runtime::instance().storageDir()).filePath(FILE_NAME);
}

void DesktopAnalytics::startSession(const QString& appKey)
{
    m_sessionStarted = true;
    if (!appKey.isEmpty()) {
        // Registered before anything else is written, so that scrubSecrets() in logError() knows
        // the key from here on.
        platform::core::registerSecret(appKey);
    }
    // The key itself is a deployment secret: only whether one was given is kept.
    append(QStringLiteral("session"), {{QStringLiteral("hasAppKey"), !appKey.isEmpty()}});
}

void DesktopAnalytics::logEvent(const QString& name, const QVariantMap& params)
{
    append(QStringLiteral("event"),
           {{QStringLiteral("name"), name}, {QStringLiteral("params"), params}});
}

void DesktopAnalytics::logTimedEvent(const QString& name, const QVariantMap& params)
{
    QElapsedTimer timer;
    timer.start();
    // Insert replaces a clock of the same name, so logging a timed event twice restarts its
    // measurement.
    m_timedEvents.insert(name, timer);
    append(QStringLiteral("timedEvent"),
           {{QStringLiteral("name"), name}, {QStringLiteral("params"), params}});
}

void DesktopAnalytics::endTimedEvent(const QString& name, const QVariantMap& params)
{
    QVariantMap fields{{QStringLiteral("name"), name}, {QStringLiteral("params"), params}};
    const auto started = m_timedEvents.constFind(name);
    // An end without a matching start is still written, only without "durationMs". The elapsed
    // time is read before the erase, which invalidates the iterator.
    if (started != m_timedEvents.constEnd()) {
        fields.insert(QStringLiteral("durationMs"), started->elapsed());
        m_timedEvents.erase(started);
    }
    append(QStringLiteral("endTimedEvent"), fields);
}

void DesktopAnalytics::logError(const QString& errorId, const QString& message)
{
    const QString safe = platform::core::scrubSecrets(message);
    append(QStringLiteral("error"),
           {{QStringLiteral("id"), errorId}, {QStringLiteral("message"), safe}});
    const QByteArray report =
        QStringLiteral("Error report %1: %2\n").arg(errorId, safe).toLocal8Bit();
    std::fwrite(report.constData(), 1, static_cast<size_t>(report.size()), stderr);
    std::fflush(stderr);
}

void DesktopAnalytics::append(const QString& kind, const QVariantMap& fields)
{
    QJsonObject line = QJsonObject::fromVariantMap(fields);
    line.insert(QStringLiteral("time"),
                QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));
    // The time and kind go in after the caller's fields and would replace fields of the same name.
    // Event parameters sit nested under "params", so they cannot clash.
    line.insert(QStringLiteral("kind"), kind);

    const QString path = filePath();
    // Append mode creates a missing file but not a missing folder, so the folder is made first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        // Analytics never stops the app; the report is lost, and said so once per failure.
        qWarning("Analytics: cannot write %s", qPrintable(QFileInfo(path).fileName()));
        return;
    }
    file.write(QJsonDocument(line).toJson(QJsonDocument::Compact));
    file.write("\n");
}

} // namespace platform::device
