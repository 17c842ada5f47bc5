/*
 * Builds the widgets a tutorial list screen shares with its subclasses and keeps rows, paging and
 * layout in step. Reply text goes through outputOf to appendItems, which turns its objects into
 * records in the model the list shows. Scroll changes come back to propertyChangeHandler, which
 * asks the subclass for another page while m_listening is set and m_adjustingRows is clear.
 * Replacing or removing rows sets m_adjustingRows, so the scroll movement this causes is not taken
 * for the user's. The filter bar is created late, so the code touching it copes with a null
 * pointer, and m_listTop remembers whether it should show.
 */
#include "browse/TutorialListScreen.h"

#include "browse/BrowseLook.h"
#include "browse/SettingsDialog.h"
#include "browse/TutorialItemRenderer.h"
#include "catalogue/Output.h"
#include "platform/ui/ActionBar.h"
#include "platform/ui/BusyIndicator.h"
#include "platform/ui/ButtonBar.h"
#include "platform/ui/List.h"
#include "platform/ui/ListModel.h"
#include "platform/ui/PressFeedback.h"
#include "shell/Config.h"
#include "shell/Constants.h"
#include "shell/CustomButtonBarSkin.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace browse {

using shell::Constants;

namespace {

// Equal to LIST_TOP_WITH_FILTER_BAR, so the list starts exactly where the bar ends; change the two
// together.
constexpr int FILTER_BAR_HEIGHT = 45;

// A variant that holds no record yields a null pointer and counts as an ordinary row.
bool isLoadingPlaceholder(const QVariant& item)
{
    const auto record = item.value<catalogue::OutputPtr>();
    return record && record->isLoading();
}

// The sort order of each button of the sort bar, in the bar's order.
const QStringList& sortOrders()
{
    // Positions must match buttons(): index 1 is both "MOST VIEWED" and SORT_BY_MOST_VIEWED.
    // Reordering one list alone would make a button save another button's order.
    static const QStringList orders{Constants::SORT_BY_LATEST, Constants::SORT_BY_MOST_VIEWED,
                                    Constants::SORT_BY_MOST_DISCUSSED};
    return orders;
}

} // namespace

const QStringList& TutorialListScreen::buttons()
{
    static const QStringList labels{QStringLiteral("LATEST"), QStringLiteral("MOST VIEWED"),
                                    QStringLiteral("MOST COMMENTED")};
    return labels;
}

// The search field is created as a child of m_searchBar, so the bar must stay declared before it
// in the class; as its child, the field also shows and hides with the bar.
TutorialListScreen::TutorialListScreen(QWidget* parent)
    : View(parent), m_tutorialsList(new platform::ui::List(content())),
      m_busyIndicator(new platform::ui::BusyIndicator(content())),
      m_noResultsLabel(BrowseLook::makeLabel(16, false, BrowseLook::SECONDARY_TEXT, content())),
      m_searchBar(new QWidget(content())), m_searchTextField(new QLineEdit(m_searchBar)),
      m_searchButton(BrowseLook::makeIconButton(BrowseLook::Icon::Search, Qt::white, nullptr)),
      m_topSeparator(new QWidget(content()))
{
    setStates({STATE_INITIAL, STATE_SEARCH_RESULTS});
    setCurrentState(STATE_INITIAL);

    m_tutorialsList->setObjectName(QStringLiteral("tutorialsList"));
    m_tutorialsList->setRowHeight(TutorialItemRenderer::ROW_HEIGHT);
    // Each row receives this screen as its TutorialListHost and keeps the plain pointer, through
    // which it asks about favourites and deletes.
    m_tutorialsList->setItemRendererFactory(
        [this](QWidget* parent) { return new TutorialItemRenderer(this, parent); });
    m_tutorialsList->setBusyItemTest(isLoadingPlaceholder);
    // White rows on the app's cream page: below the last row the page shows.
    BrowseLook::setBackground(m_tutorialsList->viewport(), BrowseLook::PAGE);
    // A tap below the last row selects nothing, whatever was tapped before.
    connect(m_tutorialsList, &platform::ui::List::emptyAreaTapped, this,
            [this] { m_tutorialsList->setSelectedIndex(-1); });
    connect(m_tutorialsList, &platform::ui::List::clicked, this,
            [this] { tutorialsList_clickHandler(); });
    connect(m_tutorialsList, &platform::ui::List::verticalScrollPositionChanged, this,
            &TutorialListScreen::propertyChangeHandler);

    m_busyIndicator->hide();
    m_noResultsLabel->setObjectName(QStringLiteral("noResultsLabel"));
    m_noResultsLabel->setText(NO_RESULTS_TEXT);
    m_noResultsLabel->setAlignment(Qt::AlignCenter);
    m_noResultsLabel->hide();

    m_searchBar->setObjectName(QStringLiteral("searchBar"));
    m_searchBar->setAttribute(Qt::WA_StyledBackground);
    m_searchBar->setStyleSheet(
        QStringLiteral("#searchBar { background: %1; }").arg(BrowseLook::PAGE.name()));
    m_searchTextField->setObjectName(QStringLiteral("searchTextField"));
    m_searchTextField->setPlaceholderText(QStringLiteral("Search tutorials"));
    m_searchTextField->setClearButtonEnabled(true);
    BrowseLook::styleSearchField(m_searchTextField);
    auto* searchLayout = new QHBoxLayout(m_searchBar);
    // Of the bar's 45 pixels, the margins of 4 and 3 leave 38 for the field.
    searchLayout->setContentsMargins(10, 4, 10, 3);
    searchLayout->addWidget(m_searchTextField);
    m_searchBar->hide();
    // Lets eventFilter see the field lose focus, which closes the bar.
    m_searchTextField->installEventFilter(this);
    connect(m_searchTextField, &QLineEdit::returnPressed, this,
            [this] { searchTextField_enterHandler(); });

    m_searchButton->setObjectName(QStringLiteral("searchButton"));
    connect(m_searchButton, &QPushButton::clicked, this, [this] {
        // Asked on each click, so a subclass's answer can change over time. The test also guards
        // closing, because showSearchBar toggles.
        if (searchButtonAllowed()) {
            showSearchBar();
        }
    });
    actionBar()->setActionContent(m_searchButton);

    m_topSeparator->setObjectName(QStringLiteral("topSeparator"));
    m_topSeparator->setAttribute(Qt::WA_StyledBackground);
    m_topSeparator->setStyleSheet(
        QStringLiteral("#topSeparator { background: %1; }").arg(BrowseLook::LINE.name()));
    m_topSeparator->hide();

    // Layout follows the content area's resize events through this filter; nothing is positioned
    // in the constructor itself.
    content()->installEventFilter(this);
}

TutorialListScreen::~TutorialListScreen() = default;

void TutorialListScreen::setNavigationGroup(QWidget* group)
{
    actionBar()->setNavigationContent(group);
}

// The loading placeholder is included when present, so the count can be one more than the number
// of tutorials. Without a model the result is empty.
QList<catalogue::OutputPtr> TutorialListScreen::rows() const
{
    QList<catalogue::OutputPtr> records;
    if (m_tutorials) {
        for (const QVariant& item : m_tutorials->items()) {
            records << item.value<catalogue::OutputPtr>();
        }
    }
    return records;
}

void TutorialListScreen::ensureTutorials()
{
    if (!m_tutorials) {
        setRows({});
    }
}

void TutorialListScreen::clearTutorials()
{
    // The list goes back to its top by itself: that is no scroll of the user's.
    const bool was = std::exchange(m_adjustingRows, true);
    // The list lets go of the model before it is deleted, otherwise it would be left with a
    // dangling provider.
    m_tutorialsList->setDataProvider(nullptr);
    // Restores the earlier value instead of false, so a call made inside another guarded change
    // does not lift the outer guard.
    m_adjustingRows = was;
    delete std::exchange(m_tutorials, nullptr);
}

// The new model reaches the list before the old one is deleted, so the list is never without a
// live provider in between. This screen is the model's parent, so the last model goes with it.
void TutorialListScreen::setRows(const QList<catalogue::OutputPtr>& rows)
{
    QVariantList items;
    for (const catalogue::OutputPtr& record : rows) {
        items << QVariant::fromValue(record);
    }
    auto* model = new platform::ui::ListModel(items, this);
    const bool was = std::exchange(m_adjustingRows, true);
    m_tutorialsList->setDataProvider(model);
    m_adjustingRows = was;
    delete std::exchange(m_tutorials, model);
}

// Rows go to the very end, so a loading placeholder must be removed first to remain last. An empty
// array adds nothing but still leaves a model in place.
void TutorialListScreen::appendItems(const QJsonArray& items)
{
    ensureTutorials();
    QVariantList rows;
    for (const QJsonValue& item : items) {
        if (item.isObject()) {
            rows << QVariant::fromValue(catalogue::Output::fromJson(item.toObject()));
        }
    }
    // One insertion: the list keeps its scroll position and lays its rows out once.
    m_tutorials->append(rows);
}

// Malformed text parses to a null document, whose empty object has no "output", so it gives none.
// {"output":[]} gives an empty array, which callers can tell apart from a bad reply.
std::optional<QJsonArray> TutorialListScreen::outputOf(const QString& replyText)
{
    const QJsonDocument document = QJsonDocument::fromJson(replyText.toUtf8());
    const QJsonValue output = document.object().value(QStringLiteral("output"));
    if (!output.isArray()) {
        return std::nullopt;
    }
    return output.toArray();
}

// Each call adds another placeholder and removeLoadingItem takes off one, so calls have to be
// paired. m_isListLoading is not touched here; setListLoading does that.
void TutorialListScreen::addLoadingItem()
{
    ensureTutorials();
    auto placeholder = std::make_shared<catalogue::Output>();
    placeholder->setIsLoading(true);
    m_tutorials->append(QVariant::fromValue(placeholder));
}

// Looks at the last row alone; with no model, no rows or a real record at the end it does nothing.
void TutorialListScreen::removeLoadingItem()
{
    if (m_tutorials && m_tutorials->count() > 0 &&
        isLoadingPlaceholder(m_tutorials->at(m_tutorials->count() - 1))) {
        // A list at its end shrinks back to its new end: the user has not scrolled, so this
        // asks for no page.
        const bool was = std::exchange(m_adjustingRows, true);
        m_tutorials->removeAt(m_tutorials->count() - 1);
        m_adjustingRows = was;
    }
}

void TutorialListScreen::doneLoading()
{
    m_isListLoading = false;
    removeLoadingItem();
}

void TutorialListScreen::resetList()
{
    // Comes before the rows and the page number are reset, so that a reply meant for the old list
    // does not land in the new one. m_listening keeps its value throughout.
    dropPendingRequests();
    clearTutorials();
    m_noMoreResults = false;
    m_isListLoading = false;
    m_currentPage = 1;
}

// The scroll signal stays connected from the constructor on; this flag merely decides whether it
// counts, so repeated calls do no harm.
void TutorialListScreen::initInfiniteList()
{
    m_listening = true;
}

void TutorialListScreen::removeInfiniteList()
{
    m_listening = false;
}

// With ten rows of 95 in a view 400 high the end is 950 - 400 = 550, and position 549 asks for
// nothing. Neither m_isListLoading nor m_noMoreResults is checked here; that is left to
// loadNextPage.
void TutorialListScreen::propertyChangeHandler(int verticalScrollPosition)
{
    // Scrolled to the very end: the measured height less the view's height.
    if (m_listening && !m_adjustingRows &&
        verticalScrollPosition == m_tutorialsList->maxVerticalScrollPosition()) {
        loadNextPage();
    }
}

void TutorialListScreen::loadNextPageWhenTheRowsDoNotFill()
{
    // A height of zero means the list has not been laid out, when any content would be misjudged.
    // Three rows, 285 pixels, in a view of 400 ask for a page; so does an exact fit, which cannot
    // scroll either.
    const int viewHeight = m_tutorialsList->viewportHeight();
    if (m_listening && !m_adjustingRows && viewHeight > 0 &&
        m_tutorialsList->contentHeight() <= viewHeight) {
        loadNextPage();
    }
}

// The bar exists before the state changes, so whatever reacts to the new state finds it. Later
// entries reuse the same bar.
void TutorialListScreen::enterSearchResults()
{
    if (!m_filterBar) {
        buildFilterBar();
    }
    setCurrentState(STATE_SEARCH_RESULTS);
}

void TutorialListScreen::buildFilterBar()
{
    m_filterBar = new QWidget(content());
    m_filterBar->setObjectName(QStringLiteral("filterBar"));
    m_filterBar->setAttribute(Qt::WA_StyledBackground);
    m_filterBar->setStyleSheet(
        QStringLiteral("#filterBar { background: %1; }").arg(BrowseLook::PAGE.name()));
    m_sortButtonBar = new platform::ui::ButtonBar(m_filterBar);
    m_sortButtonBar->setObjectName(QStringLiteral("sortButtonBar"));
    m_sortButtonBar->setSkin(std::make_unique<shell::CustomButtonBarSkin>());
    m_sortButtonBar->setFont(BrowseLook::font(13, true));
    m_sortButtonBar->setLabels(buttons());
    // The virtual settingsButtonGivesPressFeedback is asked here, after construction, so a
    // subclass's override takes effect; called from the constructor it would not.
    m_settingsButton =
        BrowseLook::makeIconButton(BrowseLook::Icon::Settings, BrowseLook::SECONDARY_TEXT,
                                   m_filterBar, settingsButtonGivesPressFeedback());
    m_settingsButton->setObjectName(QStringLiteral("settingsButton"));
    // The bar's buttons a finger high, over the line under the bar.
    auto* layout = new QHBoxLayout(m_filterBar);
    layout->setContentsMargins(0, 0, 0, 1);
    layout->setSpacing(0);
    layout->addWidget(m_sortButtonBar, 1);
    layout->addWidget(m_settingsButton);
    connect(m_sortButtonBar, &platform::ui::ButtonBar::clicked, this,
            [this] { sortButtonBar_changeHandler(); });
    connect(m_settingsButton, &QPushButton::clicked, this,
            [this] { settingsButton_clickHandler(); });
    updateSelectedSortButton();
    // showFilterBar may have run before the bar existed; m_listTop holds what it asked for.
    m_filterBar->setVisible(m_listTop > 0);
    layoutChildren();
    m_searchBar->raise();
}

void TutorialListScreen::settingsButton_clickHandler()
{
    // Done reloads this screen's list, as long as the screen is there.
    SettingsDialog::showDialog([screen = QPointer<TutorialListScreen>(this)] {
        if (screen) {
            screen->settingsDoneHandler();
        }
    });
}

// An order in Config that matches no button leaves the selection as it was.
void TutorialListScreen::updateSelectedSortButton()
{
    if (!m_sortButtonBar) {
        return;
    }
    const int index = sortOrders().indexOf(shell::Config::getInstance().sortBy());
    if (index >= 0) {
        m_sortButtonBar->setSelectedIndex(index);
    }
}

// The reverse of updateSelectedSortButton: index 2 stores SORT_BY_MOST_DISCUSSED. Without a bar
// the index is -1, and Config stays unchanged.
bool TutorialListScreen::applySortButton()
{
    const int index = m_sortButtonBar ? m_sortButtonBar->selectedIndex() : -1;
    if (index < 0 || index >= sortOrders().size()) {
        return false;
    }
    shell::Config::getInstance().setSortBy(sortOrders().at(index));
    return true;
}

void TutorialListScreen::showSearchBar()
{
    if (m_searchBar->isVisible()) {
        hideSearchBar();
        return;
    }
    m_searchBar->show();
    m_searchBar->raise();
    // Focus waits for the next turn of the event loop, after the bar is shown. The field is the
    // timer's context, so the call is dropped if the field is destroyed first.
    QTimer::singleShot(0, m_searchTextField, [this] {
        m_searchTextField->setFocus(Qt::OtherFocusReason);
        m_searchTextField->setCursorPosition(static_cast<int>(m_searchTextField->text().size()));
    });
}

// The typed text stays in the field and is there at the next opening.
void TutorialListScreen::hideSearchBar()
{
    m_searchBar->hide();
}

void TutorialListScreen::showFilterBar(bool show)
{
    m_listTop = show ? LIST_TOP_WITH_FILTER_BAR : 0;
    if (m_filterBar) {
        m_filterBar->setVisible(show);
    }
    layoutChildren();
}

bool TutorialListScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == content() && event->type() == QEvent::Resize) {
        layoutChildren();
    } else if (watched == m_searchTextField && event->type() == QEvent::FocusOut) {
        // Deferred so that the bar is not hidden in the middle of the focus change being
        // delivered.
        QTimer::singleShot(0, this, [this] { hideSearchBar(); });
    }
    return View::eventFilter(watched, event);
}

// In a 320 by 480 area with m_listTop at 45, the list is 435 high and its middle is 45 + 217 =
// 262, so the label spans 242 to 282. An area shorter than m_listTop gives the list height 0
// instead of a negative one.
void TutorialListScreen::layoutChildren()
{
    const QRect area = content()->rect();
    const int w = area.width();
    if (m_filterBar) {
        m_filterBar->setGeometry(0, 0, w, FILTER_BAR_HEIGHT);
    }
    m_topSeparator->setGeometry(0, m_listTop, w, 1);
    m_tutorialsList->setGeometry(0, m_listTop, w, std::max(0, area.height() - m_listTop));
    m_searchBar->setGeometry(0, 0, w, SEARCH_BAR_HEIGHT);
    const QSize busy = m_busyIndicator->sizeHint();
    const int listMiddle = m_listTop + (area.height() - m_listTop) / 2;
    m_busyIndicator->setGeometry((w - busy.width()) / 2, listMiddle - busy.height() / 2,
                                 busy.width(), busy.height());
    m_noResultsLabel->setGeometry(0, listMiddle - 20, w, 40);
    m_busyIndicator->raise();
    m_noResultsLabel->raise();
    // Raised last, so the open search bar lies above the filter bar, the indicator and the label.
    m_searchBar->raise();
}

void TutorialListScreen::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), BrowseLook::PAGE);
}

} // namespace browse
