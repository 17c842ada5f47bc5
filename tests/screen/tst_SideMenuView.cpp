/*
 * Drives a real SideMenuView against a local HTTP server with canned replies and checks what it
 * asks for, lists, highlights and passes on. init starts the server, points the application state
 * at it and opens a window; the tests then put a menu in that window, call initSideMenu and judge
 * the load by categories(), which stays null until a list has been taken in. Taps travel from the
 * Finger through the list to the menu, which stores the id in shell::Config and calls the
 * installed SideMenuApplication, here a recorder. cleanup uninstalls the recorder before it takes
 * the window, state and server down.
 */
#include "Finger.h"
#include "ScreenFixture.h"
#include "TestHttpServer.h"

#include "browse/CategoryItemRenderer.h"
#include "browse/SideMenuApplication.h"
#include "browse/SideMenuView.h"
#include "catalogue/OutputList.h"
#include "catalogue/TokenRequest.h"
#include "platform/ui/BusyIndicator.h"
#include "platform/ui/List.h"

#include <QLabel>

using namespace screenfixture;
using browse::SideMenuView;
using testsupport::CannedReply;

namespace {

// Where the menu hands the chosen category.
class FakeApplication final : public browse::SideMenuApplication {
public:
    // Config is read inside the call, not after the tap: a menu that called out before storing the
    // id would leave the previous id in idsInConfig and fail the comparison.
    void categoryChanged(const catalogue::OutputPtr& category) override
    {
        chosen << category;
        // The menu stores the id first: the application reads it from Config.
        idsInConfig << shell::Config::getInstance().selectedCategoryId();
    }
    // Both lists grow by one entry a call, so equal indexes belong to the same choice.
    QList<catalogue::OutputPtr> chosen;
    QStringList idsInConfig;
};

// Three records become four rows, since the menu puts its own ALL in front. Animals and Graffiti
// have an icon file and Robots has none, which covers both icon cases.
const QString kCategories =
    QStringLiteral(R"({"api":{"current_page":"1","total":3},"output":[)"
                   R"({"category_id":"9","name":"Animals"},{"category_id":"13","name":"Graffiti"},)"
                   R"({"category_id":"17","name":"Robots"}]})");

// A record without a name gives an empty string instead of being left out, so the result has as
// many entries as the list.
QStringList names(const catalogue::OutputListPtr& list)
{
    QStringList result;
    for (const auto& record : list->source()) {
        result << record->name().value_or(QString());
    }
    return result;
}

} // namespace

// The category side menu against a canned catalogue: its one load, its rows and icons, its
// taps, and replies that go wrong.
class tst_SideMenuView : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs init and cleanup around each test function and each data row, so every case
    // starts with an empty request log.
    void init();
    void cleanup();

    void loadsATokenThenTheCategoriesWithAllFirst();
    void aLoadedMenuLoadsNoMore();
    void tapsPassANewCategoryOnOnce();
    void aRowFollowsItsRecordsSelection();
    void badReplies_data();
    void badReplies();
    void aFailedTokenRequestLeavesTheMenuEmptyAndIdle_data();
    void aFailedTokenRequestLeavesTheMenuEmptyAndIdle();
    void aTokenReplyWithoutATokenKeepsTheOneHeld();

private:
    SideMenuView* makeMenu();
    bool waitForLoad(SideMenuView& menu);

    std::unique_ptr<testsupport::TestHttpServer> m_server;
    std::unique_ptr<AppState> m_state;
    std::unique_ptr<QWidget> m_window;
    // Its address goes to setInstance and it outlives the single test, so init empties it by
    // assignment, which keeps the address.
    FakeApplication m_application;
};

void tst_SideMenuView::init()
{
    m_server = std::make_unique<testsupport::TestHttpServer>();
    m_server->route("/token.php", CannedReply::text(R"({"token":"t1"})"));
    m_server->route("/api.php", CannedReply::text(kCategories));
    // chopped(1) drops the closing slash, so that host:5000/ becomes host:5000 and paths such as
    // /token.php can follow it.
    m_state = std::make_unique<AppState>(m_server->url("/").toString().chopped(1));
    m_application = FakeApplication();
    browse::SideMenuApplication::setInstance(&m_application);
    m_window = std::make_unique<QWidget>();
    m_window->resize(320, 600);
}

void tst_SideMenuView::cleanup()
{
    browse::SideMenuApplication::setInstance(nullptr);
    // The window goes first because it owns the menu as a child; the state and the server the menu
    // works with must still be there while it is destroyed.
    m_window.reset();
    m_state.reset();
    m_server.reset();
}

SideMenuView* tst_SideMenuView::makeMenu()
{
    // The window deletes the menu, so callers only borrow the pointer. It has no layout, hence the
    // explicit geometry.
    auto* menu = new SideMenuView(m_window.get());
    menu->setGeometry(m_window->rect());
    m_window->show();
    return menu;
}

bool tst_SideMenuView::waitForLoad(SideMenuView& menu)
{
    return QTest::qWaitFor([&] { return menu.categories() != nullptr; }, 5000);
}

void tst_SideMenuView::loadsATokenThenTheCategoriesWithAllFirst()
{
    SideMenuView* menu = makeMenu();
    QVERIFY(!menu->actionBarVisible());
    // Loading must not depend on the menu being on show. isVisibleTo(menu) tells whether the
    // indicator would show if the menu did, so it works on a hidden menu.
    menu->hide();
    menu->initSideMenu();
    QVERIFY(menu->busyIndicator()->isVisibleTo(menu));
    QVERIFY(waitForLoad(*menu));
    menu->show();
    QVERIFY(!menu->busyIndicator()->isVisibleTo(menu));

    const auto& requests = m_server->requests();
    QCOMPARE(requests.size(), 2);
    QCOMPARE(requests.at(0).path, QString("/token.php"));
    QCOMPARE(requests.at(0).formValue("key"), std::optional<QString>(apiKey()));
    QCOMPARE(requests.at(1).queryValue("method"), std::optional<QString>("drawings.getCategories"));
    QCOMPARE(requests.at(1).queryValue("token"), std::optional<QString>("t1"));

    const auto& categories = menu->categories()->source();
    QCOMPARE(names(menu->categories()), QStringList({"ALL", "Animals", "Graffiti", "Robots"}));
    // The reply has no such record: the id -1 and the icon of ALL come from the menu itself.
    QCOMPARE(categories.at(0)->category_id(), std::optional<QString>("-1"));
    QCOMPARE(categories.at(0)->icon(), std::optional<QString>("assets/icons/all-icon.png"));
    QCOMPARE(categories.at(1)->icon(), std::optional<QString>("assets/icons/animals-icon.png"));
    QCOMPARE(categories.at(2)->icon(), std::optional<QString>("assets/icons/grafitti-icon.png"));
    QCOMPARE(categories.at(3)->icon(), std::nullopt);
    QList<bool> selected;
    for (const auto& record : categories) {
        selected << record->selected();
    }
    QCOMPARE(selected, (QList<bool>{true, false, false, false}));

    // The rows: 44 high, the icon shown, the ALL row highlighted.
    auto* all = qobject_cast<browse::CategoryItemRenderer*>(menu->categoriesList()->rendererAt(0));
    QVERIFY(all);
    QCOMPARE(all->height(), 44);
    QCOMPARE(all->nameLabel()->text(), QString("ALL"));
    QVERIFY(!all->iconImage()->pixmap().isNull());
    QVERIFY(all->selectedBg()->isVisibleTo(all));
    QVERIFY(all->arrowSelected()->isVisibleTo(all));
    QVERIFY(!all->arrow()->isVisibleTo(all));
    auto* robots =
        qobject_cast<browse::CategoryItemRenderer*>(menu->categoriesList()->rendererAt(3));
    QVERIFY(robots->iconImage()->pixmap().isNull());
    QVERIFY(!robots->selectedBg()->isVisibleTo(robots));
}

void tst_SideMenuView::aLoadedMenuLoadsNoMore()
{
    shell::Config::getInstance().setApiToken(QStringLiteral("held"));
    SideMenuView* menu = makeMenu();
    menu->initSideMenu();
    QVERIFY(waitForLoad(*menu));
    // With a token held no token is asked for; once loaded, nothing more is sent.
    QCOMPARE(m_server->count("/token.php"), 0);
    QCOMPARE(m_server->requests().size(), 1);
    menu->initSideMenu();
    // A request that should not happen gives nothing to wait for, so a fixed time is left for it
    // to turn up.
    QTest::qWait(100);
    QCOMPARE(m_server->requests().size(), 1);
}

void tst_SideMenuView::tapsPassANewCategoryOnOnce()
{
    SideMenuView* menu = makeMenu();
    menu->initSideMenu();
    QVERIFY(waitForLoad(*menu));
    Finger finger(m_window.get());
    platform::ui::List* list = menu->categoriesList();
    // Rows are 44 high and the tap lands in the middle: row 2 gives y = 2 * 44 + 22 = 110. This
    // holds while the list is not scrolled.
    const auto tapRow = [&](int index) {
        finger.tap(list->viewport(), QPoint(100, index * 44 + 22));
    };

    // A tap below the rows, with none selected yet, does nothing.
    finger.tap(list->viewport(), QPoint(100, 400));
    QVERIFY(m_application.chosen.isEmpty());

    // The first tap of a run goes through, even on the row already highlighted.
    tapRow(0);
    QCOMPARE(m_application.chosen.size(), 1);
    QCOMPARE(m_application.chosen.first(), menu->categories()->getItemAt(0));
    QCOMPARE(m_application.idsInConfig, QStringList{"-1"});
    QCOMPARE(menu->lastSelectedCategoryId(), std::optional<QString>("-1"));
    // The same row again: nothing.
    tapRow(0);
    QCOMPARE(m_application.chosen.size(), 1);

    tapRow(2);
    QCOMPARE(m_application.chosen.size(), 2);
    QCOMPARE(m_application.chosen.last()->name(), std::optional<QString>("Graffiti"));
    QCOMPARE(m_application.idsInConfig.last(), QString("13"));
    QCOMPARE(m_state->store->get("selectedCategoryId").toString(), QString("13"));
    QList<bool> selected;
    for (const auto& record : menu->categories()->source()) {
        selected << record->selected();
    }
    QCOMPARE(selected, (QList<bool>{false, false, true, false}));
}

void tst_SideMenuView::aRowFollowsItsRecordsSelection()
{
    shell::Config::getInstance().setSelectedCategoryId(QStringLiteral("99"));
    SideMenuView* menu = makeMenu();
    menu->initSideMenu();
    QVERIFY(waitForLoad(*menu));
    // An id the catalogue does not have: no row is highlighted.
    for (const auto& record : menu->categories()->source()) {
        QVERIFY(!record->selected());
    }
    auto* animals =
        qobject_cast<browse::CategoryItemRenderer*>(menu->categoriesList()->rendererAt(1));
    QVERIFY(!animals->selectedBg()->isVisibleTo(animals));
    // Only the record is changed, with no call to the menu or the row, and the highlight must have
    // followed by the next line.
    menu->categories()->getItemAt(1)->setSelected(true);
    QVERIFY(animals->selectedBg()->isVisibleTo(animals));
    menu->categories()->getItemAt(1)->setSelected(false);
    QVERIFY(!animals->selectedBg()->isVisibleTo(animals));
}

void tst_SideMenuView::badReplies_data()
{
    QTest::addColumn<CannedReply>("reply");
    QTest::addColumn<QStringList>("listed"); // empty: the menu stays unloaded
    QTest::newRow("no output") << CannedReply::text(R"({"api":{}})") << QStringList{"ALL"};
    QTest::newRow("fields of other types")
        << CannedReply::text(R"({"output":[{"category_id":9,"name":"Animals"},)"
                             R"({"category_id":"13","name":true}]})")
        << QStringList{"ALL", "Animals", "true"};
    // Items that are no objects come as records without fields: no blank row stands for them,
    // nor for a category without a name.
    QTest::newRow("items that are no objects")
        << CannedReply::text(R"({"output":[1,"two",null,[],{"category_id":"9","name":"Animals"},)"
                             R"({"category_id":"10"},{"category_id":"11","name":""}]})")
        << QStringList{"ALL", "Animals"};
    QTest::newRow("an error object")
        << CannedReply::text(R"({"output":{"error_id":"api.invalid_token","error_message":"x"}})")
        << QStringList{};
    QTest::newRow("not JSON") << CannedReply::text("<html>oops</html>") << QStringList{};
    QTest::newRow("closed") << CannedReply::close() << QStringList{};
    QTest::newRow("HTTP error") << CannedReply::statusOnly(500) << QStringList{};
}

void tst_SideMenuView::badReplies()
{
    QFETCH(CannedReply, reply);
    QFETCH(QStringList, listed);
    // Routing a path again replaces the reply that init gave it.
    m_server->route("/api.php", reply);
    shell::Config::getInstance().setApiToken(QStringLiteral("held"));
    SideMenuView* menu = makeMenu();
    menu->initSideMenu();
    QVERIFY(QTest::qWaitFor([&] { return m_server->requests().size() == 1; }, 5000));
    // The request is logged before its reply has been worked through, so the menu gets time to
    // finish.
    QTest::qWait(200);
    QVERIFY(!menu->busyIndicator()->isVisibleTo(menu));
    if (listed.isEmpty()) {
        // Null means not loaded, which differs from a list holding just ALL: only the first lets
        // initSideMenu ask again.
        QVERIFY(!menu->categories());
        QCOMPARE(menu->categoriesList()->count(), 0);
        // Unloaded, the next initSideMenu starts over.
        m_server->route("/api.php", CannedReply::text(kCategories));
        menu->initSideMenu();
        QVERIFY(waitForLoad(*menu));
    } else {
        QVERIFY(menu->categories());
        QCOMPARE(names(menu->categories()), listed);
        QCOMPARE(menu->categoriesList()->count(), listed.size());
    }
    // The menu never shows a message of its own.
    QVERIFY(m_state->alertMessage().isEmpty());
}

void tst_SideMenuView::aFailedTokenRequestLeavesTheMenuEmptyAndIdle_data()
{
    QTest::addColumn<CannedReply>("reply");
    QTest::newRow("HTTP error") << CannedReply::statusOnly(500);
    // No token comes of it either: the busy indicator does not spin on.
    QTest::newRow("not JSON") << CannedReply::text("<html>maintenance</html>");
}

void tst_SideMenuView::aFailedTokenRequestLeavesTheMenuEmptyAndIdle()
{
    QFETCH(CannedReply, reply);
    m_server->route("/token.php", reply);
    SideMenuView* menu = makeMenu();
    menu->initSideMenu();
    QVERIFY(QTest::qWaitFor([&] { return !menu->busyIndicator()->isVisibleTo(menu); }, 5000));
    QVERIFY(!menu->categories());
    // A reply that is not JSON ends the chain here, while a JSON object without a token lets the
    // categories request go out, as the next test shows.
    QCOMPARE(m_server->count("/api.php"), 0);
    QVERIFY(m_state->alertMessage().isEmpty());
}

void tst_SideMenuView::aTokenReplyWithoutATokenKeepsTheOneHeld()
{
    m_server->route("/token.php", CannedReply::text(R"({"error":"nope"})"));
    SideMenuView* menu = makeMenu();
    // No token yet: the categories go out with the empty token.
    menu->initSideMenu();
    QVERIFY(waitForLoad(*menu));
    // The parameter is sent with an empty value, not left out.
    QCOMPARE(m_server->requests().last().queryValue("token"), std::optional<QString>(""));
    QVERIFY(!shell::Config::getInstance().apiToken());

    // A token held stays when a later reply has none.
    shell::Config::getInstance().setApiToken(QStringLiteral("kept"));
    menu->getTokenService().getToken({});
    // The first of the two requests came from initSideMenu.
    QVERIFY(QTest::qWaitFor([&] { return m_server->count("/token.php") == 2; }, 5000));
    QTest::qWait(100);
    QCOMPARE(shell::Config::getInstance().apiToken(), std::optional<QString>("kept"));
}

QTEST_MAIN(tst_SideMenuView)
#include "tst_SideMenuView.moc"
