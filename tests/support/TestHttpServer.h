/*
 * Serves canned replies on a free local port and keeps a record of what clients sent. Qt parses a
 * request, the nested Server passes it to TestHttpServer::handle, and that records it, looks up
 * the route by path, obtains a CannedReply and writes the HTTP text to the socket by hand. An
 * answered connection is then closed, so a client needs a new one for its next request. Requests
 * are handled from the event loop, so a test has to keep it running while it waits.
 */
#pragma once

// A small HTTP server on 127.0.0.1 for tests, header-only. Link the test with
// Qt6::HttpServer and Qt6::Network.
//
//     testsupport::TestHttpServer server;                       // listens on a free port
//     server.route("/token.php", testsupport::CannedReply::text(R"({"token":"t1"})"));
//     server.route("/api.php", [](const testsupport::ReceivedRequest& request) {
//         return testsupport::CannedReply::text(request.formValue("method").value_or(""));
//     });
//     request.setUrl(server.url("/api.php"));
//     ...
//     QTRY_COMPARE(server.count("/api.php"), 1);
//     QCOMPARE(server.requests().last().formValue("token"), QString("t1"));
//
// Paths without a route answer 404. Every request is recorded, routed or not.
// TestHttpServer(tls) speaks https with the given certificate and key (TestCertificate.h).

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QHttpServerRequest>
#include <QList>
#include <QPointer>
#include <QSslConfiguration>
#include <QString>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace testsupport {

// Decodes one value of an application/x-www-form-urlencoded text the way common server
// scripts do ("+" is a space, then %XX as UTF-8); nullopt when the name is absent.
inline std::optional<QString> decodeFormValue(const QByteArray& encoded, const QString& name)
{
    // "+" has to be replaced before the percent decoding; the other way round an encoded plus,
    // %2B, would end up as a space.
    const auto decode = [](QByteArray part) {
        part.replace('+', ' ');
        return QString::fromUtf8(QByteArray::fromPercentEncoding(part));
    };
    for (const QByteArray& pair : encoded.split('&')) {
        if (pair.isEmpty())
            continue;
        // Only the first "=" separates, so "a=b=c" gives the value "b=c".
        const qsizetype equals = pair.indexOf('=');
        const QByteArray rawName = equals < 0 ? pair : pair.left(equals);
        // The first match wins, and a name without "=" counts as present with a null string. For
        // "a=1&b&a=2", "a" gives "1", "b" a null string and "c" nullopt.
        if (decode(rawName) == name)
            return equals < 0 ? QString() : decode(pair.mid(equals + 1));
    }
    return std::nullopt;
}

// One request as the server received it.
struct ReceivedRequest {
    QByteArray method; // "GET", "POST", ...
    QString path;      // decoded path, "/api.php"
    QByteArray query;  // the query string as sent, without "?"
    QByteArray body;
    QList<std::pair<QByteArray, QByteArray>> headers;

    QByteArray header(const QByteArray& name) const
    {
        // Header names compare without regard to case, as HTTP requires; of a repeated header the
        // first value is returned.
        for (const auto& [key, value] : headers)
            if (key.compare(name, Qt::CaseInsensitive) == 0)
                return value;
        return {};
    }
    std::optional<QString> queryValue(const QString& name) const
    {
        return decodeFormValue(query, name);
    }
    std::optional<QString> bodyValue(const QString& name) const
    {
        return decodeFormValue(body, name);
    }
    // The body's value for a form POST, else the query's.
    std::optional<QString> formValue(const QString& name) const
    {
        // startsWith also accepts a type followed by parameters such as "; charset=utf-8". A name
        // missing from the form body is still looked up in the query.
        if (header("Content-Type").startsWith("application/x-www-form-urlencoded"))
            if (auto value = bodyValue(name))
                return value;
        return queryValue(name);
    }
};

// What the server does with a request.
struct CannedReply {
    enum class Action {
        Answer, // send status, headers and body
        Close,  // close the connection without a reply
        Hang,   // keep the connection open and never answer
    };

    Action action = Action::Answer;
    int status = 200;
    QByteArray body;
    QByteArray contentType = "text/plain; charset=utf-8";
    // Sent in addition to Content-Type and Content-Length, which handle() writes from the other
    // fields.
    QList<std::pair<QByteArray, QByteArray>> headers;
    int delayMs = 0; // answer (or close) this much later
    // Without it the body runs to the closing of the connection, its length unannounced.
    bool announceLength = true;

    static CannedReply text(const QString& text, int status = 200)
    {
        CannedReply reply;
        reply.status = status;
        reply.body = text.toUtf8();
        return reply;
    }
    static CannedReply bytes(const QByteArray& bytes, const QByteArray& contentType)
    {
        CannedReply reply;
        reply.body = bytes;
        reply.contentType = contentType;
        return reply;
    }
    static CannedReply statusOnly(int status)
    {
        return text(QStringLiteral("status %1").arg(status), status);
    }
    static CannedReply redirect(const QByteArray& location, int status = 302)
    {
        CannedReply reply = statusOnly(status);
        reply.headers.push_back({"Location", location});
        return reply;
    }
    static CannedReply close()
    {
        CannedReply reply;
        reply.action = Action::Close;
        return reply;
    }
    static CannedReply hang()
    {
        CannedReply reply;
        reply.action = Action::Hang;
        return reply;
    }
    CannedReply delayed(int ms) const
    {
        // Changes a copy, so one reply can serve several routes with different delays, as in
        // text("ok").delayed(50).
        CannedReply reply = *this;
        reply.delayMs = ms;
        return reply;
    }
};

using RequestHandler = std::function<CannedReply(const ReceivedRequest&)>;

class TestHttpServer final {
public:
    TestHttpServer() : m_server(std::make_unique<Server>(*this))
    {
        // Port 0 lets the system choose a free port. listen() returns the chosen one, or 0 on
        // failure, which is what isListening() tests.
        m_port = m_server->listen(QHostAddress::LocalHost, 0);
    }
    explicit TestHttpServer(const QSslConfiguration& tls)
        : m_server(std::make_unique<Server>(*this)), m_scheme(QStringLiteral("https"))
    {
        // Has to come before listen(), since the TLS setup applies to the listening that follows
        // it.
        m_server->sslSetup(tls);
        m_port = m_server->listen(QHostAddress::LocalHost, 0);
    }
    // The inner Server holds a reference to this very object, so a copy could not take it over.
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    bool isListening() const { return m_port != 0; }
    quint16 port() const { return m_port; }

    // "http://127.0.0.1:<port>" (https for a TLS server) followed by `pathAndQuery` (which
    // starts with "/").
    QUrl url(const QString& pathAndQuery = QStringLiteral("/")) const
    {
        return QUrl(root() + pathAndQuery);
    }
    QString root() const { return QStringLiteral("%1://127.0.0.1:%2").arg(m_scheme).arg(m_port); }

    // A path has one handler; routing it again replaces the earlier one, which lets a test change
    // the answer midway.
    void route(const QString& path, RequestHandler handler) { m_routes[path] = std::move(handler); }
    void route(const QString& path, const CannedReply& reply)
    {
        m_routes[path] = [reply](const ReceivedRequest&) { return reply; };
    }
    void unroute(const QString& path) { m_routes.remove(path); }

    const QList<ReceivedRequest>& requests() const { return m_requests; }
    int count(const QString& path) const
    {
        // Compares the decoded path alone: a request for "/api.php?x=1" counts under "/api.php".
        int n = 0;
        for (const ReceivedRequest& request : m_requests)
            n += request.path == path ? 1 : 0;
        return n;
    }
    void clearRequests() { m_requests.clear(); }

private:
    class Server final : public QAbstractHttpServer {
    public:
        explicit Server(TestHttpServer& owner) : m_owner(owner) {}

    protected:
        bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override
        {
            m_owner.handle(request, socket);
            // True tells Qt that the request is dealt with, so missingHandler is not called for it
            // as well and it is recorded once.
            return true;
        }
        void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override
        {
            m_owner.handle(request, socket);
        }

    private:
        TestHttpServer& m_owner;
    };

    static QByteArray methodName(QHttpServerRequest::Method method)
    {
        switch (method) {
        case QHttpServerRequest::Method::Get:
            return "GET";
        case QHttpServerRequest::Method::Put:
            return "PUT";
        case QHttpServerRequest::Method::Delete:
            return "DELETE";
        case QHttpServerRequest::Method::Post:
            return "POST";
        case QHttpServerRequest::Method::Head:
            return "HEAD";
        case QHttpServerRequest::Method::Options:
            return "OPTIONS";
        case QHttpServerRequest::Method::Patch:
            return "PATCH";
        default:
            return "OTHER";
        }
    }

    static QByteArray reasonPhrase(int status)
    {
        switch (status) {
        case 200:
            return "OK";
        case 204:
            return "No Content";
        case 301:
            return "Moved Permanently";
        case 302:
            return "Found";
        case 303:
            return "See Other";
        case 307:
            return "Temporary Redirect";
        case 400:
            return "Bad Request";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        case 503:
            return "Service Unavailable";
        default:
            // Clients go by the number, so codes not listed share a filler phrase: 418 is sent as
            // "418 Status".
            return "Status";
        }
    }

    void handle(const QHttpServerRequest& request, QTcpSocket* socket)
    {
        ReceivedRequest received;
        received.method = methodName(request.method());
        received.path = request.url().path();
        // Kept percent-encoded because decodeFormValue splits at "&" and "=" before it decodes; a
        // decoded %26 inside a value would be taken for a separator.
        received.query = request.url().query(QUrl::FullyEncoded).toLatin1();
        received.body = request.body();
        for (const auto& [key, value] : request.headers())
            received.headers.push_back({key, value});
        // Recorded before the handler runs, so the handler finds its own request last in
        // requests(), and requests that are closed or left hanging count too.
        m_requests.push_back(received);

        const auto route = m_routes.constFind(received.path);
        const CannedReply reply = route != m_routes.constEnd()
                                      ? (*route)(received)
                                      : CannedReply::text(QStringLiteral("not found"), 404);
        // The socket is left untouched and open; a delay set on such a reply has no effect.
        if (reply.action == CannedReply::Action::Hang)
            return;
        // The client may be gone before a delayed reply is due. QPointer turns null when the
        // socket is deleted, and the lambda then does nothing.
        QPointer<QTcpSocket> guarded(socket);
        // Captures the reply by value, since handle() has long returned when a delayed call runs.
        auto act = [guarded, reply] {
            if (!guarded)
                return;
            if (reply.action == CannedReply::Action::Answer) {
                QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' +
                                 reasonPhrase(reply.status) + "\r\n";
                out += "Content-Type: " + reply.contentType + "\r\n";
                // The size is in bytes, not characters: "é" is announced as 2. Without the header
                // the client reads until the connection closes.
                if (reply.announceLength)
                    out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
                for (const auto& [key, value] : reply.headers)
                    out += key + ": " + value + "\r\n";
                out += "Connection: close\r\n\r\n";
                out += reply.body;
                guarded->write(out);
                // Closes only after the pending bytes are written, whereas abort() below drops the
                // connection at once.
                guarded->disconnectFromHost();
            } else {
                guarded->abort();
            }
        };
        // With the socket as context object, the timer's call is dropped if the socket is
        // destroyed first.
        if (reply.delayMs > 0)
            QTimer::singleShot(reply.delayMs, socket, act);
        else
            act();
    }

    std::unique_ptr<Server> m_server;
    QString m_scheme = QStringLiteral("http");
    quint16 m_port = 0;
    QHash<QString, RequestHandler> m_routes;
    QList<ReceivedRequest> m_requests;
};

} // namespace testsupport
