#include "BrowseFixture.h"
#include "TestHttpServer.h"

#include "browse/CategoryItemRenderer.h"
#include "browse/FavoriteThumbnails.h"
#include "catalogue/OutputList.h"
#include "catalogue/TokenRequest.h"
#include "device/Apptentive.h"
#include "platform/core/EventDispatcher.h"
#include "platform/device/DeviceServices.h"
#include "platform/store/PersistentStore.h"
#include "platform/ui/BusyIndicator.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonBar.h"
#include "platform/ui/MoveEffect.h"
#include "platform/ui/ParallelEffect.h"
#include "platform/ui/PopUpManager.h"
#include "platform/ui/PressFeedback.h"
#include "platform/ui/TapGroup.h"
#include "player/TutorialView.h"
#include "shell/AlertDialog.h"
#include "shell/Constants.h"
#include "shell/Events.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

using namespace browsefixture;
using browse::SearchView;
using shell::Constants;

namespace {

// A screenshot of the app when TUTORIALS_SCREEN_SHOTS names a folder.
void shoot(QWidget* app, const QString& name)
{
    const QString folder = qEnvironmentVariable("TUTORIALS_SCREEN_SHOTS");
    if (!folder.isEmpty()) {
        app->grab().save(folder + "/" + name + ".png");
    }
}

} // namespace

// The catalogue screen as a user meets it: the first start, paging, the sort bar, the side
// menu, favourites mode, and servers that misbehave.
class tst_SearchView : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void coldStartAsksATokenThenPageOneThenTheCategories();
    void pagesFollowTheWindowHeight_data();
    void pagesFollowTheWindowHeight();
    void aListThatDoesNotFillItsViewPagesOnAtOnce();
    void aOneItemPageEndsTheList();
    void theFeedbackServiceStartsWithTheFirstLoadAndRatesAfterEachPage();
    void offlineAFurtherPageChangesNothingButASortTapEmptiesTheList();
    void categorySortAndLevelSendExactlyTheirParameters();
    void aLatePageOfARestartedListIsDropped();
    void allAgainTheSelectedSortAndAnotherCategoryStartAfresh();
    void aRowOpensTheTutorialAndTheListIsThereOnTheWayBack();
    void theNextTutorialsAreTheRowsAfterTheTappedOne_data();
    void theNextTutorialsAreTheRowsAfterTheTappedOne();
    void enterInTheSearchFieldOpensTheKeywordResults();
    void theScreensControlsAndRowsDimWhilePressed();
    void sideMenuTogglesDuringAnEffectChangeNothing();
    void aTapOnTheDisplacedScreenClosesTheMenu();
    void categoriesThatDidNotComeAreAskedForAgainAsTheMenuOpens();
    void categoriesOnTheirWayAreNotAskedForAgain();
    void favouritesEnteredWhileAPageLoadsAndLeft();
    void favouritesLeftShowTheListWhereItWasScrolled();
    void favouritesOfflineDeleteTheLastOne();
    void favouritesFromATutorialOpenedInThem();
    void startedOfflineTheFavouritesShowAndLeavingLoads();
    void aCategoryNamedFavoritesIsJustACategory();
    void favouritesButtonOverATutorialDoesNothing();
    void misbehavingServers_data();
    void misbehavingServers();
    void aServerStoppedMidRun();
    void aFurtherPageThatFailedIsAskedForAgain();
    void aTokenReplyThatIsNoJsonIsReported();
    void aTokenTheSiteNoLongerTakesIsRenewed();
    void aSiteThatRefusesEveryTokenIsAskedForOneMoreOnly();
    void theFavouritesShowNoSpinnerOfATokenOnItsWay();
    void theScreensSayTheirOwnTexts_data();
    void theScreensSayTheirOwnTexts();
    void theSampleCatalogueBrowses();

private:
    std::unique_ptr<BrowseApp> start(QSize size = QSize(960, 600));
    bool waitForRows(BrowseApp& run, int count);

    std::unique_ptr<BrowseCatalogue> m_catalogue;
    std::unique_ptr<testsupport::CatalogueServerProcess> m_server;
};

void tst_SearchView::initTestCase()
{
    m_catalogue = std::make_unique<BrowseCatalogue>(10);
    m_catalogue->addCategory("9", "Animals");
    m_catalogue->addCategory("13", "Graffiti");
    m_catalogue->addCategory("17", "Favorites");
    m_catalogue->addTutorials("9", 15, "Cat");
    m_catalogue->addTutorials("13", 6, "Tag");
    m_catalogue->addTutorials("17", 3, "Heart");
    m_server =
        std::make_unique<testsupport::CatalogueServerProcess>(m_catalogue->write(), apiKey());
    QVERIFY2(m_server->start(), qPrintable(m_server->failure()));
}

void tst_SearchView::cleanup()
{
    m_server->clearLog();
}

std::unique_ptr<BrowseApp> tst_SearchView::start(QSize size)
{
    m_server->clearLog();
    auto run = std::make_unique<BrowseApp>(m_server->origin(), size);
    run->complete();
    return run;
}

bool tst_SearchView::waitForRows(BrowseApp& run, int count)
{
    return QTest::qWaitFor(
        [&] { return run.rows().size() == count && !run.search().isListLoading(); }, 10000);
}

void tst_SearchView::coldStartAsksATokenThenPageOneThenTheCategories()
{
    auto run = start();
    QVERIFY(run->search().isActive());
    QVERIFY(QTest::qWaitFor([&] { return run->menu().categories() != nullptr; }, 10000));
    QVERIFY(waitForRows(*run, 11));
    // Each row shows its thumbnail once it has arrived.
    auto* first = qobject_cast<browse::TutorialItemRenderer*>(run->list().rendererAt(0));
    QVERIFY(first);
    QVERIFY(QTest::qWaitFor([&] { return !first->thumbnail().isNull(); }, 10000));
    QCOMPARE(first->thumbnail().toImage().pixel(0, 0), qRgb(0x11, 0x22, 0x33));
    QCOMPARE(first->titleLabel()->text(), QString("Cat 1"));
    QCOMPARE(first->titleLabel()->textFormat(), Qt::PlainText);
    QCOMPARE(first->detailsLabel()->text(),
             QString::fromUtf8("Beginner  \u00b7  1,500 views  \u00b7  1 comments"));
    shoot(run->app.get(), "cold-start");

    const QList<QJsonObject> log = m_server->requestLog();
    // The token first; the page and the categories both go out once it has arrived (the server
    // logs each request once answered, so those two may be logged in either order).
    QStringList calls = catalogueCalls(log);
    QCOMPARE(calls.size(), 3);
    QCOMPARE(calls.takeFirst(), QString("/token.php"));
    calls.sort();
    QCOMPARE(calls, QStringList({"drawings.getCategories", "drawings.getTutorialsByCategory"}));
    QCOMPARE(log.first().value("http").toString(), QString("POST"));
    const QJsonObject page = apiCalls(log, "drawings.getTutorialsByCategory").first();
    QCOMPARE(QStringList(page.keys()), QStringList({"method", "page", "token"}));
    QCOMPARE(page.value("page").toString(), QString("1"));

    // Ten rows of ALL, latest first, and the loading row.
    QCOMPARE(run->titles().first(), QString("Cat 1"));
    QCOMPARE(run->titles().last(), QString("<loading>"));
    QCOMPARE(run->search().currentState(), browse::TutorialListScreen::STATE_SEARCH_RESULTS);
    QVERIFY(run->search().filterBar()->isVisible());
    QVERIFY(run->search().topSeparator()->isVisible());
    QCOMPARE(run->search().sortButtonBar()->selectedIndex(), 0);
    QVERIFY(run->app->logoImage()->isVisible());
    QVERIFY(run->app->favImage()->isVisible());
    QVERIFY(!run->search().busyIndicator()->isVisible());

    // The side menu: ALL first and highlighted, then the catalogue's categories with icons.
    const auto categories = run->menu().categories()->source();
    QCOMPARE(categories.size(), 4);
    QCOMPARE(categories.at(0)->name(), std::optional<QString>("ALL"));
    QVERIFY(categories.at(0)->selected());
    QCOMPARE(categories.at(0)->icon(), std::optional<QString>("assets/icons/all-icon.png"));
    QCOMPARE(categories.at(1)->icon(), std::optional<QString>("assets/icons/animals-icon.png"));
    QCOMPARE(categories.at(2)->icon(), std::optional<QString>("assets/icons/grafitti-icon.png"));
    QCOMPARE(categories.at(3)->icon(), std::nullopt);
    for (int i = 1; i < 4; ++i) {
        QVERIFY(!categories.at(i)->selected());
    }

    // The store holds the settings' defaults.
    auto& store = *run->state.store;
    QCOMPARE(store.get("selectedCategoryId").toString(), QString("-1"));
    QCOMPARE(store.get("level").toString(), Constants::LEVEL_ALL);
    QCOMPARE(store.get("sortBy").toString(), Constants::SORT_BY_LATEST);
    QCOMPARE(store.get("createdBy").toString(), Constants::CREATED_BY_ILLUSTRATORS);
}

void tst_SearchView::pagesFollowTheWindowHeight_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("tall");
    QTest::newRow("600 high") << 600 << false;
    QTest::newRow("700 high") << 700 << true;
}

void tst_SearchView::pagesFollowTheWindowHeight()
{
    QFETCH(int, height);
    QFETCH(bool, tall);

    auto run = start(QSize(960, height));
    QCOMPARE(run->search().isTallScreen(), tall);
    if (tall) {
        // Page 2 follows page 1 at once, and every row of page 1 stays.
        QVERIFY(waitForRows(*run, 21));
        QCOMPARE(apiCalls(m_server->requestLog(), "drawings.getTutorialsByCategory").size(), 2);
    } else {
        QVERIFY(waitForRows(*run, 11));
        QTest::qWait(100);
        QCOMPARE(apiCalls(m_server->requestLog(), "drawings.getTutorialsByCategory").size(), 1);
        run->scrollToEnd(run->list());
        QVERIFY(waitForRows(*run, 21));
    }
    QCOMPARE(run->titles().at(10), QString("Cat 11"));
    QCOMPARE(run->titles().last(), QString("<loading>"));
    QCOMPARE(run->search().currentPage(), 2);
    const auto pages = apiCalls(m_server->requestLog(), "drawings.getTutorialsByCategory");
    QCOMPARE(pages.last().value("page").toString(), QString("2"));

    // Page 3 holds the last four and the loading row; the empty page 4 ends the list.
    run->scrollToEnd(run->list());
    QVERIFY(waitForRows(*run, 25));
    run->scrollToEnd(run->list());
    QVERIFY(waitForRows(*run, 24));
    QVERIFY(!run->titles().contains("<loading>"));
    QVERIFY(run->search().noMoreResults());
    run->list().setVerticalScrollPosition(0);
    run->scrollToEnd(run->list());
    QTest::qWait(100);
    QCOMPARE(apiCalls(m_server->requestLog(), "drawings.getTutorialsByCategory").size(), 4);
}

void tst_SearchView::aListThatDoesNotFillItsViewPagesOnAtOnce()
{
    auto run = start();
    QVERIFY(waitForRows(*run, 11));
    m_server->clearLog();
    // Three rows and the loading row stand far above the view's bottom: no scroll can reach
    // an end, so the next page is asked for at once, and its empty reply ends the list.
    run->search().getTutorialsByCategory(QStringLiteral("17"));
    QVERIFY(QTest::qWaitFor([&] { return run->search().noMoreResults(); }, 10000));
    QCOMPARE(run->titles(), QStringList({"Heart 1", "Heart 2", "Heart 3"}));
    const auto pages = apiCalls(m_server->requestLog(), "drawings.getTutorialsByCategory");
    QCOMPARE(pages.size(), 2);
    QCOMPARE(pages.last().value("page").toString(), QString("2"));
    QCOMPARE(pages.last().value("cat_id").toString(), QString("17"));
}

void tst_SearchView::theFeedbackServiceStartsWithTheFirstLoadAndRatesAfterEachPage()
{
    using platform::device::DeviceServices;
    m_server->clearLog();
    BrowseApp run(m_server->origin());
    device_fakes::FakeNativeExtension* side = nullptr;
    DeviceServices::setExtensions(
        device_fakes::registryWithFake(services::Apptentive::EXTENSION_ID, &side));
    const auto calls = [&] {
        QStringList names;
        for (const auto& call : side->calls) {
            names << call.name;
        }
        side->calls.clear();
        return names;
    };
    run.complete();
    // The first activation asks for a token, then starts the service.
    QVERIFY(side);
    QCOMPARE(calls(), QStringList({"apptentiveInit"}));
    QVERIFY(run.search().getTokenService().hasWaitingContinuation());
    // Until the service says it started, no rating prompt.
    QVERIFY(waitForRows(run, 11));
    QVERIFY(calls().isEmpty());
    // Back from a tutorial, with the list there: no new start.
    run.tapRow(run.list(), 0);
    auto* view = qobject_cast<player::TutorialView*>(run.app->mainNav()->activeView());
    QVERIFY(view);
    view->onBack();
    QVERIFY(run.search().isActive());
    QVERIFY(calls().isEmpty());

    // Started, a rating prompt after each page.
    side->sendStatus(QStringLiteral("init"), QStringLiteral("ok"));
    QTRY_VERIFY(run.app->apptentiveInited());
    run.scrollToEnd(run.list());
    QVERIFY(waitForRows(run, 21));
    QCOMPARE(calls(), QStringList({"showRating"}));
}

void tst_SearchView::aOneItemPageEndsTheList()
{
    BrowseCatalogue catalogue(10);
    catalogue.addCategory("9", "Animals");
    catalogue.addTutorials("9", 11, "Owl");
    testsupport::CatalogueServerProcess server(catalogue.write(), apiKey());
    QVERIFY2(server.start(), qPrintable(server.failure()));
    BrowseApp run(server.origin());
    run.complete();
    QVERIFY(waitForRows(run, 11));
    run.scrollToEnd(run.list());
    QVERIFY(waitForRows(run, 11 + 0));
    QVERIFY(QTest::qWaitFor([&] { return run.search().noMoreResults(); }, 10000));
    QCOMPARE(run.titles().last(), QString("Owl 11"));
    QCOMPARE(run.rows().size(), 11);
}

void tst_SearchView::offlineAFurtherPageChangesNothingButASortTapEmptiesTheList()
{
    auto run = start();
    QVERIFY(waitForRows(*run, 11));
    run->state.network->setSystemConnected(false);
    run->scrollToEnd(run->list());
    QCOMPARE(run->state.alertMessage(), Constants::OFFLINE_MESSAGE);
    QCOMPARE(run->search().currentPage(), 1);
    QVERIFY(!run->search().isListLoading());
    QCOMPARE(run->rows().size(), 11);
    shell::AlertDialog::closeDialog();

    // Back online, the same scroll asks for page 2, not 3.
    run->state.network->setSystemConnected(true);
    run->list().setVerticalScrollPosition(0);
    run->scrollToEnd(run->list());
    QVERIFY(waitForRows(*run, 21));
    QCOMPARE(
        apiCalls(m_server->requestLog(), "drawings.getTutorialsByCategory").last().value("page"),
        QJsonValue("2"));

    // Offline, a sort-bar tap empties the list and says why; a tap on the empty list once
    // online loads page 1 of the new order.
    run->state.network->setSystemConnected(false);
    run->tap(run->search().sortButtonBar()->buttons().at(1));
    QCOMPARE(run->state.alertMessage(), Constants::OFFLINE_MESSAGE);
    QVERIFY(!run->search().tutorials());
    QCOMPARE(shell::Config::getInstance().sortBy(), Constants::SORT_BY_MOST_VIEWED);
    shell::AlertDialog::closeDialog();
    run->state.network->setSystemConnected(true);
    m_server->clearLog();
    run->tap(run->list().viewport());
    QVERIFY(waitForRows(*run, 11));
    const auto page = apiCalls(m_server->requestLog(), "drawings.getTutorialsByCategory").first();
    QCOMPARE(page.value("page").toString(), QString("1"));
    QCOMPARE(page.value("most_viewed").toString(), QString("1"));
}

void tst_SearchView::categorySortAndLevelSendExactlyTheirParameters()
{
    auto run = start();
    shell::Config::getInstance().setLevel(Constants::LEVEL_BEGINNER);
    QVERIFY(waitForRows(*run, 11));
    run->scrollToEnd(run->list());
    QVERIFY(waitForRows(*run, 21));
    QVERIFY(QTest::qWaitFor([&] { return run->menu().categories() != nullptr; }, 10000));

    // The side menu: open it, tap "Animals".
    run->tap(run->search().navigationGroup());
    QVERIFY(run->app->sideNav()->isVisible());
    run->app->showSideMenu()->end();
    QVERIFY(run->app->mainNav()->x() > 0);
    shoot(run->app.get(), "side-menu");
    m_server->clearLog();
    run->tapRow(*run->menu().categoriesList(), 1);
    QCOMPARE(shell::Config::getInstance().selectedCategoryId(), QString("9"));
    QVERIFY(run->app->hideSideMenu()->isPlaying());
    run->app->hideSideMenu()->end();
    QVERIFY(!run->app->sideNav()->isVisible());
    QVERIFY(waitForRows(*run, 11));
    QCOMPARE(run->search().title(), QString("Animals"));
    QVERIFY(!run->app->logoImage()->isVisible());
    QJsonObject page = apiCalls(m_server->requestLog(), "drawings.getTutorialsByCategory").first();
    QCOMPARE(page, (QJsonObject{{"method", "drawings.getTutorialsByCategory"},
                                {"token", "***"},
                                {"cat_id", "9"},
                                {"page", "1"},
                                {"level", "Beginner"}}));
    QCOMPARE(run->state.analytics->entries.last().name, shell::Events::SELECTED_CATEGORY);
    QCOMPARE(run->state.analytics->entries.last().params.value("id"), QVariant("9"));

    // The sort bar restarts the category at page 1 in the new order.
    run->scrollToEnd(run->list());
    QVERIFY(waitForRows(*run, 16));
    m_server->clearLog();
    run->tap(run->search().sortButtonBar()->buttons().at(2));
    QVERIFY(waitForRows(*run, 11));
    page = apiCalls(m_server->requestLog(), "drawings.getTutorialsByCategory").first();
    QCOMPARE(page, (QJsonObject{{"method", "drawings.getTutorialsByCategory"},
                                {"token", "***"},
                                {"cat_id", "9"},
                                {"page", "1"},
                                {"most_commented", "1"},
                                {"level", "Beginner"}}));
    QCOMPARE(shell::Config::getInstance().sortBy(), Constants::SORT_BY_MOST_DISCUSSED);
    QCOMPARE(run->titles().first(), QString("Cat 15"));
}

void tst_SearchView::aLatePageOfARestartedListIsDropped()
{
    auto run = start();
    QVERIFY(waitForRows(*run, 11));
    // Page 2 of ALL is on its way when the sort order changes: only the new list shows.
    run->scrollToEnd(run->list());
    QVERIFY(run->search().isListLoading());
    run->tap(run->search().sortButtonBar()->buttons().at(1));
    QVERIFY(waitForRows(*run, 11));
    QTest::qWait(200);
    QCOMPARE(run->rows().size(), 11);
    QCOMPARE(run->search().currentPage(), 1);
    QCOMPARE(run->titles().first(), QString("Cat 1"));
    QCOMPARE(run->titles().count("Cat 1"), 1);
}

void tst_SearchView::allAgainTheSelectedSortAndAnotherCategoryStartAfresh()
{
    auto run = start();
    QVERIFY(waitForRows(*run, 11));
    run->scrollToEnd(run->list());
    QVERIFY(waitForRows(*run, 21));
    QVERIFY(QTest::qWaitFor([&] { return run->menu().categories() != nullptr; }, 10000));
    const auto chooseCategory = [&](int row) {
        run->tap(run->search().navigationGroup());
        run->app->showSideMenu()->end();
        run->tapRow(*run->menu().categoriesList(), row);
        run->app->hideSideMenu()->end();
    };
    const auto lastPage = [&] {
        return apiCalls(m_server->requestLog(), "drawings.getTutorialsByCategory").last();
    };

    // ALL while ALL is shown: page 1 afresh.
    m_server->clearLog();
    chooseCategory(0);
    QVERIFY(waitForRows(*run, 11));
    QCOMPARE(run->search().currentPage(), 1);
    QCOMPARE(lastPage().value("page"), QJsonValue("1"));
    QVERIFY(!lastPage().contains("cat_id"));
    QCOMPARE(run->search().title(), QString());
    QVERIFY(run->app->logoImage()->isVisible());

    // The sort button already selected: page 1 again.
    run->scrollToEnd(run->list());
    QVERIFY(waitForRows(*run, 21));
    m_server->clearLog();
    run->tap(run->search().sortButtonBar()->buttons().at(0));
    QVERIFY(waitForRows(*run, 11));
    QCOMPARE(lastPage().value("page"), QJsonValue("1"));

    // Graffiti paged to its end, then Animals pages as usual.
    chooseCategory(2);
    QVERIFY(waitForRows(*run, 7));
    run->scrollToEnd(run->list());
    QVERIFY(QTest::qWaitFor([&] { return run->search().noMoreResults(); }, 10000));
    QCOMPARE(run->rows().size(), 6);
    chooseCategory(1);
    QVERIFY(waitForRows(*run, 11));
    QVERIFY(!run->search().noMoreResults());
    m_server->clearLog();
    run->scrollToEnd(run->list());
    QVERIFY(waitForRows(*run, 16));
    QCOMPARE(lastPage().value("page"), QJsonValue("2"));
    QCOMPARE(lastPage().value("cat_id"), QJsonValue("9"));
    QCOMPARE(run->titles().mid(13), QStringList({"Cat 14", "Cat 15", "<loading>"}));
}

void tst_SearchView::aRowOpensTheTutorialAndTheListIsThereOnTheWayBack()
{
    platform::timing::VirtualTime time;
    auto run = start();
    QVERIFY(waitForRows(*run, 11));
    run->list().setVerticalScrollPosition(200);
    const int scrolled = run->list().verticalScrollPosition();
    const int index = scrolled / run->list().rowHeight() + 1;
    run->tapRow(run->list(), index);

    auto* view = qobject_cast<player::TutorialView*>(run->app->mainNav()->activeView());
    QVERIFY(view);
    const QVariantMap data = view->data().toMap();
    QCOMPARE(data.value("tutorialObj").value<catalogue::OutputPtr>(), run->rows().at(index));
    QCOMPARE(data.value("isShowingFavorites"), QVariant(false));
    const auto next = data.value("nextTutorials").value<QList<catalogue::OutputPtr>>();
    QCOMPARE(next, run->rows().mid(index + 1, 6));
    QCOMPARE(run->state.analytics->entries.last().name, shell::Events::SELECTED_TUTORIAL);
    QCOMPARE(run->state.analytics->entries.last().params.value("id").toString(),
             *run->rows().at(index)->video_id());
    QVERIFY(!run->app->logoImage()->isVisible());

    m_server->clearLog();
    view->onBack();
    QVERIFY(run->search().isActive());
    QCOMPARE(run->rows().size(), 11);
    QCOMPARE(run->list().verticalScrollPosition(), scrolled);
    QVERIFY(run->app->logoImage()->isVisible());
    QVERIFY(run->app->favImage()->isVisible());
    QTest::qWait(100);
    QCOMPARE(apiCalls(m_server->requestLog(), "drawings.getTutorialsByCategory").size(), 0);
}

void tst_SearchView::theNextTutorialsAreTheRowsAfterTheTappedOne_data()
{
    QTest::addColumn<QString>("categoryId");
    QTest::addColumn<int>("rows"); // in the list, the loading row included
    QTest::addColumn<int>("tapped");
    QTest::addColumn<QStringList>("next"); // empty with nothing pushed: none

    // Graffiti holds six tags: page 1, then an empty page 2 ends the list.
    QTest::newRow("the last row") << "13" << 6 << 5 << QStringList();
    QTest::newRow("three rows after") << "13" << 6 << 2 << QStringList({"Tag 4", "Tag 5", "Tag 6"});
    // Ten rows of ALL and the loading row, which counts among them.
    QTest::newRow("ten rows after, six go")
        << "-1" << 11 << 0 << QStringList({"Cat 2", "Cat 3", "Cat 4", "Cat 5", "Cat 6", "Cat 7"});
    QTest::newRow("the loading row among them")
        << "-1" << 11 << 7 << QStringList({"Cat 9", "Cat 10", "<loading>"});
    QTest::newRow("the loading row opens nothing") << "-1" << 11 << 10 << QStringList();
}

void tst_SearchView::theNextTutorialsAreTheRowsAfterTheTappedOne()
{
    QFETCH(QString, categoryId);
    QFETCH(int, rows);
    QFETCH(int, tapped);
    QFETCH(QStringList, next);
    m_server->clearLog();
    BrowseApp run(m_server->origin());
    shell::Config::getInstance().setSelectedCategoryId(categoryId);
    run.complete();
    QVERIFY(QTest::qWaitFor([&] { return run.rows().size() > 1 && !run.search().isListLoading(); },
                            10000));
    if (categoryId == "13") {
        run.scrollToEnd(run.list());
        QVERIFY(QTest::qWaitFor([&] { return run.search().noMoreResults(); }, 10000));
    }
    QCOMPARE(run.rows().size(), rows);
    m_server->clearLog();
    run.tapRow(run.list(), tapped);
    auto* view = qobject_cast<player::TutorialView*>(run.app->mainNav()->activeView());
    if (tapped == rows - 1 && rows == 11) {
        QVERIFY(!view);
        QVERIFY(run.search().isActive());
        return;
    }
    QVERIFY(view);
    QStringList titles;
    const auto shown = view->data().toMap().value("nextTutorials");
    for (const auto& record : shown.value<QList<catalogue::OutputPtr>>()) {
        titles << (record->isLoading() ? QStringLiteral("<loading>") : titleOf(record));
    }
    QCOMPARE(titles, next);
}

void tst_SearchView::enterInTheSearchFieldOpensTheKeywordResults()
{
    auto run = start();
    QVERIFY(waitForRows(*run, 11));
    SearchView& search = run->search();
    QVERIFY(!search.searchBar()->isVisible());
    run->tap(search.searchButton());
    QVERIFY(search.searchBar()->isVisible());
    QVERIFY(QTest::qWaitFor([&] { return search.searchTextField()->hasFocus(); }, 2000));
    // Enter in an empty field: the results of the empty text.
    QTest::keyClick(search.searchTextField(), Qt::Key_Return);
    auto* results = qobject_cast<browse::SearchByTermView*>(run->app->mainNav()->activeView());
    QVERIFY(results);
    QCOMPARE(results->data().toMap(), (QVariantMap{{"searchTerm", QString()}}));
    QVERIFY(QTest::qWaitFor(
        [&] { return !apiCalls(m_server->requestLog(), "drawings.searchTutorials").isEmpty(); },
        5000));
    QCOMPARE(apiCalls(m_server->requestLog(), "drawings.searchTutorials").first().value("keyword"),
             QJsonValue(""));
    results->backButton_clickHandler();

    // Offline, the search button only says so.
    run->state.network->setSystemConnected(false);
    run->tap(search.searchButton());
    QCOMPARE(run->state.alertMessage(), Constants::OFFLINE_MESSAGE);
}

void tst_SearchView::theScreensControlsAndRowsDimWhilePressed()
{
    using platform::ui::PressFeedback;
    auto run = start();
    QVERIFY(waitForRows(*run, 11));
    Finger finger(run->app.get());
    // Pressed, each dims; moved off, it is back; released there, nothing was tapped.
    const auto dims = [&](QWidget* control) {
        const QPoint centre = control->rect().center();
        const QPoint away = centre + QPoint(0, 400);
        finger.press(control, centre);
        const bool pressed = PressFeedback::opacity(control) == PressFeedback::PRESSED_OPACITY;
        finger.moveTo(control, away);
        const bool left = PressFeedback::opacity(control) == 1.0;
        finger.release(control, away);
        return pressed && left;
    };
    SearchView& search = run->search();
    QVERIFY2(dims(search.navigationGroup()), "the menu button");
    QVERIFY2(dims(search.searchButton()), "the search button");
    QVERIFY2(dims(run->list().rendererAt(0)), "a tutorial row");
    QVERIFY(!run->app->showSideMenu()->isPlaying());
    QCOMPARE(run->app->mainNav()->activeView(), &search);

    run->tap(search.searchButton());
    QTest::keyClicks(search.searchTextField(), "Cat");
    QTest::keyClick(search.searchTextField(), Qt::Key_Return);
    auto* results = qobject_cast<browse::SearchByTermView*>(run->app->mainNav()->activeView());
    QVERIFY(results);
    QVERIFY2(dims(results->backButton()), "the keyword results' back button");
    QVERIFY2(dims(results->searchButton()), "the keyword results' search button");
    QCOMPARE(run->app->mainNav()->activeView(), results);
}

void tst_SearchView::sideMenuTogglesDuringAnEffectChangeNothing()
{
    auto run = start();
    QVERIFY(waitForRows(*run, 11));
    QVERIFY(QTest::qWaitFor([&] { return run->menu().categories() != nullptr; }, 10000));
    auto& app = *run->app;
    run->tap(run->search().navigationGroup());
    QVERIFY(app.showSideMenu()->isPlaying());
    QVERIFY(app.sideNav()->isVisible());
    QVERIFY(!app.favImage()->isVisible());
    QVERIFY(!app.logoImage()->isVisible());
    app.sideMenu_toggle(); // while it opens
    QVERIFY(app.showSideMenu()->isPlaying());
    QVERIFY(!app.hideSideMenu()->isPlaying());
    app.showSideMenu()->end();
    QCOMPARE(app.mainNav()->x(), std::min(3 * (960 / 4), 320));
    shoot(run->app.get(), "side-menu-open");

    app.sideMenu_toggle();
    QVERIFY(app.hideSideMenu()->isPlaying());
    app.sideMenu_toggle(); // while it closes
    QVERIFY(app.hideSideMenu()->isPlaying());
    QVERIFY(!app.showSideMenu()->isPlaying());
    app.hideSideMenu()->end();
    QCOMPARE(app.mainNav()->x(), 0);
    QVERIFY(!app.sideNav()->isVisible());
    // The favourites button is back; the logo waits until a screen shows it.
    QVERIFY(app.favImage()->isVisible());
    QVERIFY(!app.logoImage()->isVisible());
    run->tapRow(run->list(), 0);
    qobject_cast<player::TutorialView*>(app.mainNav()->activeView())->onBack();
    QVERIFY(app.logoImage()->isVisible());
}

void tst_SearchView::aTapOnTheDisplacedScreenClosesTheMenu()
{
    auto run = start();
    QVERIFY(waitForRows(*run, 11));
    auto& app = *run->app;
    run->tap(run->search().navigationGroup());
    app.showSideMenu()->end();
    // A tap on a row of the displaced list opens nothing: it closes the menu.
    run->tapRow(run->list(), 1);
    QVERIFY(app.hideSideMenu()->isPlaying());
    QCOMPARE(app.mainNav()->activeView(), &run->search());
    app.hideSideMenu()->end();
    QVERIFY(!app.sideNav()->isVisible());
    // Offline, the menu button only says so.
    run->state.network->setSystemConnected(false);
    run->tap(run->search().navigationGroup());
    QCOMPARE(run->state.alertMessage(), Constants::OFFLINE_MESSAGE);
    QVERIFY(!app.showSideMenu()->isPlaying());
}

void tst_SearchView::categoriesThatDidNotComeAreAskedForAgainAsTheMenuOpens()
{
    using testsupport::CannedReply;
    testsupport::TestHttpServer server;
    server.route("/token.php", CannedReply::text(R"({"token":"t1"})"));
    bool answer = false;
    int categoryCalls = 0;
    server.route("/api.php", [&](const testsupport::ReceivedRequest& request) {
        if (request.queryValue("method") == QStringLiteral("drawings.getCategories")) {
            ++categoryCalls;
            return answer
                       ? CannedReply::text(R"({"output":[{"category_id":"9","name":"Animals"}]})")
                       : CannedReply::close();
        }
        return CannedReply::text(R"({"output":[{"video_id":"1","title":"One"}]})");
    });
    BrowseApp run(server.root());
    run.complete();
    // (The network layer may send a request again on a connection the site closed: calls are
    // counted as the site sees them.)
    QVERIFY(QTest::qWaitFor([&] { return categoryCalls >= 1; }, 5000));
    QTest::qWait(200);
    QVERIFY(!run.menu().categories());
    answer = true;
    const int failed = categoryCalls;
    run.tap(run.search().navigationGroup());
    QVERIFY(QTest::qWaitFor([&] { return run.menu().categories() != nullptr; }, 5000));
    QCOMPARE(run.menu().categories()->source().size(), 2);
    QVERIFY(categoryCalls > failed);
    // Loaded, the menu asks nothing more as it opens again.
    const int loaded = categoryCalls;
    run.app->showSideMenu()->end();
    run.tap(run.app->mainNavCover());
    run.app->hideSideMenu()->end();
    run.tap(run.search().navigationGroup());
    run.app->showSideMenu()->end();
    QTest::qWait(200);
    QCOMPARE(categoryCalls, loaded);
}

void tst_SearchView::categoriesOnTheirWayAreNotAskedForAgain()
{
    using testsupport::CannedReply;
    testsupport::TestHttpServer server;
    server.route("/token.php", CannedReply::text(R"({"token":"t1"})"));
    int categoryCalls = 0;
    server.route("/api.php", [&](const testsupport::ReceivedRequest& request) {
        if (request.queryValue("method") == QStringLiteral("drawings.getCategories")) {
            ++categoryCalls;
            CannedReply slow =
                CannedReply::text(R"({"output":[{"category_id":"9","name":"Animals"}]})");
            slow.delayMs = 1500;
            return slow;
        }
        return CannedReply::text(R"({"output":[{"video_id":"1","title":"One"}]})");
    });
    BrowseApp run(server.root());
    run.complete();
    QVERIFY(QTest::qWaitFor([&] { return categoryCalls >= 1; }, 5000));
    const int asked = categoryCalls;
    // Opened, closed and opened again while the slow site has not answered yet.
    for (int i = 0; i < 2; ++i) {
        run.tap(run.search().navigationGroup());
        run.app->showSideMenu()->end();
        run.tap(run.app->mainNavCover());
        run.app->hideSideMenu()->end();
    }
    QVERIFY(QTest::qWaitFor([&] { return run.menu().categories() != nullptr; }, 5000));
    QCOMPARE(run.menu().categories()->source().size(), 2);
    QCOMPARE(categoryCalls, asked);
}

void tst_SearchView::favouritesEnteredWhileAPageLoadsAndLeft()
{
    auto run = start();
    QVERIFY(waitForRows(*run, 11));
    const QStringList page1 = run->titles().mid(0, 10);
    run->scrollToEnd(run->list());
    QVERIFY(run->search().isListLoading());
    run->tap(run->app->favImage());

    SearchView& search = run->search();
    QVERIFY(search.isShowingFavorites());
    QCOMPARE(search.title(), QString("Favorites"));
    QVERIFY(search.backBtn()->isVisibleTo(search.navigationGroup()));
    QVERIFY(!search.menuBtn()->isVisibleTo(search.navigationGroup()));
    QVERIFY(!search.filterBar()->isVisible());
    QCOMPARE(search.listTop(), 0);
    QVERIFY(!run->app->favImage()->isVisible());
    QVERIFY(!run->app->logoImage()->isVisible());
    QVERIFY(!search.isListLoading());
    // The five built-in favourites, their thumbnails rebuilt from the stored pixels.
    QCOMPARE(run->rows().size(), 5);
    const auto stored = browse::FavoritesManager::getInstance().favorites().value();
    QCOMPARE(run->rows(), stored);
    auto* row = qobject_cast<browse::TutorialItemRenderer*>(run->list().rendererAt(0));
    QTRY_VERIFY(!search.favoriteThumbnails().isRunning());
    QVERIFY(!row->thumbnail().isNull());
    const auto copy =
        browse::FavoritesManager::getInstance().loadTutorial(*stored.first()->video_id());
    QCOMPARE(row->thumbnail().toImage().convertToFormat(QImage::Format_ARGB32),
             browse::FavoritesManager::thumbnailImage(*copy).value());
    shoot(run->app.get(), "favourites");

    // The page that was on its way never shows.
    QTest::qWait(300);
    QCOMPARE(run->rows().size(), 5);
    // Scrolled to the end, favourites ask for nothing.
    m_server->clearLog();
    run->list().setVerticalScrollPosition(run->list().maxVerticalScrollPosition());
    QTest::qWait(100);
    QCOMPARE(apiCalls(m_server->requestLog(), "drawings.getTutorialsByCategory").size(), 0);

    // Back: the catalogue rows as they were, without a loading row, and the logo of ALL; the
    // rows hear that any open delete bar closes.
    QSignalSpy sent(&run->app->dispatcher(), &platform::core::EventDispatcher::eventDispatched);
    run->tap(search.navigationGroup());
    QCOMPARE(sent.count(), 1);
    QCOMPARE(sent.first().first().toString(), QString("SCROLLING_STARTED"));
    QVERIFY(!search.isShowingFavorites());
    QCOMPARE(run->titles(), page1);
    QCOMPARE(search.title(), QString());
    QVERIFY(run->app->logoImage()->isVisible());
    QVERIFY(run->app->favImage()->isVisible());
    QVERIFY(search.filterBar()->isVisible());
    // The list is back at its very end, where it was left, so it pages on; and the page asked
    // for is the cancelled one: none is skipped.
    QVERIFY(run->list().isScrolledToEnd());
    QVERIFY(waitForRows(*run, 21));
    QCOMPARE(run->titles().mid(0, 10), page1);
    QCOMPARE(
        apiCalls(m_server->requestLog(), "drawings.getTutorialsByCategory").last().value("page"),
        QJsonValue("2"));
}

void tst_SearchView::favouritesLeftShowTheListWhereItWasScrolled()
{
    auto run = start();
    QVERIFY(waitForRows(*run, 11));
    run->list().setVerticalScrollPosition(150);
    QTest::qWait(50);
    m_server->clearLog();
    run->tap(run->app->favImage());
    QVERIFY(run->search().isShowingFavorites());
    QCOMPARE(run->list().verticalScrollPosition(), 0);
    run->tap(run->search().navigationGroup());
    QVERIFY(!run->search().isShowingFavorites());
    QCOMPARE(run->rows().size(), 11);
    QCOMPARE(run->list().verticalScrollPosition(), 150);
    // Short of the end, nothing more is asked for.
    QTest::qWait(100);
    QCOMPARE(apiCalls(m_server->requestLog(), "drawings.getTutorialsByCategory").size(), 0);
}

void tst_SearchView::favouritesOfflineDeleteTheLastOne()
{
    auto run = start();
    QVERIFY(waitForRows(*run, 11));
    auto& manager = browse::FavoritesManager::getInstance();
    const catalogue::OutputPtr kept = manager.favorites()->first();
    manager.setFavorites({kept});
    run->state.network->setSystemConnected(false);
    run->tap(run->app->favImage());
    QCOMPARE(run->rows(), QList<catalogue::OutputPtr>{kept});

    // Back while offline: the alert, and favourites stay.
    run->tap(run->search().navigationGroup());
    QCOMPARE(run->state.alertMessage(), Constants::OFFLINE_MESSAGE);
    QVERIFY(run->search().isShowingFavorites());
    shell::AlertDialog::closeDialog();

    // Swipe the row open and tap its remove button.
    run->swipeRow(run->list(), 0, -1);
    auto* row = qobject_cast<browse::TutorialItemRenderer*>(run->list().rendererAt(0));
    QVERIFY(row->actBar()->isVisible());
    QCoreApplication::processEvents();
    row->wipeEffect()->end();
    QList<qsizetype> rowsWritten;
    run->state.store->setRowWrittenHook([&](qsizetype written) { rowsWritten << written; });
    run->tap(row->removeButton());
    run->state.store->setRowWrittenHook({});
    // The list without it and its dropped copy in one save: a crash cannot part them.
    QCOMPARE(rowsWritten, QList<qsizetype>({1, 2}));
    QVERIFY(run->rows().isEmpty());
    QVERIFY(manager.favorites()->isEmpty());
    QVERIFY(run->state.alertMessage().isEmpty());
    QCOMPARE(run->app->mainNav()->activeView(), &run->search());
    // The store holds it at once.
    run->state.openStore();
    QVERIFY(browse::FavoritesManager::getInstance().favorites()->isEmpty());
}

void tst_SearchView::favouritesFromATutorialOpenedInThem()
{
    platform::timing::VirtualTime time;
    auto run = start();
    QVERIFY(waitForRows(*run, 11));
    run->tap(run->app->favImage());
    run->tapRow(run->list(), 0);
    auto* view = qobject_cast<player::TutorialView*>(run->app->mainNav()->activeView());
    QVERIFY(view);
    QCOMPARE(view->data().toMap().value("isShowingFavorites"), QVariant(true));
    // Meanwhile the favourite is dropped: the rows are rebuilt on the way back.
    auto& manager = browse::FavoritesManager::getInstance();
    manager.setFavorites({});
    view->onBack();
    QVERIFY(run->search().isShowingFavorites());
    QVERIFY(run->rows().isEmpty());
    QCOMPARE(run->state.alertMessage(), SearchView::NO_FAVORITES_MESSAGE);
    shell::AlertDialog::closeDialog();
    // The catalogue rows saved at the first entry are still there to go back to.
    run->tap(run->search().navigationGroup());
    QCOMPARE(run->rows().size(), 11);
}

void tst_SearchView::startedOfflineTheFavouritesShowAndLeavingLoads()
{
    m_server->clearLog();
    BrowseApp run(m_server->origin());
    run.state.network->setSystemConnected(false);
    run.complete();
    QVERIFY(run.search().isShowingFavorites());
    QCOMPARE(run.rows().size(), 5);
    QTest::qWait(100);
    QVERIFY(m_server->requestLog().isEmpty());
    QVERIFY(run.state.alertMessage().isEmpty());

    run.state.network->setSystemConnected(true);
    run.tap(run.search().navigationGroup());
    QVERIFY(waitForRows(run, 11));
    const QStringList calls = catalogueCalls(m_server->requestLog());
    QCOMPARE(calls.first(), QString("/token.php"));
    QVERIFY(calls.contains("drawings.getTutorialsByCategory"));
}

void tst_SearchView::aCategoryNamedFavoritesIsJustACategory()
{
    auto run = start();
    QVERIFY(QTest::qWaitFor([&] { return run->menu().categories() != nullptr; }, 10000));
    run->tap(run->search().navigationGroup());
    run->app->showSideMenu()->end();
    run->tapRow(*run->menu().categoriesList(), 3);
    run->app->hideSideMenu()->end();
    QVERIFY(QTest::qWaitFor([&] { return run->search().noMoreResults(); }, 10000));
    QCOMPARE(run->search().title(), QString("Favorites"));
    QVERIFY(!run->search().isShowingFavorites());
    QVERIFY(run->search().menuBtn()->isVisibleTo(run->search().navigationGroup()));
    QCOMPARE(run->titles(), QStringList({"Heart 1", "Heart 2", "Heart 3"}));
    // Its rows cannot be swiped open.
    run->swipeRow(run->list(), 0, -1);
    auto* row = qobject_cast<browse::TutorialItemRenderer*>(run->list().rendererAt(0));
    QCOMPARE(row->FLAGSTATE(), 2);
}

void tst_SearchView::favouritesButtonOverATutorialDoesNothing()
{
    auto run = start();
    QVERIFY(waitForRows(*run, 11));
    run->tapRow(run->list(), 0);
    auto* view = run->app->mainNav()->activeView();
    QVERIFY(qobject_cast<player::TutorialView*>(view));
    run->app->favImage_clickHandler();
    QCOMPARE(run->app->mainNav()->activeView(), view);
    QVERIFY(!run->search().isShowingFavorites());
}

void tst_SearchView::misbehavingServers_data()
{
    using testsupport::CannedReply;
    QTest::addColumn<CannedReply>("token");
    QTest::addColumn<CannedReply>("page");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("offlineDialog"); // the dialog's message, empty: none

    const CannedReply token = CannedReply::text(R"({"token":"t1"})");
    const QString unable = SearchView::pageFaultMessage();
    QTest::newRow("page not JSON")
        << token << CannedReply::text("<html>busy</html>") << 0 << QString();
    QTest::newRow("output an error object")
        << token
        << CannedReply::text(R"({"output":{"error_id":"api.invalid_token","error_message":"x"}})")
        << 0 << QString();
    QTest::newRow("items of other types")
        << token
        << CannedReply::text(R"({"output":[7,"x",null,)"
                             R"({"video_id":1,"title":"<b>One</b>","total_view":{"a":1}}]})")
        << 1 << QString();
    QTest::newRow("connection closed") << token << CannedReply::close() << 0 << unable;
    QTest::newRow("HTTP error") << token << CannedReply::statusOnly(502) << 0 << unable;
    QTest::newRow("token without token")
        << CannedReply::text(R"({"error":"no"})")
        << CannedReply::text(R"({"output":[{"video_id":"1","title":"One"}]})") << 1 << QString();
}

void tst_SearchView::misbehavingServers()
{
    QFETCH(testsupport::CannedReply, token);
    QFETCH(testsupport::CannedReply, page);
    QFETCH(int, rows);
    QFETCH(QString, offlineDialog);
    testsupport::TestHttpServer server;
    server.route("/token.php", token);
    server.route("/api.php", [&](const testsupport::ReceivedRequest& request) {
        if (request.queryValue("method") == QStringLiteral("drawings.getCategories")) {
            return testsupport::CannedReply::text(R"({"output":[]})");
        }
        return page;
    });
    BrowseApp run(server.url("/").toString().chopped(1));
    const int favourites = int(browse::FavoritesManager::getInstance().favorites()->size());
    run.complete();
    QVERIFY(QTest::qWaitFor([&] { return server.count("/api.php") >= 1; }, 5000));
    QTest::qWait(300);

    // The app goes on: the rows that could be made, or an empty list that a tap retries.
    QCOMPARE(run.rows().size(), rows);
    QVERIFY(!run.search().busyIndicator()->isVisible());
    QVERIFY(!run.titles().contains("<loading>"));
    if (rows == 1 && offlineDialog.isEmpty() && run.titles().first() != "One") {
        QCOMPARE(run.titles().first(), QString("<b>One</b>"));
        auto* first = qobject_cast<browse::TutorialItemRenderer*>(run.list().rendererAt(0));
        QCOMPARE(first->titleLabel()->textFormat(), Qt::PlainText);
    }
    browse::OfflineDialog* dialog = browse::OfflineDialog::dialog();
    if (offlineDialog.isEmpty()) {
        QVERIFY(!dialog || !platform::ui::PopUpManager::isPopUp(dialog));
    } else {
        QVERIFY(dialog && platform::ui::PopUpManager::isPopUp(dialog));
        QCOMPARE(dialog->message(), offlineDialog);
        QVERIFY(offlineDialog.contains("Unable to reach 127.0.0.1\n"));
        run.tap(dialog->goToFavoritesButton());
        QVERIFY(run.search().isShowingFavorites());
    }
    QCOMPARE(int(browse::FavoritesManager::getInstance().favorites()->size()), favourites);
    if (rows == 0 && offlineDialog.isEmpty()) {
        const int asked = server.count("/api.php");
        run.tap(run.list().viewport());
        QVERIFY(QTest::qWaitFor([&] { return server.count("/api.php") > asked; }, 5000));
    }
}

void tst_SearchView::aServerStoppedMidRun()
{
    testsupport::CatalogueServerProcess server(m_catalogue->root(), apiKey());
    QVERIFY2(server.start(), qPrintable(server.failure()));
    BrowseApp run(server.origin());
    run.complete();
    QVERIFY(waitForRows(run, 11));
    const auto favourites = browse::FavoritesManager::getInstance().favorites().value();
    server.stop();
    run.scrollToEnd(run.list());
    QVERIFY(QTest::qWaitFor([&] { return browse::OfflineDialog::dialog() != nullptr; }, 10000));
    QCOMPARE(browse::OfflineDialog::dialog()->message(), SearchView::pageFaultMessage());
    QCOMPARE(run.rows().size(), 10);
    QVERIFY(!run.search().isListLoading());
    QCOMPARE(browse::FavoritesManager::getInstance().favorites().value(), favourites);
    // A new start with the server gone: the token fails and the favourites show.
    browse::OfflineDialog::dialog()->button1_clickHandler();
    BrowseApp again(server.origin());
    again.complete();
    QVERIFY(QTest::qWaitFor([&] { return again.search().isShowingFavorites(); }, 10000));
    QCOMPARE(again.rows().size(), 5);
    QVERIFY(!again.search().busyIndicator()->isVisible());
}

void tst_SearchView::aFurtherPageThatFailedIsAskedForAgain()
{
    auto run = start();
    QVERIFY(waitForRows(*run, 11));
    useSite(QStringLiteral("http://127.0.0.1:1"));
    run->scrollToEnd(run->list());
    QVERIFY(QTest::qWaitFor([&] { return browse::OfflineDialog::dialog() != nullptr; }, 10000));
    browse::OfflineDialog::dialog()->button1_clickHandler();
    QCOMPARE(run->rows().size(), 10);
    // The site answers again: the next page asked for is the one that failed.
    useSite(m_server->origin());
    m_server->clearLog();
    run->scrollToEnd(run->list());
    QVERIFY(waitForRows(*run, 21));
    QCOMPARE(
        apiCalls(m_server->requestLog(), "drawings.getTutorialsByCategory").first().value("page"),
        QJsonValue("2"));
}

void tst_SearchView::aTokenReplyThatIsNoJsonIsReported()
{
    testsupport::TestHttpServer server;
    server.route("/token.php", testsupport::CannedReply::text("<html>maintenance</html>"));
    server.route("/api.php", testsupport::CannedReply::text(R"({"output":[]})"));
    BrowseApp run(server.url("/").toString().chopped(1));
    run.complete();
    QVERIFY(QTest::qWaitFor([&] { return server.count("/token.php") == 1; }, 5000));
    QVERIFY(QTest::qWaitFor(
        [&] {
            const auto& entries = run.state.analytics->entries;
            return !entries.isEmpty() && entries.last().kind == "error";
        },
        5000));
    // A store build reports it to analytics, before any tutorial was opened.
    const auto report = run.state.analytics->entries.last();
    QVERIFY(report.name.startsWith("error"));
    QVERIFY(report.params.value("message").toString().startsWith("tutorialId=null message="));
    QTest::qWait(100);
    QCOMPARE(server.count("/api.php"), 0);
    // No token comes: as for a failed token request, the busy indicator goes and the
    // favourites show, instead of a spinner over an empty list for ever.
    QVERIFY(!run.search().busyIndicator()->isVisible());
    QVERIFY(run.search().isShowingFavorites());
    QCOMPARE(run.rows().size(), 5);
    // Leaving them tries again.
    run.tap(run.search().navigationGroup());
    QVERIFY(QTest::qWaitFor([&] { return server.count("/token.php") == 2; }, 5000));
}

void tst_SearchView::aTokenTheSiteNoLongerTakesIsRenewed()
{
    // A token of an earlier run of the site, which it no longer takes (as after the site was
    // restarted): the catalogue would stay empty for the rest of the run.
    m_server->clearLog();
    BrowseApp run(m_server->origin());
    shell::Config::getInstance().setApiToken(QStringLiteral("0123456789abcdef0123456789abcdef"));
    run.complete();
    QVERIFY(waitForRows(run, 11));
    QCOMPARE(run.titles().first(), QString("Cat 1"));
    QVERIFY(!run.search().busyIndicator()->isVisible());
    // The side menu, refused nothing yet, loads with the new token too.
    QVERIFY(QTest::qWaitFor([&] { return run.menu().categories() != nullptr; }, 10000));
    QStringList calls = catalogueCalls(m_server->requestLog());
    QCOMPARE(calls.mid(0, 2), QStringList({"drawings.getTutorialsByCategory", "/token.php"}));
    QCOMPARE(calls.count("drawings.getTutorialsByCategory"), 2);
    QCOMPARE(calls.count("/token.php"), 1);
    const auto pages = apiCalls(m_server->requestLog(), "drawings.getTutorialsByCategory");
    QCOMPARE(pages.last().value("page"), QJsonValue("1"));
}

void tst_SearchView::aSiteThatRefusesEveryTokenIsAskedForOneMoreOnly()
{
    using testsupport::CannedReply;
    testsupport::TestHttpServer server;
    int issued = 0;
    server.route("/token.php", [&](const testsupport::ReceivedRequest&) {
        return CannedReply::text(QStringLiteral(R"({"token":"t%1"})").arg(++issued));
    });
    server.route("/api.php", CannedReply::text(R"({"output":{"error_id":"api.invalid_token",)"
                                               R"("error_message":"Invalid token"}})"));
    BrowseApp run(server.root());
    run.complete();
    QVERIFY(QTest::qWaitFor([&] { return server.count("/token.php") == 2; }, 5000));
    QTRY_VERIFY(!run.search().isListLoading() && !run.search().busyIndicator()->isVisible());
    QTest::qWait(300);
    QCOMPARE(server.count("/token.php"), 2);
    QVERIFY(run.rows().isEmpty());
    // Another error leaves the token alone.
    server.route("/api.php", CannedReply::text(R"({"output":{"error_id":"api.unknown_method",)"
                                               R"("error_message":"x"}})"));
    run.tap(run.list().viewport());
    QVERIFY(QTest::qWaitFor([&] { return server.count("/api.php") >= 5; }, 5000));
    QTest::qWait(300);
    QCOMPARE(server.count("/token.php"), 2);
}

void tst_SearchView::theFavouritesShowNoSpinnerOfATokenOnItsWay()
{
    using testsupport::CannedReply;
    testsupport::TestHttpServer server;
    server.route("/token.php", CannedReply::text(R"({"token":"t1"})").delayed(1500));
    server.route("/api.php", CannedReply::text(R"({"output":[]})"));
    BrowseApp run(server.root());
    run.complete();
    QVERIFY(run.search().busyIndicator()->isVisible());
    run.tap(run.app->favImage());
    QVERIFY(run.search().isShowingFavorites());
    QVERIFY(!run.search().busyIndicator()->isVisible());
    // The token arrives: no page while the favourites show, and no spinner over them.
    QVERIFY(QTest::qWaitFor(
        [&] { return shell::Config::getInstance().apiToken() == QStringLiteral("t1"); }, 10000));
    QTest::qWait(200);
    QVERIFY(!run.search().busyIndicator()->isVisible());
    for (const testsupport::ReceivedRequest& request : server.requests()) {
        QVERIFY(request.queryValue("method") != "drawings.getTutorialsByCategory");
    }
    QCOMPARE(run.rows().size(), 5);
}

void tst_SearchView::theScreensSayTheirOwnTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    shell::DeploymentSettings site;
    site.SITE_URL = QStringLiteral("http://www.example.org:8080");
    site.API_KEY = apiKey();
    shell::Config::setDeployment(site);
    QTest::newRow("favourites title") << SearchView::FAVORITES_TITLE << "Favorites";
    QTest::newRow("no favourites") << SearchView::NO_FAVORITES_MESSAGE
                                   << "You have not added any tutorials to your favorites yet.";
    QTest::newRow("offline dialog")
        << browse::OfflineDialog::DEFAULT_MESSAGE
        << "You are not connected to the internet. Please try again later, or watch your "
           "favorite tutorials offline.";
    QTest::newRow("page failure") << SearchView::pageFaultMessage()
                                  << "Unable to reach www.example.org\nPlease try again later, or "
                                     "watch your favorite tutorials "
                                     "offline.";
    QTest::newRow("sort bar") << browse::TutorialListScreen::buttons().join('|')
                              << "LATEST|MOST VIEWED|MOST COMMENTED";
    QTest::newRow("side menu's first entry") << browse::SideMenuView::ALL_NAME << "ALL";
}

void tst_SearchView::theScreensSayTheirOwnTexts()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(text, expected);
}

void tst_SearchView::theSampleCatalogueBrowses()
{
    // scripts/run serves samples/ with its own key.
    const QString samples = qEnvironmentVariable("TUTORIALS_SOURCE_DIR") + "/samples";
    testsupport::CatalogueServerProcess server(samples, QString());
    QVERIFY2(server.start(), qPrintable(server.failure()));
    BrowseApp run(server.origin(), QSize(960, 640));
    shell::DeploymentSettings deployment = shell::Config::deployment();
    QFile settings(samples + "/catalogue.json");
    QVERIFY(settings.open(QIODevice::ReadOnly));
    deployment.API_KEY =
        QJsonDocument::fromJson(settings.readAll()).object().value("api_key").toString();
    shell::Config::setDeployment(deployment);
    run.complete();
    QVERIFY(QTest::qWaitFor([&] { return run.menu().categories() != nullptr; }, 10000));
    QVERIFY(QTest::qWaitFor([&] { return run.rows().size() > 10; }, 10000));

    // Every category of the samples has its icon and a few tutorials.
    const auto categories = run.menu().categories()->source();
    QCOMPARE(categories.size(), 11);
    for (const auto& category : categories) {
        QVERIFY2(category->icon().has_value(), qPrintable(*category->name()));
        QVERIFY(QFile::exists(
            platform::device::Runtime::instance().applicationFile(*category->icon())));
    }
    run.tap(run.search().navigationGroup());
    run.app->showSideMenu()->end();
    QTest::qWait(100);
    shoot(run.app.get(), "samples-menu");
    run.tapRow(*run.menu().categoriesList(), 5); // Abstract
    run.app->hideSideMenu()->end();
    QVERIFY(QTest::qWaitFor(
        [&] { return run.search().title() == "Abstract" && run.search().noMoreResults(); }, 10000));
    QCOMPARE(run.titles(), QStringList({"Bold Circles", "Rainbow Waves", "Star Mosaic"}));
    QTest::qWait(300);
    shoot(run.app.get(), "samples-abstract");
}

QTEST_MAIN(tst_SearchView)
#include "tst_SearchView.moc"
