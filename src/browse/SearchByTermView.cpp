/*
 * Searches the catalogue for a term and shows the hits as a list that grows page by page.
 * Activation, the search field, the sort buttons and the settings all end in searchTutorial(),
 * which sends one request; its reply goes to searchTutorialResult() and a failure to
 * searchTutorialFault(). The page number, the loading state and the list itself are held by the
 * base class and shared by these paths, so a path that starts a fresh search resets them before it
 * sends. A tapped row opens the tutorial, or the offline dialog when there is no connection.
 */
#include "browse/SearchByTermView.h"

#include "browse/BrowseApplication.h"
#include "browse/BrowseLook.h"
#include "browse/FilterUtil.h"
#include "browse/OfflineDialog.h"
#include "browse/TutorialViewData.h"
#include "catalogue/CatalogueApi.h"
#include "catalogue/Output.h"
#include "catalogue/TokenRequest.h"
#include "platform/device/Runtime.h"
#include "platform/net/HttpRequest.h"
#include "platform/ui/BusyIndicator.h"
#include "platform/ui/List.h"
#include "platform/ui/ListModel.h"
#include "platform/ui/ViewNavigator.h"
#include "shell/Config.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace browse {

using shell::Config;

SearchByTermView::SearchByTermView(QWidget* parent)
    : TutorialListScreen(parent),
      m_backButton(BrowseLook::makeIconButton(BrowseLook::Icon::Back, Qt::white, nullptr)),
      m_searchTutorialService(new platform::net::HttpRequest(this)),
      m_getTokenService(new catalogue::TokenRequest(Config::getInstance(), this))
{
    setObjectName(QStringLiteral("SearchByTermView"));
    m_backButton->setObjectName(QStringLiteral("backButton"));
    connect(m_backButton, &QPushButton::clicked, this, &SearchByTermView::backButton_clickHandler);
    setNavigationGroup(m_backButton);

    connect(m_searchTutorialService, &platform::net::HttpRequest::result, this,
            &SearchByTermView::searchTutorialResult);
    connect(m_searchTutorialService, &platform::net::HttpRequest::fault, this,
            &SearchByTermView::searchTutorialFault);
    // A new token that does not come ends the search it was for as a failed request does.
    connect(m_getTokenService, &catalogue::TokenRequest::tokenFault, this,
            &SearchByTermView::searchTutorialFault);
    connect(this, &View::addedToStage, this, &SearchByTermView::addedToStageHandler);
    connect(this, &View::viewActivate, this, &SearchByTermView::viewActivateHandler);
    connect(this, &View::viewDeactivate, this, [this] { removeInfiniteList(); });
}

SearchByTermView::~SearchByTermView() = default;

void SearchByTermView::addedToStageHandler()
{
    platform::device::Runtime::instance().setFullScreen(false);
    BrowseApplication::current().showStatusBar();
}

void SearchByTermView::viewActivateHandler()
{
    platform::device::Runtime::instance().setAspectRatio(
        platform::device::Runtime::AspectRatio::Any);
    BrowseApplication::current().setFavImageVisible(false);
    initInfiniteList();
    // Coming back from a tutorial finds the list still there and keeps it. The list is made only
    // when a reply arrives, so a first search that failed is started again here, with the term the
    // view was opened with.
    if (!tutorials()) {
        setSearchTerm(data().toMap().value(SEARCH_TERM).toString());
        doSearch();
    }
    // Cleared at each activation, so that a favourites request from an earlier showing is not
    // reported when the view is left by its back button.
    m_isFavoriteRequested = false;
}

void SearchByTermView::setSearchTerm(const QString& term)
{
    // The field follows the term whenever the term changes.
    if (m_searchTerm != term) {
        // m_searchTerm starts without a value, which differs from any text, so the first call sets
        // the field even for an empty term.
        m_searchTerm = term;
        searchTextField()->setText(term);
    }
}

void SearchByTermView::doSearch()
{
    setSearchTerm(searchTextField()->text());
    // Remembered for searchTextField_enterHandler(), which starts nothing when the same text is
    // entered again.
    m_lastSearchTerm = m_searchTerm;
    hideSearchBar();
    searchTutorial(currentPage(), m_searchTerm.value_or(QString()));
}

void SearchByTermView::searchTutorial(int page, const QString& keyword)
{
    setTitle(QString());
    noResultsLabel()->hide();
    // Only a search without a list yet shows the busy indicator; further pages load below the rows
    // already shown.
    if (!tutorials()) {
        busyIndicator()->show();
    }
    setSearchTerm(keyword);
    const Config& config = Config::getInstance();
    // The token and the filters are read from the configuration at each call, so a search repeated
    // after a renewal goes out with the new token.
    catalogue::CatalogueApi::prepareApiRequest(
        *m_searchTutorialService, Config::SITE_URL(),
        catalogue::CatalogueApi::searchParameters(config.apiToken(), page, keyword,
                                                  catalogue::CatalogueApi::Filters::of(config)));
    m_searchTutorialService->send();
}

bool SearchByTermView::renewARefusedToken(const QString& replyText)
{
    // Without a new token every search would find nothing for the rest of the run.
    return m_getTokenService->renewRefusedToken(replyText, [this] {
        // The same page again, in place of any request that went out with the old token.
        dropPendingRequests();
        // The page number was not touched by the refusal: when page 3 was refused, page 3 is asked
        // for again.
        searchTutorial(currentPage(), m_searchTerm.value_or(QString()));
    });
}

void SearchByTermView::searchTutorialResult(const QString& text)
{
    // Refused for its token: the request goes on, with a new one, its page still loading.
    if (renewARefusedToken(text)) {
        return;
    }
    // Only a reply that carries an output list counts as proof that the token was accepted.
    if (outputOf(text)) {
        m_getTokenService->tokenTaken();
    }
    busyIndicator()->hide();
    doneLoading();
    ensureTutorials();
    // A reply that is no JSON, or whose output is no list, is a page without items.
    QJsonArray items = outputOf(text).value_or(QJsonArray());
    if (Config::getInstance().isIOS()) {
        items = FilterUtil::getInstance().filterTutorials(items);
    }
    // Taken before the append, so that n counts the rows of this page alone and not those of
    // earlier pages.
    const qsizetype before = tutorials()->count();
    appendItems(items);
    const qsizetype n = tutorials()->count() - before;
    // A page above the threshold gets a loading row, as more is expected; one with no row or a
    // single row ends the paging. A page of two or more rows that stays within the threshold does
    // neither, so loadNextPage() may still ask for another.
    if (n > PLACEHOLDER_THRESHOLD) {
        addLoadingItem();
    } else if (n <= 1) {
        setNoMoreResults(true);
    }
    enterSearchResults();
    showFilterBar();
    if (n > PLACEHOLDER_THRESHOLD) {
        // Laid out below the filter bar first, so that the view's height is the one shown.
        loadNextPageWhenTheRowsDoNotFill();
    }
    if (tutorials()->count() == 0) {
        noResultsLabel()->show();
    }
    BrowseApplication::current().setLogoImageVisible(false);
    setTitle(m_searchTerm.value_or(QString()));
}

void SearchByTermView::searchTutorialFault()
{
    busyIndicator()->hide();
    // A further page that did not come is asked for again next time: none is skipped.
    if (isListLoading()) {
        setCurrentPage(currentPage() - 1);
    }
    doneLoading();
}

void SearchByTermView::loadNextPage()
{
    // One further page at a time: without this test, repeated scrolling would raise the page
    // number again before the reply came and skip pages.
    if (isListLoading() || noMoreResults()) {
        return;
    }
    setListLoading(true);
    setCurrentPage(currentPage() + 1);
    searchTutorial(currentPage(), m_searchTerm.value_or(QString()));
}

void SearchByTermView::dropPendingRequests()
{
    m_searchTutorialService->cancel();
}

void SearchByTermView::searchTextField_enterHandler()
{
    // Case counts: only the very same text starts nothing.
    const QString text = searchTextField()->text();
    if (m_lastSearchTerm && text == *m_lastSearchTerm) {
        hideSearchBar();
        return;
    }
    // The reset comes first because doSearch() reads currentPage() for its request.
    resetList();
    doSearch();
}

void SearchByTermView::sortButtonBar_changeHandler()
{
    // The term may be unchanged here, so the search is started without the comparison made in
    // searchTextField_enterHandler().
    applySortButton();
    resetList();
    doSearch();
}

void SearchByTermView::settingsDoneHandler()
{
    updateSelectedSortButton();
    resetList();
    // Uses the held term instead of the field's text, so words typed but not yet entered are not
    // searched for, unlike after a change of sort order.
    searchTutorial(currentPage(), m_searchTerm.value_or(QString()));
}

void SearchByTermView::tutorialsList_clickHandler()
{
    if (!BrowseApplication::current().isInternetConnected()) {
        // The dialog keeps this action and may outlive the view, hence the guarded pointer.
        OfflineDialog::showDialog([self = QPointer<SearchByTermView>(this)] {
            if (!self) {
                return;
            }
            // Set before the pop, so that createReturnObject() can report it to the screen below.
            // The view pops only while it is the active one; otherwise another view would be taken
            // off.
            self->m_isFavoriteRequested = true;
            if (self->navigator() && self->navigator()->activeView() == self) {
                self->navigator()->popView();
            }
        });
        return;
    }
    // A selected item that holds no record gives a null pointer here, and the tap does nothing.
    const auto record = tutorialsList()->selectedItem().value<catalogue::OutputPtr>();
    if (record && record->video_id() && navigator()) {
        navigator()->pushView(
            BrowseApplication::current().createTutorialView(),
            QVariantMap{{TutorialViewData::TUTORIAL_OBJ, QVariant::fromValue(record)}});
    }
}

void SearchByTermView::backButton_clickHandler()
{
    if (navigator()) {
        navigator()->popView();
    }
}

QVariant SearchByTermView::createReturnObject()
{
    // True only when the view is left through the offline dialog's favourites button; the back
    // button leaves it false.
    return QVariantMap{{IS_FAVORITE_REQUESTED, m_isFavoriteRequested}};
}

} // namespace browse
