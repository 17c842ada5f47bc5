/*
 * Serves a catalogue over HTTP on the local machine: a token endpoint, an API for lists and
 * details, a loader that returns recordings as Base64, and the plain files of the site folder.
 * Connections enter through a TCP server that turns away announced oversized bodies, and requests
 * then reach handle, which gathers the parameters, logs them and picks the endpoint. A client
 * first trades its key for a token, which api checks by recomputing its hash. listen has to
 * succeed before replies are built, because the port is part of the addresses they contain.
 */
#include "CatalogueServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <algorithm>
#include <cctype>
#include <limits>

namespace catalogueserver {

namespace {

using Status = QHttpServerResponse::StatusCode;

// These are compared with the decoded request path exactly, so another case or a trailing slash
// leads to the static files instead.
const QString kTokenPath = QStringLiteral("/token.php");
const QString kApiPath = QStringLiteral("/api.php");
const QString kLoadPath = QStringLiteral("/quorvex/load.php");

// A recording sent by load.php is read whole into memory; larger files are refused.
constexpr qint64 kMaxLoadBytes = 64 * 1024 * 1024;
// A token is 8 random bytes and the first 8 bytes of their keyed hash, in hexadecimal.
constexpr qsizetype kTokenNonceBytes = 8;
// Together the two lengths make 16 bytes, which is the 32-character text that isIssued insists on.
constexpr qsizetype kTokenMacBytes = 8;
// A logged value longer than this is cut, with its length said.
constexpr qsizetype kMaxLoggedValue = 200;

// Computes an HMAC with SHA-256 and keeps its first bytes. The nonce is the message and the secret
// the key; token and isIssued must both go through here to agree.
QByteArray tokenMac(const QByteArray& secret, const QByteArray& nonce)
{
    return QMessageAuthenticationCode::hash(nonce, secret, QCryptographicHash::Sha256)
        .left(kTokenMacBytes);
}

// The response that refuses a request body over the cap, as raw bytes for a socket.
QByteArray tooLargeResponse()
{
    const QByteArray body = QByteArrayLiteral("Request body too large\n");
    return QByteArrayLiteral("HTTP/1.1 413 Payload Too Large\r\n"
                             "Content-Type: text/plain; charset=utf-8\r\n"
                             "Connection: close\r\n"
                             "Content-Length: ") +
           QByteArray::number(body.size()) + QByteArrayLiteral("\r\n\r\n") + body;
}

// Takes the connections of the HTTP server and, when a request's head announces a body over
// the cap, answers 413 and closes the connection before the body is read into memory. A body
// without a length in its head (chunked) is refused by the handler once it has arrived.
class BodyCappingTcpServer final : public QTcpServer {
public:
    BodyCappingTcpServer(qint64 maxBody, QObject* parent) : QTcpServer(parent), m_maxBody(maxBody)
    {
    }

protected:
    void incomingConnection(qintptr descriptor) override
    {
        // The socket is a child of this server, so it is destroyed with it at the latest.
        auto* socket = new QTcpSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        // Connected before the HTTP server's own handler, so it sees each request's head first.
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { inspect(socket); });
        // An override of incomingConnection has to queue the socket itself, or the HTTP server
        // would not learn of the connection.
        addPendingConnection(socket);
    }

private:
    void inspect(QTcpSocket* socket) const
    {
        // Once a refusal has begun to close the socket, further data arriving on it is ignored.
        if (socket->state() != QAbstractSocket::ConnectedState) {
            return;
        }
        // Peeking leaves the bytes in the buffer, so the HTTP server still reads the whole
        // request. A head that does not end within these 16 KiB is passed on without a verdict.
        const QByteArray start = socket->peek(16 * 1024);
        const qsizetype headEnd = start.indexOf("\r\n\r\n");
        // Only a request head at the start of what has arrived is read.
        if (headEnd < 0 || !std::isupper(static_cast<unsigned char>(start.at(0)))) {
            // An empty buffer also ends here, through the missing head end, before its first
            // character would be read.
            return;
        }
        for (const QByteArray& line : start.left(headEnd).split('\n')) {
            const QByteArray trimmed = line.trimmed();
            // Header names are matched without regard to case, and trimming has already removed
            // the carriage return.
            if (!trimmed.toLower().startsWith("content-length:")) {
                continue;
            }
            bool ok = false;
            // 15 is the length of the header name with its colon. A value that is no number is
            // refused like one that is too large.
            const qint64 length = trimmed.mid(15).trimmed().toLongLong(&ok);
            if (!ok || length > m_maxBody) {
                socket->write(tooLargeResponse());
                // Closes only after the pending bytes are written, so the client can still receive
                // the 413.
                socket->disconnectFromHost();
            }
            // The first length header decides; later ones are not looked at.
            return;
        }
    }

    qint64 m_maxBody;
};

// The API reports errors inside an ordinary 200 reply, so a client has to look for error_id under
// "output" and not at the status.
QJsonObject errorReply(const QString& id, const QString& message)
{
    return QJsonObject{
        {QStringLiteral("output"), QJsonObject{{QStringLiteral("error_id"), id},
                                               {QStringLiteral("error_message"), message}}}};
}

QHttpServerResponse plain(const QByteArray& text, Status status)
{
    return QHttpServerResponse(QByteArrayLiteral("text/plain; charset=utf-8"), text, status);
}

// A missing content type counts as a form, and the prefix match lets a charset suffix through.
bool isFormBody(const QHttpServerRequest& request)
{
    const QByteArray type = request.value(QByteArrayLiteral("Content-Type")).toLower();
    return type.isEmpty() || type.startsWith("application/x-www-form-urlencoded");
}

QString methodName(QHttpServerRequest::Method method)
{
    switch (method) {
    case QHttpServerRequest::Method::Get:
        return QStringLiteral("GET");
    case QHttpServerRequest::Method::Post:
        return QStringLiteral("POST");
    case QHttpServerRequest::Method::Head:
        return QStringLiteral("HEAD");
    case QHttpServerRequest::Method::Put:
        return QStringLiteral("PUT");
    case QHttpServerRequest::Method::Delete:
        return QStringLiteral("DELETE");
    default:
        return QStringLiteral("OTHER");
    }
}

// Recognises record paths that already name a full address, which withAbsolutePaths then leaves
// alone.
bool isAbsoluteAddress(const QString& text)
{
    return text.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
           text.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

// Compares without an early exit, so that the time taken says nothing about the key.
bool sameSecret(const QString& given, const QString& expected)
{
    const QByteArray a = given.toUtf8();
    const QByteArray b = expected.toUtf8();
    // Bits are only ever added to this value, so a length mismatch noted here cannot be cancelled
    // by the loop. The loop runs over the expected text and takes 0 for bytes the given one lacks.
    unsigned char difference = a.size() == b.size() ? 0 : 1;
    for (qsizetype i = 0; i < b.size(); ++i) {
        difference |= static_cast<unsigned char>(b.at(i) ^ (i < a.size() ? a.at(i) : 0));
    }
    return difference == 0;
}

// The 1-based page asked for: absent or not a positive number is page 1; a number too large
// for any count lies past the end of every list.
qint64 pageNumber(const std::optional<QString>& text)
{
    if (!text) {
        return 1;
    }
    const QString trimmed = text->trimmed();
    bool ok = false;
    const qint64 page = trimmed.toLongLong(&ok);
    if (ok) {
        return page >= 1 ? page : 1;
    }
    // The conversion fails for words and for overflow alike; digits alone mean overflow. So 0, -3
    // and abc give page 1, while a 30-digit number gives the largest value.
    const bool digits = !trimmed.isEmpty() && std::all_of(trimmed.begin(), trimmed.end(),
                                                          [](QChar c) { return c.isDigit(); });
    return digits ? std::numeric_limits<qint64>::max() : 1;
}

QString loggedValue(const QString& value)
{
    // A value of exactly 200 characters is still logged whole.
    if (value.size() <= kMaxLoggedValue) {
        return value;
    }
    return value.left(kMaxLoggedValue) +
           QStringLiteral("… (%1 characters)").arg(value.size());
}

} // namespace

CatalogueServer::CatalogueServer(Catalogue catalogue, QString apiKey, QObject* parent)
    : QObject(parent), m_catalogue(std::move(catalogue)), m_apiKey(std::move(apiKey)),
      m_tokenSecret(32, Qt::Uninitialized)
{
    // The secret is drawn anew for each server object, so tokens issued by an earlier run are not
    // accepted by a later one.
    QRandomGenerator::system()->generate(m_tokenSecret.begin(), m_tokenSecret.end());
    // No routes are registered here, so requests fall through to this handler and handle does all
    // the routing.
    m_server.setMissingHandler(
        [this](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
            handle(request).write(std::move(responder));
        });
}

// Returns the port in use, or 0 when listening fails. Passing 0 lets the system choose a free
// port, which is why the result is read back from the socket.
quint16 CatalogueServer::listen(quint16 port)
{
    auto* tcp = new BodyCappingTcpServer(MAX_BODY_BYTES, this);
    // Listening comes before binding, so after a failure the TCP server can be deleted while the
    // HTTP server knows nothing of it.
    if (!tcp->listen(QHostAddress::LocalHost, port)) {
        delete tcp;
        return 0;
    }
    m_server.bind(tcp);
    m_port = tcp->serverPort();
    return m_port;
}

// Uses the loopback host that listen binds to, and one that load accepts, so addresses built from
// it can be handed back to load.
QString CatalogueServer::origin() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

void CatalogueServer::setRequestLogger(std::function<void(const QString&)> logger)
{
    // An empty function switches logging off, since logRequest tests for it.
    m_logger = std::move(logger);
}

QHttpServerResponse CatalogueServer::handle(const QHttpServerRequest& request)
{
    const QString path = request.url().path(QUrl::FullyDecoded);
    const auto method = request.method();

    FormParameters parameters;
    // The query string is passed on still encoded, in the same form as a posted body, so that one
    // decoder handles both.
    parameters.addEncoded(request.url().query(QUrl::FullyEncoded).toUtf8());
    if (request.body().size() > MAX_BODY_BYTES) {
        // A body that came without its length announced: refused unread.
        logRequest(request, parameters);
        return plain(QByteArrayLiteral("Request body too large\n"), Status::PayloadTooLarge);
    }
    // A posted body of another type is not decoded; such a request has the parameters of its query
    // string alone.
    if (method == QHttpServerRequest::Method::Post && isFormBody(request)) {
        parameters.addEncoded(request.body());
    }
    // Logging comes before routing, so requests that are refused below show up as well.
    logRequest(request, parameters);

    // The answer to a HEAD carries no body, a refusal neither.
    const auto notAllowed = [method] {
        return plain(method == QHttpServerRequest::Method::Head
                         ? QByteArray()
                         : QByteArrayLiteral("Method not allowed\n"),
                     Status::MethodNotAllowed);
    };
    const bool getOrPost =
        method == QHttpServerRequest::Method::Get || method == QHttpServerRequest::Method::Post;
    // The three endpoints take GET and POST; any other path is a file and takes GET alone.
    if (path == kTokenPath || path == kApiPath || path == kLoadPath) {
        if (!getOrPost) {
            return notAllowed();
        }
        if (path == kTokenPath) {
            return token(parameters);
        }
        if (path == kApiPath) {
            return api(parameters);
        }
        return load(parameters);
    }
    if (method != QHttpServerRequest::Method::Get) {
        return notAllowed();
    }
    return staticFile(path);
}

QHttpServerResponse CatalogueServer::token(const FormParameters& parameters)
{
    const auto key = parameters.value(QStringLiteral("key"));
    // A missing key and a wrong one get the same reply.
    if (!key || !sameSecret(*key, m_apiKey)) {
        return errorReply(QStringLiteral("api.unable_to_find_api_key"),
                          QStringLiteral("Unable to find the API key."));
    }
    // Signed rather than stored: every token lasts for the server's run, and holding them
    // costs nothing however many are asked for.
    QByteArray nonce(kTokenNonceBytes, Qt::Uninitialized);
    QRandomGenerator::system()->generate(nonce.begin(), nonce.end());
    // The nonce goes in front of its hash, the order in which isIssued takes the token apart.
    const QString issued = QString::fromLatin1((nonce + tokenMac(m_tokenSecret, nonce)).toHex());
    return QJsonObject{{QStringLiteral("token"), issued}};
}

bool CatalogueServer::isIssued(const QString& token) const
{
    // fromHex skips characters that are not hexadecimal digits, so the lengths are checked and the
    // bytes are encoded again to compare with the text. Lower-casing the text first makes a token
    // in capitals acceptable too.
    const QByteArray bytes = QByteArray::fromHex(token.toLatin1());
    if (token.size() != 2 * (kTokenNonceBytes + kTokenMacBytes) ||
        bytes.size() != kTokenNonceBytes + kTokenMacBytes ||
        QString::fromLatin1(bytes.toHex()) != token.toLower()) {
        return false;
    }
    // Nothing is looked up: the hash is worked out again from the token's own first half and
    // compared with its second half.
    const QByteArray expected = tokenMac(m_tokenSecret, bytes.left(kTokenNonceBytes));
    return sameSecret(QString::fromLatin1(bytes.mid(kTokenNonceBytes).toHex()),
                      QString::fromLatin1(expected.toHex()));
}

QHttpServerResponse CatalogueServer::api(const FormParameters& parameters)
{
    // The token is checked before the method name, so an unknown method without a valid token is
    // reported as a token error.
    const auto token = parameters.value(QStringLiteral("token"));
    if (!token || !isIssued(*token)) {
        return errorReply(QStringLiteral("api.invalid_token"),
                          QStringLiteral("The token is missing, unknown or expired."));
    }
    const QString method = parameters.value(QStringLiteral("method")).value_or(QString());

    // Categories are not paged: the whole list goes out as page 1.
    if (method == QLatin1String("drawings.getCategories")) {
        return listReply(m_catalogue.categories(), 1, int(m_catalogue.categories().size()));
    }
    if (method == QLatin1String("drawings.getTutorialDetails")) {
        const auto videoId = parameters.value(QStringLiteral("videoId"));
        // A missing id ends in the same error as an unknown one. On success "output" holds a
        // single object, not an array as in the lists.
        const auto record = videoId ? m_catalogue.tutorial(*videoId) : std::nullopt;
        if (!record) {
            return errorReply(QStringLiteral("api.unable_to_find_tutorial"),
                              QStringLiteral("No tutorial has this id."));
        }
        return QJsonObject{{QStringLiteral("output"), withAbsolutePaths(*record)}};
    }
    const bool search = method == QLatin1String("drawings.searchTutorials");
    if (!search && method != QLatin1String("drawings.getTutorialsByCategory")) {
        return errorReply(QStringLiteral("api.unknown_method"),
                          QStringLiteral("The method is unknown."));
    }

    Catalogue::Query query;
    // Absent parameters stay unset here, which means no filter, except that an absent group brings
    // in the catalogue's default groups.
    query.categoryId = parameters.value(QStringLiteral("cat_id"));
    query.level = parameters.value(QStringLiteral("level"));
    query.group = parameters.value(QStringLiteral("group"));
    if (search) {
        // A search without a keyword falls back to an empty one and so returns the same tutorials
        // as a plain list.
        query.keyword = parameters.value(QStringLiteral("keyword")).value_or(QString());
    }
    // Only the text 1 switches an order on, and most_viewed wins when both are given.
    if (parameters.value(QStringLiteral("most_viewed")) == QStringLiteral("1")) {
        query.sort = Catalogue::Sort::MostViewed;
    } else if (parameters.value(QStringLiteral("most_commented")) == QStringLiteral("1")) {
        query.sort = Catalogue::Sort::MostCommented;
    }
    const QList<QJsonObject> found = m_catalogue.tutorials(query);
    const qint64 page = pageNumber(parameters.value(QStringLiteral("page")));
    const qint64 pageSize = std::max(1, m_catalogue.pageSize());
    // The page count is rounded up: 25 records at 10 a page make 3 pages, so page 3 holds the last
    // 5 and page 4 is empty. The test comes before the multiplication below, which would overflow
    // for the huge page that pageNumber can return.
    const bool pastTheEnd = page - 1 >= (qint64(found.size()) + pageSize - 1) / pageSize;
    const QList<QJsonObject> slice =
        pastTheEnd ? QList<QJsonObject>() : found.mid((page - 1) * pageSize, pageSize);
    // The total counts all matches, not just this page, and the page asked for is echoed even when
    // it lies past the end.
    return listReply(slice, page, int(found.size()));
}

// Expects a complete address of this very server in "path", and answers with the file's bytes as
// Base64 text.
QHttpServerResponse CatalogueServer::load(const FormParameters& parameters)
{
    const auto path = parameters.value(QStringLiteral("path"));
    if (!path || path->isEmpty()) {
        return plain(QByteArrayLiteral("No path given\n"), Status::BadRequest);
    }
    const QUrl url(*path, QUrl::StrictMode);
    const QString host = url.host();
    // An address without a port stands for port 80, so it passes just when the server itself
    // listens there.
    const bool ownOrigin =
        url.isValid() && url.scheme() == QLatin1String("http") && url.userInfo().isEmpty() &&
        (host == QLatin1String("127.0.0.1") || host == QLatin1String("localhost")) &&
        url.port(80) == m_port;
    if (!ownOrigin) {
        return plain(QByteArrayLiteral("Only files of this site can be loaded\n"),
                     Status::Forbidden);
    }
    const QString urlPath = url.path(QUrl::FullyDecoded);
    // The path is split after decoding, so dots written as percent codes are recognised as well.
    // fileForPath would turn these segments down too, but as not found; here the client gets a
    // 403.
    for (const QString& segment : urlPath.split(QLatin1Char('/'))) {
        if (segment == QLatin1String("..") || segment == QLatin1String(".")) {
            return plain(QByteArrayLiteral("Path outside the site\n"), Status::Forbidden);
        }
    }
    const QString file = fileForPath(urlPath);
    if (file.isEmpty()) {
        return plain(QByteArrayLiteral("Not found\n"), Status::NotFound);
    }
    QFile recording(file);
    // The size is checked before the file is opened and read, so a file over the limit costs no
    // memory.
    if (recording.size() > kMaxLoadBytes || !recording.open(QIODevice::ReadOnly)) {
        return plain(QByteArrayLiteral("Cannot read the recording\n"), Status::InternalServerError);
    }
    // Base64 turns three bytes into four characters, so the reply is about a third larger than the
    // file.
    return plain(recording.readAll().toBase64(), Status::Ok);
}

QHttpServerResponse CatalogueServer::staticFile(const QString& urlPath)
{
    const QString file = fileForPath(urlPath);
    if (file.isEmpty()) {
        return plain(QByteArrayLiteral("Not found\n"), Status::NotFound);
    }
    // The content type is derived from the file by Qt.
    return QHttpServerResponse::fromFile(file);
}

// Wraps records in the list form: the page number goes out as a text, the total as a number.
QJsonObject CatalogueServer::listReply(const QList<QJsonObject>& records, qint64 page,
                                       int total) const
{
    QJsonArray output;
    for (const QJsonObject& record : records) {
        output.append(withAbsolutePaths(record));
    }
    return QJsonObject{
        {QStringLiteral("api"), QJsonObject{{QStringLiteral("current_page"), QString::number(page)},
                                            {QStringLiteral("total"), total}}},
        {QStringLiteral("output"), output}};
}

// Works on its own copy, so the catalogue keeps the relative paths. Missing, empty and already
// absolute values stay as they are.
QJsonObject CatalogueServer::withAbsolutePaths(QJsonObject record) const
{
    for (const QString& key : {QStringLiteral("xml_file"), QStringLiteral("image_path")}) {
        const QJsonValue value = record.value(key);
        if (!value.isString() || value.toString().isEmpty() ||
            isAbsoluteAddress(value.toString())) {
            continue;
        }
        QString relative = value.toString();
        // Leading slashes go so that exactly one separates host and path: /rec/a b.xml ends in
        // /rec/a%20b.xml after the origin.
        while (relative.startsWith(QLatin1Char('/'))) {
            relative.remove(0, 1);
        }
        // Slashes are kept out of the encoding, as they must go on separating folders.
        const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(relative, "/"));
        record.insert(key, origin() + QLatin1Char('/') + encoded);
    }
    return record;
}

// Maps a decoded path to a regular file below the site folder, and returns an empty text for
// whatever does not lead to one. Both load and staticFile rely on it.
QString CatalogueServer::fileForPath(const QString& urlPath) const
{
    QStringList segments;
    for (const QString& segment : urlPath.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        // A backslash separates folders on Windows, so a segment holding one could stand for
        // several.
        if (segment == QLatin1String("..") || segment == QLatin1String(".") ||
            segment.contains(QLatin1Char('\\')) || segment.contains(QChar(0))) {
            return {};
        }
        segments.append(segment);
    }
    // The bare root names no file, and no index page is substituted for it.
    if (segments.isEmpty()) {
        return {};
    }
    // Resolved on each call, so a site folder created while the server runs is picked up; while it
    // is missing the result is empty.
    const QString siteRoot = QFileInfo(m_catalogue.sitePath()).canonicalFilePath();
    if (siteRoot.isEmpty()) {
        return {};
    }
    const QFileInfo info(siteRoot + QLatin1Char('/') + segments.join(QLatin1Char('/')));
    if (!info.isFile()) {
        return {};
    }
    // A link inside the site must not lead out of it.
    const QString canonical = info.canonicalFilePath();
    // The slash after the root matters: without it, a folder site-old beside site would pass as
    // being inside it.
    if (!canonical.startsWith(siteRoot + QLatin1Char('/'))) {
        return {};
    }
    return canonical;
}

void CatalogueServer::logRequest(const QHttpServerRequest& request,
                                 const FormParameters& parameters) const
{
    if (!m_logger) {
        return;
    }
    QJsonObject logged;
    for (const auto& [name, value] : parameters.items()) {
        // Of a repeated parameter, the first value is the one logged.
        if (logged.contains(name)) {
            continue;
        }
        // Keys and tokens are masked, but an empty one is shown empty, so the log still tells that
        // no value was sent.
        const bool secret = name == QLatin1String("key") || name == QLatin1String("token");
        logged.insert(name, secret && !value.isEmpty() ? QStringLiteral("***") : loggedValue(value));
    }
    const QJsonObject line{{QStringLiteral("http"), methodName(request.method())},
                           {QStringLiteral("path"), request.url().path(QUrl::FullyDecoded)},
                           {QStringLiteral("params"), logged}};
    // Compact JSON escapes line breaks inside values, so one request stays one line in the log.
    m_logger(QString::fromUtf8(QJsonDocument(line).toJson(QJsonDocument::Compact)));
}

} // namespace catalogueserver
