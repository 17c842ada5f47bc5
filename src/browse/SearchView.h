#pragma once

#include "browse/TutorialListScreen.h"

#include <optional>

namespace catalogue {
class CallResponder;
class Quillomere;
class TokenRequest;
} // namespace catalogue
namespace platform::net {
class HttpRequest;
}
namespace platform::ui {
class TapGroup;
}

namespace browse {

class FavoriteThumbnails;

// The catalogue screen, the app's first screen: the tutorials of the chosen category page by
// page, in the sort order and with the level and creator filters Config holds. It asks for an
// API token first when none is held (and that reply also starts the side menu's first load).
// A row opens the tutorial screen, Enter in the search field the keyword results, the menu
// button slides the side menu in. It lives for the whole run, so its rows, page, mode and
// scroll position are there whenever the user comes back.
//
// Favourites mode (entered with the favourites button, from the offline dialog, after a failed
// token request, on a first activation offline, or when the keyword results hand back a
// favourites request) lists the favourites of FavoritesManager with thumbnails rebuilt from
// their stored copies, playable offline; a favourite row can be swiped open and deleted. The
// catalogue rows and title wait, saved, and come back as they were when it is left. The mode
// is an explicit flag: a category whose name is "Favorites" is just a category.
//
// A page reply of a list that has since been started afresh (another category, sort or
// filter) is dropped. A page refused because the site no longer takes the token held (it
// expired, or the site was restarted) is asked for again once with a new token.
class SearchView final : public TutorialListScreen {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SearchView)

public:
    static inline const QString FAVORITES_TITLE = QStringLiteral("Favorites");
    static inline const QString NO_FAVORITES_MESSAGE =
        QStringLiteral("You have not added any tutorials to your favorites yet.");
    static inline const QString UNABLE_TO_REACH = QStringLiteral("Unable to reach ");
    static inline const QString PAGE_FAULT_ADVICE =
        QStringLiteral("Please try again later, or watch your favorite tutorials offline.");
    static inline const QString SELECTED_TUTORIAL_ID = QStringLiteral("id");
    static constexpr int TALL_SCREEN_HEIGHT = 640;
    static constexpr int MAX_NEXT_TUTORIALS = 6;

    explicit SearchView(QWidget* parent = nullptr);
    ~SearchView() override;

    const catalogue::OutputPtr& selectedCategory() const { return m_selectedCategory; }
    void setSelectedCategory(const catalogue::OutputPtr& category);

    // One page of a category's tutorials; "-1" or none lists ALL.
    void getTutorialsByCategory(const std::optional<QString>& catId);
    void fetchTutorials();

    void showFavorites(bool saveList = true);
    void hideFavorites();
    bool isShowingFavorites() const override { return m_showingFavorites; }
    void deleteFavoriteItem(const catalogue::OutputPtr& item) override;

    void settingsDoneHandler() override;
    // Enter in the search field: the keyword results of its text.
    void doSearch();
    // The navigation group's tap: the side menu, or out of favourites mode.
    void menuButton_clickHandler();

    const std::optional<QString>& currentCatId() const { return m_currentCatId; }
    bool isTallScreen() const { return m_isTallScreen; }
    bool isFavoriteRequested() const { return m_isFavoriteRequested; }
    bool fromShowingFavorites() const { return m_fromShowingFavorites; }
    const std::optional<QList<catalogue::OutputPtr>>& prevTutorials() const
    {
        return m_prevTutorials;
    }
    const std::optional<QString>& prevCategory() const { return m_prevCategory; }

    platform::ui::TapGroup* navigationGroup() const { return m_navigationGroup; }
    QWidget* menuBtn() const { return m_menuBtn; }
    QWidget* backBtn() const { return m_backBtn; }
    catalogue::TokenRequest& getTokenService() const { return *m_getTokenService; }
    platform::net::HttpRequest& getTutorialByCategoryService() const
    {
        return *m_getTutorialByCategoryService;
    }
    FavoriteThumbnails& favoriteThumbnails() const { return *m_favoriteThumbnails; }
    // The screen's own service client and a responder for a token call through it; the screen
    // asks its token with getTokenService, so neither is used.
    catalogue::Quillomere& quilloMere() const { return *m_quilloMere; }
    catalogue::CallResponder& getTokenResult() const { return *m_getTokenResult; }

    // The page-failure message: "Unable to reach " and the site's domain, then the advice.
    static QString pageFaultMessage();

protected:
    void loadNextPage() override;
    void dropPendingRequests() override;
    void sortButtonBar_changeHandler() override;
    void tutorialsList_clickHandler() override;
    void searchTextField_enterHandler() override;
    bool searchButtonAllowed() override;

private:
    void addedToNavigatorHandler();
    void addedToStageHandler();
    void viewActivateHandler();
    void viewDeactivateHandler();
    void checkTallScreen();
    void updateTitle();
    void getToken(std::function<void()> continuation);
    void tokenFault();
    void sendPageRequest(const std::optional<QString>& catId, bool nextPage);
    void startListAfresh();
    void getTutorialByCategoryResult(const QString& text);
    void getTutorialByCategoryFault();
    void renewARefusedToken(const QString& replyText);
    bool online() const;

    catalogue::OutputPtr m_selectedCategory;
    std::optional<QString> m_currentCatId;
    bool m_isTallScreen = false;
    bool m_isFavoriteRequested = false;
    bool m_fromShowingFavorites = false;
    bool m_showingFavorites = false;
    std::optional<QList<catalogue::OutputPtr>> m_prevTutorials;
    std::optional<QString> m_prevCategory;
    int m_prevScrollPosition = 0;

    platform::ui::TapGroup* m_navigationGroup;
    QWidget* m_menuBtn;
    QWidget* m_backBtn;
    catalogue::TokenRequest* m_getTokenService;
    platform::net::HttpRequest* m_getTutorialByCategoryService;
    FavoriteThumbnails* m_favoriteThumbnails;
    catalogue::Quillomere* m_quilloMere;
    catalogue::CallResponder* m_getTokenResult;
};

} // namespace browse
