/*
 * Drives a catalogue server process over HTTP and checks its tokens, listings, file sending,
 * request log and refusals. One server and one token are made before the first test and shared by
 * most of the tests. Ordinary requests go through the network manager and come back from finish()
 * as a status and a body, while tests that depend on exact bytes write to a socket themselves. The
 * expected ids, orders and page sizes rest on a fixture catalogue of eight tutorials served three
 * to a page. The request log is shared too, so a test that reads it clears it first. Two tests
 * write a small catalogue to a temporary folder and start a server of their own on it.
 */
#include "CatalogueServerProcess.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

#include <memory>

using testsupport::CatalogueServerProcess;

namespace {

// What a test sees of one HTTP exchange. The status stays 0 when no status line arrived, so a
// comparison with a real code fails in that case.
struct Reply {
    int status = 0;
    QByteArray body;
    // A body that is not JSON, or whose top level is no object, gives an empty object. Lookups in
    // it then yield undefined values, and the checks fail without a crash.
    QJsonObject json() const { return QJsonDocument::fromJson(body).object(); }
};

// Names and values are encoded apart from each other, so a sign inside a value cannot pass for a
// separator: "C++ & cats" becomes "C%2B%2B%20%26%20cats". The list keeps the caller's order.
QByteArray formEncode(const QList<std::pair<QString, QString>>& parameters)
{
    QByteArray encoded;
    for (const auto& [name, value] : parameters) {
        // Every pair adds at least its '=', so the text is empty before the first pair only, and
        // the separator lands just between pairs.
        if (!encoded.isEmpty()) {
            encoded += '&';
        }
        encoded += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    }
    return encoded;
}

// Keeps the order of the records, which the sorting tests depend on. A record without a string id
// adds an empty string, so the list is as long as the array.
QStringList idsOf(const QJsonArray& records)
{
    QStringList ids;
    for (const QJsonValue& record : records) {
        ids.append(record.toObject().value(QStringLiteral("video_id")).toString());
    }
    return ids;
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot ending in _data fills the
// table for the slot of the same name, which then runs once per row.
class tst_CatalogueServer : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void tokenNeedsTheKey_data();
    void tokenNeedsTheKey();
    void badTokenGivesTheErrorReply_data();
    void badTokenGivesTheErrorReply();
    void categoriesInCatalogueOrder();
    void pagingEndsWithAShortPage();
    void filtersSelectAndSort_data();
    void filtersSelectAndSort();
    void detailsOfOneTutorial();
    void pathsComeBackAbsolute();
    void loadSendsOwnFilesAsBase64();
    void loadRefuses_data();
    void loadRefuses();
    void staticFilesStayInsideTheSite();
    void logMasksSecrets();
    void logCutsLongValuesAndKeepsTheFirstOfARepeatedName();
    void pagesBeyondAnyCountAreEmpty_data();
    void pagesBeyondAnyCountAreEmpty();
    void tokensLastTheWholeRunAndCannotBeMadeUp();
    void bodiesOverTheCapAreRefused_data();
    void bodiesOverTheCapAreRefused();
    void aRefusedHeadHasNoBody();
    void linksLeadingOutOfTheSiteAreRefused();
    void brokenCatalogueStopsTheServer();

private:
    Reply get(const QString& pathAndQuery);
    Reply post(const QString& path, const QList<std::pair<QString, QString>>& parameters);
    Reply finish(QNetworkReply* reply);
    Reply api(QList<std::pair<QString, QString>> parameters);
    // Sends the target byte for byte, with no QUrl in between, so dots and percent signs reach the
    // server exactly as the test wrote them.
    Reply rawGet(const QByteArray& target);
    // Sends raw bytes on a new connection; the reply's head and as much body as arrives.
    QByteArray raw(const QByteArray& bytes, int expectedReplies = 1);
    QString issueToken();
    // Every page of a list request until a page shorter than the page size.
    QStringList allPages(QList<std::pair<QString, QString>> parameters, QList<int>* pageSizes);

    // Made in initTestCase() and not in a constructor, so that a failed start is reported as a
    // test failure with the server's own message.
    std::unique_ptr<CatalogueServerProcess> m_server;
    QNetworkAccessManager m_network;
    // Issued once in initTestCase(). Tests that need a working token and are not about issuing one
    // use this.
    QString m_token;
};

void tst_CatalogueServer::initTestCase()
{
    m_server = std::make_unique<CatalogueServerProcess>();
    // A failed check here makes Qt Test skip the test slots, so they may rely on a running server
    // and a usable token.
    QVERIFY2(m_server->start(), qPrintable(m_server->failure()));
    m_token = issueToken();
    QVERIFY(!m_token.isEmpty());
}

void tst_CatalogueServer::cleanupTestCase()
{
    m_server.reset();
}

// Turns an asynchronous reply into a plain value by running the event loop for up to ten seconds.
// It takes over the reply and schedules its deletion, so callers must not touch the pointer
// afterwards.
Reply tst_CatalogueServer::finish(QNetworkReply* reply)
{
    QSignalSpy finished(reply, &QNetworkReply::finished);
    // The spy's wait() looks for a new signal only. For a reply that has already finished it would
    // sit out the full ten seconds.
    if (!reply->isFinished()) {
        finished.wait(10000);
    }
    Reply result;
    // Qt reports a 403 or 404 as a network error, yet status and body can still be read, so the
    // error code is not consulted. Without any HTTP answer the attribute is invalid and toInt()
    // gives 0.
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.body = reply->readAll();
    reply->deleteLater();
    return result;
}

// The argument is joined straight to the origin, so it must begin with a slash and its query
// values must already be percent-encoded.
Reply tst_CatalogueServer::get(const QString& pathAndQuery)
{
    return finish(m_network.get(QNetworkRequest(QUrl(m_server->origin() + pathAndQuery))));
}

// An empty parameter list sends an empty body. The static file test uses that to try a method
// other than GET.
Reply tst_CatalogueServer::post(const QString& path,
                                const QList<std::pair<QString, QString>>& parameters)
{
    QNetworkRequest request(QUrl(m_server->origin() + path));
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArrayLiteral("application/x-www-form-urlencoded"));
    return finish(m_network.post(request, formEncode(parameters)));
}

Reply tst_CatalogueServer::api(QList<std::pair<QString, QString>> parameters)
{
    // Percent-encoded text is pure ASCII, so the conversion from Latin-1 loses nothing.
    return get(QStringLiteral("/api.php?") + QString::fromLatin1(formEncode(parameters)));
}

// Reads one reply by hand: first up to the blank line that ends the head, then as many body bytes
// as the head announces. If no connection is made, the result has status 0 and an empty body.
Reply tst_CatalogueServer::rawGet(const QByteArray& target)
{
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), m_server->port());
    if (!socket.waitForConnected(5000)) {
        return {};
    }
    socket.write("GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    // The server keeps the connection open: read the head, then Content-Length bytes.
    QByteArray response;
    // In both variables -1 means "not seen yet". The length keeps that value if the head names
    // none.
    qsizetype headEnd = -1;
    qsizetype length = -1;
    // Besides the break below, the loop ends when nothing arrives for five seconds or the
    // connection closes. Whatever has come by then is used.
    while (socket.waitForReadyRead(5000)) {
        response += socket.readAll();
        // The head may arrive in several pieces, so the search runs over all bytes gathered so
        // far. Once the end is found the first condition fails, and the header lines are not
        // scanned again.
        if (headEnd < 0 && (headEnd = response.indexOf("\r\n\r\n")) >= 0) {
            for (const QByteArray& line : response.left(headEnd).split('\n')) {
                if (line.toLower().startsWith("content-length:")) {
                    // "content-length:" has 15 characters. Splitting at the line feed leaves the
                    // carriage return on the line, so "Content-Length: 42\r" gives " 42\r", which
                    // trimmed() reduces to "42".
                    length = line.mid(15).trimmed().toLongLong();
                }
            }
        }
        // The 4 is the size of the blank line sequence. With the head ending at 120 and a length
        // of 15, the reply is complete at 139 bytes. A missing length counts as 0, so reading then
        // stops after the head.
        if (headEnd >= 0 && response.size() - headEnd - 4 >= qMax<qsizetype>(length, 0)) {
            break;
        }
    }
    Reply reply;
    // In "HTTP/1.1 200 OK" the three digits start at index 9. An empty response gives 0.
    reply.status = response.mid(9, 3).toInt();
    reply.body = response.mid(response.indexOf("\r\n\r\n") + 4);
    return reply;
}

QByteArray tst_CatalogueServer::raw(const QByteArray& bytes, int expectedReplies)
{
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), m_server->port());
    if (!socket.waitForConnected(5000)) {
        return {};
    }
    // The bytes are queued here and sent while the waits below run, so a reply can already be read
    // while a large request is still going out.
    socket.write(bytes);
    QByteArray response;
    // Replies are counted by their status lines. A server that answers less often than expected
    // ends the loop after five seconds of silence, so the result may hold fewer replies than asked
    // for.
    while (response.count("HTTP/1.1 ") < expectedReplies && socket.waitForReadyRead(5000)) {
        response += socket.readAll();
    }
    // Whatever else comes before the server is quiet.
    while (socket.waitForReadyRead(200)) {
        response += socket.readAll();
    }
    return response;
}

// Gives an empty string when the reply carries no token, so callers check for that. It always asks
// the shared server, not one a test has started for itself.
QString tst_CatalogueServer::issueToken()
{
    const Reply reply = post(QStringLiteral("/token.php"),
                             {{QStringLiteral("key"), CatalogueServerProcess::fixtureApiKey()}});
    return reply.json().value(QStringLiteral("token")).toString();
}

// Returns the ids of all pages in order and appends each page's size to the caller's list without
// clearing it. Eight results give the sizes 3, 3, 2, and three results give 3, 0.
QStringList tst_CatalogueServer::allPages(QList<std::pair<QString, QString>> parameters,
                                          QList<int>* pageSizes)
{
    QStringList ids;
    // The token is added here, so the lists passed in leave it out.
    parameters.append({QStringLiteral("token"), m_token});
    // The bound ends the loop after 19 pages if the server never sends a short one.
    for (int page = 1; page < 20; ++page) {
        // A fresh copy for every page keeps a single page parameter in each request. Appending to
        // the shared list would pile them up.
        auto withPage = parameters;
        withPage.append({QStringLiteral("page"), QString::number(page)});
        const QJsonObject reply = api(withPage).json();
        const QJsonArray output = reply.value(QStringLiteral("output")).toArray();
        // The page number is compared as a JSON string, so "2" matches and the number 2 does not.
        // A mismatch returns an empty list, which fails any test that expects ids.
        if (reply.value(QStringLiteral("api")).toObject().value(QStringLiteral("current_page")) !=
            QString::number(page)) {
            qWarning("page %d: the header names another page", page);
            return {};
        }
        pageSizes->append(int(output.size()));
        ids += idsOf(output);
        // 3 is the page size of the fixture catalogue. If that changes, this number and the sizes
        // expected in the paging test must change with it.
        if (output.size() < 3) {
            break;
        }
    }
    return ids;
}

void tst_CatalogueServer::tokenNeedsTheKey_data()
{
    QTest::addColumn<bool>("byPost");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("issued");

    const QString key = CatalogueServerProcess::fixtureApiKey();
    QTest::newRow("right key by POST") << true << key << true;
    QTest::newRow("right key by GET") << false << key << true;
    QTest::newRow("wrong key") << true << QStringLiteral("ffffffffffffffffffffffffffffffff")
                               << false;
    // Would be accepted if the server compared only the beginning of the key.
    QTest::newRow("key with a suffix") << true << key + QStringLiteral("0") << false;
    QTest::newRow("empty key") << true << QString() << false;
}

void tst_CatalogueServer::tokenNeedsTheKey()
{
    QFETCH(bool, byPost);
    QFETCH(QString, key);
    QFETCH(bool, issued);

    const Reply reply = byPost ? post(QStringLiteral("/token.php"), {{QStringLiteral("key"), key}})
                               : get(QStringLiteral("/token.php?key=") +
                                     QString::fromLatin1(QUrl::toPercentEncoding(key)));
    // A refused key is still answered with 200. The refusal shows in the body only, as an output
    // object with an error id.
    QCOMPARE(reply.status, 200);
    const QJsonObject json = reply.json();
    QCOMPARE(json.value(QStringLiteral("token")).isString(), issued);
    if (issued) {
        const QString token = json.value(QStringLiteral("token")).toString();
        QVERIFY(!token.isEmpty());
        // A second token with the same key must differ from the one the run already holds.
        QVERIFY(token != m_token);
        // Having the form of a token is not enough, so the new one is used for a real request.
        const Reply categories =
            api({{QStringLiteral("method"), QStringLiteral("drawings.getCategories")},
                 {QStringLiteral("token"), token}});
        QVERIFY(categories.json().value(QStringLiteral("output")).isArray());
    } else {
        const QJsonObject output = json.value(QStringLiteral("output")).toObject();
        QCOMPARE(output.value(QStringLiteral("error_id")).toString(),
                 QStringLiteral("api.unable_to_find_api_key"));
        QVERIFY(!output.value(QStringLiteral("error_message")).toString().isEmpty());
    }
}

// Three rows for each of four methods, twelve in all. An empty token and an absent one are
// separate rows because the first still sends the parameter's name.
void tst_CatalogueServer::badTokenGivesTheErrorReply_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("token");
    QTest::addColumn<bool>("sendToken");

    for (const QString method : {QStringLiteral("drawings.getCategories"),
                                 QStringLiteral("drawings.getTutorialsByCategory"),
                                 QStringLiteral("drawings.searchTutorials"),
                                 QStringLiteral("drawings.getTutorialDetails")}) {
        QTest::newRow(qPrintable(method + QStringLiteral(", unknown token")))
            << method << QStringLiteral("0123456789abcdef0123456789abcdef") << true;
        QTest::newRow(qPrintable(method + QStringLiteral(", empty token")))
            << method << QString() << true;
        QTest::newRow(qPrintable(method + QStringLiteral(", no token")))
            << method << QString() << false;
    }
}

void tst_CatalogueServer::badTokenGivesTheErrorReply()
{
    QFETCH(QString, method);
    QFETCH(QString, token);
    QFETCH(bool, sendToken);

    // The video id goes to all the methods, so a details request lacks nothing but a good token
    // and the error can only be about that. Methods that list things get an extra parameter.
    QList<std::pair<QString, QString>> parameters{
        {QStringLiteral("method"), method}, {QStringLiteral("videoId"), QStringLiteral("101")}};
    if (sendToken) {
        parameters.append({QStringLiteral("token"), token});
    }
    const Reply reply = api(parameters);
    QCOMPARE(reply.status, 200);
    const QJsonValue output = reply.json().value(QStringLiteral("output"));
    // On success the list methods give an array here, and errors give an object. The type of the
    // output is what tells the two apart.
    QVERIFY(output.isObject());
    QCOMPARE(output.toObject().value(QStringLiteral("error_id")).toString(),
             QStringLiteral("api.invalid_token"));
    QVERIFY(!output.toObject().value(QStringLiteral("error_message")).toString().isEmpty());
}

void tst_CatalogueServer::categoriesInCatalogueOrder()
{
    const QJsonObject reply =
        api({{QStringLiteral("method"), QStringLiteral("drawings.getCategories")},
             {QStringLiteral("token"), m_token}})
            .json();
    const QJsonArray output = reply.value(QStringLiteral("output")).toArray();
    QCOMPARE(output.size(), 3);
    QStringList names;
    for (const QJsonValue& category : output) {
        // Joining id and name lets a single comparison cover both fields and the order. The id has
        // to be a JSON string, since toString() gives an empty text for a number.
        names << category[QStringLiteral("category_id")].toString() + QLatin1Char(':') +
                     category[QStringLiteral("name")].toString();
    }
    QCOMPARE(names, (QStringList{"3:Animals", "7:Cartoons", "12:Lettering"}));
    // Unlike the current page, the total has to be a JSON number: toInt() would give 0 for a
    // string.
    QCOMPARE(reply[QStringLiteral("api")][QStringLiteral("total")].toInt(), 3);
}

void tst_CatalogueServer::pagingEndsWithAShortPage()
{
    // Eight tutorials of every group, three to a page, latest first.
    QList<int> sizes;
    const QStringList ids =
        allPages({{QStringLiteral("method"), QStringLiteral("drawings.getTutorialsByCategory")},
                  {QStringLiteral("group"), QStringLiteral("all")}},
                 &sizes);
    // The third page is shorter than three, so no fourth is requested.
    QCOMPARE(sizes, (QList<int>{3, 3, 2}));
    QCOMPARE(ids, (QStringList{"101", "102", "103", "104", "105", "106", "107", "108"}));

    // A list that fills its last page exactly ends with an empty page.
    sizes.clear();
    QCOMPARE(
        allPages({{QStringLiteral("method"), QStringLiteral("drawings.getTutorialsByCategory")},
                  {QStringLiteral("cat_id"), QStringLiteral("3")}},
                 &sizes),
        (QStringList{"101", "102", "103"}));
    QCOMPARE(sizes, (QList<int>{3, 0}));

    // A page past the end, and a page that is not a number (read as page 1).
    const Reply past =
        api({{QStringLiteral("method"), QStringLiteral("drawings.getTutorialsByCategory")},
             {QStringLiteral("token"), m_token},
             {QStringLiteral("page"), QStringLiteral("99")}});
    QCOMPARE(past.json()[QStringLiteral("output")].toArray().size(), 0);
    // No group is given here, so the list is the shorter default one, but its first page is the
    // same as that of the full list.
    const Reply odd =
        api({{QStringLiteral("method"), QStringLiteral("drawings.getTutorialsByCategory")},
             {QStringLiteral("token"), m_token},
             {QStringLiteral("page"), QStringLiteral("x")}});
    QCOMPARE(idsOf(odd.json()[QStringLiteral("output")].toArray()),
             (QStringList{"101", "102", "103"}));
}

void tst_CatalogueServer::filtersSelectAndSort_data()
{
    using Parameters = QList<std::pair<QString, QString>>;
    // QFETCH in the test must name the same type as the column, so both functions define the same
    // alias.
    QTest::addColumn<Parameters>("parameters");
    QTest::addColumn<QStringList>("ids");

    const QString byCategory = QStringLiteral("drawings.getTutorialsByCategory");
    const QString search = QStringLiteral("drawings.searchTutorials");
    // Takes the parameters by value so that the method can be put in front of them, and keeps each
    // row to a name, its filters and the ids expected in order.
    const auto row = [](const char* name, const QString& method, Parameters more, QStringList ids) {
        more.prepend({QStringLiteral("method"), method});
        QTest::newRow(name) << more << ids;
    };
    // Without a group the server lists the illustrators' group ("1") only.
    row("no filter", byCategory, {}, {"101", "102", "103", "105", "107", "108"});
    row("named category", byCategory, {{"cat_id", "7"}}, {"105"});
    row("unknown category", byCategory, {{"cat_id", "99"}}, {});
    // The same six ids as without a filter, in another order: this option sorts and removes
    // nothing.
    row("most viewed", byCategory, {{"most_viewed", "1"}},
        {"103", "101", "105", "102", "107", "108"});
    row("most commented", byCategory, {{"most_commented", "1"}},
        {"102", "105", "107", "101", "103", "108"});
    row("beginner", byCategory, {{"level", "Beginner"}}, {"101", "105", "107"});
    row("intermediate", byCategory, {{"level", "Intermediate"}}, {"103"});
    row("advanced", byCategory, {{"level", "Advanced"}}, {"102", "108"});
    // A comma-separated list selects several groups. 104 and 106 are exactly the two tutorials
    // missing from the row without a filter.
    row("users' groups", byCategory, {{"group", "2,8"}}, {"104", "106"});
    // Filters narrow the list together. 105 and 107 are beginner tutorials too, but fall outside
    // category 3, while 104 appears only because every group is asked for.
    row("every group", byCategory, {{"group", "all"}, {"cat_id", "3"}, {"level", "Beginner"}},
        {"101", "104"});
    row("keyword", search, {{"keyword", "cat"}}, {"101", "108"});
    // Upper case finds what "cat" found above. 104 joins because of the group, and the order is
    // now by views.
    row("keyword in every group, most viewed", search,
        {{"keyword", "CAT"}, {"group", "all"}, {"most_viewed", "1"}}, {"101", "104", "108"});
    // These signs have a meaning in a form-encoded query: a bare '+' reads as a space and a bare
    // '&' ends the value. The row finds 108 only if encoding and decoding agree.
    row("keyword with signs", search, {{"keyword", "C++ & cats/\u00e9"}}, {"108"});
    row("keyword and level", search, {{"keyword", "cat"}, {"level", "Advanced"}}, {"108"});
    row("keyword found nowhere", search, {{"keyword", "zebra"}}, {});
}

void tst_CatalogueServer::filtersSelectAndSort()
{
    using Parameters = QList<std::pair<QString, QString>>;
    QFETCH(Parameters, parameters);
    QFETCH(QStringList, ids);

    // allPages() needs somewhere to put the sizes. They are not checked here.
    QList<int> sizes;
    QCOMPARE(allPages(parameters, &sizes), ids);
}

void tst_CatalogueServer::detailsOfOneTutorial()
{
    const QJsonObject reply =
        api({{QStringLiteral("method"), QStringLiteral("drawings.getTutorialDetails")},
             {QStringLiteral("token"), m_token},
             {QStringLiteral("videoId"), QStringLiteral("102")}})
            .json();
    // Details come as a single object, not as an array with one record.
    const QJsonObject output = reply.value(QStringLiteral("output")).toObject();
    QCOMPARE(output.value(QStringLiteral("video_id")).toString(), QStringLiteral("102"));
    QCOMPARE(output.value(QStringLiteral("title")).toString(), QStringLiteral("Running Horse"));
    QCOMPARE(output.value(QStringLiteral("xml_file")).toString(),
             m_server->origin() + QStringLiteral("/recordings/102.txt"));

    const QJsonObject missing =
        api({{QStringLiteral("method"), QStringLiteral("drawings.getTutorialDetails")},
             {QStringLiteral("token"), m_token},
             {QStringLiteral("videoId"), QStringLiteral("999")}})
            .json();
    QCOMPARE(missing[QStringLiteral("output")][QStringLiteral("error_id")].toString(),
             QStringLiteral("api.unable_to_find_tutorial"));

    // The token is valid, so it is the method name that gets refused.
    const QJsonObject unknown = api({{QStringLiteral("method"), QStringLiteral("drawings.nothing")},
                                     {QStringLiteral("token"), m_token}})
                                    .json();
    QCOMPARE(unknown[QStringLiteral("output")][QStringLiteral("error_id")].toString(),
             QStringLiteral("api.unknown_method"));
}

void tst_CatalogueServer::pathsComeBackAbsolute()
{
    const QJsonArray output =
        api({{QStringLiteral("method"), QStringLiteral("drawings.getTutorialsByCategory")},
             {QStringLiteral("token"), m_token},
             {QStringLiteral("cat_id"), QStringLiteral("7")},
             {QStringLiteral("group"), QStringLiteral("all")}})
            .json()
            .value(QStringLiteral("output"))
            .toArray();
    // 106 belongs to a group the default list leaves out, which is why the request asks for all
    // groups.
    QCOMPARE(idsOf(output), (QStringList{"105", "106"}));
    const QString origin = m_server->origin();
    QCOMPARE(output[0][QStringLiteral("xml_file")].toString(), origin + "/recordings/105.dra");
    // An address that is already absolute is left as the catalogue gives it.
    QCOMPARE(output[0][QStringLiteral("image_path")].toString(),
             QStringLiteral("http://images.example.invalid/105.png"));
    QCOMPARE(output[1][QStringLiteral("image_path")].toString(), origin + "/thumbnails/106.png");

    // The addresses given are the files of the site: a text recording and a thumbnail.
    const QJsonObject first =
        api({{QStringLiteral("method"), QStringLiteral("drawings.getTutorialsByCategory")},
             {QStringLiteral("token"), m_token}})
            .json()[QStringLiteral("output")][0]
            .toObject();
    QCOMPARE(first[QStringLiteral("image_path")].toString(), origin + "/thumbnails/101.png");
    // Fetches the address exactly as the reply gave it, which shows that it leads to a file. get()
    // would put the origin in front a second time.
    const Reply thumbnail = finish(
        m_network.get(QNetworkRequest(QUrl(first[QStringLiteral("image_path")].toString()))));
    QCOMPARE(thumbnail.status, 200);
    // The hex escape ends at 'P', which is no hex digit, so this is the byte 0x89 followed by
    // "PNG", the start of every PNG file.
    QVERIFY(thumbnail.body.startsWith("\x89PNG"));
    const Reply text = get(QStringLiteral("/recordings/102.txt"));
    QCOMPARE(text.status, 200);
    QVERIFY(text.body.startsWith("xdata="));
}

void tst_CatalogueServer::loadSendsOwnFilesAsBase64()
{
    // Must equal the content of the fixture recording, final line feed included. The whole body is
    // compared, so a line break added to the encoded text would fail.
    const QByteArray expected = QByteArrayLiteral("not really a recording\n").toBase64();
    const QString own = m_server->origin() + QStringLiteral("/recordings/101.dra");
    const Reply byPost = post(QStringLiteral("/quorvex/load.php"), {{QStringLiteral("path"), own}});
    QCOMPARE(byPost.status, 200);
    QCOMPARE(byPost.body, expected);

    const Reply byGet = get(QStringLiteral("/quorvex/load.php?path=") +
                            QString::fromLatin1(QUrl::toPercentEncoding(own)));
    QCOMPARE(byGet.body, expected);

    // Both names of the local machine count as the server's own address, provided the port
    // matches.
    const QString viaLocalhost =
        QStringLiteral("http://localhost:%1/recordings/101.dra").arg(m_server->port());
    QCOMPARE(
        post(QStringLiteral("/quorvex/load.php"), {{QStringLiteral("path"), viaLocalhost}}).body,
        expected);
}

// The rows need the port of the running server, which initTestCase() has started by then. 403
// stands for an address the server will not load from, 400 for no address, and 404 for an allowed
// address with no file behind it.
void tst_CatalogueServer::loadRefuses_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("status");

    const auto port = QString::number(m_server->port());
    const QString origin = QStringLiteral("http://127.0.0.1:") + port;
    QTest::newRow("parent folder") << origin + "/../catalogue.json" << 403;
    // Encoding the form turns "%2e" into "%252e", and decoding it once gives "%2e" again. The
    // server therefore gets the dots still encoded, in lower and upper case.
    QTest::newRow("encoded parent folder")
        << origin + "/recordings/%2e%2e/%2E%2E/tutorials.json" << 403;
    QTest::newRow("deep parent folder") << origin + "/recordings/../../../etc/passwd" << 403;
    QTest::newRow("another host") << QStringLiteral("http://example.com/recordings/101.dra") << 403;
    // Any port but the server's own will do: 1, or 2 in case the server itself listens on 1.
    QTest::newRow("another port") << QStringLiteral("http://127.0.0.1:%1/recordings/101.dra")
                                         .arg(m_server->port() == 1 ? 2 : 1)
                                  << 403;
    // Host, port and path are all right in this row and the scheme alone is wrong. The next row
    // does the same with a user name.
    QTest::newRow("https") << QStringLiteral("https://127.0.0.1:") + port + "/recordings/101.dra"
                           << 403;
    QTest::newRow("user info") << QStringLiteral("http://me@127.0.0.1:") + port +
                                      "/recordings/101.dra"
                               << 403;
    QTest::newRow("file scheme") << QStringLiteral("file:///etc/passwd") << 403;
    QTest::newRow("plain file path") << QStringLiteral("/etc/passwd") << 403;
    QTest::newRow("relative path") << QStringLiteral("recordings/101.dra") << 403;
    QTest::newRow("no path") << QString() << 400;
    QTest::newRow("missing file") << origin + "/recordings/none.dra" << 404;
    QTest::newRow("a folder") << origin + "/recordings" << 404;
}

void tst_CatalogueServer::loadRefuses()
{
    QFETCH(QString, path);
    QFETCH(int, status);

    const Reply reply = post(QStringLiteral("/quorvex/load.php"), {{QStringLiteral("path"), path}});
    QCOMPARE(reply.status, status);
    // These names are keys in the catalogue's JSON files, so finding one would mean that a refused
    // file was sent after all.
    QVERIFY(!reply.body.contains("api_key"));
    QVERIFY(!reply.body.contains("video_id"));
}

void tst_CatalogueServer::staticFilesStayInsideTheSite()
{
    QCOMPARE(get(QStringLiteral("/excluded-keywords.xml")).status, 200);
    // The same file read through the raw socket shows that rawGet() understands a good reply, so
    // the refusals below come from the server and not from the reader.
    QCOMPARE(rawGet("/excluded-keywords.xml").status, 200);
    for (const QByteArray target :
         {QByteArrayLiteral("/../catalogue.json"), QByteArrayLiteral("/%2e%2e/tutorials.json"),
          QByteArrayLiteral("/recordings/../../catalogue.json"),
          QByteArrayLiteral("/catalogue.json"), QByteArrayLiteral("/"),
          QByteArrayLiteral("/recordings/")}) {
        const Reply reply = rawGet(target);
        // Either code counts as a refusal. The target is the message, since all the targets share
        // this one line.
        QVERIFY2(reply.status == 404 || reply.status == 400, target.constData());
        QVERIFY2(!reply.body.contains("api_key"), target.constData());
    }
    // Only GET reads files.
    QCOMPARE(post(QStringLiteral("/excluded-keywords.xml"), {}).status, 405);
}

void tst_CatalogueServer::logMasksSecrets()
{
    // Earlier tests have left their own lines in the log, and the count and positions below assume
    // only these two requests.
    m_server->clearLog();
    post(QStringLiteral("/token.php"),
         {{QStringLiteral("key"), CatalogueServerProcess::fixtureApiKey()}});
    api({{QStringLiteral("method"), QStringLiteral("drawings.getCategories")},
         {QStringLiteral("token"), m_token}});
    // The lines come from another process and may lag behind the replies. The macro keeps running
    // the event loop until both are there or its time is up.
    QTRY_COMPARE(m_server->requestLog().size(), 2);
    const QJsonObject token = m_server->requestLog().at(0);
    QCOMPARE(token[QStringLiteral("http")].toString(), QStringLiteral("POST"));
    QCOMPARE(token[QStringLiteral("path")].toString(), QStringLiteral("/token.php"));
    // Comparing the whole object also shows that no further parameter is logged.
    QCOMPARE(token[QStringLiteral("params")].toObject(), (QJsonObject{{"key", "***"}}));
    QCOMPARE(m_server->requestLog().at(1)[QStringLiteral("params")].toObject(),
             (QJsonObject{{"method", "drawings.getCategories"}, {"token", "***"}}));
}

void tst_CatalogueServer::logCutsLongValuesAndKeepsTheFirstOfARepeatedName()
{
    m_server->clearLog();
    const QString keyword(5000, QLatin1Char('k'));
    get(QStringLiteral("/api.php?method=drawings.searchTutorials&method=drawings.getCategories"
                       "&keyword=") +
        keyword + QStringLiteral("&token=") + m_token);
    QTRY_COMPARE(m_server->requestLog().size(), 1);
    const QJsonObject params = m_server->requestLog().at(0)[QStringLiteral("params")].toObject();
    // The method appears twice in the query, and the log must show the first.
    QCOMPARE(params.value("method").toString(), QStringLiteral("drawings.searchTutorials"));
    // 200 characters of the value remain, followed by its full length.
    QCOMPARE(params.value("keyword").toString(),
             QString(200, QLatin1Char('k')) + QStringLiteral("… (5000 characters)"));
    QCOMPARE(params.value("token").toString(), QStringLiteral("***"));
}

void tst_CatalogueServer::pagesBeyondAnyCountAreEmpty_data()
{
    QTest::addColumn<QString>("page");
    // One more than the largest 32-bit signed number. The next row is one more than the largest
    // 64-bit signed number.
    QTest::newRow("2^31") << "2147483648";
    QTest::newRow("2^63") << "9223372036854775808";
    QTest::newRow("far beyond") << "99999999999999999999999999";
    // Still fits a signed 64-bit number, but turning it into a record offset, three records to a
    // page, would overflow.
    QTest::newRow("largest 64-bit") << "9223372036854775807";
}

void tst_CatalogueServer::pagesBeyondAnyCountAreEmpty()
{
    QFETCH(QString, page);
    const Reply reply =
        api({{QStringLiteral("method"), QStringLiteral("drawings.getTutorialsByCategory")},
             {QStringLiteral("token"), m_token},
             {QStringLiteral("group"), QStringLiteral("all")},
             {QStringLiteral("page"), page}});
    QCOMPARE(reply.status, 200);
    // An error would be an object, which toArray() also turns into an empty array, so the type is
    // checked first. Nor may such a page fall back to page 1, as the page "x" does.
    QVERIFY(reply.json()[QStringLiteral("output")].isArray());
    QCOMPARE(reply.json()[QStringLiteral("output")].toArray().size(), 0);
    QCOMPARE(reply.json()[QStringLiteral("api")][QStringLiteral("total")].toInt(), 8);
}

void tst_CatalogueServer::tokensLastTheWholeRunAndCannotBeMadeUp()
{
    const QString first = issueToken();
    // Tells whether the server accepts a token: the output is an array of categories if it does
    // and an error object if not.
    const auto categories = [this](const QString& token) {
        return api({{QStringLiteral("method"), QStringLiteral("drawings.getCategories")},
                    {QStringLiteral("token"), token}})
            .json()[QStringLiteral("output")]
            .isArray();
    };
    QVERIFY(categories(first));

    // More tokens than a server that kept a list of them would hold, one after another on one
    // connection.
    const int more = 10001;
    const QByteArray body = "key=" + CatalogueServerProcess::fixtureApiKey().toLatin1();
    // Built once and sent unchanged each time. HTTP/1.1 keeps the connection open by default, and
    // the content length tells the server where one request ends and the next begins.
    const QByteArray request = "POST /token.php HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                               "Content-Type: application/x-www-form-urlencoded\r\n"
                               "Content-Length: " +
                               QByteArray::number(body.size()) + "\r\n\r\n" + body;
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), m_server->port());
    QVERIFY(socket.waitForConnected(5000));
    int issued = 0;
    QByteArray pending;
    for (int i = 0; i < more; ++i) {
        socket.write(request);
        // Waits for the end of the JSON text instead of parsing the head. Each reply is read
        // before the next request is sent, so two of them never mix in the buffer.
        while (!pending.contains("\"}")) {
            QVERIFY(socket.waitForReadyRead(5000));
            pending += socket.readAll();
        }
        // Adds 1 for a reply with a token and 0 for an error, so the total below shows that no
        // request was refused.
        issued += int(pending.count("\"token\""));
        pending.clear();
        // True for the first request and then for every 256th, 40 times in this run. The waits on
        // this socket do not read the server's output, so the event loop has to be given a turn.
        if (i % 256 == 0) {
            // The server writes a log line per request: read them, or its output pipe fills.
            QCoreApplication::processEvents();
            m_server->clearLog();
        }
    }
    // Takes in the lines written since the last turn inside the loop, so that fewer are left over
    // for later tests.
    QCoreApplication::processEvents();
    m_server->clearLog();
    QCOMPARE(issued, more);
    QVERIFY2(categories(first), "the first token of the run still works");
    QVERIFY(categories(issueToken()));

    // A token changed in one digit, or made up in the same form, is refused.
    QString changed = first;
    // A '0' becomes '1' and any other digit becomes '0', so the result always differs from the
    // real token and keeps its length.
    changed[20] = changed[20] == QLatin1Char('0') ? QLatin1Char('1') : QLatin1Char('0');
    QVERIFY(!categories(changed));
    QVERIFY(!categories(QString(32, QLatin1Char('a'))));
    QVERIFY(!categories(first + QStringLiteral("00")));
}

void tst_CatalogueServer::bodiesOverTheCapAreRefused_data()
{
    QTest::addColumn<bool>("chunked");
    QTest::newRow("with its length announced") << false;
    QTest::newRow("in chunks") << true;
}

void tst_CatalogueServer::bodiesOverTheCapAreRefused()
{
    QFETCH(bool, chunked);
    m_server->clearLog();
    // 2097156 bytes: two MiB and the four characters of "key=".
    const QByteArray body = "key=" + QByteArray(2 * 1024 * 1024, 'x');
    QByteArray request = "POST /token.php HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                         "Content-Type: application/x-www-form-urlencoded\r\n";
    if (chunked) {
        // One chunk holds the whole body, its size written in hex as 200004, and a chunk of size 0
        // ends it. No length is announced up front, so the server can only notice the size while
        // reading.
        request += "Transfer-Encoding: chunked\r\n\r\n" + QByteArray::number(body.size(), 16) +
                   "\r\n" + body + "\r\n0\r\n\r\n";
    } else {
        request += "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    }
    // Goes over a raw socket because the test picks the framing itself, and because the refusal
    // may come before the whole body has been sent.
    const QByteArray reply = raw(request);
    QVERIFY2(reply.startsWith("HTTP/1.1 413"), reply.left(80).constData());
    QVERIFY(!reply.contains("\"token\""));
    // The server goes on serving.
    QVERIFY(!issueToken().isEmpty());
    // Nothing of the refused value reaches the log.
    for (const QJsonObject& line : m_server->requestLog()) {
        // Ten characters are enough to find even a shortened value, as the log cuts long values
        // and does not drop them.
        QVERIFY(!QJsonDocument(line).toJson().contains("xxxxxxxxxx"));
    }
}

void tst_CatalogueServer::aRefusedHeadHasNoBody()
{
    for (const QByteArray path : {QByteArray("/token.php"), QByteArray("/excluded-keywords.xml")}) {
        const QByteArray reply =
            raw("HEAD " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
        QVERIFY2(reply.startsWith("HTTP/1.1 405"), reply.constData());
        const qsizetype headEnd = reply.indexOf("\r\n\r\n");
        QVERIFY(headEnd > 0);
        // Bytes after the blank line would be a body, which a reply to HEAD must not have. On a
        // connection that stays open, a client would take them for the start of the next reply.
        QCOMPARE(reply.mid(headEnd + 4), QByteArray());
        QVERIFY(!reply.toLower().contains("content-length:") ||
                reply.toLower().contains("content-length: 0"));
    }
}

void tst_CatalogueServer::linksLeadingOutOfTheSiteAreRefused()
{
    // A catalogue whose site holds a file, a link to it, and links to files beside the site.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QDir root(dir.path());
    QVERIFY(root.mkpath(QStringLiteral("site/inner")));
    // A failed QVERIFY leaves only the lambda, though the failure is still recorded. The file is
    // closed and written out when it goes out of scope, before the server starts.
    const auto write = [&root](const QString& path, const QByteArray& bytes) {
        QFile file(root.filePath(path));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    write(QStringLiteral("categories.json"), "[{\"category_id\": \"1\", \"name\": \"A\"}]");
    write(QStringLiteral("tutorials.json"), "[{\"video_id\": \"1\", \"title\": \"T\"}]");
    write(QStringLiteral("catalogue.json"),
          "{\"api_key\": \"" + CatalogueServerProcess::fixtureApiKey().toLatin1() + "\"}");
    write(QStringLiteral("secret.txt"), "outside the site");
    write(QStringLiteral("site/inner/kept.txt"), "inside the site");
    QVERIFY(QFile::link(root.filePath(QStringLiteral("site/inner/kept.txt")),
                        root.filePath(QStringLiteral("site/inside-link.txt"))));
    QVERIFY(QFile::link(root.filePath(QStringLiteral("secret.txt")),
                        root.filePath(QStringLiteral("site/outside-link.txt"))));
    // Leads to the folder above the site, so a path through it names no "..", yet ends at the
    // catalogue's own files.
    QVERIFY(QFile::link(root.path(), root.filePath(QStringLiteral("site/up"))));

    // Declared after the temporary folder and so destroyed before it: the server goes first, then
    // the files it serves.
    CatalogueServerProcess server(dir.path());
    QVERIFY2(server.start(), qPrintable(server.failure()));
    // Does what get() does, but for this test's own server.
    const auto fetch = [&](const QString& path) {
        return finish(m_network.get(QNetworkRequest(QUrl(server.origin() + path))));
    };
    QCOMPARE(fetch(QStringLiteral("/inner/kept.txt")).body, QByteArray("inside the site"));
    // Being a link is no reason for a refusal. What counts is where it leads.
    QCOMPARE(fetch(QStringLiteral("/inside-link.txt")).body, QByteArray("inside the site"));
    for (const QString& path : {QStringLiteral("/outside-link.txt"), QStringLiteral("/up/secret.txt"),
                                QStringLiteral("/up/catalogue.json")}) {
        const Reply reply = fetch(path);
        // The same answer as for a file that does not exist.
        QCOMPARE(reply.status, 404);
        QVERIFY2(!reply.body.contains("outside") && !reply.body.contains("api_key"),
                 qPrintable(path));
    }
    // Nor does load.php send them.
    const Reply loaded = finish(m_network.get(QNetworkRequest(
        QUrl(server.origin() + QStringLiteral("/quorvex/load.php?path=") +
             QString::fromLatin1(QUrl::toPercentEncoding(server.origin() + "/outside-link.txt"))))));
    // Not the 403 that load.php gives for foreign addresses: this address lies within the site,
    // and only the file behind it does not.
    QCOMPARE(loaded.status, 404);
}

void tst_CatalogueServer::brokenCatalogueStopsTheServer()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile categories(dir.filePath(QStringLiteral("categories.json")));
    QVERIFY(categories.open(QIODevice::WriteOnly));
    // This file is complete, so that the failure has to come from the other one.
    categories.write("[{\"category_id\": \"1\", \"name\": \"A\"}]");
    categories.close();
    QFile tutorials(dir.filePath(QStringLiteral("tutorials.json")));
    QVERIFY(tutorials.open(QIODevice::WriteOnly));
    // Breaks off after a key, which makes it invalid JSON.
    tutorials.write("[{\"video_id\": \"1\", \"title\": ");
    tutorials.close();

    CatalogueServerProcess broken(dir.path());
    QVERIFY(!broken.start());
    // Failing to start is not enough: the message has to name the file at fault.
    QVERIFY2(broken.failure().contains(QStringLiteral("tutorials.json")),
             qPrintable(broken.failure()));
}

// Creates a QCoreApplication, whose event loop the network manager needs, without requiring a
// display. The moc output is included below because the class is declared in a source file and not
// in a header.
QTEST_GUILESS_MAIN(tst_CatalogueServer)
#include "tst_CatalogueServer.moc"
