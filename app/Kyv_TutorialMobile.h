#pragma once

#include "browse/BrowseApplication.h"
#include "browse/SideMenuApplication.h"
#include "player/TutorialApplication.h"

#include "platform/amf3/Value.h"
#include "platform/core/UncaughtError.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;

namespace browse {
class SearchView;
class SideMenuView;
} // namespace browse
namespace services {
class ShareIntent;
class WhatsAppShare;
} // namespace services

namespace catalogue {
class TokenRequest;
}
namespace platform::amf3 {
class ClassAliases;
}
namespace platform::core {
class EventDispatcher;
}
namespace platform::net {
class ContentCache;
class HttpRequest;
} // namespace platform::net
namespace platform::ui {
class MoveEffect;
class View;
class ViewNavigator;
} // namespace platform::ui
namespace services {
class FeedbackService;
}

namespace shell {

class WeeklyReminder;

// The application object: the app's main widget. It holds the main navigator `mainNav`, whose
// first screen is the catalogue (SearchView, alive for the whole run), and the side navigator
// `sideNav` with the category menu (SideMenuView) beneath it, which the main navigator slides
// aside to reveal; over them the logo and the favourites button. The share and debug buttons
// are built but not shown.
//
// Made, it registers the AMF3 class names of the stored and recorded records and listens for
// the system's invocations (deep links) and for the app's coming to the foreground and going
// to the background (the weekly reminder); complete (applicationCompleteHandler) it installs
// the uncaught-error handler, makes the app-wide `dispatcher`, starts analytics and push
// registration, makes the local-notification manager, loads the favourites store, asks for
// the network, fetches the excluded-keyword list on iOS and makes the debug log. A deep link
// "com.quillomere.tutorials://ID" asks for a token when none is held, then for the tutorial's
// details, and pushes the tutorial screen with the record.
//
// It implements what each subsystem declares it needs of the application: the tutorial
// screen's, the catalogue screens' and the side menu's.
class Kyv_TutorialMobile final : public QWidget,
                                 public player::TutorialApplication,
                                 public browse::BrowseApplication,
                                 public browse::SideMenuApplication {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Kyv_TutorialMobile)

public:
    static inline const QString DEEP_LINK_SCHEME = QStringLiteral("com.quillomere.tutorials");
    static inline const QString INITED_EVENT = QStringLiteral("inited");
    static inline const QString APP_NAME = QStringLiteral("Quillomere");
    static inline const QString SHARE_MESSAGE = QStringLiteral("some test message here. --> ");
    static inline const QString SELECTED_CATEGORY_ID = QStringLiteral("id");
    // The tutorial the fixed-tutorial handler opens.
    static inline const QString FIXED_TUTORIAL_ID = QStringLiteral("120044");
    // The file of the two file tests, in the storage folder.
    static inline const QString TEST_OBJECT_FILE = QStringLiteral("testObject.amf");
    static constexpr int SIDE_MENU_MAX_WIDTH = 320;
    static constexpr int SIDE_MENU_DURATION_MS = 250;

    explicit Kyv_TutorialMobile(QWidget* parent = nullptr);
    ~Kyv_TutorialMobile() override;

    // "output", "Ascript.TypeTool" and "Ascript.TypeDrawAll" for the records they name.
    static void registerClassAliases(platform::amf3::ClassAliases& aliases);
    // The video id of a deep link in the first argument: everything after the first
    // "com.quillomere.tutorials://", untrimmed; none without the scheme or with an empty id.
    static std::optional<QString> deepLinkVideoId(const QStringList& arguments);

    // The completion steps, in order.
    void applicationCompleteHandler();
    void invokeHandler(const QStringList& arguments);
    void getTutorial(const QString& videoId);
    void getToken(std::function<void()> afterGetTokenFunction);
    void uncaughtErrorHandler(const platform::core::UncaughtError& error);

    // What the screens use.
    bool isInternetConnected() const override;
    QString siteUrl() const override;
    void setLogoImageVisible(bool visible) override;
    void setFavImageVisible(bool visible) override;
    void hideStatusBar() override;
    void showStatusBar() override;
    void initSideMenuView() override;
    void sideMenu_toggle() override;
    void categoryChanged(const catalogue::OutputPtr& category) override;
    // The feedback and rating service: started by the catalogue screen, asked for a rating
    // after each page once it has reported its start.
    void apptentiveInit() override;
    void apptentiveShowRating() override;
    bool apptentiveInited() const;
    platform::core::EventDispatcher& dispatcher() override;
    bool hasDispatcher() const { return m_dispatcher != nullptr; }
    platform::ui::View* createTutorialView() override;

    // The buttons of the layout.
    void favImage_clickHandler();
    void shareImage_clickHandler();
    // The debug button: testLoadFavorites.
    void debug();
    // A tap on the main navigator while the side menu has moved it aside.
    void mainNav_clickHandler();

    // Members nothing in the app reaches: they open a fixed tutorial, clear the notification
    // manager, and write and read back a stored object.
    void fixedTutorial_clickHandler();
    void localNotifications_cleanup();
    bool testSaveObject();
    std::optional<platform::amf3::Value> testOpenObject() const;
    // Reads one object of the built-in favourites file and drops it; false without the file.
    bool testLoadFavorites() const;

    platform::ui::ViewNavigator* mainNav() const { return m_mainNav; }
    platform::ui::ViewNavigator* sideNav() const { return m_sideNav; }
    browse::SearchView* searchView() const { return m_searchView; }
    browse::SideMenuView* sideMenuView() const { return m_sideMenuView; }
    platform::ui::MoveEffect* showSideMenu() const { return m_showSideMenu; }
    platform::ui::MoveEffect* hideSideMenu() const { return m_hideSideMenu; }
    int quarterWidth() const { return m_quarterWidth; }
    QWidget* mainNavCover() const { return m_mainNavCover; }
    QPushButton* shareImage() const { return m_shareImage; }
    QPushButton* debugButton() const { return m_debugButton; }
    QLabel* logoImage() const { return m_logoImage; }
    QPushButton* favImage() const { return m_favImage; }
    bool isOnline() const { return m_isOnline; }
    double actionBarPaddingTop() const { return m_actionBarPaddingTop; }
    bool isComplete() const { return m_complete; }
    catalogue::TokenRequest& getTokenService() const { return *m_getTokenService; }
    platform::net::HttpRequest& getTutorialDetailsService() const
    {
        return *m_getTutorialDetailsService;
    }
    // The cache of decoded images that every image the layouts load goes through.
    platform::net::ContentCache& contentCache() const { return *m_contentCache; }

    // iOS 7 or later, by the runtime's platform string and OS name.
    static bool isIOS7OrLater();

signals:
    // The tutorial screen was pushed for a deep link.
    void tutorialViewPushed(platform::ui::View* view);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Registers the class names and listens for invocations, before any child is made.
    void preinitializeHandler();
    void activateHandler();
    void deactivateHandler();
    void doCorrectionToStatusBar();
    void getTutorialDetailsResult(const QString& text);
    void sideMenu_hideEnd();
    int sideMenuWidth() const;
    void layoutChildren();
    bool eventFilter(QObject* watched, QEvent* event) override;

    platform::net::ContentCache* m_contentCache;
    platform::ui::ViewNavigator* m_mainNav;
    platform::ui::ViewNavigator* m_sideNav;
    browse::SearchView* m_searchView = nullptr;
    browse::SideMenuView* m_sideMenuView = nullptr;
    QLabel* m_logoImage;
    QPushButton* m_favImage;
    QPushButton* m_shareImage;
    QPushButton* m_debugButton;
    QWidget* m_mainNavCover;
    platform::ui::MoveEffect* m_showSideMenu;
    platform::ui::MoveEffect* m_hideSideMenu;
    int m_quarterWidth = 0;
    services::WhatsAppShare* m_whatsAppShare = nullptr;
    services::ShareIntent* m_shareIntent = nullptr;
    services::FeedbackService* m_feedback;
    WeeklyReminder* m_reminder;
    platform::core::EventDispatcher* m_dispatcher = nullptr;
    catalogue::TokenRequest* m_getTokenService = nullptr;
    platform::net::HttpRequest* m_getTutorialDetailsService = nullptr;
    // The deep link's video id whose details were asked for last.
    QString m_detailsVideoId;
    mutable bool m_isOnline = false;
    bool m_complete = false;
    double m_actionBarPaddingTop = 0;
    platform::core::UncaughtErrorHandler m_previousHandler;
};

} // namespace shell
