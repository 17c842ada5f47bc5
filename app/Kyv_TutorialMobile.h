#pragma once

#include "browse/BrowseApplication.h"
#include "browse/SideMenuApplication.h"
#include "player/TutorialApplication.h"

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
class HttpRequest;
}
namespace platform::ui {
class View;
class ViewNavigator;
} // namespace platform::ui
namespace services {
class FeedbackService;
}

namespace shell {

class WeeklyReminder;

// The application object: the app's main widget with the main navigator `mainNav`, the logo
// and the favourites button over it. Made, it registers the AMF3 class names of the stored
// and recorded records and listens for the system's invocations (deep links) and for the
// app's coming to the foreground and going to the background (the weekly reminder);
// complete (applicationCompleteHandler) it installs the uncaught-error handler, starts
// analytics and push registration, makes the local-notification manager, loads the
// favourites store, asks for the network, fetches the excluded-keyword list on iOS and makes
// the debug log. A deep link
// "com.quillomere.tutorials://ID" asks for a token when none is held, then for the
// tutorial's details, and pushes the tutorial screen with the record.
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

    platform::ui::ViewNavigator* mainNav() const { return m_mainNav; }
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
    void layoutChildren();

    platform::ui::ViewNavigator* m_mainNav;
    QLabel* m_logoImage;
    QPushButton* m_favImage;
    services::FeedbackService* m_feedback;
    WeeklyReminder* m_reminder;
    platform::core::EventDispatcher* m_dispatcher = nullptr;
    catalogue::TokenRequest* m_getTokenService = nullptr;
    platform::net::HttpRequest* m_getTutorialDetailsService = nullptr;
    mutable bool m_isOnline = false;
    bool m_complete = false;
    double m_actionBarPaddingTop = 0;
    platform::core::UncaughtErrorHandler m_previousHandler;
};

} // namespace shell
