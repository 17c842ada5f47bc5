#include "app/Kyv_TutorialMobile.h"

#include "browse/FavoritesManager.h"
#include "browse/FilterUtil.h"
#include "catalogue/CatalogueApi.h"
#include "catalogue/Output.h"
#include "catalogue/TokenRequest.h"
#include "device/FeedbackService.h"
#include "device/PushNotificationsManager.h"
#include "drawing/TypeDrawAll.h"
#include "drawing/TypeTool.h"
#include "platform/amf3/ClassAliases.h"
#include "platform/core/EventDispatcher.h"
#include "platform/device/Analytics.h"
#include "platform/device/DeviceServices.h"
#include "platform/device/NetworkStatus.h"
#include "platform/device/Runtime.h"
#include "platform/net/HttpRequest.h"
#include "platform/store/PersistentStore.h"
#include "platform/ui/PopUpManager.h"
#include "platform/ui/PressFeedback.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewNavigator.h"
#include "player/TutorialView.h"
#include "shell/AlertDialog.h"
#include "shell/Config.h"
#include "shell/DebugHelper.h"
#include "shell/WeeklyReminder.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace shell {

using platform::device::DeviceServices;
using platform::device::Runtime;

namespace {

const QString kTypeToolClass = QStringLiteral("drawing::TypeTool");
const QString kTypeDrawAllClass = QStringLiteral("drawing::TypeDrawAll");

// The main navigator's first screen until the catalogue screens take its place: the logo
// over a plain page.
platform::ui::View* makeFirstView()
{
    auto* view = new platform::ui::View;
    view->setTitle(QString());
    auto* layout = new QVBoxLayout(view->content());
    auto* label = new QLabel(QStringLiteral("Drawing tutorials"), view->content());
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: #888; font-size: 20px;"));
    layout->addWidget(label);
    return view;
}

} // namespace

Kyv_TutorialMobile::Kyv_TutorialMobile(QWidget* parent)
    : QWidget(parent), m_mainNav(new platform::ui::ViewNavigator(this)),
      m_logoImage(new QLabel(APP_NAME, this)),
      m_favImage(new QPushButton(QStringLiteral("\u2665"), this)),
      m_feedback(new services::FeedbackService(this)), m_reminder(new WeeklyReminder(this))
{
    preinitializeHandler();
    // Coming to the foreground cancels the weekly reminder; going to the background sets it.
    connect(&Runtime::instance(), &Runtime::activate, this, &Kyv_TutorialMobile::activateHandler);
    connect(&Runtime::instance(), &Runtime::deactivate, this,
            &Kyv_TutorialMobile::deactivateHandler);

    setObjectName(QStringLiteral("application"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#application { background: white; }"));
    m_logoImage->setTextFormat(Qt::PlainText);
    m_logoImage->setAlignment(Qt::AlignCenter);
    m_logoImage->setStyleSheet(QStringLiteral(
        "color: #2f80d1; font-size: 22px; font-weight: bold; background: transparent;"));
    m_logoImage->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_favImage->setToolTip(QStringLiteral("Favorites"));
    m_favImage->setFocusPolicy(Qt::NoFocus);
    m_favImage->setStyleSheet(QStringLiteral(
        "QPushButton { color: #d9534f; font-size: 22px; border: none; background: transparent; }"));
    platform::ui::PressFeedback::attach(m_favImage);

    m_mainNav->pushView(makeFirstView());
    m_getTokenService = new catalogue::TokenRequest(Config::getInstance(), this);
    m_getTutorialDetailsService = new platform::net::HttpRequest(this);
    connect(m_getTutorialDetailsService, &platform::net::HttpRequest::result, this,
            &Kyv_TutorialMobile::getTutorialDetailsResult);
    // A failed details request drops the deep link without a word.

    player::TutorialApplication::setInstance(this);
    browse::BrowseApplication::setInstance(this);
    browse::SideMenuApplication::setInstance(this);
    platform::ui::PopUpManager::setTopLevelApplication(this);
    layoutChildren();
}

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

void Kyv_TutorialMobile::applicationCompleteHandler()
{
    if (m_complete) {
        return;
    }
    doCorrectionToStatusBar();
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

void Kyv_TutorialMobile::getTutorial(const QString& videoId)
{
    auto send = [this, videoId] {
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

void Kyv_TutorialMobile::initSideMenuView() {}

void Kyv_TutorialMobile::sideMenu_toggle() {}

void Kyv_TutorialMobile::categoryChanged(const catalogue::OutputPtr&) {}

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

void Kyv_TutorialMobile::layoutChildren()
{
    const int top = int(m_actionBarPaddingTop);
    m_mainNav->setGeometry(m_mainNav->x(), top, width(), height() - top);
    m_logoImage->setGeometry(0, top + 8, width(), 32);
    m_favImage->setGeometry(width() - 52, top + 4, 44, 40);
    m_logoImage->raise();
    m_favImage->raise();
}

} // namespace shell
