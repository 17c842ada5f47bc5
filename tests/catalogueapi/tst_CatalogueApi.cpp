/*
 * Tests the catalogue's token exchange, request building and service client over HTTP, against a
 * catalogue server process or, where a test must choose the reply itself, a small server with
 * canned replies. The server process, the Config with its store and the list of uncaught errors
 * are shared by the whole run, and init() resets the site, held token, error list and request log.
 * A typical test gets a token into the Config, sends a request built by CatalogueApi, waits for a
 * signal and then compares both the reply and the parameters the server logged.
 */
#include "CatalogueServerProcess.h"
#include "TestHttpServer.h"

#include "catalogue/AsyncToken.h"
#include "catalogue/CatalogueApi.h"
#include "catalogue/Output.h"
#include "catalogue/OutputList.h"
#include "catalogue/Quillomere.h"
#include "catalogue/TokenRequest.h"
#include "catalogue/TokenResponse.h"
#include "platform/core/UncaughtError.h"
#include "platform/net/HttpRequest.h"
#include "platform/store/PersistentStore.h"
#include "shell/Config.h"
#include "shell/Constants.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

using catalogue::CatalogueApi;
using catalogue::ServiceResult;
using catalogue::TokenRequest;
using platform::net::HttpRequest;
using shell::Config;
using shell::Constants;
using testsupport::CannedReply;
using testsupport::CatalogueServerProcess;
using testsupport::TestHttpServer;

namespace {

// What a call of the service client gave.
struct Outcome {
    // Counters rather than flags, so that a test can wait for results + faults to reach 1 and see
    // later that nothing came a second time.
    int results = 0;
    int faults = 0;
    ServiceResult result;
    QString fault;
};

// Connects after the call has already been made, so it relies on the token reporting later, from
// the event loop. The lambdas keep a reference to outcome and have no context object: outcome must
// live as long as the token can still signal.
void watch(catalogue::AsyncToken* token, Outcome& outcome)
{
    QObject::connect(token, &catalogue::AsyncToken::result,
                     [&outcome](const ServiceResult& result) {
                         ++outcome.results;
                         outcome.result = result;
                     });
    QObject::connect(token, &catalogue::AsyncToken::fault, [&outcome](const QString& message) {
        ++outcome.faults;
        outcome.fault = message;
    });
}

// Gives the "video_id" texts in reply order: {"output":[{"video_id":"101"},{"video_id":"102"}]}
// gives "101", "102". Text that is no JSON, or an "output" that is no array, gives an empty list
// just as an empty page does, so a caller that expects no ids needs another check that the request
// was understood.
QStringList idsOf(const QString& replyText)
{
    QStringList ids;
    const QJsonArray output = QJsonDocument::fromJson(replyText.toUtf8())
                                  .object()
                                  .value(QStringLiteral("output"))
                                  .toArray();
    for (const QJsonValue& record : output) {
        ids << record[QStringLiteral("video_id")].toString();
    }
    return ids;
}

} // namespace

// Qt Test runs the private slots as tests, in the order declared, and calls a slot ending in _data
// first to fill the rows of its namesake. Helpers therefore belong under the plain private
// section, where they are not taken for tests.
class tst_CatalogueApi : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void endpointsJoinTheSiteRoot_data();
    void endpointsJoinTheSiteRoot();
    void tutorialPageAfterTheToken_data();
    void tutorialPageAfterTheToken();
    void keywordArrivesExactly();
    void nextTutorialsAndDetails();
    void newTokenRequestReplacesTheWaitingOne();
    void replyWithoutTokenKeepsTheTokenHeld();
    void tokenIsReadAsTheTokenRecordReadsIt_data();
    void tokenIsReadAsTheTokenRecordReadsIt();
    void tokenFailures_data();
    void tokenFailures();
    void getCategoriesGivesTypedRecordsInReplyOrder();
    void getCategoriesFailures_data();
    void getCategoriesFailures();
    void getCategoriesEmptyAndMissingOutput();
    void operationsSendTheirArgumentsByName_data();
    void operationsSendTheirArgumentsByName();
    void getTutorialGivesOneRecord();
    void aReplyRefusesTheTokenWhenItsErrorNamesIt_data();
    void aReplyRefusesTheTokenWhenItsErrorNamesIt();
    void aRefusedTokenIsRenewedOnceUntilTheSiteTakesOne_data();
    void aRefusedTokenIsRenewedOnceUntilTheSiteTakesOne();

private:
    void useSite(const QString& siteRoot, const QString& apiKey);
    // A token from the catalogue server into the Config.
    void fetchToken();
    // Sends one "api.php" request built from parameters and returns the reply text.
    QString sendApi(const platform::net::FormVariables& parameters);
    QJsonObject lastLoggedParameters(const QString& path);

    std::unique_ptr<CatalogueServerProcess> m_server;
    // Declared before the store so that it is destroyed after it: the database file lies in this
    // directory.
    QTemporaryDir m_dir;
    std::unique_ptr<platform::store::PersistentStore> m_store;
    std::unique_ptr<Config> m_config;
    // Filled by the handler set in initTestCase() and emptied before each row, so a test sees only
    // the errors of its own row.
    QList<platform::core::UncaughtError> m_uncaught;
};

void tst_CatalogueApi::initTestCase()
{
    m_server = std::make_unique<CatalogueServerProcess>();
    // A failure here stops the run before the first test, since Qt Test skips the test functions
    // when initTestCase() fails.
    QVERIFY2(m_server->start(), qPrintable(m_server->failure()));
    QVERIFY(m_dir.isValid());
    m_store = std::make_unique<platform::store::PersistentStore>(m_dir.filePath("store.db"));
    m_config = std::make_unique<Config>(*m_store);
    // The handler captures this, so cleanupTestCase() has to take it out again before the object
    // goes.
    platform::core::setUncaughtErrorHandler(
        [this](const platform::core::UncaughtError& error) { m_uncaught.append(error); });
}

// Runs before each data row too, not just once per test function. Tests may thus point the
// deployment at a server of their own or hold a made-up token without putting anything back.
void tst_CatalogueApi::init()
{
    useSite(m_server->origin(), CatalogueServerProcess::fixtureApiKey());
    m_config->setApiToken(std::nullopt);
    m_uncaught.clear();
    // Tests compare the size of the log with exact counts, so it has to start empty.
    m_server->clearLog();
}

void tst_CatalogueApi::cleanupTestCase()
{
    platform::core::setUncaughtErrorHandler({});
    // The Config was built on the store, so it goes first and the store after it.
    m_config.reset();
    m_store.reset();
    m_server.reset();
}

// Replaces the deployment settings as a whole; fields not named here get their defaults. The
// setting is static, so it holds for code that reads Config::SITE_URL() without having m_config at
// hand, and lasts until the next call.
void tst_CatalogueApi::useSite(const QString& siteRoot, const QString& apiKey)
{
    shell::DeploymentSettings settings;
    settings.SITE_URL = siteRoot;
    settings.API_KEY = apiKey;
    Config::setDeployment(settings);
}

// The empty continuation is enough because TokenRequest itself puts the token into the Config. The
// wait runs the event loop while tokenRequest is still in scope; returning earlier would destroy
// the request before its reply.
void tst_CatalogueApi::fetchToken()
{
    TokenRequest tokenRequest(*m_config);
    QSignalSpy received(&tokenRequest, &TokenRequest::tokenReceived);
    tokenRequest.getToken({});
    QTRY_COMPARE(received.count(), 1);
    QVERIFY(m_config->apiToken().has_value());
}

// Waits up to 10 seconds for the reply. When no result signal comes in that time, a failed request
// included, the return value is a null text, and that shows up in the caller's comparison.
QString tst_CatalogueApi::sendApi(const platform::net::FormVariables& parameters)
{
    HttpRequest request;
    // Set up before send() so that no signal can be missed.
    QSignalSpy result(&request, &HttpRequest::result);
    CatalogueApi::prepareApiRequest(request, Config::SITE_URL(), parameters);
    request.send();
    if (!result.wait(10000)) {
        return {};
    }
    return result.first().first().toString();
}

// Searches from the newest entry back, so after two requests to "/api.php" it gives the parameters
// of the second. With no entry for the path it gives an empty object, which lets QTRY_COMPARE call
// it again and again until the entry turns up. A test must compare before it sends its next
// request to the same path.
QJsonObject tst_CatalogueApi::lastLoggedParameters(const QString& path)
{
    const auto& log = m_server->requestLog();
    for (auto entry = log.crbegin(); entry != log.crend(); ++entry) {
        if ((*entry)[QStringLiteral("path")].toString() == path) {
            return (*entry)[QStringLiteral("params")].toObject();
        }
    }
    return {};
}

// A root with and without the closing slash must give the same address, with one slash at the
// join; a port and a folder in the root are kept.
void tst_CatalogueApi::endpointsJoinTheSiteRoot_data()
{
    QTest::addColumn<QString>("siteRoot");
    QTest::addColumn<QString>("token");
    QTest::addColumn<QString>("api");

    QTest::newRow("host") << "http://example.com"
                          << "http://example.com/token.php"
                          << "http://example.com/api.php";
    QTest::newRow("trailing slash") << "http://example.com/"
                                    << "http://example.com/token.php"
                                    << "http://example.com/api.php";
    QTest::newRow("folder") << "https://example.com:8443/site"
                            << "https://example.com:8443/site/token.php"
                            << "https://example.com:8443/site/api.php";
}

void tst_CatalogueApi::endpointsJoinTheSiteRoot()
{
    QFETCH(QString, siteRoot);
    QFETCH(QString, token);
    QFETCH(QString, api);

    QCOMPARE(CatalogueApi::tokenUrl(siteRoot).toString(), token);
    QCOMPARE(CatalogueApi::apiUrl(siteRoot).toString(), api);
}

// Each row names the choices made on the page and the parameters they add to the request. A choice
// that equals the default adds none, so most rows change one choice and expect one parameter.
void tst_CatalogueApi::tutorialPageAfterTheToken_data()
{
    QTest::addColumn<QString>("categoryId"); // a null text: no category chosen
    QTest::addColumn<QString>("sortBy");
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("createdBy");
    QTest::addColumn<QJsonObject>("filterParameters"); // beside method, token and page

    const QString latest = Constants::SORT_BY_LATEST;
    const QString allLevels = Constants::LEVEL_ALL;
    const QString illustrators = Constants::CREATED_BY_ILLUSTRATORS;
    QTest::newRow("ALL, defaults") << "-1" << latest << allLevels << illustrators << QJsonObject{};
    QTest::newRow("named category")
        << "3" << latest << allLevels << illustrators << QJsonObject{{"cat_id", "3"}};
    // QString() is null while "" in the next row is only empty. The test turns just the null one
    // into std::nullopt, so the two rows take different ways to the same result: no "cat_id". The
    // "-1" of the first row gives none either.
    QTest::newRow("no category") << QString() << latest << allLevels << illustrators
                                 << QJsonObject{};
    QTest::newRow("empty category") << "" << latest << allLevels << illustrators << QJsonObject{};
    QTest::newRow("most discussed") << "-1" << Constants::SORT_BY_MOST_DISCUSSED << allLevels
                                    << illustrators << QJsonObject{{"most_commented", "1"}};
    QTest::newRow("most viewed") << "-1" << Constants::SORT_BY_MOST_VIEWED << allLevels
                                 << illustrators << QJsonObject{{"most_viewed", "1"}};
    QTest::newRow("beginner") << "-1" << latest << Constants::LEVEL_BEGINNER << illustrators
                              << QJsonObject{{"level", "Beginner"}};
    QTest::newRow("intermediate") << "-1" << latest << Constants::LEVEL_INTERMEDIATE << illustrators
                                  << QJsonObject{{"level", "Intermediate"}};
    QTest::newRow("advanced") << "-1" << latest << Constants::LEVEL_ADVANCED << illustrators
                              << QJsonObject{{"level", "Advanced"}};
    // A value that is not one of the known levels is left out of the request rather than passed
    // on; the author group below is treated alike.
    QTest::newRow("unknown level")
        << "-1" << latest << "LEVEL_EXPERT" << illustrators << QJsonObject{};
    // Illustrators are what the request means when it has no "group", so asking for every author
    // takes an explicit "all".
    QTest::newRow("every author") << "-1" << latest << allLevels << Constants::CREATED_BY_ALL
                                  << QJsonObject{{"group", "all"}};
    QTest::newRow("users") << "-1" << latest << allLevels << Constants::CREATED_BY_USERS
                           << QJsonObject{{"group", "2,8"}};
    QTest::newRow("unknown author group")
        << "-1" << latest << allLevels << "CREATED_BY_ROBOTS" << QJsonObject{};
    // Shows that the filters do not displace one another: four choices give four parameters.
    QTest::newRow("everything at once")
        << "7" << Constants::SORT_BY_MOST_VIEWED << Constants::LEVEL_ADVANCED
        << Constants::CREATED_BY_USERS
        << QJsonObject{
               {"cat_id", "7"}, {"most_viewed", "1"}, {"level", "Advanced"}, {"group", "2,8"}};
}

void tst_CatalogueApi::tutorialPageAfterTheToken()
{
    QFETCH(QString, categoryId);
    QFETCH(QString, sortBy);
    QFETCH(QString, level);
    QFETCH(QString, createdBy);
    QFETCH(QJsonObject, filterParameters);

    TokenRequest tokenRequest(*m_config);
    // Lives outside the continuation because its reply comes long after the continuation has
    // returned.
    HttpRequest page;
    QSignalSpy pageResult(&page, &HttpRequest::result);
    int continuations = 0;
    const std::optional<QString> category =
        categoryId.isNull() ? std::nullopt : std::optional<QString>(categoryId);
    // The token is read inside the continuation, when it has just been stored. Read before
    // getToken() it would be std::nullopt, since init() cleared it, and the page request would go
    // out with an empty token.
    tokenRequest.getToken([&] {
        ++continuations;
        CatalogueApi::prepareApiRequest(
            page, Config::SITE_URL(),
            CatalogueApi::tutorialPageParameters(m_config->apiToken(), category, 1,
                                                 {sortBy, level, createdBy}));
        page.send();
    });
    // Holds as soon as getToken() returns: the key must not be part of the address, where it could
    // end up in logs.
    QVERIFY(
        !tokenRequest.request().url().toString().contains(CatalogueServerProcess::fixtureApiKey()));
    QTRY_COMPARE(pageResult.count(), 1);
    QCOMPARE(continuations, 1);
    QVERIFY(m_config->apiToken().has_value());
    // The continuation is used up by the call and not kept for a later token.
    QVERIFY(!tokenRequest.hasWaitingContinuation());

    // The server took the token: the reply is a page, not the error reply.
    const QJsonObject reply =
        QJsonDocument::fromJson(pageResult.first().first().toString().toUtf8()).object();
    QVERIFY2(reply.value(QStringLiteral("output")).isArray(),
             qPrintable(pageResult.first().first().toString()));

    // Polled, so that a log entry which comes in after the reply is still counted. The order is
    // checked as well: entry 0 is the token request, entry 1 the page request.
    QTRY_COMPARE(m_server->requestLog().size(), 2);
    const QJsonObject token = m_server->requestLog().at(0);
    QCOMPARE(token[QStringLiteral("http")].toString(), QStringLiteral("POST"));
    QCOMPARE(token[QStringLiteral("path")].toString(), QStringLiteral("/token.php"));
    // The log shows "***" in place of a key or token that was sent, so this proves that one was
    // there, not which one. An empty token is logged as empty, as nextTutorialsAndDetails() shows.
    QCOMPARE(token[QStringLiteral("params")].toObject(), (QJsonObject{{"key", "***"}}));

    const QJsonObject api = m_server->requestLog().at(1);
    QCOMPARE(api[QStringLiteral("http")].toString(), QStringLiteral("GET"));
    QCOMPARE(api[QStringLiteral("path")].toString(), QStringLiteral("/api.php"));
    // The whole object is compared, so a parameter too many fails as surely as one missing. For
    // "everything at once" the four filters and the three added here make seven.
    QJsonObject expected = filterParameters;
    expected.insert("method", "drawings.getTutorialsByCategory");
    expected.insert("token", "***");
    expected.insert("page", "1");
    QCOMPARE(api[QStringLiteral("params")].toObject(), expected);
}

void tst_CatalogueApi::keywordArrivesExactly()
{
    fetchToken();
    // Characters that break a query when they are not encoded: "+" would be read as a space, "&"
    // would end the value, and the accented letter takes two bytes in UTF-8.
    const QString keyword = QStringLiteral("C++ & cats/\u00e9");
    const QString reply = sendApi(CatalogueApi::searchParameters(
        m_config->apiToken(), 2, keyword,
        CatalogueApi::Filters{Constants::SORT_BY_MOST_DISCUSSED, Constants::LEVEL_ALL,
                              Constants::CREATED_BY_ILLUSTRATORS}));
    // Only the sorting shows up here: all levels and illustrators are the defaults and add no
    // parameter. The page number 2 arrives as the text "2".
    QTRY_COMPARE(lastLoggedParameters(QStringLiteral("/api.php")),
                 (QJsonObject{{"method", "drawings.searchTutorials"},
                              {"token", "***"},
                              {"page", "2"},
                              {"keyword", keyword},
                              {"most_commented", "1"}}));
    // Empty because of the page asked for. The parameters compared above show that the query
    // itself arrived whole, which an empty list alone could not tell.
    QCOMPARE(idsOf(reply), QStringList());

    QCOMPARE(idsOf(sendApi(CatalogueApi::searchParameters(m_config->apiToken(), 1, keyword,
                                                          CatalogueApi::Filters::of(*m_config)))),
             QStringList{"108"});
}

void tst_CatalogueApi::nextTutorialsAndDetails()
{
    fetchToken();
    const QString next = sendApi(CatalogueApi::nextTutorialsParameters(m_config->apiToken()));
    // This request has the method of a category page, always with page 1 and without a category or
    // filters.
    QTRY_COMPARE(lastLoggedParameters(QStringLiteral("/api.php")),
                 (QJsonObject{{"method", "drawings.getTutorialsByCategory"},
                              {"token", "***"},
                              {"page", "1"}}));
    QCOMPARE(idsOf(next), (QStringList{"101", "102", "103"}));

    const QString details = sendApi(
        CatalogueApi::tutorialDetailsParameters(m_config->apiToken(), QStringLiteral("102")));
    QTRY_COMPARE(lastLoggedParameters(QStringLiteral("/api.php")),
                 (QJsonObject{{"method", "drawings.getTutorialDetails"},
                              {"token", "***"},
                              {"videoId", "102"}}));
    // For details "output" is one object rather than a list, so idsOf() would find nothing in it.
    const QJsonObject output = QJsonDocument::fromJson(details.toUtf8())
                                   .object()
                                   .value(QStringLiteral("output"))
                                   .toObject();
    QCOMPARE(output[QStringLiteral("video_id")].toString(), QStringLiteral("102"));

    // Without a token held the request still goes, with an empty token, and gets the error reply.
    const QString refused = sendApi(CatalogueApi::categoriesParameters(std::nullopt));
    QTRY_COMPARE(lastLoggedParameters(QStringLiteral("/api.php")),
                 (QJsonObject{{"method", "drawings.getCategories"}, {"token", ""}}));
    QCOMPARE(QJsonDocument::fromJson(refused.toUtf8())["output"]["error_id"].toString(),
             QStringLiteral("api.invalid_token"));
}

// Both calls are made before the event loop runs, so the first continuation is still waiting when
// the second comes. It is dropped without being called, yet its request is not cancelled: both
// replies arrive and signal tokenReceived. The second continuation runs for one of them only,
// giving first = 0 and second = 1.
void tst_CatalogueApi::newTokenRequestReplacesTheWaitingOne()
{
    TokenRequest tokenRequest(*m_config);
    QSignalSpy received(&tokenRequest, &TokenRequest::tokenReceived);
    int first = 0;
    int second = 0;
    tokenRequest.getToken([&] { ++first; });
    tokenRequest.getToken([&] { ++second; });
    QTRY_COMPARE(received.count(), 2);
    QCOMPARE(first, 0);
    QCOMPARE(second, 1);
    QTRY_COMPARE(m_server->requestLog().size(), 2);
}

void tst_CatalogueApi::replyWithoutTokenKeepsTheTokenHeld()
{
    // With this key the server's reply has no token in it, though the exchange itself succeeds.
    useSite(m_server->origin(), QStringLiteral("ffffffffffffffffffffffffffffffff"));
    m_config->setApiToken(QStringLiteral("held"));
    TokenRequest tokenRequest(*m_config);
    QSignalSpy received(&tokenRequest, &TokenRequest::tokenReceived);
    int continuations = 0;
    tokenRequest.getToken([&] { ++continuations; });
    QTRY_COMPARE(received.count(), 1);
    // The signal tells of the missing token by carrying std::nullopt.
    QCOMPARE(received.first().first().value<std::optional<QString>>(), std::nullopt);
    // The continuation runs even though no new token came, so being called does not prove that the
    // token was renewed. What it finds in the Config is the token held before.
    QCOMPARE(continuations, 1);
    QCOMPARE(m_config->apiToken(), std::optional<QString>(QStringLiteral("held")));
}

void tst_CatalogueApi::tokenIsReadAsTheTokenRecordReadsIt_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<std::optional<QString>>("token");
    QTest::newRow("text") << R"({"token":"a1b2"})" << std::optional<QString>("a1b2");
    QTest::newRow("number") << R"({"token":123456})" << std::optional<QString>("123456");
    // A null value and an absent "token" both count as no token, unlike the number above, which
    // becomes its digits as text.
    QTest::newRow("null") << R"({"token":null})" << std::optional<QString>();
    // Any other value is held as its JSON text, whichever path asked for the token.
    QTest::newRow("object") << R"({"token":{"value":["t"]}})"
                            << std::optional<QString>(R"({"value":["t"]})");
    QTest::newRow("array") << R"({"token":[1,2]})" << std::optional<QString>("[1,2]");
    QTest::newRow("no token") << R"({"output":{"error_id":"x"}})" << std::optional<QString>();
}

// Feeds the same reply to both readers, the TokenResponse record directly and a TokenRequest over
// HTTP, and expects the same token from each.
void tst_CatalogueApi::tokenIsReadAsTheTokenRecordReadsIt()
{
    QFETCH(QString, reply);
    QFETCH(std::optional<QString>, token);
    QCOMPARE(catalogue::TokenResponse::fromJson(QJsonDocument::fromJson(reply.toUtf8()).object())
                 ->token(),
             token);

    TestHttpServer site;
    site.route(QStringLiteral("/token.php"), CannedReply::text(reply));
    useSite(site.root(), CatalogueServerProcess::fixtureApiKey());
    // A token held beforehand makes the last comparison telling: {"token":"a1b2"} must replace it
    // with "a1b2", while {"token":null} must leave "held" in place.
    m_config->setApiToken(QStringLiteral("held"));
    TokenRequest tokenRequest(*m_config);
    QSignalSpy received(&tokenRequest, &TokenRequest::tokenReceived);
    tokenRequest.getToken({});
    QTRY_COMPARE(received.count(), 1);
    QCOMPARE(received.first().first().value<std::optional<QString>>(), token);
    QCOMPARE(m_config->apiToken(), token ? token : std::optional<QString>("held"));
}

void tst_CatalogueApi::tokenFailures_data()
{
    QTest::addColumn<CannedReply>("reply");
    QTest::addColumn<bool>("uncaught");

    // A reply that is no JSON is reported as an error of the app, and fails as well.
    QTest::newRow("not JSON") << CannedReply::text(
                                     QStringLiteral("<html>Down for maintenance</html>"))
                              << true;
    // A failure of the connection or the server is a fault of the request only; it does not reach
    // the handler for uncaught errors.
    QTest::newRow("dropped connection") << CannedReply::close() << false;
    QTest::newRow("server error") << CannedReply::statusOnly(500) << false;
}

// A failed exchange gives one tokenFault and no tokenReceived. The waiting continuation is dropped
// without being called, and the Config still holds no token.
void tst_CatalogueApi::tokenFailures()
{
    QFETCH(CannedReply, reply);
    QFETCH(bool, uncaught);

    TestHttpServer site;
    QVERIFY(site.isListening());
    site.route(QStringLiteral("/token.php"), reply);
    useSite(site.root(), CatalogueServerProcess::fixtureApiKey());

    TokenRequest tokenRequest(*m_config);
    QSignalSpy received(&tokenRequest, &TokenRequest::tokenReceived);
    QSignalSpy faults(&tokenRequest, &TokenRequest::tokenFault);
    int continuations = 0;
    tokenRequest.getToken([&] { ++continuations; });
    // The network stack may send a request again once when the connection drops unanswered.
    QTRY_VERIFY(site.count(QStringLiteral("/token.php")) >= 1);
    // Waiting for the fault comes first, because the zero counts below mean something only once
    // the request has ended.
    QTRY_COMPARE(faults.count(), 1);

    QCOMPARE(int(m_uncaught.size()), uncaught ? 1 : 0);
    QCOMPARE(received.count(), 0);
    QCOMPARE(continuations, 0);
    QVERIFY(!tokenRequest.hasWaitingContinuation());
    QCOMPARE(m_config->apiToken(), std::nullopt);
    // The key went in the body, not the query, and no report holds it.
    QCOMPARE(site.requests().first().method, QByteArray("POST"));
    // Looks at the first request rather than at the only one, as the request may have been sent
    // twice.
    QCOMPARE(site.requests().first().bodyValue(QStringLiteral("key")),
             std::optional<QString>(CatalogueServerProcess::fixtureApiKey()));
    QVERIFY(site.requests().first().query.isEmpty());
    for (const auto& error : m_uncaught) {
        QVERIFY(!error.dump().contains(CatalogueServerProcess::fixtureApiKey()));
    }
}

void tst_CatalogueApi::getCategoriesGivesTypedRecordsInReplyOrder()
{
    fetchToken();
    // Takes the token request out of the log, so that the size compared below counts the
    // categories request alone.
    m_server->clearLog();
    catalogue::Quillomere quilloMere;
    // The client adds the closing slash to a site root that has none.
    QCOMPARE(quilloMere.rootURL(), m_server->origin() + QStringLiteral("/"));
    Outcome outcome;
    watch(quilloMere.getCategories(CatalogueApi::GET_CATEGORIES,
                                   m_config->apiToken().value_or(QString())),
          outcome);
    // Waits for either ending, so a fault ends the wait at once and the next line prints its text
    // instead of running into the time limit.
    QTRY_COMPARE(outcome.results + outcome.faults, 1);
    QVERIFY2(outcome.results == 1, qPrintable(outcome.fault));

    const catalogue::ApiResponsePtr response = outcome.result.apiResponse;
    QVERIFY(response);
    // One result type serves the different operations and only the member that fits the reply is
    // filled: apiResponse for a list, api for a single record, tokenResponse for a token.
    QVERIFY(!outcome.result.api && !outcome.result.tokenResponse);
    QVERIFY(response->output());
    QStringList rows;
    for (const catalogue::OutputPtr& record : response->output()->source()) {
        // Makes rows such as "3:Animals". A field the record lacks becomes "?", so it shows in the
        // comparison below as a readable difference.
        rows << record->category_id().value_or("?") + QLatin1Char(':') +
                    record->name().value_or("?");
        // Categories and tutorials share one record type; a field that the reply does not have
        // stays std::nullopt and does not turn into an empty text.
        QCOMPARE(record->title(), std::nullopt);
    }
    QCOMPARE(rows, (QStringList{"3:Animals", "7:Cartoons", "12:Lettering"}));
    QVERIFY(response->api());
    // The page number is kept as text, the total as a number.
    QCOMPARE(response->api()->current_page(), std::optional<QString>(QStringLiteral("1")));
    QCOMPARE(response->api()->total(), 3);

    QTRY_COMPARE(m_server->requestLog().size(), 1);
    QCOMPARE(m_server->requestLog().at(0)[QStringLiteral("http")].toString(),
             QStringLiteral("GET"));
    QCOMPARE(lastLoggedParameters(QStringLiteral("/api.php")),
             (QJsonObject{{"method", "drawings.getCategories"}, {"token", "***"}}));
}

void tst_CatalogueApi::getCategoriesFailures_data()
{
    QTest::addColumn<bool>("realServer"); // else the canned reply below
    QTest::addColumn<CannedReply>("reply");
    // A part of the fault's text, not the whole of it.
    QTest::addColumn<QString>("message");

    // The error reply has an object as its "output", where this operation needs a list, so it ends
    // as a fault like the number 5 further down.
    QTest::newRow("error reply") << true << CannedReply() << "value of output must be a collection";
    QTest::newRow("not JSON") << false
                              << CannedReply::text(QStringLiteral("Fatal error: <b>db</b>"))
                              << "not JSON";
    // Valid JSON, but with an array at the top, and therefore reported differently from text that
    // cannot be parsed.
    QTest::newRow("not an object")
        << false << CannedReply::text(QStringLiteral("[1, 2]")) << "not a JSON object";
    QTest::newRow("output a number")
        << false << CannedReply::text(QStringLiteral("{\"output\": 5}"))
        << "value of output must be a collection";
    // Every text contains the empty one, so for this row the check that the fault is not empty is
    // the one that counts.
    QTest::newRow("dropped connection") << false << CannedReply::close() << "";
}

void tst_CatalogueApi::getCategoriesFailures()
{
    QFETCH(bool, realServer);
    QFETCH(CannedReply, reply);
    QFETCH(QString, message);

    TestHttpServer site;
    site.route(QStringLiteral("/api.php"), reply);
    // For the real server nothing is changed: init() has already pointed the deployment at it, and
    // the route above goes unused.
    if (!realServer) {
        useSite(site.root(), CatalogueServerProcess::fixtureApiKey());
    }
    catalogue::Quillomere quilloMere;
    Outcome outcome;
    // No token is held: the real server answers with its error reply.
    watch(quilloMere.getCategories(CatalogueApi::GET_CATEGORIES, QString()), outcome);
    QTRY_COMPARE(outcome.results + outcome.faults, 1);
    QCOMPARE(outcome.faults, 1);
    QVERIFY2(outcome.fault.contains(message), qPrintable(outcome.fault));
    QVERIFY(!outcome.fault.isEmpty());
    // Nothing arrives twice.
    QTest::qWait(20);
    QCOMPARE(outcome.results + outcome.faults, 1);
}

// A list with no records and a reply with no list are different results: the first gives an output
// of length 0, the second a null output. Code that reads a reply has to check the pointer before
// it asks for the length.
void tst_CatalogueApi::getCategoriesEmptyAndMissingOutput()
{
    TestHttpServer site;
    // The token serves as a switch here: "empty" gets the reply with an empty list, any other
    // value the one without "output". One server can so answer both calls.
    site.route(QStringLiteral("/api.php"), [](const testsupport::ReceivedRequest& request) {
        return CannedReply::text(
            request.queryValue(QStringLiteral("token")) == QStringLiteral("empty")
                ? QStringLiteral(
                      "{\"api\": {\"current_page\": \"1\", \"total\": 0}, \"output\": []}")
                : QStringLiteral("{\"api\": {\"current_page\": \"1\", \"total\": 0}}"));
    });
    useSite(site.root(), CatalogueServerProcess::fixtureApiKey());
    catalogue::Quillomere quilloMere;

    Outcome empty;
    // Both calls are under way on one client at the same time, and each reports through its own
    // token into its own Outcome.
    watch(quilloMere.getCategories(CatalogueApi::GET_CATEGORIES, QStringLiteral("empty")), empty);
    Outcome missing;
    watch(quilloMere.getCategories(CatalogueApi::GET_CATEGORIES, QStringLiteral("missing")),
          missing);
    QTRY_COMPARE(empty.results + missing.results, 2);
    QVERIFY(empty.result.apiResponse->output());
    QCOMPARE(empty.result.apiResponse->output()->length(), 0);
    QVERIFY(!missing.result.apiResponse->output());
}

// The letters stand for the argument positions, so a row shows which name each position gets. The
// order differs between operations: getCategories(a, b) sends the method first,
// getTutorialsByCategory(a, b, c) the token. The query is compared as bytes, so names and order
// both have to match.
void tst_CatalogueApi::operationsSendTheirArgumentsByName_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("query");

    QTest::newRow("getToken") << "getToken"
                              << "/token.php" << QByteArray();
    QTest::newRow("getCategories") << "getCategories"
                                   << "/api.php" << QByteArray("method=a&token=b");
    QTest::newRow("searchTutorial")
        << "searchTutorial"
        << "/api.php" << QByteArray("method=a&most_viewd=b&page=c&keyword=d&token=e");
    QTest::newRow("getTutorialsByCategory")
        << "getTutorialsByCategory"
        << "/api.php" << QByteArray("token=a&method=b&cat_id=c");
    // Path and query equal those of getTutorialsByCategory; the operation name on the token is
    // what tells the two apart.
    QTest::newRow("testError") << "testError"
                               << "/api.php" << QByteArray("token=a&method=b&cat_id=c");
    QTest::newRow("getTutorial") << "getTutorial"
                                 << "/api.php" << QByteArray("method=a&videoId=b&token=c");
}

void tst_CatalogueApi::operationsSendTheirArgumentsByName()
{
    QFETCH(QString, operation);
    QFETCH(QString, path);
    QFETCH(QByteArray, query);

    TestHttpServer site;
    site.route(QStringLiteral("/token.php"),
               CannedReply::text(QStringLiteral("{\"token\": \"t\"}")));
    // An empty object is enough for a result, since a reply without "output" is no fault.
    site.route(QStringLiteral("/api.php"), CannedReply::text(QStringLiteral("{}")));
    useSite(site.root(), CatalogueServerProcess::fixtureApiKey());
    catalogue::Quillomere quilloMere;
    const QStringList names{"getToken",       "getCategories",
                            "searchTutorial", "getTutorialsByCategory",
                            "testError",      "getTutorial"};
    QStringList listed;
    for (const auto& entry : quilloMere.operations()) {
        listed << entry.name;
        // This goes for getToken as well. The client's own operation sends a GET without a key,
        // while TokenRequest posts the key in the body.
        QCOMPARE(entry.method, QStringLiteral("GET"));
    }
    QCOMPARE(listed, names);

    const QString a("a"), b("b"), c("c"), d("d"), e("e");
    catalogue::AsyncToken* token = nullptr;
    if (operation == "getToken") {
        token = quilloMere.getToken();
    } else if (operation == "getCategories") {
        token = quilloMere.getCategories(a, b);
    } else if (operation == "searchTutorial") {
        token = quilloMere.searchTutorial(a, b, c, d, e);
    } else if (operation == "getTutorialsByCategory") {
        token = quilloMere.getTutorialsByCategory(a, b, c);
    } else if (operation == "testError") {
        token = quilloMere.testError(a, b, c);
    } else {
        // Reached by any name not listed above, so a new row needs a branch of its own; without
        // one the comparison of operationName() below fails.
        token = quilloMere.getTutorial(a, b, c);
    }
    QCOMPARE(token->operationName(), operation);
    Outcome outcome;
    watch(token, outcome);
    QTRY_COMPARE(outcome.results, 1);
    QCOMPARE(site.requests().size(), 1);
    QCOMPARE(site.requests().first().method, QByteArray("GET"));
    QCOMPARE(site.requests().first().path, path);
    QCOMPARE(site.requests().first().query, query);
    if (operation == "getToken") {
        QCOMPARE(outcome.result.tokenResponse->token(),
                 std::optional<QString>(QStringLiteral("t")));
    }
}

void tst_CatalogueApi::getTutorialGivesOneRecord()
{
    fetchToken();
    catalogue::Quillomere quilloMere;
    Outcome outcome;
    watch(quilloMere.getTutorial(CatalogueApi::GET_TUTORIAL_DETAILS, QStringLiteral("101"),
                                 m_config->apiToken().value_or(QString())),
          outcome);
    QTRY_COMPARE(outcome.results + outcome.faults, 1);
    QVERIFY2(outcome.results == 1, qPrintable(outcome.fault));
    // A single record arrives in api, where getCategories() fills apiResponse.
    QVERIFY(outcome.result.api);
    const catalogue::OutputPtr record = outcome.result.api->output();
    QVERIFY(record);
    QCOMPARE(record->video_id(), std::optional<QString>(QStringLiteral("101")));
    // The record gives full addresses that begin with the server's origin, which changes with the
    // server and so cannot be written out here.
    QCOMPARE(record->xml_file(),
             std::optional<QString>(m_server->origin() + "/recordings/101.dra"));
    QCOMPARE(record->image_path(),
             std::optional<QString>(m_server->origin() + "/thumbnails/101.png"));
}

// What counts is the error id inside "output", matched without regard to case, as
// "api.Token_Expired" shows. The word "token" in a title, or an error id in text that is no JSON,
// does not count, and neither does an id that is a number.
void tst_CatalogueApi::aReplyRefusesTheTokenWhenItsErrorNamesIt_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("refused");
    QTest::newRow("invalid token")
        << R"({"output":{"error_id":"api.invalid_token","error_message":"x"}})" << true;
    QTest::newRow("expired token")
        << R"({"output":{"error_id":"api.Token_Expired","error_message":"x"}})" << true;
    QTest::newRow("another error")
        << R"({"output":{"error_id":"api.unknown_method","error_message":"x"}})" << false;
    QTest::newRow("a list") << R"({"output":[{"title":"token"}]})" << false;
    QTest::newRow("not JSON") << "api.invalid_token" << false;
    QTest::newRow("an error id of another type") << R"({"output":{"error_id":7}})" << false;
}

void tst_CatalogueApi::aReplyRefusesTheTokenWhenItsErrorNamesIt()
{
    QFETCH(QString, reply);
    QFETCH(bool, refused);
    QCOMPARE(catalogue::CatalogueApi::refusesToken(reply), refused);
}

void tst_CatalogueApi::aRefusedTokenIsRenewedOnceUntilTheSiteTakesOne_data()
{
    // Each reply in turn, and whether it asks for a new token.
    QTest::addColumn<QStringList>("replies");
    QTest::addColumn<QList<bool>>("renewed");
    const QString refused = R"({"output":{"error_id":"api.invalid_token","error_message":"x"}})";
    const QString taken = R"({"output":[]})";
    const QString otherError = R"({"output":{"error_id":"api.unknown_method"}})";
    QTest::newRow("refused") << QStringList{refused} << QList<bool>{true};
    QTest::newRow("taken") << QStringList{taken} << QList<bool>{false};
    // The second refusal comes although a new token has been fetched. Asking again would lead to
    // an endless round of refusals and requests, so it is turned down.
    QTest::newRow("refused twice") << QStringList{refused, refused} << QList<bool>{true, false};
    QTest::newRow("refused, taken, refused")
        << QStringList{refused, taken, refused} << QList<bool>{true, false, true};
    // Another error also shows that the site accepted the token, so it allows a renewal again just
    // as a proper reply does.
    QTest::newRow("refused, another error, refused")
        << QStringList{refused, otherError, refused} << QList<bool>{true, false, true};
}

// Passes the replies one by one to the same TokenRequest, which remembers between calls whether it
// has already renewed. For "refused, taken, refused" the first reply fetches a token, the second
// clears the way, and the third may fetch again, so again ends at 2.
void tst_CatalogueApi::aRefusedTokenIsRenewedOnceUntilTheSiteTakesOne()
{
    QFETCH(QStringList, replies);
    QFETCH(QList<bool>, renewed);
    m_config->setApiToken(QStringLiteral("old"));
    TokenRequest tokenRequest(*m_config);
    int again = 0;
    for (qsizetype i = 0; i < replies.size(); ++i) {
        const int before = again;
        QCOMPARE(tokenRequest.renewRefusedToken(replies.at(i), [&] { ++again; }), renewed.at(i));
        if (!renewed.at(i)) {
            // Without a renewal the continuation must not be called, neither now nor later in the
            // row.
            QCOMPARE(again, before);
            continue;
        }
        // The refused token is dropped at once, before the new one arrives, so no request in
        // between can send it again.
        QCOMPARE(m_config->apiToken(), std::nullopt);
        // While the new token is on its way a second refusal asks for none.
        QVERIFY(!tokenRequest.renewRefusedToken(replies.at(i), [&] { again += 100; }));
        // The step of 100 above shows which continuation ran: had the second call replaced the
        // first, again would be before + 100. Waiting here also lets the exchange finish before
        // the next reply is handed in.
        QTRY_COMPARE(again, before + 1);
        QVERIFY(m_config->apiToken().has_value());
    }
}

// The main without a GUI still creates a QCoreApplication, whose event loop the network requests
// and the waits depend on. The .moc file has to be included because the Q_OBJECT class is defined
// in a source file.
QTEST_GUILESS_MAIN(tst_CatalogueApi)
#include "tst_CatalogueApi.moc"
