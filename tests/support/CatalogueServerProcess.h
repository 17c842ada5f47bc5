#pragma once

// Starts server/catalogue-server as a child process for a test, header-only.
//
//     testsupport::CatalogueServerProcess server;            // the fixture catalogue
//     QVERIFY2(server.start(), qPrintable(server.failure()));
//     request.setUrl(QUrl(server.origin() + "/api.php"));
//     ...
//     QTRY_COMPARE(server.requestLog().size(), 2);             // one JSON object per request
//
// The binary comes from the compile definition CATALOGUE_SERVER_BINARY, else from
// $TUTORIALS_BINARY_DIR/server/catalogue-server. The server runs with --log-requests, so
// requestLog() shows every request as {"http", "path", "params"}, key and token masked.

#include <QByteArray>
#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace testsupport {

class CatalogueServerProcess final {
public:
    // The key of the fixture catalogue under tests/support/catalogue-fixture.
    static QString fixtureApiKey() { return QStringLiteral("00112233445566778899aabbccddeeff"); }

    static QString fixtureRoot()
    {
        return qEnvironmentVariable("TUTORIALS_SOURCE_DIR") +
               QStringLiteral("/tests/support/catalogue-fixture");
    }

    static QString binary()
    {
#ifdef CATALOGUE_SERVER_BINARY
        return QStringLiteral(CATALOGUE_SERVER_BINARY);
#else
        return qEnvironmentVariable("TUTORIALS_BINARY_DIR") +
               QStringLiteral("/server/catalogue-server");
#endif
    }

    explicit CatalogueServerProcess(QString root = fixtureRoot(), QString apiKey = fixtureApiKey())
        : m_root(std::move(root)), m_apiKey(std::move(apiKey))
    {
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
    }
    ~CatalogueServerProcess()
    {
        stop();
    }
    CatalogueServerProcess(const CatalogueServerProcess&) = delete;
    CatalogueServerProcess& operator=(const CatalogueServerProcess&) = delete;

    // Starts the server on a free port and waits for its "listening on" line.
    bool start(int timeoutMs = 10000)
    {
        QStringList arguments{QStringLiteral("--root"), m_root, QStringLiteral("--port"),
                              QStringLiteral("0"), QStringLiteral("--log-requests")};
        if (!m_apiKey.isEmpty()) {
            arguments << QStringLiteral("--api-key") << m_apiKey;
        }
        m_process.start(binary(), arguments);
        if (!m_process.waitForStarted(timeoutMs)) {
            m_failure =
                QStringLiteral("cannot start %1: %2").arg(binary(), m_process.errorString());
            return false;
        }
        const QRegularExpression listening(
            QStringLiteral("^listening on (http://127\\.0\\.0\\.1:\\d+)$"));
        QDeadlineTimer deadline(timeoutMs);
        while (!deadline.hasExpired()) {
            while (m_process.canReadLine()) {
                const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
                const auto match = listening.match(line);
                if (match.hasMatch()) {
                    m_origin = match.captured(1);
                    return true;
                }
            }
            if (m_process.state() != QProcess::Running) {
                m_failure = QStringLiteral("the server ended: ") +
                            QString::fromUtf8(m_process.readAllStandardError());
                return false;
            }
            m_process.waitForReadyRead(100);
        }
        m_failure = QStringLiteral("no \"listening on\" line in time");
        return false;
    }

    void stop()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    // "http://127.0.0.1:PORT", the site root.
    const QString& origin() const
    {
        return m_origin;
    }
    const QString& failure() const
    {
        return m_failure;
    }
    quint16 port() const
    {
        return quint16(m_origin.section(QLatin1Char(':'), -1).toUInt());
    }

    // Every request logged so far, oldest first.
    const QList<QJsonObject>& requestLog()
    {
        while (m_process.canReadLine()) {
            const QJsonDocument line = QJsonDocument::fromJson(m_process.readLine());
            if (line.isObject()) {
                m_log.append(line.object());
            }
        }
        return m_log;
    }
    void clearLog()
    {
        requestLog();
        m_log.clear();
    }

private:
    QString m_root;
    QString m_apiKey;
    QProcess m_process;
    QString m_origin;
    QString m_failure;
    QList<QJsonObject> m_log;
};

} // namespace testsupport
