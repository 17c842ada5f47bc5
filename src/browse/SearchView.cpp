/*
 * Drives the catalogue screen: it obtains a token when none is held, requests tutorial pages and
 * switches one list between catalogue rows and stored favourites. Signals from the navigator first
 * record what a popped screen handed back; viewActivateHandler then enters favourites mode, keeps
 * the rows already there or starts the first load. Page requests go out through sendPageRequest,
 * which advances the page number and sets the loading mark, while the reply and fault handlers
 * clear that mark. The flag m_showingFavorites blocks page requests, so it has to be cleared
 * before the catalogue can load again.
 */
#include "browse/SearchView.h"

#include "browse/BrowseApplication.h"
#include "browse/BrowseLook.h"
#include "browse/FavoriteThumbnails.h"
#include "browse/FavoritesManager.h"
#include "browse/OfflineDialog.h"
#include "browse/ScrollingEvent.h"
#include "browse/SearchByTermView.h"
#include "browse/TutorialViewData.h"
#include "catalogue/CallResponder.h"
#include "catalogue/CatalogueApi.h"
#include "catalogue/Output.h"
#include "catalogue/Quillomere.h"
#include "catalogue/TokenRequest.h"
#include "platform/core/EventDispatcher.h"
#include "platform/device/Analytics.h"
#include "platform/device/DeviceServices.h"
#include "platform/device/Runtime.h"
#include "platform/net/HttpRequest.h"
#include "platform/ui/BusyIndicator.h"
#include "platform/ui/List.h"
#include "platform/ui/ListModel.h"
#include "platform/ui/TapGroup.h"
#include "platform/ui/ViewNavigator.h"
#include "shell/AlertDialog.h"
#include "shell/Config.h"
#include "shell/Constants.h"
#include "shell/Events.h"

#include <QLabel>
#include <QLineEdit>
#include <QUrl>

namespace browse {

using shell::AlertDialog;
using shell::Config;
using shell::Constants;

namespace {

// The label has no parent yet; the constructor places it in the navigation group, which owns it
// from then on.
QLabel* makeNavigationIcon(BrowseLook::Icon icon)
{
    auto* image = new QLabel;
    image->setPixmap(BrowseLook::icon(icon, 28, Qt::white));
    image->setAlignment(Qt::AlignCenter);
    image->setFixedSize(BrowseLook::HIT_SIZE, BrowseLook::HIT_SIZE);
    return image;
}

} // namespace

// Connects the services and the screen's signals but sends nothing: the first request waits for
// viewActivate.
SearchView::SearchView(QWidget* parent)
    : TutorialListScreen(parent), m_navigationGroup(new platform::ui::TapGroup),
      m_menuBtn(makeNavigationIcon(BrowseLook::Icon::Menu)),
      m_backBtn(makeNavigationIcon(BrowseLook::Icon::Back)),
      m_getTokenService(new catalogue::TokenRequest(Config::getInstance(), this)),
      m_getTutorialByCategoryService(new platform::net::HttpRequest(this)),
      m_favoriteThumbnails(new FavoriteThumbnails(this)),
      m_quilloMere(new catalogue::Quillomere(this)),
      m_getTokenResult(new catalogue::CallResponder(this))
{
    setObjectName(QStringLiteral("SearchView"));
    setTitle(QString());

    m_navigationGroup->setObjectName(QStringLiteral("navigationGroup"));
    m_navigationGroup->setFixedSize(BrowseLook::HIT_SIZE, BrowseLook::HIT_SIZE);
    // Both icons fill the same square, so only one may show at a time. Taps pass through them to
    // the group, whose single handler checks which icon is visible.
    for (QWidget* button : {m_menuBtn, m_backBtn}) {
        button->setParent(m_navigationGroup);
        m_navigationGroup->passPointerThrough(button);
    }
    m_menuBtn->setObjectName(QStringLiteral("menuBtn"));
    m_backBtn->setObjectName(QStringLiteral("backBtn"));
    m_backBtn->hide();
    connect(m_navigationGroup, &platform::ui::TapGroup::clicked, this,
            [this] { menuButton_clickHandler(); });
    setNavigationGroup(m_navigationGroup);

    // Only the failure is connected here; a token that arrives is reported through the
    // continuation passed with the request.
    connect(m_getTokenService, &catalogue::TokenRequest::tokenFault, this, &SearchView::tokenFault);
    connect(m_getTutorialByCategoryService, &platform::net::HttpRequest::result, this,
            &SearchView::getTutorialByCategoryResult);
    connect(m_getTutorialByCategoryService, &platform::net::HttpRequest::fault, this,
            &SearchView::getTutorialByCategoryFault);

    connect(this, &View::addedToNavigator, this, &SearchView::addedToNavigatorHandler);
    connect(this, &View::addedToStage, this, &SearchView::addedToStageHandler);
    connect(this, &View::viewActivate, this, &SearchView::viewActivateHandler);
    connect(this, &View::viewDeactivate, this, &SearchView::viewDeactivateHandler);
}

SearchView::~SearchView() = default;

bool SearchView::online() const
{
    return BrowseApplication::current().isInternetConnected();
}

// Only stores the category. Title and logo follow when updateTitle runs with the next page
// request.
void SearchView::setSelectedCategory(const catalogue::OutputPtr& category)
{
    m_selectedCategory = category;
}

QString SearchView::pageFaultMessage()
{
    const QString domain = QUrl(Config::SITE_URL()).host();
    return UNABLE_TO_REACH + domain + QLatin1Char('\n') + PAGE_FAULT_ADVICE;
}

// ---------------------------------------------------------------------------------------------
// Navigation events

void SearchView::addedToNavigatorHandler()
{
    // The result is only recorded here; viewActivateHandler acts on it afterwards. With nothing
    // handed back the flags keep their values, while a key absent from a returned map reads as
    // false.
    const QVariant returned = navigator() ? navigator()->poppedViewReturnedObject() : QVariant();
    if (!returned.isValid()) {
        return;
    }
    const QVariantMap object = returned.toMap();
    m_isFavoriteRequested = object.value(SearchByTermView::IS_FAVORITE_REQUESTED).toBool();
    m_fromShowingFavorites = object.value(TutorialViewData::FROM_SHOWING_FAVORITES).toBool();
}

void SearchView::addedToStageHandler()
{
    // Undoes the tutorial screen's full screen.
    platform::device::Runtime::instance().setFullScreen(false);
    BrowseApplication::current().showStatusBar();
}

void SearchView::viewActivateHandler()
{
    platform::device::Runtime::instance().setAspectRatio(
        platform::device::Runtime::AspectRatio::Any);
    // Reading and clearing the flag in one step makes the request count once; otherwise each later
    // activation would enter favourites mode again.
    if (std::exchange(m_isFavoriteRequested, false)) {
        showFavorites();
        return;
    }
    // Coming back from a tutorial opened among the favourites builds their list anew, but must not
    // save rows: the catalogue rows were saved when the mode was entered.
    if (std::exchange(m_fromShowingFavorites, false)) {
        showFavorites(false);
        return;
    }
    checkTallScreen();
    BrowseApplication& application = BrowseApplication::current();
    if (!m_showingFavorites) {
        initInfiniteList();
        // No chosen category counts as the ALL list, which shows the logo in place of a title.
        if (!m_selectedCategory ||
            m_selectedCategory->category_id() == catalogue::CatalogueApi::ALL_CATEGORY_ID) {
            application.setLogoImageVisible(true);
        }
        application.setFavImageVisible(true);
    } else {
        application.setFavImageVisible(false);
    }
    // A list that exists, even an empty one, is kept as it is, so returning to this screen does
    // not load it again.
    if (tutorials()) {
        return;
    }
    if (!online()) {
        showFavorites();
        return;
    }
    fetchTutorials();
    application.apptentiveInit();
}

void SearchView::viewDeactivateHandler()
{
    removeInfiniteList();
}

// The flag is set but never cleared: a height of 640 sets it, and a later activation at 400 leaves
// it set. It makes the first page fetch the second at once.
void SearchView::checkTallScreen()
{
    if (height() >= TALL_SCREEN_HEIGHT) {
        m_isTallScreen = true;
    }
}

// ---------------------------------------------------------------------------------------------
// Token and pages

void SearchView::fetchTutorials()
{
    if (!online()) {
        AlertDialog::showDialog(Constants::OFFLINE_MESSAGE);
        return;
    }
    const auto& token = Config::getInstance().apiToken();
    if (token && !token->isEmpty()) {
        getTutorialsByCategory(Config::getInstance().selectedCategoryId());
        return;
    }
    // The category is read when the token arrives, not when it is requested, so a choice made
    // during the wait is the one loaded.
    getToken([this] {
        getTutorialsByCategory(Config::getInstance().selectedCategoryId());
        BrowseApplication::current().initSideMenuView();
    });
}

// The indicator shown here stays on after a token arrives, until the page reply or fault hides it;
// tokenFault hides it when no token comes.
void SearchView::getToken(std::function<void()> continuation)
{
    busyIndicator()->show();
    m_getTokenService->getToken(std::move(continuation));
}

void SearchView::tokenFault()
{
    busyIndicator()->hide();
    showFavorites();
}

// Asks for the current page number as it stands. It goes back to page 1 by itself only when the
// category differs from the one last requested.
void SearchView::getTutorialsByCategory(const std::optional<QString>& catId)
{
    sendPageRequest(catId, false);
}

// The loading check keeps one page under way at a time. Without it, a second trigger while page 3
// is loading would step on to page 4 and replace the request.
void SearchView::loadNextPage()
{
    if (isListLoading() || noMoreResults()) {
        return;
    }
    sendPageRequest(m_currentCatId, true);
}

void SearchView::dropPendingRequests()
{
    m_getTutorialByCategoryService->cancel();
}

void SearchView::startListAfresh()
{
    // A reply still on its way belongs to the list being replaced.
    dropPendingRequests();
    // The page number and the end mark belong to the old list: a mark left set would make
    // loadNextPage return at once for the new one.
    clearTutorials();
    setCurrentPage(1);
    setNoMoreResults(false);
}

void SearchView::sendPageRequest(const std::optional<QString>& catId, bool nextPage)
{
    if (!online()) {
        // Nothing is sent, so nothing changes: no loading mark, no page step.
        AlertDialog::showDialog(Constants::OFFLINE_MESSAGE);
        return;
    }
    // A continuation waiting for a token can end up here after the user has entered favourites
    // mode; its rows must not land among the favourites.
    if (m_showingFavorites) {
        return;
    }
    // "-1" against the ALL list (none) counts as a change and starts afresh.
    if (catId != m_currentCatId) {
        startListAfresh();
    }
    updateTitle();
    noResultsLabel()->hide();
    if (!tutorials()) {
        busyIndicator()->show();
    }
    // The ALL list is requested without a category, and none is also what m_currentCatId keeps.
    // loadNextPage passes that value back, so it compares equal and the list is not started
    // afresh.
    std::optional<QString> id = catId;
    if (id == catalogue::CatalogueApi::ALL_CATEGORY_ID) {
        id.reset();
    }
    m_currentCatId = id;
    // With page 2 loaded, a next-page request asks for 3; a first load or a repeat asks for the
    // current number. The number is stored before the reply arrives, which is why a fault has to
    // step it back.
    const int page = nextPage ? currentPage() + 1 : currentPage();
    const Config& config = Config::getInstance();
    catalogue::CatalogueApi::prepareApiRequest(
        *m_getTutorialByCategoryService, Config::SITE_URL(),
        catalogue::CatalogueApi::tutorialPageParameters(
            config.apiToken(), id, page, catalogue::CatalogueApi::Filters::of(config)));
    m_getTutorialByCategoryService->send();
    setCurrentPage(page);
    setListLoading(true);
}

void SearchView::getTutorialByCategoryResult(const QString& text)
{
    busyIndicator()->hide();
    showFilterBar();
    // The loading mark must be cleared before the rows are handled, because loadNextPage does
    // nothing while it is set.
    doneLoading();
    enterSearchResults();
    topSeparator()->show();
    topSeparator()->raise();
    ensureTutorials();
    // A reply that cannot be read as a page adds no rows and does not end the list; it is checked
    // for a refused token instead.
    const auto items = outputOf(text);
    if (!items) {
        renewARefusedToken(text);
        return;
    }
    m_getTokenService->tokenTaken();
    // Measures how far the list grew rather than how many items the reply held. Growing from 20 to
    // 40 rows keeps paging on; growing from 40 to 41 or not at all marks the end, and a single
    // added row still stays in the list.
    const qsizetype before = tutorials()->count();
    appendItems(*items);
    const qsizetype appended = tutorials()->count() - before;
    if (appended > 1) {
        // One page may not fill a tall screen, so the second is requested straight away. Its reply
        // arrives with the current page at 2 and takes the other branch, so this does not chain
        // through the whole catalogue.
        if (m_isTallScreen && currentPage() == 1) {
            loadNextPage();
        } else {
            addLoadingItem();
            loadNextPageWhenTheRowsDoNotFill();
        }
    } else {
        setNoMoreResults(true);
    }
    BrowseApplication::current().apptentiveShowRating();
}

void SearchView::renewARefusedToken(const QString& replyText)
{
    // Without a new token no list would load again in this run: a token is asked for only
    // while none is held.
    const bool renewing = m_getTokenService->renewRefusedToken(replyText, [this] {
        // The list's page again, in place of any request that went out with the old token.
        dropPendingRequests();
        // Not a next-page request: the current number already names the refused page. If page 3
        // was refused, 3 is asked for again.
        sendPageRequest(m_currentCatId, false);
        // The side menu's categories were refused the same token.
        BrowseApplication::current().initSideMenuView();
    });
    // The reply handler has already hidden the indicator, so it is shown again for the wait; when
    // no renewal starts it stays hidden.
    if (renewing) {
        busyIndicator()->show();
    }
}

void SearchView::getTutorialByCategoryFault()
{
    busyIndicator()->hide();
    // The page that did not come is the one the next request asks for: none is skipped.
    if (currentPage() > 1) {
        // After page 3 fails the number returns to 2, and the next request asks for 3. A failed
        // first page stays at 1.
        setCurrentPage(currentPage() - 1);
    }
    // The mark is cleared before the dialog can lead to showFavorites, which also steps the page
    // back while a load is marked; otherwise a failed page 3 would end at 1 instead of 2.
    doneLoading();
    OfflineDialog::showDialog([this] { showFavorites(); }, pageFaultMessage());
}

// With no category chosen the title is left untouched; the ALL list clears it. hideFavorites
// relies on an empty title meaning that the logo is shown.
void SearchView::updateTitle()
{
    BrowseApplication& application = BrowseApplication::current();
    if (!m_selectedCategory) {
        application.setLogoImageVisible(true);
        return;
    }
    if (m_selectedCategory->category_id() == catalogue::CatalogueApi::ALL_CATEGORY_ID) {
        application.setLogoImageVisible(true);
        setTitle(QString());
        return;
    }
    application.setLogoImageVisible(false);
    setTitle(m_selectedCategory->name().value_or(QString()));
}

// ---------------------------------------------------------------------------------------------
// Controls

void SearchView::tutorialsList_clickHandler()
{
    // Catalogue rows need the connection to play, whereas favourites play from their stored copies
    // and are let through offline.
    if (!m_showingFavorites && !online()) {
        OfflineDialog::showDialog([this] { showFavorites(); });
        return;
    }
    const int index = tutorialsList()->selectedIndex();
    const auto record = tutorialsList()->selectedItem().value<catalogue::OutputPtr>();
    // A row without a record or a video id opens nothing and falls through to the retry check
    // below.
    if (record && record->video_id() && navigator()) {
        const QList<catalogue::OutputPtr> all = rows();
        // Takes up to six rows after the tapped one. In a list of 20, index 17 yields the rows at
        // 18 and 19, and the last row yields an empty list.
        QList<catalogue::OutputPtr> nextTutorials = all.mid(index + 1, MAX_NEXT_TUTORIALS);
        auto* view = BrowseApplication::current().createTutorialView();
        navigator()->pushView(
            view,
            QVariantMap{{TutorialViewData::TUTORIAL_OBJ, QVariant::fromValue(record)},
                        {TutorialViewData::IS_SHOWING_FAVORITES, m_showingFavorites},
                        {TutorialViewData::NEXT_TUTORIALS, QVariant::fromValue(nextTutorials)}});
        auto& analytics = platform::device::DeviceServices::analytics();
        if (analytics.isAvailable()) {
            analytics.logEvent(shell::Events::SELECTED_TUTORIAL,
                               {{SELECTED_TUTORIAL_ID, *record->video_id()}});
        }
        return;
    }
    if (!tutorials() || tutorials()->count() == 0) {
        // A retry after a failed first load.
        fetchTutorials();
    }
}

void SearchView::sortButtonBar_changeHandler()
{
    // The sort choice has to be applied before the request, which reads its filters from Config
    // while it is being prepared.
    applySortButton();
    resetList();
    getTutorialsByCategory(m_currentCatId);
}

// The dialog has already written level and sort order to Config by now, so this only brings the
// sort bar into line and requests the list again.
void SearchView::settingsDoneHandler()
{
    updateSelectedSortButton();
    resetList();
    getTutorialsByCategory(Config::getInstance().selectedCategoryId());
}

bool SearchView::searchButtonAllowed()
{
    if (!online()) {
        AlertDialog::showDialog(Constants::OFFLINE_MESSAGE);
        return false;
    }
    return true;
}

void SearchView::searchTextField_enterHandler()
{
    doSearch();
}

void SearchView::doSearch()
{
    if (!navigator()) {
        return;
    }
    // The field keeps its text for the next time.
    navigator()->pushView(new SearchByTermView,
                          QVariantMap{{SearchByTermView::SEARCH_TERM, searchTextField()->text()}});
}

void SearchView::menuButton_clickHandler()
{
    if (!online()) {
        AlertDialog::showDialog(Constants::OFFLINE_MESSAGE);
        return;
    }
    // Asks about the icon relative to its group, so the answer does not depend on whether the
    // whole screen is on show.
    if (m_menuBtn->isVisibleTo(m_navigationGroup)) {
        BrowseApplication::current().sideMenu_toggle();
    } else {
        hideFavorites();
    }
}

// ---------------------------------------------------------------------------------------------
// Favourites mode

void SearchView::showFavorites(bool saveList)
{
    BrowseApplication& application = BrowseApplication::current();
    if (isListLoading()) {
        // Neither its reply nor its failure arrives; the next request after leaving the
        // favourites asks for the cancelled page again, so that none is skipped.
        m_getTutorialByCategoryService->cancel();
        if (currentPage() > 1) {
            setCurrentPage(currentPage() - 1);
        }
        doneLoading();
    }
    // The favourites need no spinner, and a token request still on its way asks for no page
    // while they show: nothing else would take its busy indicator away.
    busyIndicator()->hide();
    // Rows are saved only on entry from the catalogue. Saving again while the mode is on would
    // overwrite the catalogue rows with favourites, and leaving would then bring back the wrong
    // list.
    if (saveList && !m_showingFavorites) {
        m_prevTutorials = rows();
        m_prevCategory = title();
        m_prevScrollPosition = tutorialsList()->verticalScrollPosition();
    }
    application.setLogoImageVisible(false);
    application.setFavImageVisible(false);
    // Favourites have no further pages, so reaching the end of their list must not trigger a page
    // request.
    removeInfiniteList();
    showFilterBar(false);
    setTitle(FAVORITES_TITLE);
    m_showingFavorites = true;

    QList<catalogue::OutputPtr> favoriteRows;
    if (const auto& favorites = FavoritesManager::getInstance().favorites()) {
        for (const catalogue::OutputPtr& entry : *favorites) {
            if (entry) {
                favoriteRows << entry;
            }
        }
    }
    setRows(favoriteRows);
    // Their pictures are rebuilt from the stored copies, which hold whole recordings: read
    // away from the event loop, they reach the rows a few at a time.
    m_favoriteThumbnails->start(favoriteRows);
    m_menuBtn->hide();
    m_backBtn->show();
    if (favoriteRows.isEmpty()) {
        AlertDialog::showDialog(NO_FAVORITES_MESSAGE);
    }
}

void SearchView::hideFavorites()
{
    // Offline the mode is kept, since the catalogue rows behind it could not be opened.
    if (!online()) {
        AlertDialog::showDialog(Constants::OFFLINE_MESSAGE);
        return;
    }
    m_favoriteThumbnails->stop();
    BrowseApplication& application = BrowseApplication::current();
    application.dispatcher().dispatchEvent(
        ScrollingEvent::SCROLLING_STARTED,
        QVariant::fromValue(ScrollingEvent(ScrollingEvent::SCROLLING_STARTED)));
    application.setFavImageVisible(true);
    initInfiniteList();
    showFilterBar();
    m_backBtn->hide();
    m_menuBtn->show();
    // Nothing is saved if the mode was entered with saveList false from outside it; the list then
    // becomes empty and the check at the end loads it.
    setRows(m_prevTutorials.value_or(QList<catalogue::OutputPtr>()));
    m_prevTutorials.reset();
    // Must come before fetchTutorials below, because sendPageRequest returns without sending while
    // this flag is set.
    m_showingFavorites = false;
    // Where the user had scrolled to; a list left at its very end pages on from there.
    tutorialsList()->setVerticalScrollPosition(std::exchange(m_prevScrollPosition, 0));
    const QString savedTitle = m_prevCategory.value_or(QString());
    if (savedTitle.isEmpty()) {
        application.setLogoImageVisible(true);
    }
    setTitle(savedTitle);
    // Reached when favourites were entered before any page had arrived, for example on a first
    // start offline: the first load happens now.
    if (tutorials()->count() == 0) {
        fetchTutorials();
    }
}

void SearchView::deleteFavoriteItem(const catalogue::OutputPtr& item)
{
    if (!item) {
        return;
    }
    // Rows are matched by video id, so the item may be another object than the one in the list.
    // The store is updated even when no row matches.
    const QList<catalogue::OutputPtr> shown = rows();
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (shown.at(i) && shown.at(i)->video_id() == item->video_id()) {
            tutorials()->removeAt(static_cast<int>(i));
            break;
        }
    }
    // The list without it and its dropped copy reach the store in one save, so that a crash
    // can leave neither a favourite without its copy nor a copy of no favourite.
    FavoritesManager::getInstance().removeFavorite(*item);
}

} // namespace browse
