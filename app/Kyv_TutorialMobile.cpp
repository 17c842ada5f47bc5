/*
 * Runs the application's main window: it holds the side menu's navigator and the main navigator,
 * slides the main one aside to show the menu, and opens tutorials. The constructor builds and
 * connects the widgets, and applicationCompleteHandler later starts the services and pushes the
 * first views. An invocation with a deep link goes through getTutorial, which fetches a token if
 * none is held, to getTutorialDetailsResult, which pushes a TutorialView. Whether the menu is open
 * is read from the main navigator's x, where zero means closed; the toggle, the tap on the cover
 * and layoutChildren rely on this.
 */
#include "app/Kyv_TutorialMobile.h"

#include "browse/FavoritesManager.h"
#include "browse/FilterUtil.h"
#include "browse/SearchView.h"
#include "browse/SideMenuView.h"
#include "catalogue/CatalogueApi.h"
#include "catalogue/Output.h"
#include "catalogue/TokenRequest.h"
#include "device/FeedbackService.h"
#include "device/PushNotificationsManager.h"
#include "device/ShareIntent.h"
#include "device/WhatsAppShare.h"
#include "drawing/TypeDrawAll.h"
#include "drawing/TypeTool.h"
#include "platform/amf3/ClassAliases.h"
#include "platform/amf3/Reader.h"
#include "platform/amf3/Writer.h"
#include "platform/core/EventDispatcher.h"
#include "platform/device/Analytics.h"
#include "platform/device/DeviceServices.h"
#include "platform/device/LocalNotifications.h"
#include "platform/device/NetworkStatus.h"
#include "platform/device/Runtime.h"
#include "platform/net/ContentCache.h"
#include "platform/net/HttpRequest.h"
#include "platform/store/PersistentStore.h"
#include "platform/ui/MoveEffect.h"
#include "platform/ui/PopUpManager.h"
#include "platform/ui/PressFeedback.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewNavigator.h"
#include "player/TutorialView.h"
#include "shell/AlertDialog.h"
#include "shell/Config.h"
#include "shell/DebugHelper.h"
#include "shell/Events.h"
#include "shell/SkinPictures.h"
#include "shell/WeeklyReminder.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

namespace shell {

using platform::device::DeviceServices;
using platform::device::Runtime;

namespace {

const QString kTypeToolClass = QStringLiteral("drawing::TypeTool");
const QString kTypeDrawAllClass = QStringLiteral("drawing::TypeDrawAll");

} // namespace

// Members are initialised in the order the class declares them, so m_mainNav has to be declared
// ahead of m_mainNavCover and the two effects, which receive it here. As a child of m_mainNav, the
// cover moves along with it.
Kyv_TutorialMobile::Kyv_TutorialMobile(QWidget* parent)
    : QWidget(parent), m_contentCache(&platform::net::ContentCache::instance()),
      m_mainNav(new platform::ui::ViewNavigator(this)),
      m_sideNav(new platform::ui::ViewNavigator(this)), m_logoImage(new QLabel(APP_NAME, this)),
      m_favImage(new QPushButton(this)), m_shareImage(new QPushButton(this)),
      m_debugButton(new QPushButton(QStringLiteral("Debug"), this)),
      m_mainNavCover(new QWidget(m_mainNav)),
      m_showSideMenu(new platform::ui::MoveEffect(m_mainNav, this)),
      m_hideSideMenu(new platform::ui::MoveEffect(m_mainNav, this)),
      m_feedback(new services::FeedbackService(this)), m_reminder(new WeeklyReminder(this))
{
    preinitializeHandler();
    // Coming to the foreground cancels the weekly reminder; going to the background sets it.
    connect(&Runtime::instance(), &Runtime::activate, this, &Kyv_TutorialMobile::activateHandler);
    connect(&Runtime::instance(), &Runtime::deactivate, this,
            &Kyv_TutorialMobile::deactivateHandler);

    setObjectName(QStringLiteral("application"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#application { background: #2b333d; }"));
    m_mainNav->setObjectName(QStringLiteral("mainNav"));
    m_mainNav->setAttribute(Qt::WA_StyledBackground);
    m_mainNav->setStyleSheet(QStringLiteral("#mainNav { background: white; }"));
    m_sideNav->setObjectName(QStringLiteral("sideNav"));
    m_logoImage->setObjectName(QStringLiteral("logoImage"));
    m_logoImage->setTextFormat(Qt::PlainText);
    m_logoImage->setAlignment(Qt::AlignCenter);
    m_logoImage->setStyleSheet(QStringLiteral("background: transparent;"));
    m_logoImage->setPixmap(
        QPixmap::fromImage(SkinPictures::picture(QStringLiteral("logo")).image()));
    // The label spans the whole width and is raised above the main navigator, so without this it
    // would swallow taps meant for the action bar beneath it.
    m_logoImage->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_favImage->setObjectName(QStringLiteral("favImage"));
    m_favImage->setToolTip(QStringLiteral("Favorites"));
    m_favImage->setIcon(QIcon(
        QPixmap::fromImage(SkinPictures::picture(QStringLiteral("icon_favorite_on")).image())));
    m_favImage->setIconSize(QSize(28, 28));
    m_favImage->setFocusPolicy(Qt::NoFocus);
    m_favImage->setCursor(Qt::PointingHandCursor);
    m_favImage->setStyleSheet(
        QStringLiteral("QPushButton { border: none; background: transparent; }"));
    platform::ui::PressFeedback::attach(m_favImage);
    connect(m_favImage, &QPushButton::clicked, this, &Kyv_TutorialMobile::favImage_clickHandler);
    // The share and debug buttons are kept off screen: their texts are placeholders.
    m_shareImage->setObjectName(QStringLiteral("shareImage"));
    m_shareImage->setText(QStringLiteral("Share"));
    platform::ui::PressFeedback::attach(m_shareImage);
    connect(m_shareImage, &QPushButton::clicked, this,
            &Kyv_TutorialMobile::shareImage_clickHandler);
    m_shareImage->hide();
    m_debugButton->setObjectName(QStringLiteral("debugButton"));
    connect(m_debugButton, &QPushButton::clicked, this, &Kyv_TutorialMobile::debug);
    m_debugButton->hide();

    // The displaced main navigator: dimmed, and a tap on it closes the menu.
    m_mainNavCover->setObjectName(QStringLiteral("mainNavCover"));
    m_mainNavCover->setAttribute(Qt::WA_StyledBackground);
    m_mainNavCover->setStyleSheet(
        QStringLiteral("#mainNavCover { background: rgba(0, 0, 0, 60); }"));
    m_mainNavCover->installEventFilter(this);
    m_mainNavCover->hide();
    for (platform::ui::MoveEffect* effect : {m_showSideMenu, m_hideSideMenu}) {
        effect->setDuration(SIDE_MENU_DURATION_MS);
    }
    // Closing ends at 0 whatever the width, so its target is set once; the opening target depends
    // on the window's width and is set at each opening.
    m_hideSideMenu->setXTo(0);
    connect(m_hideSideMenu, &platform::ui::Effect::effectEnd, this,
            &Kyv_TutorialMobile::sideMenu_hideEnd);

    m_getTokenService = new catalogue::TokenRequest(Config::getInstance(), this);
    m_getTutorialDetailsService = new platform::net::HttpRequest(this);
    connect(m_getTutorialDetailsService, &platform::net::HttpRequest::result, this,
            &Kyv_TutorialMobile::getTutorialDetailsResult);
    // A failed details request drops the deep link without a word.

    player::TutorialApplication::setInstance(this);
    browse::BrowseApplication::setInstance(this);
    browse::SideMenuApplication::setInstance(this);
    platform::ui::PopUpManager::setTopLevelApplication(this);

    // Their navigators show them once the application is complete.
    m_sideMenuView = new browse::SideMenuView(this);
    m_sideMenuView->hide();
    m_sideNav->hide();
    m_searchView = new browse::SearchView(this);
    m_searchView->hide();
    layoutChildren();
}

// Each slot is cleared only while it still holds this object, so an application registered later
// keeps its place.
Kyv_TutorialMobile::~Kyv_TutorialMobile()
{
    if (player::TutorialApplication::instance() == this) {
        player::TutorialApplication::setInstance(nullptr);
    }
    if (browse::BrowseApplication::instance() == this) {
        browse::BrowseApplication::setInstance(nullptr);
    }
    if (browse::SideMenuApplication::instance() == this) {
        browse::SideMenuApplication::setInstance(nullptr);
    }
    // m_previousHandler is filled in by applicationCompleteHandler, so there is nothing to put
    // back before that has run. The installed handler captures this and must not outlive the
    // object.
    if (m_complete) {
        platform::core::setUncaughtErrorHandler(m_previousHandler);
    }
    if (platform::ui::PopUpManager::topLevelApplication() == this) {
        platform::ui::PopUpManager::setTopLevelApplication(nullptr);
    }
}

void Kyv_TutorialMobile::preinitializeHandler()
{
    // Before anything is read: stored favourites and recordings carry these class names.
    registerClassAliases(platform::amf3::ClassAliases::shared());
    connect(&Runtime::instance(), &Runtime::invoke, this, &Kyv_TutorialMobile::invokeHandler);
}

void Kyv_TutorialMobile::registerClassAliases(platform::amf3::ClassAliases& aliases)
{
    catalogue::Output::registerClassAlias(aliases);
    aliases.registerAlias(drawing::TypeTool::CLASS_ALIAS, kTypeToolClass);
    aliases.registerAlias(drawing::TypeDrawAll::CLASS_ALIAS, kTypeDrawAllClass);
}

// Second half of the start-up, run once: m_complete turns further calls into no-ops and tells the
// destructor that an error handler was installed.
void Kyv_TutorialMobile::applicationCompleteHandler()
{
    if (m_complete) {
        return;
    }
    doCorrectionToStatusBar();
    // Installed ahead of the services started below, so that errors reported while they start
    // already reach uncaughtErrorHandler.
    m_previousHandler = platform::core::setUncaughtErrorHandler(
        [this](const platform::core::UncaughtError& error) { uncaughtErrorHandler(error); });
    dispatcher();
    auto& analytics = DeviceServices::analytics();
    if (analytics.isAvailable()) {
        analytics.startSession(Config::getInstance().getFlurryAppId().value_or(QString()));
        analytics.logEvent(INITED_EVENT);
    }
    services::PushNotificationsManager::getInstance();
    m_reminder->createNotificationManager();
    auto& favorites = browse::FavoritesManager::getInstance();
    isInternetConnected();
    if (Runtime::instance().platformVersion().contains(QLatin1String("IOS"))) {
        browse::FilterUtil::getInstance().fetchKeywords();
    }
    DebugHelper::getInstance();
    m_complete = true;

    // The first screens come once the completion has run, at the application's own size.
    QTimer::singleShot(0, this, [this] {
        // The layout comes first so that the views are pushed into navigators of the current size.
        // With this as the timer's context, the call is dropped if the application is destroyed
        // before it runs.
        layoutChildren();
        m_sideNav->pushView(m_sideMenuView);
        m_mainNav->pushView(m_searchView);
    });

    // Told once: stored favourites that could not be read were kept aside, not lost.
    if (favorites.favoritesUnreadable() ||
        platform::store::PersistentStore::shared().loadFailed()) {
        AlertDialog::showDialog(browse::FavoritesManager::UNREADABLE_MESSAGE);
    }
}

std::optional<QString> Kyv_TutorialMobile::deepLinkVideoId(const QStringList& arguments)
{
    if (arguments.isEmpty()) {
        return std::nullopt;
    }
    const QString& argument = arguments.first();
    const QString marker = DEEP_LINK_SCHEME + QStringLiteral("://");
    const qsizetype at = argument.indexOf(marker);
    if (at < 0) {
        return std::nullopt;
    }
    const QString id = argument.mid(at + marker.size());
    if (id.isEmpty()) {
        return std::nullopt;
    }
    return id;
}

void Kyv_TutorialMobile::invokeHandler(const QStringList& arguments)
{
    const auto videoId = deepLinkVideoId(arguments);
    if (!videoId) {
        return;
    }
    // An id the app uses as one of its own store keys is no tutorial.
    if (browse::FavoritesManager::isReservedKey(*videoId)) {
        return;
    }
    getTutorial(*videoId);
}

// Remembers the id for a retry after a refused token, then sends at once or after a token has been
// asked for. The lambda copies videoId because it may run after the caller's string is gone.
void Kyv_TutorialMobile::getTutorial(const QString& videoId)
{
    m_detailsVideoId = videoId;
    auto send = [this, videoId] {
        // Read when the lambda runs, not when it is made, so that a token fetched in between is
        // the one sent.
        const auto& token = Config::getInstance().apiToken();
        if (!token) {
            return; // no token came: the deep link is dropped
        }
        catalogue::CatalogueApi::prepareApiRequest(
            *m_getTutorialDetailsService, siteUrl(),
            catalogue::CatalogueApi::tutorialDetailsParameters(token, videoId));
        m_getTutorialDetailsService->send();
    };
    if (!Config::getInstance().apiToken()) {
        getToken(send);
        return;
    }
    send();
}

void Kyv_TutorialMobile::getToken(std::function<void()> afterGetTokenFunction)
{
    m_getTokenService->getToken(std::move(afterGetTokenFunction));
}

// A reply ends in one of four ways: text that is not a JSON object is reported as an uncaught
// error, a refused token leads to a new request, an object without an "output" object is dropped,
// and the rest opens a tutorial.
void Kyv_TutorialMobile::getTutorialDetailsResult(const QString& text)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        platform::core::UncaughtError uncaught;
        uncaught.type = QStringLiteral("SyntaxError");
        uncaught.message =
            QStringLiteral("the tutorial details reply is not JSON: ") + error.errorString();
        uncaught.where = QStringLiteral("getTutorialDetailsResult");
        platform::core::reportUncaughtError(uncaught);
        return;
    }
    // Refused for a token the site no longer takes: a new token and the details again,
    // instead of a tutorial screen that cannot say more than that it found no recording.
    if (m_getTokenService->renewRefusedToken(text, [this] { getTutorial(m_detailsVideoId); })) {
        // A true result is taken to mean that the refusal is being dealt with, so this reply is
        // finished. The retry reads m_detailsVideoId when it runs and so asks for the latest id
        // requested.
        return;
    }
    const QJsonValue output = document.object().value(QStringLiteral("output"));
    if (!output.isObject()) {
        return;
    }
    auto* view = new player::TutorialView;
    m_mainNav->pushView(
        view, QVariantMap{{player::TutorialView::TUTORIAL_OBJ,
                           QVariant::fromValue(catalogue::Output::fromJson(output.toObject()))}});
    emit tutorialViewPushed(view);
}

// Splits on the build: a store build sends the error to analytics and shows no dialog, any other
// build shows one and appends the text to the debug log. The stack trace is included only with
// debug on. Error 12 is sent as "error12", with "null" in place of the tutorial id when none is
// current.
void Kyv_TutorialMobile::uncaughtErrorHandler(const platform::core::UncaughtError& error)
{
    const Config& config = Config::getInstance();
    QString text = error.dump();
    if (config.debug() && !error.stackTrace.isEmpty()) {
        text += QStringLiteral("\n") + error.stackTrace;
    }
    if (config.isStoreBuild()) {
        DeviceServices::analytics().logError(
            QStringLiteral("error") + QString::number(error.errorId),
            QStringLiteral("tutorialId=") +
                config.currentTutorialId().value_or(QStringLiteral("null")) +
                QStringLiteral(" message=") + text);
        return;
    }
    AlertDialog::showDialog(text);
    DebugHelper* log = DebugHelper::getInstance();
    log->setDebugText(log->debugText() + text);
}

bool Kyv_TutorialMobile::isInternetConnected() const
{
    m_isOnline = DeviceServices::networkStatus().isConnected();
    return m_isOnline;
}

platform::core::EventDispatcher& Kyv_TutorialMobile::dispatcher()
{
    // Made at completion, before any row exists; made earlier if a row asks first.
    if (!m_dispatcher) {
        m_dispatcher = new platform::core::EventDispatcher(this);
    }
    return *m_dispatcher;
}

platform::ui::View* Kyv_TutorialMobile::createTutorialView()
{
    return new player::TutorialView;
}

void Kyv_TutorialMobile::initSideMenuView()
{
    if (auto* menu = qobject_cast<browse::SideMenuView*>(m_sideNav->activeView())) {
        menu->initSideMenu();
    }
}

// Three quarters of the width in whole quarters, up to the maximum: 322 wide gives 322 / 4 = 80
// and so 240, if the cap allows. The max with 1 keeps the product above zero even for a window
// narrower than 4, as x = 0 for the main navigator stands for a closed menu.
int Kyv_TutorialMobile::sideMenuWidth() const
{
    return std::min(3 * std::max(1, width() / 4), SIDE_MENU_MAX_WIDTH);
}

// Ignored while either effect runs, so a second tap cannot reverse a slide halfway. At rest, x = 0
// means closed and leads to opening; otherwise the slide back starts, and sideMenu_hideEnd does
// the clean-up when it ends.
void Kyv_TutorialMobile::sideMenu_toggle()
{
    if (m_showSideMenu->isPlaying() || m_hideSideMenu->isPlaying()) {
        return;
    }
    m_quarterWidth = width() / 4;
    if (m_mainNav->x() == 0) {
        m_sideNav->setGeometry(0, m_mainNav->y(), sideMenuWidth(), m_mainNav->height());
        m_sideNav->show();
        m_showSideMenu->setXTo(sideMenuWidth());
        m_showSideMenu->play();
        m_mainNavCover->setGeometry(m_mainNav->rect());
        m_mainNavCover->show();
        // Raised above the navigator's other children, so that presses reach the cover and not a
        // view.
        m_mainNavCover->raise();
        setLogoImageVisible(false);
        setFavImageVisible(false);
        // Categories that did not come (the site did not answer) are asked for again as the
        // menu opens, instead of an empty menu for the rest of the run; loaded, nothing is.
        initSideMenuView();
        return;
    }
    m_hideSideMenu->play();
}

// Waits for the end of the slide because the menu is still partly visible until then.
void Kyv_TutorialMobile::sideMenu_hideEnd()
{
    m_sideNav->hide();
    m_mainNavCover->hide();
    // The logo stays as it is: the screens set it.
    setFavImageVisible(true);
}

void Kyv_TutorialMobile::mainNav_clickHandler()
{
    if (m_mainNav->x() != 0) {
        sideMenu_toggle();
    }
}

bool Kyv_TutorialMobile::eventFilter(QObject* watched, QEvent* event)
{
    // The cover takes every press meant for the displaced navigator; a release is its tap.
    if (watched == m_mainNavCover) {
        // Returning true stops the press here. Qt sends the second press of a double click as
        // MouseButtonDblClick, so that type has to be caught as well.
        if (event->type() == QEvent::MouseButtonPress ||
            event->type() == QEvent::MouseButtonDblClick) {
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            mainNav_clickHandler();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Expects Config's selectedCategoryId to be set already: the analytics event and the tutorial
// request both read it there, and the argument goes only to the search view. The menu starts to
// close before the tutorials are asked for.
void Kyv_TutorialMobile::categoryChanged(const catalogue::OutputPtr& category)
{
    auto& analytics = DeviceServices::analytics();
    if (analytics.isAvailable()) {
        analytics.logEvent(Events::SELECTED_CATEGORY,
                           {{SELECTED_CATEGORY_ID, Config::getInstance().selectedCategoryId()}});
    }
    // No guard here: an opening menu closes from where it stands.
    if (m_showSideMenu->isPlaying()) {
        // Both effects move the same navigator, so the opening one has to stop before the closing
        // one plays.
        m_showSideMenu->stop();
    }
    m_hideSideMenu->play();
    if (auto* search = qobject_cast<browse::SearchView*>(m_mainNav->activeView())) {
        search->setSelectedCategory(category);
        search->getTutorialsByCategory(Config::getInstance().selectedCategoryId());
    }
}

void Kyv_TutorialMobile::favImage_clickHandler()
{
    if (auto* search = qobject_cast<browse::SearchView*>(m_mainNav->activeView())) {
        search->showFavorites();
    }
}

// Tries WhatsApp first and ShareIntent second; with neither supported the tap has no effect. Each
// helper is made on first use and then kept.
void Kyv_TutorialMobile::shareImage_clickHandler()
{
    const QString message = SHARE_MESSAGE + siteUrl();
    if (services::WhatsAppShare::isSupported()) {
        if (!m_whatsAppShare) {
            m_whatsAppShare = new services::WhatsAppShare(this);
            // Its status events are heard and left alone.
            connect(m_whatsAppShare, &services::WhatsAppShare::status, this, [] {});
            services::WhatsAppShare::init();
        }
        services::WhatsAppShare::openShareSheet(message);
        return;
    }
    if (services::ShareIntent::isSupported()) {
        if (!m_shareIntent) {
            m_shareIntent = new services::ShareIntent(this);
        }
        services::ShareIntent::shareText(message);
    }
}

void Kyv_TutorialMobile::debug()
{
    testLoadFavorites();
}

// The result tells only whether the file opened; the decoded value is discarded.
bool Kyv_TutorialMobile::testLoadFavorites() const
{
    QFile file(
        Runtime::instance().applicationFile(browse::FavoritesManager::OFFLINE_FAVORITES_FILE));
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    (void)platform::amf3::Reader::decode(file.readAll());
    return true;
}

void Kyv_TutorialMobile::fixedTutorial_clickHandler()
{
    getTutorial(FIXED_TUTORIAL_ID);
}

void Kyv_TutorialMobile::localNotifications_cleanup()
{
    if (auto* manager = m_reminder->notificationManager()) {
        manager->cancelAll();
    }
}

// The encoded bytes are checked before the file is opened, because opening for writing empties it:
// a failed encoding leaves the earlier file as it was. The result is true only when write takes
// every byte.
bool Kyv_TutorialMobile::testSaveObject()
{
    const platform::amf3::Value object(
        platform::amf3::Object{{QStringLiteral("test"), QStringLiteral("testSaveObject")}});
    const auto bytes = platform::amf3::Writer::encode(object);
    QFile file(QDir(Runtime::instance().storageDir()).filePath(TEST_OBJECT_FILE));
    return bytes && file.open(QIODevice::WriteOnly) && file.write(*bytes) == bytes->size();
}

std::optional<platform::amf3::Value> Kyv_TutorialMobile::testOpenObject() const
{
    QFile file(QDir(Runtime::instance().storageDir()).filePath(TEST_OBJECT_FILE));
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    auto value = platform::amf3::Reader::decode(file.readAll());
    if (!value) {
        return std::nullopt;
    }
    return *value;
}

void Kyv_TutorialMobile::apptentiveInit()
{
    m_feedback->apptentiveInit();
}

void Kyv_TutorialMobile::apptentiveShowRating()
{
    m_feedback->apptentiveShowRating();
}

bool Kyv_TutorialMobile::apptentiveInited() const
{
    return m_feedback->apptentiveInited();
}

void Kyv_TutorialMobile::activateHandler()
{
    m_reminder->activateHandler();
}

void Kyv_TutorialMobile::deactivateHandler()
{
    m_reminder->createReminderNotification();
}

QString Kyv_TutorialMobile::siteUrl() const
{
    return Config::SITE_URL();
}

void Kyv_TutorialMobile::setLogoImageVisible(bool visible)
{
    m_logoImage->setVisible(visible);
}

void Kyv_TutorialMobile::setFavImageVisible(bool visible)
{
    m_favImage->setVisible(visible);
}

// Takes the version from the third word of the system name: "iPhone OS 7.1.2" gives 7.1 and true,
// "iPhone OS 6.1" gives false, and a name of fewer than three words counts as older.
bool Kyv_TutorialMobile::isIOS7OrLater()
{
    const Runtime& runtime = Runtime::instance();
    if (!runtime.platformVersion().startsWith(QLatin1String("IOS"))) {
        return false;
    }
    const QStringList words = runtime.osName().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.size() < 3) {
        return false;
    }
    // "7.1.2" reads as 7.1, as a decimal number read from the front of the word.
    static const QRegularExpression leadingNumber(QStringLiteral("^\\d+(\\.\\d+)?"));
    const auto match = leadingNumber.match(words.at(2));
    return match.hasMatch() && match.captured(0).toDouble() >= 7;
}

// Chooses the space left at the top from the window's height converted to 160 dpi: 1136 pixels at
// 326 dpi come to about 558 and give 20, 2048 at 264 dpi about 1241 and give 40. A later resize
// keeps the value, as layoutChildren only reads it.
void Kyv_TutorialMobile::doCorrectionToStatusBar()
{
    if (!isIOS7OrLater()) {
        return;
    }
    const Runtime& runtime = Runtime::instance();
    const double dpi = runtime.screenDpi() > 0 ? runtime.screenDpi() : 160;
    const double heightIn160 = height() * 160.0 / dpi;
    m_actionBarPaddingTop = heightIn160 >= 960 ? 40 : 20;
    layoutChildren();
}

// Only y changes; x is kept so that an open side menu stays open.
void Kyv_TutorialMobile::hideStatusBar()
{
    if (isIOS7OrLater()) {
        m_mainNav->move(m_mainNav->x(), 0);
    }
}

void Kyv_TutorialMobile::showStatusBar()
{
    if (isIOS7OrLater()) {
        m_mainNav->move(m_mainNav->x(), int(m_actionBarPaddingTop));
    }
}

void Kyv_TutorialMobile::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutChildren();
}

// Lays everything out from the current size, keeping the main navigator's x so that a slide in
// progress is not disturbed. Runs at construction, at completion, on each resize and after the top
// padding changes.
void Kyv_TutorialMobile::layoutChildren()
{
    const int top = int(m_actionBarPaddingTop);
    const int h = height() - top;
    m_mainNav->setGeometry(m_mainNav->x(), top, width(), h);
    m_sideNav->setGeometry(0, top, sideMenuWidth(), h);
    // Placed after the navigator has its new size; rect() is in the navigator's own coordinates,
    // which are the ones a child needs.
    m_mainNavCover->setGeometry(m_mainNav->rect());
    if (m_mainNav->x() != 0 && !m_showSideMenu->isPlaying() && !m_hideSideMenu->isPlaying()) {
        // The menu is open and at rest, so the navigator moves to the new menu width: a window
        // going from 320 to 400 wide moves it from 240 to 300, within the maximum.
        m_mainNav->move(sideMenuWidth(), top);
    }
    // Over the action bar: the logo in the middle, the favourites button left of the search.
    m_logoImage->setGeometry(0, top + 4, width(), 40);
    m_favImage->setGeometry(width() - 100, top + 2, 44, 44);
    // The order of the raises sets the stacking: navigator over the side menu, then logo and
    // button over the navigator.
    m_mainNav->raise();
    m_logoImage->raise();
    m_favImage->raise();
}

} // namespace shell
