#pragma once

#include "Catalogue.h"
#include "FormParameters.h"

#include <QHttpServer>
#include <QHttpServerResponse>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>

class QHttpServerRequest;

namespace catalogueserver {

// The catalogue web site on 127.0.0.1: "token.php" hands out tokens for the API key,
// "api.php" answers the four catalogue methods, "quorvex/load.php" sends a recording as Base64
// text, and every other GET path is a file of the catalogue's "site/" folder. Paths in the
// catalogue's records are relative to the site; replies carry them as absolute addresses on
// this server's own origin.
class CatalogueServer final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(CatalogueServer)

public:
    // Largest request body taken; a larger one is refused with 413 before it is read.
    static constexpr qint64 MAX_BODY_BYTES = 1024 * 1024;

    CatalogueServer(Catalogue catalogue, QString apiKey, QObject* parent = nullptr);

    // Listens on 127.0.0.1; port 0 picks a free one. Returns the port, or 0 on failure.
    quint16 listen(quint16 port);
    // "http://127.0.0.1:PORT", valid once listening.
    QString origin() const;

    // Called once per request with a one-line description; the values of "key" and "token"
    // are masked so that no secret reaches a log, and long values are cut short.
    void setRequestLogger(std::function<void(const QString&)> logger);

private:
    QHttpServerResponse handle(const QHttpServerRequest& request);
    QHttpServerResponse token(const FormParameters& parameters);
    // The token is one this run of the server handed out.
    bool isIssued(const QString& token) const;
    QHttpServerResponse api(const FormParameters& parameters);
    QHttpServerResponse load(const FormParameters& parameters);
    QHttpServerResponse staticFile(const QString& urlPath);

    QJsonObject listReply(const QList<QJsonObject>& records, qint64 page, int total) const;
    QJsonObject withAbsolutePaths(QJsonObject record) const;
    // The file under the site folder that a decoded URL path names, or an empty text when it
    // names none (outside the folder, missing, or not a regular file).
    QString fileForPath(const QString& urlPath) const;
    void logRequest(const QHttpServerRequest& request, const FormParameters& parameters) const;

    QHttpServer m_server;
    Catalogue m_catalogue;
    QString m_apiKey;
    // Signs the tokens of this run.
    QByteArray m_tokenSecret;
    quint16 m_port = 0;
    std::function<void(const QString&)> m_logger;
};

} // namespace catalogueserver
