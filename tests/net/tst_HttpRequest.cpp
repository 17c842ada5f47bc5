/*
 * Runs HTTP requests against servers on the local machine and checks both what reached the server
 * and which signal came back. A typical test sets up a route, builds a request, puts signal spies
 * on it before calling send(), and then lets the event loop run until a result or a fault arrives.
 * The plain server is a member made anew for each test row, so routes and logged requests do not
 * carry over. Two tests bring servers of their own, one speaking TLS and one giving oversized,
 * broken or looping replies. The TLS defaults and the network manager are process-wide, so the
 * tests that change them put them back.
 */
#include "platform/net/FormEncoding.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/NetworkAccess.h"
#include "platform/net/ReplyLimits.h"

#include "HostileServer.h"
#include "TestCertificate.h"
#include "TestHttpServer.h"

#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QSslConfiguration>
#include <QSslServer>
#include <QSslSocket>
#include <QTest>

#include <memory>

using platform::net::HttpRequest;
using testsupport::CannedReply;
using testsupport::HostileServer;
using testsupport::ReceivedRequest;
using testsupport::TestHttpServer;

// Test tables keep their cells by metatype, and QFETCH asks for them by the same type, so both
// types used as columns are declared here.
Q_DECLARE_METATYPE(CannedReply)
Q_DECLARE_METATYPE(HostileServer::Mode)

namespace {

// Holds characters that a wrong encoding would change: a bare plus can be read as a space, a bare
// ampersand ends the pair, and é takes two bytes in UTF-8.
const QString trickyValue = QStringLiteral("C++ & cats/é");

CannedReply echoValue(const ReceivedRequest& request)
{
    return CannedReply::text(
        request.formValue(QStringLiteral("v")).value_or(QStringLiteral("<none>")));
}

} // namespace

// The app's requests against a local server: encoding, outcomes, cancel and refusals.
class tst_HttpRequest final : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls this before each row, not once per test function. Tests read requests().at(0)
    // as their own first request, which holds only because the server starts with an empty log.
    void init()
    {
        m_server = std::make_unique<TestHttpServer>();
        QVERIFY(m_server->isListening());
    }
    // Runs after each row, also after a failed one. The requests that a test keeps on its stack
    // are gone by then, so the server outlives them.
    void cleanup() { m_server.reset(); }

    // A slot whose name ends in _data fills the table for the slot named before the suffix. QtTest
    // does not run it as a test of its own.
    void valueArrivesExactly_data();
    void valueArrivesExactly();
    void getKeepsTheQueryTheUrlAlreadyHas();
    void postIsFormEncoded();
    void replyIsUtf8Text();
    void theBodyComesBeforeItsText();
    void faults_data();
    void faults();
    void followsRedirectsWithinHttp_data();
    void followsRedirectsWithinHttp();
    void chainsOfRedirects_data();
    void chainsOfRedirects();
    void aRedirectFromHttpsToHttpIsRefused();
    void timeoutIsAFault();
    void oversizedReplyIsAFault();
    void hostileRepliesAreFaultsAndAreNotReadPastTheLimit_data();
    void hostileRepliesAreFaultsAndAreNotReadPastTheLimit();
    void eachKindOfReplyHasItsOwnLimit();
    void aLargeBodyIsHandedOverWithoutAJoin_data();
    void aLargeBodyIsHandedOverWithoutAJoin();
    void usesTheInjectedManager();
    void refusedUrlsFaultLater_data();
    void refusedUrlsFaultLater();
    void cancelDeliversNothing();
    void cancelDropsARefusalAlreadyQueued();
    void severalInFlightEachGetTheirOwnReply();
    void oneObjectDeliversEveryCallInFlight();
    void handlerMayDeleteTheRequest();
    void faultMessagesHoldNoSecret();

private:
    // Null while a _data slot runs, since init() comes after the table is built. Tables therefore
    // cannot ask for the server's address.
    std::unique_ptr<TestHttpServer> m_server;
};

void tst_HttpRequest::valueArrivesExactly_data()
{
    QTest::addColumn<HttpRequest::Method>("method");
    QTest::addColumn<QString>("value");
    const QStringList values{trickyValue, QStringLiteral("a+b=c&d"), QStringLiteral("100%"),
                             QStringLiteral(" spaces "), QStringLiteral("#?;,")};
    // Five values with two methods make ten rows. The value is passed as an argument and not as
    // the format, so the percent sign in "100%" is printed as it stands.
    for (const QString& value : values) {
        QTest::addRow("GET %s", qPrintable(value)) << HttpRequest::Method::Get << value;
        QTest::addRow("POST %s", qPrintable(value)) << HttpRequest::Method::Post << value;
    }
}

// Checks the value twice: as echoed back through the whole round trip, and as the server found it
// in the place where the method should have put it.
void tst_HttpRequest::valueArrivesExactly()
{
    QFETCH(HttpRequest::Method, method);
    QFETCH(QString, value);
    m_server->route(QStringLiteral("/echo"), echoValue);

    HttpRequest request(m_server->url(QStringLiteral("/echo")), method);
    request.setVariable(QStringLiteral("v"), value);
    QSignalSpy result(&request, &HttpRequest::result);
    QSignalSpy fault(&request, &HttpRequest::fault);
    request.send();

    // wait() returns true only for a signal emitted while it waits. This works because send()
    // returns before anything is delivered.
    QVERIFY(result.wait());
    QCOMPARE(fault.count(), 0);
    QCOMPARE(result.at(0).at(0).toString(), value);
    const ReceivedRequest& received = m_server->requests().at(0);
    QCOMPARE(received.method,
             method == HttpRequest::Method::Get ? QByteArray("GET") : QByteArray("POST"));
    // The echo reads the value from either place, so it would not notice a POST that put its
    // variables in the URL. This looks at the query and the body separately.
    if (method == HttpRequest::Method::Get)
        QCOMPARE(received.queryValue(QStringLiteral("v")), std::optional<QString>(value));
    else
        QCOMPARE(received.bodyValue(QStringLiteral("v")), std::optional<QString>(value));
}

void tst_HttpRequest::getKeepsTheQueryTheUrlAlreadyHas()
{
    m_server->route(QStringLiteral("/api.php"), CannedReply::text(QStringLiteral("{}")));
    // The %2B is the point of this URL. If the existing query were decoded and written back with a
    // bare plus, a form decoder would read "1 1" instead of "1+1".
    HttpRequest request(m_server->url(QStringLiteral("/api.php?fixed=1%2B1")),
                        HttpRequest::Method::Get);
    request.setVariables({{QStringLiteral("method"), QStringLiteral("drawings.getCategories")},
                          {QStringLiteral("page"), QStringLiteral("2")}});
    QSignalSpy result(&request, &HttpRequest::result);
    request.send();
    QVERIFY(result.wait());

    const ReceivedRequest& received = m_server->requests().at(0);
    QCOMPARE(received.queryValue(QStringLiteral("fixed")),
             std::optional<QString>(QStringLiteral("1+1")));
    QCOMPARE(received.queryValue(QStringLiteral("method")),
             std::optional<QString>(QStringLiteral("drawings.getCategories")));
    QCOMPARE(received.queryValue(QStringLiteral("page")),
             std::optional<QString>(QStringLiteral("2")));
    // With GET the variables belong in the query alone, next to the one already there, and nothing
    // is sent as a body.
    QVERIFY(received.body.isEmpty());
}

void tst_HttpRequest::postIsFormEncoded()
{
    m_server->route(QStringLiteral("/load.php"), CannedReply::text(QStringLiteral("ok")));
    HttpRequest request(m_server->url(QStringLiteral("/load.php")), HttpRequest::Method::Post);
    request.setVariable(QStringLiteral("path"), QStringLiteral("http://site/a b.dra"));
    QSignalSpy result(&request, &HttpRequest::result);
    request.send();
    QVERIFY(result.wait());

    const ReceivedRequest& received = m_server->requests().at(0);
    QVERIFY(received.header("Content-Type").startsWith("application/x-www-form-urlencoded"));
    // Compared byte for byte, because decoding would hide the choices made: the colon becomes %3A,
    // the slash %2F, and the space %20 rather than a plus.
    QCOMPARE(received.body, QByteArray("path=http%3A%2F%2Fsite%2Fa%20b.dra"));
    QVERIFY(received.query.isEmpty());
}

void tst_HttpRequest::replyIsUtf8Text()
{
    const QString text = QStringLiteral("{\"title\":\"Čaj ☕ & croissant\"}");
    m_server->route(QStringLiteral("/bom"),
                    CannedReply::bytes("\xEF\xBB\xBF" + text.toUtf8(), "application/json"));
    HttpRequest request(m_server->url(QStringLiteral("/bom")), HttpRequest::Method::Get);
    QSignalSpy result(&request, &HttpRequest::result);
    request.send();
    QVERIFY(result.wait());
    QCOMPARE(result.at(0).at(0).toString(), text);
}

void tst_HttpRequest::faults_data()
{
    QTest::addColumn<CannedReply>("reply");
    // A part of the fault message that must be present. Rows with QString() accept any message
    // that is not empty, because every string contains the empty one.
    QTest::addColumn<QString>("expected");
    QTest::newRow("500") << CannedReply::statusOnly(500) << QStringLiteral("500");
    QTest::newRow("404") << CannedReply::statusOnly(404) << QStringLiteral("404");
    // An error status wins over a body that looks usable: the JSON must not come out as a result.
    QTest::newRow("403 with a body")
        << CannedReply::text(QStringLiteral("{\"token\":\"x\"}"), 403) << QStringLiteral("403");
    QTest::newRow("connection closed") << CannedReply::close() << QString();
    QTest::newRow("redirect to file") << CannedReply::redirect("file:///etc/passwd") << QString();
    QTest::newRow("redirect to ftp") << CannedReply::redirect("ftp://127.0.0.1/x") << QString();
    // faults() serves this reply at /x, so the redirect points back at the address it came from.
    QTest::newRow("redirect loop") << CannedReply::redirect("/x") << QStringLiteral("loop");
}

// Each row must end in exactly one fault with a message, no result, and nothing left pending.
void tst_HttpRequest::faults()
{
    QFETCH(CannedReply, reply);
    QFETCH(QString, expected);
    m_server->route(QStringLiteral("/x"), reply);
    HttpRequest request(m_server->url(QStringLiteral("/x")), HttpRequest::Method::Get);
    QSignalSpy result(&request, &HttpRequest::result);
    QSignalSpy fault(&request, &HttpRequest::fault);
    request.send();

    QVERIFY(fault.wait());
    QCOMPARE(result.count(), 0);
    QCOMPARE(fault.count(), 1);
    const QString message = fault.at(0).at(0).toString();
    QVERIFY2(!message.isEmpty(), "a fault says what went wrong");
    QVERIFY2(message.contains(expected), qPrintable(message));
    // The count is already down once the fault has been delivered, so a failed request does not
    // stay listed as in flight.
    QCOMPARE(request.pendingCount(), 0);
}

void tst_HttpRequest::followsRedirectsWithinHttp_data()
{
    QTest::addColumn<QByteArray>("location");
    QTest::addColumn<int>("status");
    QTest::newRow("relative 302") << QByteArray("/moved") << 302;
    QTest::newRow("absolute 301") << QByteArray("absolute") << 301;
    QTest::newRow("307") << QByteArray("/moved") << 307;
}

void tst_HttpRequest::followsRedirectsWithinHttp()
{
    QFETCH(QByteArray, location);
    QFETCH(int, status);
    // The server's port is not known while the table is built, so the row carries the word
    // "absolute" and the full address is filled in here.
    if (location == "absolute")
        location = m_server->url(QStringLiteral("/moved")).toEncoded();
    m_server->route(QStringLiteral("/old"), CannedReply::redirect(location, status));
    m_server->route(QStringLiteral("/moved"), CannedReply::text(QStringLiteral("here")));
    HttpRequest request(m_server->url(QStringLiteral("/old")), HttpRequest::Method::Get);
    QSignalSpy result(&request, &HttpRequest::result);
    QSignalSpy fault(&request, &HttpRequest::fault);
    request.send();
    QVERIFY(result.wait());
    QCOMPARE(fault.count(), 0);
    QCOMPARE(result.at(0).at(0).toString(), QStringLiteral("here"));
}

void tst_HttpRequest::chainsOfRedirects_data()
{
    QTest::addColumn<int>("hops");
    QTest::addColumn<bool>("delivered");
    QTest::newRow("three") << 3 << true;
    // Ten redirects are followed and the eleventh is refused. The two rows sit on either side of
    // the limit, so moving it by one in either direction fails one of them.
    QTest::newRow("ten") << 10 << true;
    QTest::newRow("eleven") << 11 << false;
}

void tst_HttpRequest::chainsOfRedirects()
{
    QFETCH(int, hops);
    QFETCH(bool, delivered);
    // With 3 hops, /r0 leads to /r1, /r1 to /r2 and /r2 to /r3, and /r3 gives the text. The number
    // of redirects is thus exactly hops.
    for (int i = 0; i < hops; ++i) {
        m_server->route(QStringLiteral("/r%1").arg(i),
                        CannedReply::redirect(QStringLiteral("/r%1").arg(i + 1).toLatin1()));
    }
    m_server->route(QStringLiteral("/r%1").arg(hops), CannedReply::text(QStringLiteral("here")));
    HttpRequest request(m_server->url(QStringLiteral("/r0")), HttpRequest::Method::Post);
    request.setVariable(QStringLiteral("v"), QStringLiteral("1"));
    QSignalSpy result(&request, &HttpRequest::result);
    QSignalSpy fault(&request, &HttpRequest::fault);
    request.send();
    // Waits for whichever signal comes, so that a wrong outcome shows up in the checks below
    // rather than as a timeout.
    QTRY_COMPARE(result.count() + fault.count(), 1);
    if (delivered) {
        QCOMPARE(result.count(), 1);
        QCOMPARE(result.at(0).at(0).toString(), QStringLiteral("here"));
        // A POST answered by 302 goes on as a GET.
        QCOMPARE(m_server->requests().last().method, QByteArray("GET"));
    } else {
        QVERIFY2(fault.at(0).at(0).toString().contains(QStringLiteral("Too many redirects")),
                 qPrintable(fault.at(0).at(0).toString()));
    }
}

// A TLS server answers with a redirect to the plain server. The request must end in a fault that
// names the downgrade, and the plain address must never be asked for.
void tst_HttpRequest::aRedirectFromHttpsToHttpIsRefused()
{
    if (!QSslSocket::supportsSsl()) {
        QSKIP("no TLS on this system");
    }
    // An https site of its own (a certificate made for 127.0.0.1, trusted for this test only)
    // that sends every request on to the plain server.
    const testsupport::TestCertificate tls;
    QVERIFY2(tls.isValid(), qPrintable(tls.failure()));
    const QSslCertificate& certificate = tls.certificate();
    QSslServer secure;
    secure.setSslConfiguration(tls.serverConfiguration());
    QVERIFY(secure.listen(QHostAddress::LocalHost));
    // Worked out beforehand and copied into the inner handler, which runs later from the event
    // loop. The socket pointer is copied too, because the outer handler's variable is gone by
    // then.
    const QByteArray plain = m_server->url(QStringLiteral("/plain")).toEncoded();
    connect(&secure, &QSslServer::pendingConnectionAvailable, &secure, [&] {
        // One signal may stand for more than one waiting connection, so the queue is emptied each
        // time.
        while (QTcpSocket* socket = secure.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, socket, [socket, plain] {
                socket->readAll();
                socket->write("HTTP/1.1 302 Found\r\nLocation: " + plain +
                              "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                // Closes only after the bytes written above have gone out, so the client still
                // gets the whole reply.
                socket->disconnectFromHost();
            });
        }
    });
    m_server->route(QStringLiteral("/plain"), CannedReply::text(QStringLiteral("downgraded")));
    // This configuration applies to the whole process, so a copy is kept and the certificate is
    // added to another copy. The change must be in place before send(), or the handshake itself
    // would fail and the redirect would never be seen.
    const QSslConfiguration saved = QSslConfiguration::defaultConfiguration();
    QSslConfiguration trusting = saved;
    trusting.addCaCertificate(certificate);
    QSslConfiguration::setDefaultConfiguration(trusting);

    HttpRequest request(QUrl(QStringLiteral("https://127.0.0.1:%1/start").arg(secure.serverPort())),
                        HttpRequest::Method::Get);
    QSignalSpy result(&request, &HttpRequest::result);
    QSignalSpy fault(&request, &HttpRequest::fault);
    request.send();
    // The outcome is stored and checked later, because a failing QVERIFY leaves the function at
    // once and would skip restoring the TLS defaults.
    const bool faulted = fault.wait(10000);
    QSslConfiguration::setDefaultConfiguration(saved);
    // Drops kept connections, so that a later test cannot reuse one opened while the extra
    // certificate was accepted.
    platform::net::NetworkAccess::manager()->clearConnectionCache();
    QVERIFY(faulted);
    QCOMPARE(result.count(), 0);
    QVERIFY2(fault.at(0).at(0).toString().contains(QStringLiteral("https to http")),
             qPrintable(fault.at(0).at(0).toString()));
    // The fault alone does not show when the refusal came. A count of 0 shows that nothing was
    // sent in the clear before it.
    QCOMPARE(m_server->count(QStringLiteral("/plain")), 0);
}

void tst_HttpRequest::timeoutIsAFault()
{
    // The server accepts the request and never answers, so only the client's own timer can end it.
    // The message is expected to name the 150 ms set below, and the wait of 5 seconds leaves room
    // for a slow machine.
    m_server->route(QStringLiteral("/never"), CannedReply::hang());
    HttpRequest request(m_server->url(QStringLiteral("/never")), HttpRequest::Method::Get);
    request.setTimeout(std::chrono::milliseconds(150));
    QSignalSpy result(&request, &HttpRequest::result);
    QSignalSpy fault(&request, &HttpRequest::fault);
    request.send();
    QVERIFY(fault.wait(5000));
    QCOMPARE(result.count(), 0);
    QVERIFY2(fault.at(0).at(0).toString().contains(QStringLiteral("150 ms")),
             qPrintable(fault.at(0).at(0).toString()));
}

void tst_HttpRequest::oversizedReplyIsAFault()
{
    m_server->route(QStringLiteral("/big"), CannedReply::text(QString(4096, QLatin1Char('x'))));
    HttpRequest request(m_server->url(QStringLiteral("/big")), HttpRequest::Method::Get);
    // The body has 4096 bytes, four times this limit.
    request.setMaxReplyBytes(1024);
    QSignalSpy result(&request, &HttpRequest::result);
    QSignalSpy fault(&request, &HttpRequest::fault);
    request.send();
    QVERIFY(fault.wait());
    QCOMPARE(result.count(), 0);
}

void tst_HttpRequest::hostileRepliesAreFaultsAndAreNotReadPastTheLimit_data()
{
    // The most the server may hand over before the client stops it: the limit, plus what the
    // sockets and the read buffer hold on the way.
    constexpr qint64 limit = 1024 * 1024;
    constexpr qint64 onTheWay = 12 * 1024 * 1024;
    QTest::addColumn<HostileServer::Mode>("mode");
    QTest::addColumn<HttpRequest::Method>("method");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<qint64>("maxSent");
    // A POST, whose body makes Qt start it later, is bounded the same way.
    for (const HttpRequest::Method method : {HttpRequest::Method::Get, HttpRequest::Method::Post}) {
        const char* verb = method == HttpRequest::Method::Get ? "GET" : "POST";
        // An announced length can be refused on the headers, before any body is read, so this
        // bound leaves out the limit itself: 12 MiB here, against 13 MiB for the two rows that
        // follow.
        QTest::addRow("300 MB announced, %s", verb)
            << HostileServer::HugeWithLength << method << QStringLiteral("announced") << onTheWay;
        QTest::addRow("300 MB without a length, %s", verb)
            << HostileServer::HugeWithoutLength << method << QStringLiteral("limit")
            << limit + onTheWay;
        QTest::addRow("300 MB in chunks, %s", verb)
            << HostileServer::HugeChunked << method << QStringLiteral("limit") << limit + onTheWay;
    }
    // Qt sends the request again when the connection drops before it read anything.
    const HttpRequest::Method get = HttpRequest::Method::Get;
    // The bound leaves room for four such partial sends.
    QTest::newRow("closed mid-reply")
        << HostileServer::ClosedMidReply << get << QString() << 4 * HostileServer::CUT_SENT;
    QTest::newRow("500") << HostileServer::Status500 << get << QStringLiteral("Server replied 500")
                         << qint64(1024);
    // The bound counts body bytes only, and a chain of redirects should need none, hence zero.
    QTest::newRow("redirect loop")
        << HostileServer::RedirectLoop << get << QStringLiteral("Redirect loop") << qint64(0);
    QTest::newRow("redirect to file:")
        << HostileServer::RedirectToFile << get << QStringLiteral("\"file\"") << qint64(0);
}

void tst_HttpRequest::hostileRepliesAreFaultsAndAreNotReadPastTheLimit()
{
    QFETCH(HostileServer::Mode, mode);
    QFETCH(HttpRequest::Method, method);
    QFETCH(QString, expected);
    QFETCH(qint64, maxSent);
    testsupport::HostileServerThread server;
    QVERIFY(server.isListening());
    HttpRequest request(server.url(mode), method);
    request.setVariable(QStringLiteral("path"), QStringLiteral("/recordings/1.dra"));
    // The same 1 MiB as "limit" in the table, which is written separately. Change both together,
    // or the bounds there no longer fit.
    request.setMaxReplyBytes(1024 * 1024);
    QSignalSpy result(&request, &HttpRequest::result);
    QSignalSpy fault(&request, &HttpRequest::fault);
    request.send();

    QVERIFY(fault.wait(20000));
    QCOMPARE(result.count(), 0);
    // Give the server the time to push whatever the client still takes in.
    QTest::qWait(200);
    QVERIFY2(server.bodyBytesSent() <= maxSent,
             qPrintable(QStringLiteral("%1 bytes sent").arg(server.bodyBytesSent())));
    const QString message = fault.at(0).at(0).toString();
    QVERIFY2(message.contains(expected), qPrintable(message));
    // A refused redirect must be reported for its own reason, not as a plain status such as
    // "Server replied 302".
    QVERIFY2(!message.contains(QStringLiteral("Server replied 3")), qPrintable(message));
}

void tst_HttpRequest::eachKindOfReplyHasItsOwnLimit()
{
    // A reply of 12 MB is too long for a catalogue reply, and fine for a recording.
    const QByteArray body(12 * 1024 * 1024, 'r');
    m_server->route(QStringLiteral("/big"), CannedReply::bytes(body, "text/plain"));
    // No limit is set on this one, so the default applies. Together the two halves pin that
    // default below 12 MiB and the recording limit at 12 MiB or above.
    HttpRequest catalogue(m_server->url(QStringLiteral("/big")), HttpRequest::Method::Get);
    QSignalSpy refused(&catalogue, &HttpRequest::fault);
    catalogue.send();
    QVERIFY(refused.wait());

    HttpRequest recording(m_server->url(QStringLiteral("/big")), HttpRequest::Method::Get);
    recording.setMaxReplyBytes(platform::net::ReplyLimits::RECORDING);
    QSignalSpy taken(&recording, &HttpRequest::result);
    recording.send();
    QVERIFY(taken.wait());
    // Sizes can be compared because each byte is the ASCII letter r, which decodes to one
    // character.
    QCOMPARE(taken.at(0).at(0).toString().size(), body.size());
}

void tst_HttpRequest::aLargeBodyIsHandedOverWithoutAJoin_data()
{
    QTest::addColumn<bool>("announced");
    QTest::addColumn<int>("blocks");
    // An announced body is read into one block made for it on the headers; an unannounced one
    // comes in blocks of 1 MiB, joined by whoever takes it.
    QTest::newRow("length announced") << true << 1;
    // The body has 3 * 1048576 + 4321 = 3150049 bytes, which makes three full blocks and a last
    // one of 4321 bytes.
    QTest::newRow("no length") << false << 4;
}

void tst_HttpRequest::aLargeBodyIsHandedOverWithoutAJoin()
{
    QFETCH(bool, announced);
    QFETCH(int, blocks);
    QByteArray body(3 * 1024 * 1024 + 4321, Qt::Uninitialized);
    // Fills each byte with a letter that depends on its position: index 0 gives a, index 1 gives
    // p. The i / 4096 part shifts the pattern at each 4096 bytes, and the 1 MiB blocks differ from
    // each other, so a block that is lost or out of place fails the comparison.
    for (qsizetype i = 0; i < body.size(); ++i)
        body[i] = char('a' + (i * 7919 + i / 4096) % 26);
    CannedReply reply = CannedReply::bytes(body, "text/plain");
    reply.announceLength = announced;
    m_server->route(QStringLiteral("/large"), reply);
    HttpRequest request(m_server->url(QStringLiteral("/large")), HttpRequest::Method::Get);
    request.setMaxReplyBytes(platform::net::ReplyLimits::RECORDING);
    QSignalSpy received(&request, &HttpRequest::received);
    QSignalSpy text(&request, &HttpRequest::result);
    request.send();
    // The text comes after the bytes, so once it is here the other spy must already hold its one
    // entry.
    QVERIFY(text.wait());
    QCOMPARE(received.count(), 1);
    auto got = received.at(0).at(0).value<platform::net::ReplyBody>();
    QCOMPARE(got.size(), body.size());
    QCOMPARE(got.blocks().size(), blocks);
    QVERIFY(got.joined() == body);
    QVERIFY(text.at(0).at(0).toString().toLatin1() == body);
    // Must stay the last look at the content: take() hands the bytes over and leaves the body
    // empty, while joined() above left it as it was.
    QVERIFY(got.take() == body);
    QVERIFY(got.isEmpty());
}

void tst_HttpRequest::usesTheInjectedManager()
{
    m_server->route(QStringLiteral("/x"), CannedReply::text(QStringLiteral("x")));
    // Declared before the request, so it is destroyed after it.
    QNetworkAccessManager manager;
    QSignalSpy finished(&manager, &QNetworkAccessManager::finished);
    platform::net::NetworkAccess::setManager(&manager);
    HttpRequest request(m_server->url(QStringLiteral("/x")), HttpRequest::Method::Get);
    QSignalSpy result(&request, &HttpRequest::result);
    request.send();
    QVERIFY(result.wait());
    // Ends the use of the local manager before it goes out of scope. The last check confirms that
    // manager() no longer returns it.
    platform::net::NetworkAccess::setManager(nullptr);
    QCOMPARE(finished.count(), 1);
    QVERIFY(platform::net::NetworkAccess::manager() != &manager);
}

void tst_HttpRequest::refusedUrlsFaultLater_data()
{
    QTest::addColumn<QUrl>("url");
    QTest::newRow("file") << QUrl(QStringLiteral("file:///etc/passwd"));
    QTest::newRow("ftp") << QUrl(QStringLiteral("ftp://127.0.0.1/x"));
    // Has no scheme and no host, so there is nothing to send it to. The next row has an accepted
    // scheme but still no host.
    QTest::newRow("relative") << QUrl(QStringLiteral("tutorials/1.dra"));
    QTest::newRow("no host") << QUrl(QStringLiteral("http:///x"));
    QTest::newRow("data") << QUrl(QStringLiteral("data:text/plain,hello"));
    QTest::newRow("empty") << QUrl();
}

// A refusal takes the same road as a network error: send() returns first and the fault comes from
// the event loop. Callers can thus rely on no handler running in the middle of their own code.
void tst_HttpRequest::refusedUrlsFaultLater()
{
    QFETCH(QUrl, url);
    HttpRequest request(url, HttpRequest::Method::Post);
    QSignalSpy result(&request, &HttpRequest::result);
    QSignalSpy fault(&request, &HttpRequest::fault);
    request.send();
    QCOMPARE(fault.count(), 0); // never inside send()
    QVERIFY(fault.wait());
    QCOMPARE(result.count(), 0);
    QCOMPARE(fault.count(), 1);
}

void tst_HttpRequest::cancelDeliversNothing()
{
    // The cancelled replies are due 50 ms after their requests arrive, and the sentinel's 150 ms
    // after its own, which is sent later. When the sentinel's result is in, the other two would
    // have shown up.
    m_server->route(QStringLiteral("/slow"), CannedReply::text(QStringLiteral("late")).delayed(50));
    m_server->route(QStringLiteral("/fail"), CannedReply::statusOnly(500).delayed(50));
    m_server->route(QStringLiteral("/sentinel"),
                    CannedReply::text(QStringLiteral("done")).delayed(150));

    HttpRequest answered(m_server->url(QStringLiteral("/slow")), HttpRequest::Method::Get);
    HttpRequest failing(m_server->url(QStringLiteral("/fail")), HttpRequest::Method::Get);
    QSignalSpy answeredResult(&answered, &HttpRequest::result);
    QSignalSpy answeredFault(&answered, &HttpRequest::fault);
    QSignalSpy failingResult(&failing, &HttpRequest::result);
    QSignalSpy failingFault(&failing, &HttpRequest::fault);
    answered.send();
    failing.send();
    // Waits until both requests have reached the server, so that cancel() meets calls really in
    // flight and not ones still to be sent.
    QTRY_COMPARE(m_server->requests().size(), 2);
    answered.cancel();
    failing.cancel();
    QCOMPARE(answered.pendingCount(), 0);

    // A later request's reply shows that the event loop has moved past the cancelled ones.
    HttpRequest sentinel(m_server->url(QStringLiteral("/sentinel")), HttpRequest::Method::Get);
    QSignalSpy sentinelResult(&sentinel, &HttpRequest::result);
    sentinel.send();
    QVERIFY(sentinelResult.wait());
    QCOMPARE(answeredResult.count() + answeredFault.count(), 0);
    QCOMPARE(failingResult.count() + failingFault.count(), 0);

    // The object stays usable after a cancel.
    answered.send();
    // The spy was empty up to here, so entry 0 can only come from this second send().
    QVERIFY(answeredResult.wait());
    QCOMPARE(answeredResult.at(0).at(0).toString(), QStringLiteral("late"));
}

// The refusal is queued by send() and cancelled before the event loop has run. The second request
// queues its own refusal afterwards, so when that one arrives, the first would have come already.
void tst_HttpRequest::cancelDropsARefusalAlreadyQueued()
{
    HttpRequest request(QUrl(QStringLiteral("file:///etc/passwd")), HttpRequest::Method::Get);
    QSignalSpy fault(&request, &HttpRequest::fault);
    request.send();
    request.cancel();
    HttpRequest later(QUrl(QStringLiteral("ftp://x/y")), HttpRequest::Method::Get);
    QSignalSpy laterFault(&later, &HttpRequest::fault);
    later.send();
    QVERIFY(laterFault.wait());
    QCOMPARE(fault.count(), 0);
}

void tst_HttpRequest::severalInFlightEachGetTheirOwnReply()
{
    // The first requests are answered last.
    m_server->route(QStringLiteral("/echo"), [](const ReceivedRequest& request) {
        const int n = request.formValue(QStringLiteral("v")).value_or(QStringLiteral("0")).toInt();
        // Request 0 waits 150 ms and request 4 only 30 ms, so the replies come back in roughly the
        // reverse order. Matching replies to requests by order of arrival would fail.
        return echoValue(request).delayed((5 - n) * 30);
    });
    std::vector<std::unique_ptr<HttpRequest>> requests;
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    // The event loop does not run inside this loop, so the five calls are in flight together
    // before any reply is handled. Odd numbers go by POST and even ones by GET.
    for (int n = 0; n < 5; ++n) {
        auto request = std::make_unique<HttpRequest>(m_server->url(QStringLiteral("/echo")),
                                                     n % 2 ? HttpRequest::Method::Post
                                                           : HttpRequest::Method::Get);
        request->setVariable(QStringLiteral("v"), QString::number(n));
        spies.push_back(std::make_unique<QSignalSpy>(request.get(), &HttpRequest::result));
        request->send();
        requests.push_back(std::move(request));
    }
    for (int n = 0; n < 5; ++n) {
        QTRY_COMPARE(spies[n]->count(), 1);
        QCOMPARE(spies[n]->at(0).at(0).toString(), QString::number(n));
    }
}

// The variables are taken as they are at send(), so changing "v" afterwards does not touch the
// call already under way. Results come in order of arrival, which puts "fast" before "slow".
void tst_HttpRequest::oneObjectDeliversEveryCallInFlight()
{
    m_server->route(QStringLiteral("/echo"), [](const ReceivedRequest& request) {
        const bool slow = request.formValue(QStringLiteral("v")) == QStringLiteral("slow");
        return echoValue(request).delayed(slow ? 150 : 0);
    });
    HttpRequest request(m_server->url(QStringLiteral("/echo")), HttpRequest::Method::Get);
    QSignalSpy result(&request, &HttpRequest::result);
    request.setVariable(QStringLiteral("v"), QStringLiteral("slow"));
    request.send();
    request.setVariable(QStringLiteral("v"), QStringLiteral("fast"));
    request.send();
    QCOMPARE(request.pendingCount(), 2);
    QTRY_COMPARE(result.count(), 2);
    QCOMPARE(result.at(0).at(0).toString(), QStringLiteral("fast"));
    QCOMPARE(result.at(1).at(0).toString(), QStringLiteral("slow"));
    QCOMPARE(request.pendingCount(), 0);
}

// A body comes as its bytes first, then as text; a handler of the bytes may delete the
// request, and then no text follows.
void tst_HttpRequest::theBodyComesBeforeItsText()
{
    // The closing 0xFF byte cannot occur in UTF-8. The bytes must arrive with it and the byte
    // order mark intact, while the text loses the mark and shows U+FFFD for the bad byte.
    const QByteArray body = "\xEF\xBB\xBF" + QStringLiteral("Čaj").toUtf8() + "\xff";
    m_server->route(QStringLiteral("/raw"), CannedReply::bytes(body, "text/plain"));
    HttpRequest request(m_server->url(QStringLiteral("/raw")), HttpRequest::Method::Get);
    QStringList order;
    connect(&request, &HttpRequest::received, this, [&](const platform::net::ReplyBody& bytes) {
        order << QStringLiteral("bytes ") + bytes.joined().toHex();
    });
    connect(&request, &HttpRequest::result, this,
            [&](const QString& text) { order << QStringLiteral("text ") + text; });
    request.send();
    QTRY_COMPARE(order.size(), 2);
    QCOMPARE(order.at(0), QStringLiteral("bytes ") + body.toHex());
    QCOMPARE(order.at(1), QStringLiteral("text ") + HttpRequest::textOf(body));
    // Ties textOf() to a fixed string. Without this the check before it would pass even if both
    // sides were wrong in the same way.
    QCOMPARE(HttpRequest::textOf(body), QStringLiteral("Čaj") + QChar(0xfffd));

    auto* deleted =
        new HttpRequest(m_server->url(QStringLiteral("/raw")), HttpRequest::Method::Get);
    bool texted = false;
    // Deletes the sender while its signal is still being emitted. After emitting received, the
    // request must therefore find out whether it still exists before it touches its members or
    // emits the text.
    connect(deleted, &HttpRequest::received, this, [deleted] { delete deleted; });
    connect(deleted, &HttpRequest::result, this, [&texted] { texted = true; });
    QPointer<HttpRequest> watch(deleted);
    deleted->send();
    QTRY_VERIFY(!watch);
    // Allows a text sent by mistake some time to show up; checking right after the deletion could
    // miss it.
    QTest::qWait(50);
    QVERIFY(!texted);
}

// Deletes the request from inside its own result handler, then does the same in a fault handler,
// since a refused URL is delivered without any network reply. The flags are local because the
// request is gone when they are checked.
void tst_HttpRequest::handlerMayDeleteTheRequest()
{
    m_server->route(QStringLiteral("/x"), CannedReply::text(QStringLiteral("x")));
    auto* request = new HttpRequest(m_server->url(QStringLiteral("/x")), HttpRequest::Method::Get);
    bool delivered = false;
    connect(request, &HttpRequest::result, this, [&delivered, request] {
        delivered = true;
        delete request;
    });
    request->send();
    QTRY_VERIFY(delivered);

    auto* refused = new HttpRequest(QUrl(QStringLiteral("file:///x")), HttpRequest::Method::Get);
    bool faulted = false;
    connect(refused, &HttpRequest::fault, this, [&faulted, refused] {
        faulted = true;
        delete refused;
    });
    refused->send();
    QTRY_VERIFY(faulted);
}

// A fault message may name the call, here by its "method" value, so that a log shows which one
// failed. Neither the query already in the URL nor the value of another variable may appear in it.
void tst_HttpRequest::faultMessagesHoldNoSecret()
{
    m_server->route(QStringLiteral("/api.php"), CannedReply::statusOnly(500));
    HttpRequest request(m_server->url(QStringLiteral("/api.php?key=0123456789abcdef")),
                        HttpRequest::Method::Get);
    request.setVariables({{QStringLiteral("method"), QStringLiteral("drawings.searchTutorials")},
                          {QStringLiteral("token"), QStringLiteral("s3cr3t-t0ken")}});
    QSignalSpy fault(&request, &HttpRequest::fault);
    request.send();
    QVERIFY(fault.wait());
    const QString message = fault.at(0).at(0).toString();
    // Looks for the first part only, so a shortened token would be caught as well.
    QVERIFY2(!message.contains(QStringLiteral("s3cr3t")), qPrintable(message));
    QVERIFY2(!message.contains(QStringLiteral("0123456789abcdef")), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("drawings.searchTutorials")), qPrintable(message));
}

// Supplies main() with an event loop but no GUI, so the tests need no display. The moc file is
// included below it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_HttpRequest)
#include "tst_HttpRequest.moc"
