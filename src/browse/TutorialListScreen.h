#pragma once

#include "browse/TutorialListHost.h"
#include "catalogue/RecordField.h"
#include "platform/ui/View.h"

#include <QJsonArray>
#include <QStringList>

class QLabel;
class QLineEdit;
class QPushButton;

namespace platform::ui {
class BusyIndicator;
class ButtonBar;
class List;
class ListModel;
class TapGroup;
} // namespace platform::ui

namespace browse {

// What the two tutorial-list screens (the catalogue and the keyword results) are built from: the
// list of tutorial rows `tutorials` with its loading placeholder, paging when the list is
// scrolled to its very end, the search bar, the filter bar with the sort bar and the settings
// button, the busy indicator and the no-results label, and the two view states "initial" and
// "searchResults" (the filter bar appears with the first reply). Each screen decides what its
// requests, taps and restarts do.
//
// `tutorials` is none (no model) until the first reply after every restart; its rows are
// shared catalogue records, the loading placeholder (a record whose isLoading is true) always
// last.
class TutorialListScreen : public platform::ui::View, public TutorialListHost {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TutorialListScreen)

public:
    static inline const QString STATE_INITIAL = QStringLiteral("initial");
    static inline const QString STATE_SEARCH_RESULTS = QStringLiteral("searchResults");
    static constexpr int LIST_TOP_WITH_FILTER_BAR = 45;
    // Open, the search bar lies over the filter bar: as high, so that no row goes under it.
    static constexpr int SEARCH_BAR_HEIGHT = LIST_TOP_WITH_FILTER_BAR;
    // The sort bar's items, in this order.
    static const QStringList& buttons();
    static inline const QString NO_RESULTS_TEXT = QStringLiteral("No tutorials found.");

    ~TutorialListScreen() override;

    // The list's rows; nullptr while the list is none.
    platform::ui::ListModel* tutorials() const { return m_tutorials; }
    // The rows as records, in order.
    QList<catalogue::OutputPtr> rows() const;
    int currentPage() const { return m_currentPage; }
    bool isListLoading() const { return m_isListLoading; }
    bool noMoreResults() const { return m_noMoreResults; }

    platform::ui::List* tutorialsList() const { return m_tutorialsList; }
    platform::ui::BusyIndicator* busyIndicator() const { return m_busyIndicator; }
    QLabel* noResultsLabel() const { return m_noResultsLabel; }
    QWidget* searchBar() const { return m_searchBar; }
    QLineEdit* searchTextField() const { return m_searchTextField; }
    QPushButton* searchButton() const { return m_searchButton; }
    // Nullptr until the first entry into "searchResults".
    QWidget* filterBar() const { return m_filterBar; }
    platform::ui::ButtonBar* sortButtonBar() const { return m_sortButtonBar; }
    QPushButton* settingsButton() const { return m_settingsButton; }
    QWidget* topSeparator() const { return m_topSeparator; }
    // The list's top offset: 0, or LIST_TOP_WITH_FILTER_BAR below the filter bar.
    int listTop() const { return m_listTop; }

    void addLoadingItem();
    void removeLoadingItem();
    void doneLoading();
    void resetList();
    void updateSelectedSortButton();
    // The search button: shows the bar (and focuses its field on the next frame) or hides it.
    void showSearchBar();
    void hideSearchBar();
    void showFilterBar(bool show = true);

    // The settings dialog's Done: the sort bar follows Config and the list starts again.
    virtual void settingsDoneHandler() = 0;

protected:
    explicit TutorialListScreen(QWidget* parent = nullptr);

    void setCurrentPage(int page) { m_currentPage = page; }
    void setListLoading(bool loading) { m_isListLoading = loading; }
    void setNoMoreResults(bool value) { m_noMoreResults = value; }
    // tutorials := a new empty list, unless one is there.
    void ensureTutorials();
    // tutorials := none (the list empties at once).
    void clearTutorials();
    // tutorials := a new list holding these rows.
    void setRows(const QList<catalogue::OutputPtr>& rows);
    // Appends each object of items as a row; anything else in items is left out.
    void appendItems(const QJsonArray& items);
    // The reply's items: its `output` when that is an array, else none.
    static std::optional<QJsonArray> outputOf(const QString& replyText);

    void initInfiniteList();
    void removeInfiniteList();
    void propertyChangeHandler(int verticalScrollPosition);
    // A list whose rows do not fill its view stands at its very end, where no scroll can take
    // it: with its loading row showing, the next page is asked for at once.
    void loadNextPageWhenTheRowsDoNotFill();
    // Enters "searchResults", creating the filter bar on the first entry.
    void enterSearchResults();
    // sortBy of Config from the selected button; false when none is selected.
    bool applySortButton();

    virtual void loadNextPage() = 0;
    // A restart drops the replies still on their way for the list it replaces.
    virtual void dropPendingRequests() = 0;
    virtual void sortButtonBar_changeHandler() = 0;
    virtual void tutorialsList_clickHandler() = 0;
    virtual void searchTextField_enterHandler() = 0;
    // The search button's own test before the bar toggles (the catalogue asks for the network).
    virtual bool searchButtonAllowed() { return true; }
    virtual void settingsButton_clickHandler();
    virtual bool settingsButtonGivesPressFeedback() const { return true; }

    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    // The navigation content of the action bar, at its left.
    void setNavigationGroup(QWidget* group);

private:
    void buildFilterBar();
    void layoutChildren();

    platform::ui::ListModel* m_tutorials = nullptr;
    int m_currentPage = 1;
    bool m_isListLoading = false;
    bool m_noMoreResults = false;
    bool m_listening = false;
    bool m_adjustingRows = false;
    int m_listTop = 0;

    platform::ui::List* m_tutorialsList;
    platform::ui::BusyIndicator* m_busyIndicator;
    QLabel* m_noResultsLabel;
    QWidget* m_searchBar;
    QLineEdit* m_searchTextField;
    QPushButton* m_searchButton;
    QWidget* m_filterBar = nullptr;
    platform::ui::ButtonBar* m_sortButtonBar = nullptr;
    QPushButton* m_settingsButton = nullptr;
    QWidget* m_topSeparator;
};

} // namespace browse
