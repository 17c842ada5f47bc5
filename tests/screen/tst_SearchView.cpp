#include "BrowseFixture.h"

#include "browse/CategoryItemRenderer.h"
#include "catalogue/OutputList.h"
#include "platform/store/PersistentStore.h"
#include "platform/ui/BusyIndicator.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonBar.h"
#include "platform/ui/MoveEffect.h"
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
    void aOneItemPageEndsTheList();
    void offlineAFurtherPageChangesNothingButASortTapEmptiesTheList();
    void categorySortAndLevelSendExactlyTheirParameters();
    void aLatePageOfARestartedListIsDropped();
    void aRowOpensTheTutorialAndTheListIsThereOnTheWayBack();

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
    QCOMPARE(catalogueCalls(log), QStringList({"/token.php", "drawings.getTutorialsByCategory",
                                               "drawings.getCategories"}));
    QCOMPARE(log.first().value("http").toString(), QString("POST"));
    const QJsonObject page = apiCalls(log, "drawings.getTutorialsByCategory").first();
    QCOMPARE(QStringList(page.keys()), QStringList({"method", "page", "token"}));
    QCOMPARE(page.value("page").toString(), QString("1"));

    // Ten rows of ALL, latest first, and the loading row.
    QCOMPARE(run->titles().first(), QString("Cat 1"));
    QCOMPARE(run->titles().last(), QString("<loading>"));
    QCOMPARE(run->search().currentState(), browse::TutorialListScreen::STATE_SEARCH_RESULTS);
    QVERIFY(run->search().filterBar()->isVisible());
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

QTEST_MAIN(tst_SearchView)
#include "tst_SearchView.moc"
