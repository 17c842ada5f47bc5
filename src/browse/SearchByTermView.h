#pragma once

#include "browse/TutorialListScreen.h"

#include <optional>

namespace catalogue {
class TokenRequest;
}
namespace platform::net {
class HttpRequest;
}

namespace browse {

// The keyword results: the tutorials the catalogue finds for one search text, page by page,
// with the sort bar and the settings. Pushed with {searchTerm}; every push is a new screen,
// which lives while the tutorial screen covers it and ends when popped, handing back
// {isFavoriteRequested} (true only when the offline dialog's favourites action popped it).
// Enter with another text, a sort-bar tap and the settings' Done start the results again;
// a reply of a search that was replaced meanwhile is dropped. The screen sends the token
// held; only a search refused because the site no longer takes it asks for a new one, once,
// and searches again.
class SearchByTermView final : public TutorialListScreen {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SearchByTermView)

public:
    static inline const QString SEARCH_TERM = QStringLiteral("searchTerm");
    static inline const QString IS_FAVORITE_REQUESTED = QStringLiteral("isFavoriteRequested");
    // A page of more items than this gets the loading placeholder after it.
    static constexpr int PLACEHOLDER_THRESHOLD = 5;

    explicit SearchByTermView(QWidget* parent = nullptr);
    ~SearchByTermView() override;

    const std::optional<QString>& searchTerm() const { return m_searchTerm; }
    const std::optional<QString>& lastSearchTerm() const { return m_lastSearchTerm; }
    bool isFavoriteRequested() const { return m_isFavoriteRequested; }
    QPushButton* backButton() const { return m_backButton; }
    platform::net::HttpRequest& searchTutorialService() const { return *m_searchTutorialService; }

    void doSearch();
    void searchTutorial(int page, const QString& keyword);
    void settingsDoneHandler() override;
    void backButton_clickHandler();

    QVariant createReturnObject() override;
    bool isShowingFavorites() const override { return false; }
    void deleteFavoriteItem(const catalogue::OutputPtr&) override {}

protected:
    void loadNextPage() override;
    void dropPendingRequests() override;
    void sortButtonBar_changeHandler() override;
    void tutorialsList_clickHandler() override;
    void searchTextField_enterHandler() override;
    bool settingsButtonGivesPressFeedback() const override { return false; }

private:
    void addedToStageHandler();
    void viewActivateHandler();
    void searchTutorialResult(const QString& text);
    void searchTutorialFault();
    bool renewARefusedToken(const QString& replyText);
    void setSearchTerm(const QString& term);

    std::optional<QString> m_searchTerm;
    std::optional<QString> m_lastSearchTerm;
    bool m_isFavoriteRequested = false;
    QPushButton* m_backButton;
    platform::net::HttpRequest* m_searchTutorialService;
    catalogue::TokenRequest* m_getTokenService;
};

} // namespace browse
