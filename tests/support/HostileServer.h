#pragma once

// A catalogue site that answers every request badly, for the tests, header-only. Link
// Qt6::Network.
//
//     testsupport::HostileServer server;                          // 127.0.0.1, a free port
//     request.setUrl(server.url(testsupport::HostileServer::HugeWithLength, "/api.php"));
//
// The first segment of a path picks the way it misbehaves; the rest is free, so a site root of
// server.root(mode) gives token.php, api.php, load.php, recordings and thumbnails that all
// misbehave in that way. It speaks HTTP on raw sockets, so that it can lie about lengths, stop
// in the middle and dribble; large bodies are made as the client takes them, so the server
// itself stays small. hostile-server (tests/hostile) serves the same from a process of its own.

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>

namespace testsupport {

class HostileServer final : public QObject {
public:
    enum Mode {
        Garbage,           // 200 with 64 KiB of binary junk
        TruncatedJson,     // 200 with JSON cut off in the middle (the length fits the body)
        HugeWithLength,    // 200 announcing and streaming 300 MB
        HugeWithoutLength, // 200 streaming 300 MB with no length, ended by closing
        HugeChunked,       // 200 streaming 300 MB in chunks
        OneBytePerSecond,  // 200 announcing 1000 bytes, then one byte a second
        ClosedMidReply,    // 200 announcing 100000 bytes, closing after 5000
        Status500,         // 500 with a JSON error body
        RedirectLoop,      // 302 back to the same address, for ever
        RedirectToFile,    // 302 to a file: URL
        WrongJsonTypes,    // 200 with well-formed replies whose values have the wrong types
        LargeRecording,    // 200 with a valid compressed recording of millions of points
    };

    static const QStringList& modeNames()
    {
        static const QStringList names{
            QStringLiteral("garbage"),          QStringLiteral("truncated-json"),
            QStringLiteral("huge-with-length"), QStringLiteral("huge-without-length"),
            QStringLiteral("huge-chunked"),     QStringLiteral("one-byte-per-second"),
            QStringLiteral("closed-mid-reply"), QStringLiteral("status-500"),
            QStringLiteral("redirect-loop"),    QStringLiteral("redirect-to-file"),
            QStringLiteral("wrong-json-types"), QStringLiteral("large-recording")};
        return names;
    }
    static QString modeName(Mode mode) { return modeNames().at(int(mode)); }

    static constexpr qint64 HUGE_BYTES = 300LL * 1024 * 1024;
    static constexpr qint64 SLOW_BYTES = 1000;
    static constexpr qint64 CUT_ANNOUNCED = 100000;
    static constexpr qint64 CUT_SENT = 5000;

    // Makes the body of the large valid recording (a "dra" reply text); without one the mode
    // answers 404.
    using RecordingMaker = std::function<QByteArray()>;

    explicit HostileServer(QObject* parent = nullptr) : QObject(parent)
    {
        connect(&m_server, &QTcpServer::newConnection, this, &HostileServer::accept);
        m_server.listen(QHostAddress::LocalHost, 0);
    }

    bool listen(quint16 port)
    {
        m_server.close();
        return m_server.listen(QHostAddress::LocalHost, port);
    }
    bool isListening() const { return m_server.isListening(); }
    quint16 port() const { return m_server.serverPort(); }

    // "http://127.0.0.1:<port>/<mode>": a site root whose every path misbehaves the same way.
    QString root(Mode mode) const
    {
        return QStringLiteral("http://127.0.0.1:%1/%2").arg(port()).arg(modeName(mode));
    }
    QUrl url(Mode mode, const QString& rest = QStringLiteral("/x")) const
    {
        return QUrl(root(mode) + rest);
    }

    void setRecordingMaker(RecordingMaker maker) { m_recordingMaker = std::move(maker); }

    // Requests received so far, as "METHOD path" in arrival order.
    const QStringList& requests() const { return m_requests; }
    // Body bytes handed to the sockets, over all connections: how much a client let in.
    qint64 bodyBytesSent() const { return m_bodyBytesSent.load(); }
    int openConnections() const { return m_open; }
    void resetCounts()
    {
        m_requests.clear();
        m_bodyBytesSent = 0;
    }

private:
    struct Connection {
        QPointer<QTcpSocket> socket;
        QByteArray input;
        qint64 remaining = 0; // body bytes still to stream
        bool chunked = false;
        bool slow = false;
        std::unique_ptr<QTimer> timer;
    };

    static constexpr qint64 STREAM_CHUNK = 64 * 1024;
    static constexpr qint64 STREAM_BACKLOG = 256 * 1024;

    void accept()
    {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            auto connection = std::make_shared<Connection>();
            connection->socket = socket;
            ++m_open;
            connect(socket, &QTcpSocket::readyRead, this, [this, connection] { read(connection); });
            connect(socket, &QTcpSocket::bytesWritten, this,
                    [this, connection] { stream(connection); });
            connect(socket, &QTcpSocket::disconnected, this, [this, connection] {
                if (connection->timer) {
                    connection->timer->stop();
                }
                --m_open;
                connection->socket->deleteLater();
            });
        }
    }

    void read(const std::shared_ptr<Connection>& connection)
    {
        QTcpSocket* socket = connection->socket;
        if (!socket) {
            return;
        }
        connection->input += socket->readAll();
        const qsizetype headerEnd = connection->input.indexOf("\r\n\r\n");
        if (headerEnd < 0) {
            return;
        }
        const QList<QByteArray> lines = connection->input.left(headerEnd).split('\n');
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        qint64 bodyLength = 0;
        for (const QByteArray& line : lines) {
            if (line.toLower().startsWith("content-length:")) {
                bodyLength = line.mid(15).trimmed().toLongLong();
            }
        }
        if (connection->input.size() < headerEnd + 4 + bodyLength) {
            return; // the body is still coming
        }
        const QByteArray method = requestLine.value(0);
        const QUrl target(QString::fromLatin1(requestLine.value(1)));
        connection->input.clear();
        m_requests << QString::fromLatin1(method) + QLatin1Char(' ') + target.path();
        answer(connection, target);
    }

    void answer(const std::shared_ptr<Connection>& connection, const QUrl& target)
    {
        QTcpSocket* socket = connection->socket;
        const QString path = target.path();
        const QString modeText = path.section(QLatin1Char('/'), 1, 1);
        const int mode = modeNames().indexOf(modeText);
        switch (mode) {
        case Garbage: {
            QByteArray junk(64 * 1024, Qt::Uninitialized);
            QRandomGenerator generator(7);
            for (char& byte : junk) {
                byte = char(generator.bounded(256));
            }
            send(socket, 200, junk);
            break;
        }
        case TruncatedJson:
            send(socket, 200, truncatedJson(path));
            break;
        case HugeWithLength:
            head(socket, 200, "Content-Length: " + QByteArray::number(HUGE_BYTES) + "\r\n");
            connection->remaining = HUGE_BYTES;
            stream(connection);
            break;
        case HugeWithoutLength:
            head(socket, 200, {});
            connection->remaining = HUGE_BYTES;
            stream(connection);
            break;
        case HugeChunked:
            head(socket, 200, "Transfer-Encoding: chunked\r\n");
            connection->remaining = HUGE_BYTES;
            connection->chunked = true;
            stream(connection);
            break;
        case OneBytePerSecond:
            head(socket, 200, "Content-Length: " + QByteArray::number(SLOW_BYTES) + "\r\n");
            connection->remaining = SLOW_BYTES;
            connection->slow = true;
            connection->timer = std::make_unique<QTimer>();
            connect(connection->timer.get(), &QTimer::timeout, this, [this, connection] {
                if (!connection->socket || connection->remaining <= 0) {
                    connection->timer->stop();
                    return;
                }
                connection->socket->write("{");
                m_bodyBytesSent += 1;
                --connection->remaining;
            });
            connection->timer->start(1000);
            break;
        case ClosedMidReply:
            head(socket, 200, "Content-Length: " + QByteArray::number(CUT_ANNOUNCED) + "\r\n");
            socket->write(QByteArray(CUT_SENT, '['));
            m_bodyBytesSent += CUT_SENT;
            socket->flush();
            QTimer::singleShot(50, socket, [socket] { socket->abort(); });
            break;
        case Status500:
            send(socket, 500, R"({"error_id":"500","error_message":"Internal error"})");
            break;
        case RedirectLoop:
            head(socket, 302,
                 "Location: " + target.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority) +
                     "\r\nContent-Length: 0\r\n");
            socket->disconnectFromHost();
            break;
        case RedirectToFile:
            head(socket, 302, "Location: file:///etc/passwd\r\nContent-Length: 0\r\n");
            socket->disconnectFromHost();
            break;
        case WrongJsonTypes:
            send(socket, 200, wrongTypes(path));
            break;
        case LargeRecording:
            if (m_recordingMaker) {
                send(socket, 200, m_recordingMaker());
            } else {
                send(socket, 404, "no recording maker");
            }
            break;
        default:
            send(socket, 404, "no such mode");
            break;
        }
    }

    // Wrong types for what each address of the site should answer.
    static QByteArray wrongTypes(const QString& path)
    {
        if (path.endsWith(QLatin1String("/token.php"))) {
            return R"({"token":{"value":["t"]}})";
        }
        if (path.endsWith(QLatin1String("/load.php"))) {
            // The recording array with every slot of the wrong type: Base64 of zlib of AMF3.
            // AMF3: an array of ten dense slots, all strings "x".
            QByteArray amf3("\x09\x15\x01", 3);
            for (int i = 0; i < 10; ++i) {
                amf3 += QByteArray("\x06\x03x", 3);
            }
            return qCompress(amf3).mid(4).toBase64();
        }
        if (path.endsWith(QLatin1String(".txt"))) {
            return "data=" + QByteArray(2000, '@') + "&stepdata=" + QByteArray(100, '|');
        }
        if (path.endsWith(QLatin1String(".png")) || path.endsWith(QLatin1String(".jpg"))) {
            return R"({"image":[1,2,3]})";
        }
        return R"({"api":"none","output":[1,"two",null,[],{"video_id":7,"title":false,)"
               R"("xml_file":{"a":1},"image_path":[2]}],"total":"many"})";
    }

    static QByteArray truncatedJson(const QString& path)
    {
        if (path.endsWith(QLatin1String("/token.php"))) {
            return R"({"token":"abc)";
        }
        return R"({"output":[{"video_id":"2001","title":"Cut off","xml_file":"recordings/20)";
    }

    static QByteArray reason(int status)
    {
        switch (status) {
        case 200:
            return "OK";
        case 302:
            return "Found";
        case 404:
            return "Not Found";
        default:
            return "Internal Server Error";
        }
    }

    void head(QTcpSocket* socket, int status, const QByteArray& headers)
    {
        socket->write("HTTP/1.1 " + QByteArray::number(status) + ' ' + reason(status) + "\r\n" +
                      "Content-Type: text/plain\r\nConnection: close\r\n" + headers + "\r\n");
    }

    void send(QTcpSocket* socket, int status, const QByteArray& body)
    {
        head(socket, status, "Content-Length: " + QByteArray::number(body.size()) + "\r\n");
        socket->write(body);
        m_bodyBytesSent += body.size();
        socket->disconnectFromHost();
    }

    // Hands the socket more of a large body while the client keeps taking it.
    void stream(const std::shared_ptr<Connection>& connection)
    {
        QTcpSocket* socket = connection->socket;
        if (!socket || connection->slow || socket->state() != QAbstractSocket::ConnectedState) {
            return;
        }
        while (connection->remaining > 0 && socket->bytesToWrite() < STREAM_BACKLOG) {
            const qint64 size = std::min(STREAM_CHUNK, connection->remaining);
            const QByteArray chunk(size, 'A');
            if (connection->chunked) {
                socket->write(QByteArray::number(size, 16) + "\r\n" + chunk + "\r\n");
            } else {
                socket->write(chunk);
            }
            m_bodyBytesSent += size;
            connection->remaining -= size;
            if (connection->remaining == 0) {
                if (connection->chunked) {
                    socket->write("0\r\n\r\n");
                }
                socket->disconnectFromHost();
            }
        }
    }

    QTcpServer m_server;
    RecordingMaker m_recordingMaker;
    QStringList m_requests;
    std::atomic<qint64> m_bodyBytesSent{0};
    int m_open = 0;
};

// A HostileServer on a thread of its own, so that it sends as fast as the sockets take it,
// whatever the test's own event loop is doing.
class HostileServerThread final {
public:
    HostileServerThread()
    {
        m_thread.start();
        QMetaObject::invokeMethod(
            &m_anchor, [this] { m_server = new HostileServer; }, Qt::BlockingQueuedConnection);
    }
    ~HostileServerThread()
    {
        QMetaObject::invokeMethod(
            &m_anchor, [this] { delete m_server; }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    HostileServerThread(const HostileServerThread&) = delete;
    HostileServerThread& operator=(const HostileServerThread&) = delete;

    bool isListening() const { return m_server->isListening(); }
    QUrl url(HostileServer::Mode mode, const QString& rest = QStringLiteral("/x")) const
    {
        return m_server->url(mode, rest);
    }
    qint64 bodyBytesSent() const { return m_server->bodyBytesSent(); }

private:
    struct Anchor : QObject {
        explicit Anchor(QThread& thread) { moveToThread(&thread); }
    };
    QThread m_thread;
    Anchor m_anchor{m_thread};
    HostileServer* m_server = nullptr;
};

} // namespace testsupport
