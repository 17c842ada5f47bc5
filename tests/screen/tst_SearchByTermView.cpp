#include "BrowseFixture.h"
#include "TestHttpServer.h"

#include "platform/ui/BusyIndicator.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonBar.h"
#include "platform/ui/TapGroup.h"
#include "player/TutorialView.h"
#include "shell/Config.h"
#include "shell/Constants.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace browsefixture;
using browse::SearchByTermView;

// The keyword results, reached as a user does: the search button and Enter on the catalogue
// screen.
class tst_SearchByTermView : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void everyKeywordReachesTheServerExactly();
    void resultCounts_data();
    void resultCounts();
    void enterWithTheSameTextSearchesNothing();
    void aReplacedSearchsLateReplyIsDropped();
    void theSortBarSearchesTheFieldsText();
    void aRowOpensTheTutorialAndBackReturnsToTheCatalogue();
    void offlineATapLeadsToTheFavourites();
    void searchedFromTheFavouritesTheWayBackKeepsThem();
    void aFurtherPageThatFailedIsAskedForAgain();
    void resultsThatDoNotFillTheViewPageOnAtOnce();
    void aFurtherPageBlanksTheTitleAndTheLoadingRowOpensNothing();
    void misbehavingServers_data();
    void misbehavingServers();
    void aSearchRefusedForItsTokenIsSearchedAgainWithANewOne();
    void aSiteThatRefusesEveryTokenIsAskedForOneMoreOnly();

private:
    SearchByTermView* search(const QString& text);
    SearchByTermView* results() const;
    bool waitForResults(SearchByTermView* view, int rows);
    QStringList titles(SearchByTermView* view) const;

    std::unique_ptr<BrowseCatalogue> m_catalogue;
    std::unique_ptr<testsupport::CatalogueServerProcess> m_server;
    std::unique_ptr<BrowseApp> m_run;
};

void tst_SearchByTermView::initTestCase()
{
    m_catalogue = std::make_unique<BrowseCatalogue>(10);
    m_catalogue->addCategory("9", "Animals");
    m_catalogue->addTutorials("9", 6, "Zebra");
    m_catalogue->addTutorials("9", 3, "Yak");
    m_catalogue->addTutorials("9", 1, "Xerus");
    m_catalogue->add({"6001", QString::fromUtf8("Shading a+b & \u00e9clairs"), "9"});
    m_catalogue->add({"6002", QString::fromUtf8("Shading a b & \u00e9clairs"), "9"});
    m_server =
        std::make_unique<testsupport::CatalogueServerProcess>(m_catalogue->write(), apiKey());
    QVERIFY2(m_server->start(), qPrintable(m_server->failure()));
}

void tst_SearchByTermView::init()
{
    m_run = std::make_unique<BrowseApp>(m_server->origin());
    m_run->complete();
    QVERIFY(QTest::qWaitFor([&] { return m_run->rows().size() > 1; }, 10000));
    QTest::qWait(50);
    m_server->clearLog();
}

void tst_SearchByTermView::cleanup()
{
    m_run.reset();
}

SearchByTermView* tst_SearchByTermView::results() const
{
    return qobject_cast<SearchByTermView*>(m_run->app->mainNav()->activeView());
}

SearchByTermView* tst_SearchByTermView::search(const QString& text)
{
    browse::SearchView& catalogue = m_run->search();
    m_run->tap(catalogue.searchButton());
    if (!QTest::qWaitFor([&] { return catalogue.searchTextField()->hasFocus(); }, 2000)) {
        return nullptr;
    }
    catalogue.searchTextField()->clear();
    catalogue.searchTextField()->insert(text); // typed, as an input method would
    QTest::keyClick(catalogue.searchTextField(), Qt::Key_Return);
    return results();
}

bool tst_SearchByTermView::waitForResults(SearchByTermView* view, int rows)
{
    return QTest::qWaitFor(
        [&] {
            return view->tutorials() && view->tutorials()->count() == rows &&
                   !view->busyIndicator()->isVisible();
        },
        10000);
}

QStringList tst_SearchByTermView::titles(SearchByTermView* view) const
{
    QStringList result;
    for (const auto& record : view->rows()) {
        result << (record->isLoading() ? QStringLiteral("<loading>") : titleOf(record));
    }
    return result;
}

void tst_SearchByTermView::everyKeywordReachesTheServerExactly()
{
    const QString keyword = QString::fromUtf8("a+b & \u00e9");
    SearchByTermView* view = search(keyword);
    QVERIFY(view);
    QCOMPARE(view->data().toMap().value("searchTerm").toString(), keyword);
    QVERIFY(waitForResults(view, 1));
    const auto calls = apiCalls(m_server->requestLog(), "drawings.searchTutorials");
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls.first().value("keyword").toString(), keyword);
    QCOMPARE(calls.first().value("page").toString(), QString("1"));
    QCOMPARE(titles(view), QStringList{QString::fromUtf8("Shading a+b & \u00e9clairs")});
    QCOMPARE(view->title(), keyword);
    QVERIFY(!m_run->app->logoImage()->isVisible());
    QVERIFY(!m_run->app->favImage()->isVisible());
}

void tst_SearchByTermView::resultCounts_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("placeholder");
    QTest::addColumn<bool>("ended");
    QTest::newRow("6 results") << "Zebra" << 7 << true << false;
    QTest::newRow("3 results") << "Yak" << 3 << false << false;
    QTest::newRow("1 result") << "Xerus" << 1 << false << true;
    QTest::newRow("0 results") << "Quokka" << 0 << false << true;
}

void tst_SearchByTermView::resultCounts()
{
    QFETCH(QString, keyword);
    QFETCH(int, rows);
    QFETCH(bool, placeholder);
    QFETCH(bool, ended);
    SearchByTermView* view = search(keyword);
    QVERIFY(view);
    QVERIFY(waitForResults(view, rows));
    QCOMPARE(titles(view).contains("<loading>"), placeholder);
    QCOMPARE(view->noMoreResults(), ended);
    QCOMPARE(view->noResultsLabel()->isVisible(), rows == 0);
    QCOMPARE(view->currentState(), browse::TutorialListScreen::STATE_SEARCH_RESULTS);
    QVERIFY(view->filterBar()->isVisible());
    QCOMPARE(view->title(), keyword);
}

void tst_SearchByTermView::enterWithTheSameTextSearchesNothing()
{
    SearchByTermView* view = search("Yak");
    QVERIFY(waitForResults(view, 3));
    m_run->tap(view->searchButton());
    QVERIFY(QTest::qWaitFor([&] { return view->searchTextField()->hasFocus(); }, 2000));
    QCOMPARE(view->searchTextField()->text(), QString("Yak"));
    QTest::keyClick(view->searchTextField(), Qt::Key_Return);
    QVERIFY(!view->searchBar()->isVisible());
    QTest::qWait(100);
    QCOMPARE(apiCalls(m_server->requestLog(), "drawings.searchTutorials").size(), 1);
    // The case counts: "yak" is another search.
    m_run->tap(view->searchButton());
    QVERIFY(QTest::qWaitFor([&] { return view->searchTextField()->hasFocus(); }, 2000));
    view->searchTextField()->setText("yak");
    QTest::keyClick(view->searchTextField(), Qt::Key_Return);
    QVERIFY(QTest::qWaitFor(
        [&] { return apiCalls(m_server->requestLog(), "drawings.searchTutorials").size() == 2; },
        5000));
}

void tst_SearchByTermView::aReplacedSearchsLateReplyIsDropped()
{
    SearchByTermView* view = search("Zebra");
    QVERIFY(view);
    // Another text before the first reply has been handled.
    view->searchTextField()->setText("Yak");
    QTest::keyClick(view->searchTextField(), Qt::Key_Return);
    QVERIFY(waitForResults(view, 3));
    QTest::qWait(200);
    QCOMPARE(titles(view), QStringList({"Yak 1", "Yak 2", "Yak 3"}));
    QCOMPARE(view->title(), QString("Yak"));
}

void tst_SearchByTermView::theSortBarSearchesTheFieldsText()
{
    SearchByTermView* view = search("Zebra");
    QVERIFY(waitForResults(view, 7));
    view->searchTextField()->setText("Yak"); // typed, never confirmed
    m_server->clearLog();
    m_run->tap(view->sortButtonBar()->buttons().at(1));
    QVERIFY(waitForResults(view, 3));
    const auto call = apiCalls(m_server->requestLog(), "drawings.searchTutorials").first();
    QCOMPARE(call.value("keyword").toString(), QString("Yak"));
    QCOMPARE(call.value("most_viewed").toString(), QString("1"));
    QCOMPARE(call.value("page").toString(), QString("1"));
    QCOMPARE(shell::Config::getInstance().sortBy(), shell::Constants::SORT_BY_MOST_VIEWED);
    QCOMPARE(view->sortButtonBar()->selectedIndex(), 1);
}

void tst_SearchByTermView::aRowOpensTheTutorialAndBackReturnsToTheCatalogue()
{
    const QStringList before = m_run->titles();
    SearchByTermView* view = search("Yak");
    QVERIFY(waitForResults(view, 3));
    m_run->tapRow(*view->tutorialsList(), 1);
    auto* tutorial = qobject_cast<player::TutorialView*>(m_run->app->mainNav()->activeView());
    QVERIFY(tutorial);
    const QVariantMap data = tutorial->data().toMap();
    QCOMPARE(data.keys(), QStringList{"tutorialObj"});
    QCOMPARE(titleOf(data.value("tutorialObj").value<catalogue::OutputPtr>()), QString("Yak 2"));
    tutorial->onBack();
    QCOMPARE(results(), view);
    QCOMPARE(titles(view), QStringList({"Yak 1", "Yak 2", "Yak 3"}));

    m_run->tap(view->backButton());
    QVERIFY(m_run->search().isActive());
    QCOMPARE(m_run->app->mainNav()->poppedViewReturnedObject().toMap(),
             (QVariantMap{{"isFavoriteRequested", false}}));
    QVERIFY(!m_run->search().isShowingFavorites());
    QCOMPARE(m_run->titles(), before);
}

void tst_SearchByTermView::offlineATapLeadsToTheFavourites()
{
    SearchByTermView* view = search("Yak");
    QVERIFY(waitForResults(view, 3));
    m_run->state.network->setSystemConnected(false);
    m_run->tapRow(*view->tutorialsList(), 0);
    QCOMPARE(results(), view);
    browse::OfflineDialog* offline = browse::OfflineDialog::dialog();
    QVERIFY(offline);
    QCOMPARE(offline->message(), browse::OfflineDialog::DEFAULT_MESSAGE);
    m_run->tap(offline->goToFavoritesButton());
    QVERIFY(m_run->search().isActive());
    QVERIFY(m_run->search().isShowingFavorites());
    QCOMPARE(m_run->search().title(), QString("Favorites"));
    // The five built-in favourites.
    QCOMPARE(m_run->rows().size(), 5);
}

void tst_SearchByTermView::searchedFromTheFavouritesTheWayBackKeepsThem()
{
    browse::SearchView& catalogue = m_run->search();
    const QStringList before = m_run->titles();
    m_run->tap(m_run->app->favImage());
    QVERIFY(catalogue.isShowingFavorites());

    // Back from the results: still the favourites, which page nothing.
    SearchByTermView* view = search("Yak");
    QVERIFY(view);
    QVERIFY(waitForResults(view, 3));
    m_run->tap(view->backButton());
    QVERIFY(catalogue.isActive());
    QVERIFY(catalogue.isShowingFavorites());
    QCOMPARE(m_run->rows().size(), 5);
    QVERIFY(!m_run->app->favImage()->isVisible());
    m_server->clearLog();
    m_run->scrollToEnd(m_run->list());
    QTest::qWait(200);
    QVERIFY(catalogueCalls(m_server->requestLog()).isEmpty());

    // The results hand back a favourites request: the favourites again, and their back button
    // still brings the catalogue back as it was, with the logo of ALL.
    view = search("Yak");
    QVERIFY(view);
    QVERIFY(waitForResults(view, 3));
    m_run->state.network->setSystemConnected(false);
    m_run->tapRow(*view->tutorialsList(), 0);
    m_run->tap(browse::OfflineDialog::dialog()->goToFavoritesButton());
    QVERIFY(catalogue.isActive());
    QVERIFY(catalogue.isShowingFavorites());
    QCOMPARE(m_run->rows().size(), 5);
    m_run->state.network->setSystemConnected(true);
    m_run->tap(catalogue.navigationGroup());
    QVERIFY(!catalogue.isShowingFavorites());
    QCOMPARE(m_run->titles(), before);
    QCOMPARE(catalogue.title(), QString());
    QVERIFY(m_run->app->logoImage()->isVisible());
}

void tst_SearchByTermView::aFurtherPageThatFailedIsAskedForAgain()
{
    SearchByTermView* view = search("Zebra");
    QVERIFY(waitForResults(view, 7));
    useSite(QStringLiteral("http://127.0.0.1:1"));
    m_run->scrollToEnd(*view->tutorialsList());
    QVERIFY(QTest::qWaitFor([&] { return !view->isListLoading(); }, 10000));
    QCOMPARE(view->rows().size(), 6);
    // The site answers again: the page asked for is the one that failed, not the one after.
    useSite(m_server->origin());
    m_server->clearLog();
    m_run->scrollToEnd(*view->tutorialsList());
    QVERIFY(QTest::qWaitFor(
        [&] { return !apiCalls(m_server->requestLog(), "drawings.searchTutorials").isEmpty(); },
        10000));
    QCOMPARE(apiCalls(m_server->requestLog(), "drawings.searchTutorials").first().value("page"),
             QJsonValue("2"));
}

void tst_SearchByTermView::resultsThatDoNotFillTheViewPageOnAtOnce()
{
    // Six rows and the loading row, on a screen tall enough to show them all with room below:
    // no scroll can reach an end, so page 2 is asked for at once and its empty reply ends the
    // results.
    m_run->app->resize(960, 1000);
    SearchByTermView* view = search("Zebra");
    QVERIFY(view);
    QVERIFY(QTest::qWaitFor([&] { return view->noMoreResults(); }, 10000));
    QCOMPARE(titles(view).size(), 6);
    QVERIFY(!titles(view).contains("<loading>"));
    const auto calls = apiCalls(m_server->requestLog(), "drawings.searchTutorials");
    QCOMPARE(calls.size(), 2);
    QCOMPARE(calls.last().value("page").toString(), QString("2"));
}

void tst_SearchByTermView::aFurtherPageBlanksTheTitleAndTheLoadingRowOpensNothing()
{
    SearchByTermView* view = search("Zebra");
    QVERIFY(view);
    QVERIFY(waitForResults(view, 7));
    QCOMPARE(titles(view).last(), QString("<loading>"));
    // The loading row opens nothing.
    m_run->tapRow(*view->tutorialsList(), 6);
    QCOMPARE(m_run->app->mainNav()->activeView(), view);
    // While the next page loads the title is blank; the page brings it back and, holding
    // nothing, takes the loading row away and ends the results.
    m_server->clearLog();
    m_run->scrollToEnd(*view->tutorialsList());
    QVERIFY(view->isListLoading());
    QCOMPARE(view->title(), QString());
    QVERIFY(QTest::qWaitFor([&] { return !view->isListLoading(); }, 10000));
    QCOMPARE(view->title(), QString("Zebra"));
    QCOMPARE(titles(view).size(), 6);
    QVERIFY(!titles(view).contains("<loading>"));
    QVERIFY(view->noMoreResults());
    const auto calls = apiCalls(m_server->requestLog(), "drawings.searchTutorials");
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls.first().value("page").toString(), QString("2"));
    QCOMPARE(calls.first().value("keyword").toString(), QString("Zebra"));
}

void tst_SearchByTermView::misbehavingServers_data()
{
    using testsupport::CannedReply;
    QTest::addColumn<CannedReply>("reply");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("answered"); // a page without items, or a failed request

    QTest::newRow("not JSON") << CannedReply::text("<html>busy</html>") << 0 << true;
    QTest::newRow("an error object")
        << CannedReply::text(R"({"output":{"error_id":"api.unknown_method","error_message":"x"}})")
        << 0 << true;
    QTest::newRow("items of other types")
        << CannedReply::text(R"({"output":[7,"x",null,{"video_id":1,"title":"<b>One</b>"}]})") << 1
        << true;
    QTest::newRow("connection closed") << CannedReply::close() << 0 << false;
    QTest::newRow("HTTP error") << CannedReply::statusOnly(502) << 0 << false;
}

void tst_SearchByTermView::misbehavingServers()
{
    QFETCH(testsupport::CannedReply, reply);
    QFETCH(int, rows);
    QFETCH(bool, answered);
    testsupport::TestHttpServer server;
    server.route("/token.php", testsupport::CannedReply::text(R"({"token":"t1"})"));
    server.route("/api.php", [&](const testsupport::ReceivedRequest& request) {
        if (request.queryValue("method") == QStringLiteral("drawings.searchTutorials")) {
            return reply;
        }
        return testsupport::CannedReply::text(
            R"({"output":[{"video_id":"1","title":"One"},{"video_id":"2","title":"Two"}]})");
    });
    m_run.reset();
    m_run = std::make_unique<BrowseApp>(server.root());
    m_run->complete();
    QVERIFY(QTest::qWaitFor([&] { return m_run->rows().size() > 1; }, 10000));
    const int favourites = int(browse::FavoritesManager::getInstance().favorites()->size());
    SearchByTermView* view = search("Yak");
    QVERIFY(view);
    QVERIFY(QTest::qWaitFor(
        [&] {
            const auto& requests = server.requests();
            const bool sent = std::any_of(requests.begin(), requests.end(), [](const auto& r) {
                return r.queryValue("method") == QStringLiteral("drawings.searchTutorials");
            });
            return sent && !view->busyIndicator()->isVisible();
        },
        10000));
    QTest::qWait(100);
    // The screen goes on: a page without items ends the results, a failure leaves the way open
    // (another text, or back); the titles stay plain text.
    QCOMPARE(view->rows().size(), rows);
    QCOMPARE(view->noMoreResults(), answered);
    QCOMPARE(view->noResultsLabel()->isVisible(), answered && rows == 0);
    QCOMPARE(view->title(), answered ? QString("Yak") : QString());
    QCOMPARE(view->currentState(), answered ? browse::TutorialListScreen::STATE_SEARCH_RESULTS
                                            : browse::TutorialListScreen::STATE_INITIAL);
    if (rows == 1) {
        QCOMPARE(titles(view), QStringList{"<b>One</b>"});
        auto* row =
            qobject_cast<browse::TutorialItemRenderer*>(view->tutorialsList()->rendererAt(0));
        QCOMPARE(row->titleLabel()->textFormat(), Qt::PlainText);
    }
    QCOMPARE(int(browse::FavoritesManager::getInstance().favorites()->size()), favourites);
    m_run->tap(view->backButton());
    QVERIFY(m_run->search().isActive());
}

void tst_SearchByTermView::aSearchRefusedForItsTokenIsSearchedAgainWithANewOne()
{
    // A token the site no longer takes (as after the site was restarted): every search would
    // find nothing for the rest of the run.
    shell::Config::getInstance().setApiToken(QStringLiteral("0123456789abcdef0123456789abcdef"));
    SearchByTermView* view = search("Yak");
    QVERIFY(view);
    QVERIFY(waitForResults(view, 3));
    QCOMPARE(titles(view), QStringList({"Yak 1", "Yak 2", "Yak 3"}));
    QVERIFY(!view->noResultsLabel()->isVisible());
    QCOMPARE(view->title(), QString("Yak"));
    QStringList calls = catalogueCalls(m_server->requestLog());
    QCOMPARE(calls,
             QStringList({"drawings.searchTutorials", "/token.php", "drawings.searchTutorials"}));
    // The new token is the one held: the next search goes with it at once.
    m_server->clearLog();
    view->searchTextField()->setText("Zebra");
    QTest::keyClick(view->searchTextField(), Qt::Key_Return);
    QVERIFY(waitForResults(view, 7));
    QCOMPARE(catalogueCalls(m_server->requestLog()), QStringList({"drawings.searchTutorials"}));
}

void tst_SearchByTermView::aSiteThatRefusesEveryTokenIsAskedForOneMoreOnly()
{
    using testsupport::CannedReply;
    testsupport::TestHttpServer server;
    server.route("/token.php", CannedReply::text(R"({"token":"t1"})"));
    server.route("/api.php", CannedReply::text(R"({"output":{"error_id":"api.invalid_token",)"
                                               R"("error_message":"Invalid token"}})"));
    m_run.reset();
    m_run = std::make_unique<BrowseApp>(server.root());
    m_run->complete();
    QVERIFY(QTest::qWaitFor([&] { return server.count("/token.php") == 2; }, 5000));
    QTest::qWait(300);
    const int tokens = server.count("/token.php");
    SearchByTermView* view = search("Yak");
    QVERIFY(view);
    QVERIFY(waitForResults(view, 0));
    QTest::qWait(300);
    // One new token for the search, then the results end as a page without items.
    QCOMPARE(server.count("/token.php"), tokens + 1);
    QVERIFY(view->noResultsLabel()->isVisible());
    QVERIFY(view->noMoreResults());
    QCOMPARE(view->title(), QString("Yak"));
}

QTEST_MAIN(tst_SearchByTermView)
#include "tst_SearchByTermView.moc"
