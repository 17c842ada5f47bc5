/*
 * Runs the tutorial screen: it gets a recording from the web or from the favourites store, has a
 * reader decode it in the background, hands the result to the player and adds a bar, favourites,
 * sharing, hints and previews of further tutorials. Activation starts a load under a new number in
 * m_load, and late answers are compared with that number and dropped when it has moved on. The
 * thumbnail, the recording and the first full render each lead to completeFavoriteCopy(), which
 * stores a favourite's copy once enough has arrived. Deactivation ends the load and the hints and
 * sets m_tutorial to null until the next activation.
 */
#include "player/TutorialView.h"

#include "player/BrushList.h"
#include "player/DraReader.h"
#include "player/FingerHintPictures.h"
#include "player/HintAnimation.h"
#include "player/HintBalloon.h"
#include "player/ListLib.h"
#include "player/PlayListEvent.h"
#include "player/Tutorial.h"
#include "player/TutorialApplication.h"
#include "player/TutorialEvent.h"
#include "player/TutorialPreviewImage.h"
#include "player/TutorialWidget.h"
#include "player/TxtReader.h"

#include "browse/FavoritesManager.h"
#include "catalogue/CatalogueApi.h"
#include "catalogue/Output.h"
#include "device/ANESocial.h"
#include "device/ShareDialog.h"
#include "device/ShareIntent.h"
#include "platform/core/UncaughtError.h"
#include "platform/device/Analytics.h"
#include "platform/device/DeviceServices.h"
#include "platform/device/Runtime.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/ImageLoader.h"
#include "platform/net/ReplyLimits.h"
#include "platform/timing/Scheduler.h"
#include "platform/ui/ActionBar.h"
#include "platform/ui/BusyIndicator.h"
#include "platform/ui/Button.h"
#include "platform/ui/PressFeedback.h"
#include "platform/ui/ViewNavigator.h"
#include "shell/AlertDialog.h"
#include "shell/AppLook.h"
#include "shell/Config.h"
#include "shell/Constants.h"
#include "shell/CustomActionBarSkin.h"
#include "shell/CustomActionButtonSkin.h"
#include "shell/Events.h"
#include "shell/OptionButtonSkin.h"
#include "shell/Palette.h"
#include "shell/SkinPictures.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace player {

using platform::device::DeviceServices;
using platform::timing::Scheduler;

namespace {

constexpr int BAR_ICON = 28;
constexpr int STAR_SIZE = 18;
constexpr int FINGER_Y_OFFSET = 150;
// One frame of the display, at 60 Hz.
constexpr double FRAME_MS = 1000.0 / 60;
// How far the finger slides in a swipe hint.
constexpr int SWIPE_DISTANCE = 200;

// A missing value and an empty one both come out as an empty string, which suits labels and
// parameters. Code that has to tell them apart, as init() does for its message, reads the optional
// itself.
QString text(const std::optional<QString>& value)
{
    return value.value_or(QString());
}

// Null when analytics is not available, so that one test at the caller covers both building the
// parameters and sending the event.
platform::device::Analytics* availableAnalytics()
{
    auto& analytics = DeviceServices::analytics();
    return analytics.isAvailable() ? &analytics : nullptr;
}

QIcon barIcon(const QString& name)
{
    const platform::ui::SkinPicture picture = shell::SkinPictures::picture(name);
    return QIcon(QPixmap::fromImage(picture.image()));
}

// An icon button of the screen's bar; the tip names it for those who cannot see the icon.
platform::ui::Button* makeBarButton(const QString& icon, const QString& tip, QWidget* parent)
{
    auto* button = new platform::ui::Button(parent);
    button->setSkin(std::make_unique<shell::CustomActionButtonSkin>());
    button->setIcon(barIcon(icon));
    button->setIconSize(QSize(BAR_ICON, BAR_ICON));
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setFixedSize(platform::ui::Button::MIN_HIT, platform::ui::Button::MIN_HIT);
    platform::ui::PressFeedback::attach(button);
    return button;
}

// A first-run hint picture of the application folder; on a dense screen its twin with twice the
// pixels, where that is there.
QPixmap fingerPicture(const QString& path, qreal density)
{
    const auto& runtime = platform::device::Runtime::instance();
    if (density > 1) {
        // Any density above 1 asks for the twin, 1.25 as well as 2. A file that is not there gives
        // a null pixmap, and the plain picture below is used.
        QPixmap dense(runtime.applicationFile(FingerHintPictures::fileAt(path, 2)));
        if (!dense.isNull()) {
            // With this ratio the twin is laid out at the plain picture's size: 400 pixels across
            // take up 200.
            dense.setDevicePixelRatio(2);
            return dense;
        }
    }
    return QPixmap(runtime.applicationFile(path));
}

// The stored copy's member as the readers need it; nothing when the copy has none.
std::optional<QByteArray> storedBytes(const platform::amf3::Value& copy)
{
    // The type is tested before the conversion, so a member of another kind counts as none.
    // loadSavedTutorial() then treats the copy as missing instead of feeding a reader something it
    // cannot read.
    const auto& bytes = copy[browse::FavoritesManager::BYTES_MEMBER];
    if (bytes.isByteArray()) {
        return bytes.toByteArray();
    }
    return std::nullopt;
}

std::optional<QString> storedStr(const platform::amf3::Value& copy)
{
    const auto& str = copy[browse::FavoritesManager::STR_MEMBER];
    if (str.isString()) {
        return str.toString();
    }
    return std::nullopt;
}

} // namespace

// Builds the widgets and connects the lifecycle signals, but loads nothing: the record to play
// comes with data(), which viewActivateHandler() reads.
TutorialView::TutorialView(QWidget* parent) : View(parent)
{
    setActionBarVisible(false);
    buildLayout();

    // These two are children of the screen and serve every load, unlike the recording's request,
    // which startFile() makes anew each time.
    m_thumbnailLoader = new platform::net::ImageLoader(this);
    m_playlistService = new platform::net::HttpRequest(this);
    connect(m_playlistService, &platform::net::HttpRequest::result, this,
            &TutorialView::playlistResult);
    connect(m_playlistService, &platform::net::HttpRequest::fault, this,
            &TutorialView::playlistFault);

    // The application's logo and favourites button belong to the catalogue: gone as soon as
    // this screen starts to slide in, not only once it is active.
    connect(this, &View::addedToNavigator, this, [] {
        if (auto* application = TutorialApplication::instance()) {
            application->setLogoImageVisible(false);
            application->setFavImageVisible(false);
        }
    });
    connect(this, &View::addedToStage, this, &TutorialView::addedToStageHandler);
    connect(this, &View::viewActivate, this, &TutorialView::viewActivateHandler);
    connect(this, &View::viewDeactivate, this, &TutorialView::viewDeactivateHandler);
}

// Advances the load number and cancels the requests while the members they report to still exist,
// and ends the animations before Qt deletes the child widgets that they move.
TutorialView::~TutorialView()
{
    dropLoads();
    stopHints();
}

// ---------------------------------------------------------------------------------------------
// Layout

void TutorialView::buildLayout()
{
    QWidget* area = content();
    m_tutorialWidget = new TutorialWidget(area);
    m_tutorial = &m_tutorialWidget->tutorial();
    // The player reaches the busy indicator and the previews through its host, so the host is set
    // before any recording is handed over.
    m_tutorial->setHost(this);
    connect(m_tutorial, &Tutorial::tutorialEvent, this, &TutorialView::tutorialEventHandler);
    connect(m_tutorial, &Tutorial::playListEvent, this, &TutorialView::goPlayList);

    // The screen's bar, dressed like every bar of the app: back at the left, the title in the
    // middle (cut short when long), favourite, share and hide at the right.
    auto* bar = new platform::ui::ActionBar(area);
    bar->setSkin(std::make_unique<shell::CustomActionBarSkin>());
    bar->setFont(shell::AppLook::font(shell::AppLook::TITLE_SIZE, true));
    m_topBar = bar;
    m_topBar->setObjectName(QStringLiteral("topBar"));
    m_titleLabel = bar->titleLabel();
    m_backButton = makeBarButton(ICON_BACK, QStringLiteral("Back"), nullptr);
    bar->setNavigationContent(m_backButton);
    auto* actions = new QWidget;
    auto* actionRow = new QHBoxLayout(actions);
    actionRow->setContentsMargins(0, 0, 0, 0);
    actionRow->setSpacing(2);
    m_favoriteButton = makeBarButton(ICON_FAVORITE_OFF, FAVORITES_UNFAVORITE_TEXT, actions);
    m_shareButton = makeBarButton(ICON_SHARE, QStringLiteral("Share"), actions);
    m_hideButton = makeBarButton(ICON_HIDE, QStringLiteral("Hide the controls"), actions);
    actionRow->addWidget(m_favoriteButton);
    actionRow->addWidget(m_shareButton);
    actionRow->addWidget(m_hideButton);
    bar->setActionContent(actions);
    // The favourites hint follows the favourite button as the bar lays its groups out.
    bar->actionGroup()->installEventFilter(this);
    // The mark sits on the favourite button's corner, so that showing it moves nothing.
    auto* star = new QLabel(m_favoriteButton);
    star->setPixmap(QPixmap::fromImage(shell::SkinPictures::picture(FAVORITED_STAR).image()));
    // Top right corner: in a button 48 wide the star would start at 48 - 18 - 1 = 29 and end one
    // pixel short of the edge. This relies on makeBarButton() giving the button the fixed size
    // MIN_HIT.
    star->setGeometry(platform::ui::Button::MIN_HIT - STAR_SIZE - 1, 1, STAR_SIZE, STAR_SIZE);
    // Without this the star would take the taps on its corner of the favourite button.
    star->setAttribute(Qt::WA_TransparentForMouseEvents);
    star->setToolTip(QStringLiteral("In your favorites"));
    m_favoritedImage = star;
    m_favoritedImage->setVisible(false);

    auto* show = new platform::ui::Button(QStringLiteral("Show"), area);
    show->setSkin(std::make_unique<shell::OptionButtonSkin>());
    show->setFont(shell::AppLook::font(shell::AppLook::BODY_SIZE, true));
    show->setToolTip(QStringLiteral("Show the controls"));
    show->resize(show->sizeHint());
    platform::ui::PressFeedback::attach(show);
    m_showButton = show;
    m_showButton->setVisible(false);

    connect(m_backButton, &QPushButton::clicked, this, &TutorialView::onBack);
    connect(m_favoriteButton, &QPushButton::clicked, this, &TutorialView::onFavorite);
    connect(m_shareButton, &QPushButton::clicked, this, &TutorialView::onShare);
    connect(m_hideButton, &QPushButton::clicked, this, [this] { showControls(false); });
    connect(show, &QPushButton::clicked, this, [this] { showControls(true); });

    m_busyIndicator = new platform::ui::BusyIndicator(area);
    m_busyIndicator->setColor(shell::Palette::primary);
    m_busyIndicator->setVisible(false);

    m_fingerImage = new QLabel(area);
    // The finger lies over the drawing and the player's controls; taps go through it to what is
    // below.
    m_fingerImage->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_fingerImage->setVisible(false);

    m_balloonGroup =
        new HintBalloon(QStringLiteral("Tap here to add this tutorial\nto your favorites"), area);
    m_balloonGroup->setVisible(false);

    // The playlist strip is made and never shown: its handlers would come with web-page
    // parameters, which the app is never started with.
    m_listLib = new ListLib(area);
    m_listLib->setObjectName(QStringLiteral("listLib"));
    m_listLib->hide();

    m_nextTutorialsGroup = new QWidget(area);
    m_nextTutorialsGroup->setObjectName(QStringLiteral("nextTutorialsGroup"));
    m_nextTutorialsGroup->setAttribute(Qt::WA_StyledBackground);
    // A cover over the drawing, and on it a card with a heading and the two rows.
    m_nextTutorialsGroup->setStyleSheet(
        QStringLiteral("#nextTutorialsGroup { background: rgba(27, 36, 51, 150); }"
                       " #nextTutorialsCard { background: %1; border-radius: 18px; }")
            .arg(shell::Palette::paper.name()));
    auto* cover = new QVBoxLayout(m_nextTutorialsGroup);
    cover->addStretch(1);
    auto* card = new QWidget(m_nextTutorialsGroup);
    card->setObjectName(QStringLiteral("nextTutorialsCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    // A tap on the card closes the group as a tap beside it does.
    card->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    cover->addWidget(card, 0, Qt::AlignHCenter);
    cover->addStretch(1);
    auto* rows = new QVBoxLayout(card);
    rows->setContentsMargins(16, 12, 16, 16);
    rows->setSpacing(10);
    auto* heading = new QLabel(QStringLiteral("Draw something next"), card);
    heading->setFont(shell::AppLook::font(shell::AppLook::TITLE_SIZE, true));
    heading->setStyleSheet(QStringLiteral("color: %1;").arg(shell::Palette::ink.name()));
    heading->setAlignment(Qt::AlignCenter);
    rows->addWidget(heading);
    m_nextTutorialsFirstLine = new QWidget(card);
    m_nextTutorialsSecondLine = new QWidget(card);
    for (QWidget* line : {m_nextTutorialsFirstLine, m_nextTutorialsSecondLine}) {
        auto* lineLayout = new QHBoxLayout(line);
        lineLayout->setContentsMargins(0, 0, 0, 0);
        lineLayout->setSpacing(12);
        // Two stretches with nothing between them yet. showNextTutorials() inserts the previews
        // before the last one, which keeps a row centred whatever number it holds.
        lineLayout->addStretch(1);
        lineLayout->addStretch(1);
        rows->addWidget(line);
    }
    // The filter also sees taps on the card: plain widgets and labels ignore mouse events, and Qt
    // then passes them up to the parent.
    m_nextTutorialsGroup->installEventFilter(this);
    m_nextTutorialsGroup->setVisible(false);

    // Every end handler but the last starts the next hint, so the four animations form a chain:
    // the click twice, for Play and for Pause, then right, left and the favourites balloon.
    m_clickAnimation = new HintAnimation(m_fingerImage, CLICK_ANIMATION_MS, this);
    m_clickAnimation->setEndHandler([this] { clickAnimationEnd(); });
    m_swipeRightAnimation = new HintAnimation(m_fingerImage, SWIPE_ANIMATION_MS, this);
    m_swipeRightAnimation->setEndHandler([this] { swipeRightAnimationEnd(); });
    m_swipeLeftAnimation = new HintAnimation(m_fingerImage, SWIPE_ANIMATION_MS, this);
    m_swipeLeftAnimation->setEndHandler([this] { swipeLeftAnimationEnd(); });
    m_favoritesAnimation = new HintAnimation(m_balloonGroup, FAVORITES_ANIMATION_MS, this);
    m_favoritesAnimation->setEndHandler([this] { favoritesAnimationEnd(); });

    // Last, because it places and raises widgets made all through this method.
    layoutChildren();
}

QWidget* TutorialView::topBar() const
{
    return m_topBar;
}

void TutorialView::resizeEvent(QResizeEvent* event)
{
    View::resizeEvent(event);
    layoutChildren();
}

void TutorialView::layoutChildren()
{
    const QRect area = content()->rect();
    makeCorrectionToTutorialSize();
    // The bar over the whole width; the player's step list starts below it.
    const int barHeight = std::max(shell::AppLook::BAR_HEIGHT, m_topBar->sizeHint().height());
    m_topBar->setGeometry(0, 0, area.width(), barHeight);
    m_tutorialWidget->setReservedTop(barHeight);
    // Eight pixels from the right edge. In an area narrower than the button the left edge stays on
    // screen: 60 - 80 - 8 = -28 becomes 0.
    m_showButton->move(std::max(0, area.width() - m_showButton->width() - 8), 4);
    const QSize busy = m_busyIndicator->sizeHint();
    m_busyIndicator->setGeometry((area.width() - busy.width()) / 2,
                                 (area.height() - busy.height()) / 2, busy.width(), busy.height());
    placeBalloon();
    m_nextTutorialsGroup->setGeometry(area);
    // raise() puts a widget above its siblings, so the order of these calls is the stacking from
    // bottom to top: finger, balloon, previews, busy indicator.
    m_fingerImage->raise();
    m_balloonGroup->raise();
    m_nextTutorialsGroup->raise();
    m_busyIndicator->raise();
}

void TutorialView::placeBalloon()
{
    // The favourites hint under the favourite button, its tail pointing up at it, kept inside
    // the screen and clear of the step list.
    const QPoint favorite =
        m_favoriteButton->mapTo(content(), QPoint(m_favoriteButton->width() / 2, 0));
    // The last argument is the limit at the right: with a content 960 wide and a list of, say,
    // 180, it is 960 - 180 - 8 = 772.
    m_balloonGroup->placeUnder(QPoint(favorite.x(), m_topBar->height() + 2), 4,
                               content()->width() - TutorialWidget::LIST_WIDTH - 8);
}

// After deactivation m_tutorial is null while the widget lives on, so a resize then moves the
// widget alone. The next activation calls this again and fits the drawing to the size of that
// moment.
void TutorialView::makeCorrectionToTutorialSize()
{
    m_tutorialWidget->setGeometry(content()->rect());
    if (m_tutorial) {
        // The drawing is fitted and centred again for the area's new size.
        m_tutorial->resizeArea(content()->width(), content()->height());
    }
}

bool TutorialView::eventFilter(QObject* watched, QEvent* event)
{
    // The event is not consumed: the balloon follows, and the group goes on to handle its own move
    // or resize.
    if (m_topBar && watched == m_topBar->actionGroup() &&
        (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
        placeBalloon();
    }
    if (watched == m_nextTutorialsGroup && event->type() == QEvent::MouseButtonPress) {
        return true; // the group takes the tap so that its release comes back here
    }
    if (watched == m_nextTutorialsGroup && event->type() == QEvent::MouseButtonRelease) {
        closeNextTutorials();
        return true;
    }
    return View::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void TutorialView::addedToStageHandler()
{
    // A screen that is already visible is turned at once, without the height test that the waiting
    // path makes.
    if (isVisible()) {
        enterFullScreenLandscape();
        return;
    }
    waitForTheDisplay();
}

void TutorialView::waitForTheDisplay()
{
    // Not on the display yet: look again each frame; once there, only an upright screen is
    // turned.
    Scheduler::instance().singleShot(FRAME_MS, this, [this] {
        if (!isVisible()) {
            waitForTheDisplay();
        } else if (height() > width()) {
            enterFullScreenLandscape();
        }
    });
}

// The status bar belongs to the application and is left alone when none is registered; full screen
// and orientation go through the runtime in either case.
void TutorialView::enterFullScreenLandscape()
{
    auto& runtime = platform::device::Runtime::instance();
    runtime.setFullScreen(true);
    if (auto* application = TutorialApplication::instance()) {
        application->hideStatusBar();
    }
    runtime.setAspectRatio(platform::device::Runtime::AspectRatio::Landscape);
}

// Runs on each activation and, called directly, when a preview is chosen. It reads data() afresh
// every time, so a caller that wants another tutorial has to set the data first, as
// onTutorialSelected() does.
void TutorialView::viewActivateHandler()
{
    if (auto* application = TutorialApplication::instance()) {
        application->setLogoImageVisible(false);
        application->setFavImageVisible(false);
    }
    // A screen shown again after it was covered plays on in the same player.
    m_tutorial = &m_tutorialWidget->tutorial();
    // Catches up with any resize that came while m_tutorial was null.
    makeCorrectionToTutorialSize();

    const QVariantMap data = this->data().toMap();
    m_tutorialObj = data.value(TUTORIAL_OBJ).value<catalogue::OutputPtr>();
    // From here on there is a record, if only an empty one, so the code below can use
    // m_tutorialObj without a test.
    if (!m_tutorialObj) {
        m_tutorialObj = std::make_shared<catalogue::Output>();
    }
    setTitle(text(m_tutorialObj->title()));
    m_topBar->setTitle(text(m_tutorialObj->title()));

    if (data.value(IS_SHOWING_FAVORITES).toBool()) {
        loadSavedTutorial();
    } else {
        init();
    }
    // Sets m_isFavorited for this tutorial. completeFavoriteCopy() depends on it: without it a
    // favourite that was listed before its copy could be stored would not get one.
    checkFavorited();
}

// The load number goes first, so that answers still on their way are stale before the player
// stops. The null pointer then keeps resizes and callbacks off the player until
// viewActivateHandler() sets it again.
void TutorialView::viewDeactivateHandler()
{
    dropLoads();
    stopHints();
    if (m_tutorial) {
        m_tutorial->deactivate();
    }
    m_tutorial = nullptr;
}

// Both ways of loading begin here, and so do deactivation and destruction. Advancing m_load is
// what makes old callbacks stale; the cancelling below ends work whose result would be ignored.
// The last recording and m_recordingVideoId are not cleared, which is why copyForFavorite()
// compares ids before it uses them.
void TutorialView::dropLoads()
{
    ++m_load;
    // What is held from here on belongs to the next load's tutorial.
    m_saveObj.reset();
    m_thumbnailState = ThumbnailState::Waiting;
    m_firstRenderDone = false;
    m_storedThumbnail.reset();
    m_storedThumbnailFromCanvas = false;
    m_copyState = CopyState::Unknown;
    if (m_txtReader) {
        m_txtReader->stop();
    }
    if (m_draReader) {
        m_draReader->stop();
    }
    m_replyCheck.cancel();
    if (m_fileRequest) {
        m_fileRequest->cancel();
        // Deleted from the event loop and not here, so that a call made from within one of the
        // request's own signals does not destroy it while it is still emitting.
        m_fileRequest->deleteLater();
    }
    m_fileRequest = nullptr;
    m_thumbnailLoader->cancel();
}

// Hands the flag this screen was opened with back under a key of its own; when the data lacks it,
// the value is false.
QVariant TutorialView::createReturnObject()
{
    return QVariantMap{
        {FROM_SHOWING_FAVORITES, data().toMap().value(IS_SHOWING_FAVORITES).toBool()}};
}

// ---------------------------------------------------------------------------------------------
// Set-up

void TutorialView::init()
{
    // Comes before anything of the new tutorial starts, since startFile() copies the number that
    // results. After a fallback from loadSavedTutorial() it has run twice, which only moves the
    // number on by two.
    dropLoads();
    shell::Config::getInstance().setCurrentTutorialId(m_tutorialObj->video_id());
    // goPlayList() asks for next tutorials only with this set; loadSavedTutorial() does not set it
    // itself.
    m_listeningPlaylist = true;
    makeCorrectionToTutorialSize();
    m_type = MODE_VIEW;

    const std::optional<QString> xmlFile = m_tutorialObj->xml_file();
    // An absent and an empty address end alike; only the message differs, with the word null for
    // the absent one.
    if (!xmlFile || xmlFile->isEmpty()) {
        setBusyIndicatorVisible(false);
        shell::AlertDialog::showDialog(NO_XML_FILE_MESSAGE +
                                       (xmlFile ? *xmlFile : QStringLiteral("null")));
        return;
    }
    m_fileUrl = *xmlFile;
    // The last three characters choose the way of loading: "files/cat.dra" gives "dra". The
    // comparison in startFile() is by exact text, so upper and lower case count.
    m_fileType = m_fileUrl.right(3);
    // Stays on through download and decoding. An event of the player turns it off, or the branch
    // that ends the load with a message.
    setBusyIndicatorVisible(true);
    loadXMLBrush();
}

void TutorialView::loadSavedTutorial()
{
    dropLoads();
    const QString videoId = text(m_tutorialObj->video_id());
    const QString xmlFile = text(m_tutorialObj->xml_file());
    auto copy = browse::FavoritesManager::getInstance().loadTutorial(videoId);
    // A copy without the recording its ending calls for is as good as none.
    const auto bytes = copy ? storedBytes(*copy) : std::nullopt;
    const auto str = copy ? storedStr(*copy) : std::nullopt;
    const bool dra = xmlFile.endsWith(QLatin1String(".dra"));
    const bool txt = xmlFile.endsWith(QLatin1String(".txt"));
    if (!copy || (dra && !bytes) || (txt && !str)) {
        if (!TutorialApplication::internetConnected()) {
            // Listed, but its copy never reached the store: only the web has it.
            setBusyIndicatorVisible(false);
            shell::AlertDialog::showDialog(NOT_SAVED_OFFLINE_MESSAGE);
            emit loadFailed(QStringLiteral("no stored copy to play offline"));
            return;
        }
        // Online, the recording is downloaded as for any other tutorial. The copy state is still
        // Unknown then, so completeFavoriteCopy() can store what was lacking.
        init();
        return;
    }
    // No thumbnail is loaded on this path: the copy's own stays with the favourite.
    m_thumbnailState = ThumbnailState::Failed;
    // Kept so that a favourite that is removed and added again on this screen gets its picture
    // back without a download: copyForFavorite() takes it together with its canvas mark.
    m_storedThumbnail = browse::FavoritesManager::thumbnailImage(*copy);
    m_storedThumbnailFromCanvas = browse::FavoritesManager::isThumbnailFromCanvas(*copy);
    // Only a thumbnail of the tutorial's own makes the copy Whole. A copy without any is classed
    // with the canvas ones: another canvas picture causes no save, while an own thumbnail still
    // would.
    m_copyState = m_storedThumbnailFromCanvas || !m_storedThumbnail ? CopyState::FromCanvas
                                                                    : CopyState::Whole;
    // The list that loadXMLBrush() saved at the last download; when none was saved it is empty. It
    // is passed on before the reader starts, so that the player has it when initXML() is called.
    m_arrBrush = browse::FavoritesManager::getInstance().getArrBrush().value_or(QStringList());
    m_tutorial->createTypeBrush(m_arrBrush);
    makeCorrectionToTutorialSize();

    // init() is not run on this path, so the file type is set here; processStr() refuses text
    // without it.
    if (dra) {
        m_fileType = DraReader::FILE_TYPE;
        setBusyIndicatorVisible(true);
        processBytes(*bytes);
    } else if (txt) {
        m_fileType = TxtReader::FILE_TYPE;
        setBusyIndicatorVisible(true);
        processStr(*str);
    }
}

// ---------------------------------------------------------------------------------------------
// Readers

void TutorialView::loadXMLBrush()
{
    // Without a brush list no recording is requested: the load ends here.
    const auto list = BrushList::readAppList();
    if (!list) {
        fail(QStringLiteral("the brush list could not be read: ") + list.error());
        return;
    }
    m_arrBrush = *list;
    // Saved for loadSavedTutorial(), which reads it back when it plays a stored copy.
    browse::FavoritesManager::getInstance().saveArrBrush(m_arrBrush);
    m_tutorial->createTypeBrush(m_arrBrush);
    startFile();
}

// Chooses the request by type. A dra recording is asked for with a POST to load.php that carries
// its address as a variable; a swf ends in a message; any other type is fetched with a GET from
// its own address, and processStr() later decides whether it can be read.
void TutorialView::startFile()
{
    using platform::net::HttpRequest;
    // Copied into the handlers below. If this is load 4 and the user chooses another tutorial,
    // m_load moves past 4 and whatever this request still reports is ignored.
    const quint64 load = m_load;
    if (m_fileType == DraReader::FILE_TYPE) {
        const QString path = m_fileUrl.contains(QLatin1String("http://"))
                                 ? m_fileUrl
                                 : TutorialApplication::site() + m_fileUrl;
        auto* request = new HttpRequest(QUrl(shell::Constants::PATH() + QStringLiteral("load.php")),
                                        HttpRequest::Method::Post, this);
        request->setVariable(QStringLiteral("path"), path);
        request->setMaxReplyBytes(platform::net::ReplyLimits::RECORDING);
        // The body itself: its text is made with the decoding, away from the event loop.
        connect(request, &HttpRequest::received, this,
                [this, load](const platform::net::ReplyBody& reply) {
            if (isCurrent(load)) {
                loadNewFile(reply);
            }
        });
        connect(request, &HttpRequest::fault, this, [this, load](const QString& message) {
            if (isCurrent(load)) {
                fail(QStringLiteral("the recording request failed: ") + message);
            }
        });
        // Stored before send(), so that dropLoads() can cancel the request from the first moment.
        m_fileRequest = request;
        request->send();
    } else if (m_fileType == QLatin1String("swf")) {
        // Nothing can play this kind of recording here: say so rather than stay busy.
        fail(QStringLiteral("a recording of type swf cannot be played"));
    } else {
        auto* request = new HttpRequest(QUrl(m_fileUrl), HttpRequest::Method::Get, this);
        request->setMaxReplyBytes(platform::net::ReplyLimits::RECORDING);
        connect(request, &HttpRequest::received, this,
                [this, load](const platform::net::ReplyBody& reply) {
            if (isCurrent(load)) {
                loadCurFileOld(reply);
            }
        });
        connect(request, &HttpRequest::fault, this, [this, load](const QString& message) {
            if (isCurrent(load)) {
                fail(QStringLiteral("the recording request failed: ") + message);
            }
        });
        m_fileRequest = request;
        request->send();
    }
}

void TutorialView::loadNewFile(const platform::net::ReplyBody& reply)
{
    if (!m_tutorial) {
        return;
    }
    // Set before the reader starts, because handOver() leads to initXML(), and the player passes
    // this delay to its tools from the first render on.
    m_tutorial->defaultTimerDelay = Tutorial::MIN_ESSENTIAL_TIMER_DELLAY;
    // Decoded whole on a worker thread; the hand-over and then the thumbnail's request follow
    // from the event loop.
    startDraReader(true)->processReplyInBackground(reply);
}

void TutorialView::processBytes(const QByteArray& bytes)
{
    startDraReader(false)->processBytesInBackground(bytes);
}

// Prepares a reader and returns it without starting it; the caller chooses between a network reply
// and stored bytes. m_draReader owns the object, so the pointer is good only until the next call.
// thenThumbnail is true for a download; a stored copy brings its own picture.
DraReader* TutorialView::startDraReader(bool thenThumbnail)
{
    // A fresh reader per recording: what it keeps belongs to this tutorial alone.
    m_draReader = std::make_unique<DraReader>();
    const quint64 load = m_load;
    m_draReader->setOnLoaded([this, load, thenThumbnail](DecodedRecording recording) {
        if (!isCurrent(load) || !m_tutorial) {
            return;
        }
        // Taken before handOver(), which calls completeFavoriteCopy() and so may already store
        // these bytes. The text is cleared because it belongs to an earlier recording.
        m_currentByteArray = m_draReader->currentByteArray;
        m_currentStr.clear();
        handOver(std::move(recording));
        // handOver() emits signals, and a receiver may have started another load by now. The
        // number and the id are tested again so that the picture is requested only for the
        // recording just handed over.
        if (thenThumbnail && isCurrent(load) && m_recordingVideoId == m_tutorialObj->video_id()) {
            saveThumbnailData();
        }
    });
    m_draReader->setOnFailed([this, load](const QString& message) {
        if (isCurrent(load) && m_tutorial) {
            fail(message);
        }
    });
    return m_draReader.get();
}

void TutorialView::loadCurFileOld(const platform::net::ReplyBody& reply)
{
    if (!m_tutorial) {
        return;
    }
    // A reply of many megabytes is read as text and looked through away from the event loop.
    const quint64 load = m_load;
    // The first function does the work on its own copy of the reply and touches no member of the
    // screen. The second takes the result and may use members, after testing that the load is
    // still current.
    m_replyCheck.start(
        [reply = platform::net::ReplyBody(reply)]() mutable {
            ReplyText text;
            text.text = platform::net::HttpRequest::textOf(reply.take());
            // A page sent in place of a recording arrives like any other reply; this tag is what
            // gives it away.
            text.isWebPage = text.text.contains(QLatin1String("<html"));
            return text;
        },
        [this, load](ReplyText reply) {
            if (!isCurrent(load) || !m_tutorial) {
                return;
            }
            if (reply.isWebPage) {
                setBusyIndicatorVisible(false);
                shell::AlertDialog::showDialog(COULD_NOT_LOAD_MESSAGE);
                emit loadFailed(QStringLiteral("the recording is a web page"));
                return;
            }
            // Asked for before the parse, so that both can go on side by side. A picture that
            // comes first is kept in m_saveObj, and the copy waits until handOver() has noted this
            // tutorial's id.
            saveThumbnailData();
            processStr(reply.text);
        },
        [] {
            // Empty text marked as a web page, so that the function above takes its could-not-load
            // branch and does not try to parse nothing.
            return ReplyText{QString(), true};
        });
}

void TutorialView::processStr(const QString& str)
{
    // A direct download comes here with whatever ending its address had. Only txt is parsed; an
    // address ending in "xml" is logged by its video id and ends in the message.
    if (m_fileType != TxtReader::FILE_TYPE) {
        if (auto* analytics = availableAnalytics()) {
            analytics->logEvent(OTHER_THAN_TXT_EVENT,
                                {{VIDEO_ID_PARAMETER, text(m_tutorialObj->video_id())}});
        }
        setBusyIndicatorVisible(false);
        shell::AlertDialog::showDialog(COULD_NOT_LOAD_MESSAGE);
        emit loadFailed(QStringLiteral("the recording is of an unknown type"));
        return;
    }
    m_txtReader = std::make_unique<TxtReader>();
    const quint64 load = m_load;
    m_txtReader->setOnLoaded([this, load, str](DecodedRecording recording) {
        if (!isCurrent(load)) {
            return;
        }
        // The text as it came goes into the favourite's copy, not the decoded lists, so that a
        // stored tutorial passes through the same reader when it is played again.
        m_currentStr = str;
        m_currentByteArray.clear();
        handOver(std::move(recording));
        // A receiver of the signals sent by handOver() may have started another load; the busy
        // indicator then belongs to that one.
        if (isCurrent(load)) {
            setBusyIndicatorVisible(false);
        }
    });
    m_txtReader->setOnFailed([this, load](const QString& message) {
        if (isCurrent(load)) {
            fail(message);
        }
    });
    // The player's loading panel follows the parse (nothing puts the panel on screen).
    m_txtReader->setOnProgress([this, load](int percent) {
        if (isCurrent(load) && m_tutorial) {
            m_tutorial->visibleBaseLoadering();
            m_tutorial->baseLoadering().setTxtLoading(QString::number(percent) + u'%');
        }
    });
    m_txtReader->processStrInBackground(str);
}

// Where both readers meet. m_tutorial is not tested here: viewDeactivateHandler(), which sets it
// to null, advances the load number first, and both callers have checked that number.
void TutorialView::handOver(DecodedRecording recording)
{
    // These three are set before initXML(), since the player may report from inside it.
    // tutorialEventHandler() knows the first finished render by a loaded recording whose render is
    // not yet marked as done.
    m_tutorialLoaded = true;
    m_recordingVideoId = m_tutorialObj->video_id();
    m_firstRenderDone = false;
    m_tutorial->initXML(recording.width, recording.height, std::move(recording.arrTool),
                        std::move(recording.arrDraw), std::move(recording.arrTimeTool),
                        std::move(recording.arrPoint), m_type, recording.fileType);
    afterInitXML();
    // For a thumbnail that was there before the recording. If it is still under way nothing is
    // stored now, and its own handler calls this again.
    completeFavoriteCopy();
    // The player's full-screen request (no control of it sends one) toggles the display.
    connect(m_tutorial, &Tutorial::fullScrEvent, this, &TutorialView::fullScreenHandler,
            Qt::UniqueConnection);
    // Sent last, so that receivers find the recording in the player and the favourite's copy
    // already dealt with.
    emit recordingHandedOver();
}

void TutorialView::fullScreenHandler(const FullScrEvent& event)
{
    if (event.type() == FullScrEvent::FULL_SCREEN_EVENT) {
        auto& runtime = platform::device::Runtime::instance();
        runtime.setFullScreen(!runtime.isFullScreen());
    }
}

// The detail goes into the error report and to loadFailed(), while the user sees one fixed
// message. The busy indicator is turned off here because no event of the player may follow a load
// that failed.
void TutorialView::fail(const QString& detail)
{
    platform::core::UncaughtError error;
    error.type = QStringLiteral("TutorialLoadError");
    error.message = detail;
    error.where = QStringLiteral("tutorial load");
    error.properties.append({VIDEO_ID_PARAMETER, text(m_tutorialObj->video_id())});
    platform::core::reportUncaughtError(error);

    setBusyIndicatorVisible(false);
    shell::AlertDialog::showDialog(COULD_NOT_LOAD_MESSAGE);
    emit loadFailed(detail);
}

// Stores nothing by itself: it requests the picture and notes the outcome in m_saveObj and
// m_thumbnailState. Each outcome, failure included, calls completeFavoriteCopy(), which does the
// saving.
void TutorialView::saveThumbnailData()
{
    const QString path = text(m_tutorialObj->image_path());
    if (path.isEmpty()) {
        // No address counts as a failed picture. Left at Waiting, the state would keep
        // copyForFavorite() from ever using the finished drawing instead.
        m_thumbnailState = ThumbnailState::Failed;
        completeFavoriteCopy();
        return;
    }
    const quint64 load = m_load;
    const catalogue::OutputPtr record = m_tutorialObj;
    // The loader serves every load, so the handlers of the previous one are taken off first;
    // otherwise a further pair would be added with each tutorial.
    m_thumbnailLoader->disconnect(this);
    connect(m_thumbnailLoader, &platform::net::ImageLoader::loaded, this,
            [this, load, record](const QImage& image) {
                if (!isCurrent(load) || record != m_tutorialObj) {
                    return;
                }
                m_saveObj = image;
                m_thumbnailState = ThumbnailState::Arrived;
                // The handler holds the record itself, so the picture is attached to the tutorial
                // it was requested for.
                record->setProperty(THUMBNAIL_BITMAP, image);
                completeFavoriteCopy();
            });
    connect(m_thumbnailLoader, &platform::net::ImageLoader::failed, this,
            [this, load, record](const QString&) {
                if (!isCurrent(load) || record != m_tutorialObj) {
                    return;
                }
                m_thumbnailState = ThumbnailState::Failed;
                completeFavoriteCopy();
            });
    m_thumbnailLoader->load(QUrl(path));
}

// ---------------------------------------------------------------------------------------------
// Favourites

void TutorialView::showFavorited(bool favorited)
{
    // The mark, and the heart filled or not, say whether the tutorial is a favourite.
    m_favoritedImage->setVisible(favorited);
    m_favoriteButton->setIcon(barIcon(favorited ? ICON_FAVORITE_ON : ICON_FAVORITE_OFF));
    m_favoriteButton->setAccessibleDescription(favorited ? QStringLiteral("In your favorites")
                                                         : QStringLiteral("Not in your favorites"));
}

// Starts from "not a favourite" and looks for the video id in the list. A list that could not be
// read gives the same answer, which is why onFavorite() tests for that case before it changes
// anything.
void TutorialView::checkFavorited()
{
    showFavorited(false);
    m_isFavorited = false;
    const auto& favorites = browse::FavoritesManager::getInstance().favorites();
    if (!favorites) {
        return;
    }
    const auto videoId = m_tutorialObj ? m_tutorialObj->video_id() : std::nullopt;
    for (const auto& record : *favorites) {
        if (record && record->video_id() == videoId) {
            showFavorited(true);
            m_isFavorited = true;
            return;
        }
    }
}

void TutorialView::onFavorite()
{
    if (!TutorialApplication::internetConnected()) {
        shell::AlertDialog::showDialog(OFFLINE_FAVORITES_MESSAGE);
        return;
    }
    auto& manager = browse::FavoritesManager::getInstance();
    if (!manager.favorites()) {
        // The store did not load: changing the list now could overwrite favourites that are
        // only unreadable, so nothing changes.
        shell::AlertDialog::showDialog(browse::FavoritesManager::UNREADABLE_MESSAGE);
        return;
    }
    // Looked up again, because the list may have changed since activation. Whether the tap adds or
    // removes follows from the store and not from the icon.
    checkFavorited();
    if (!m_isFavorited) {
        // With its copy when the recording and the thumbnail are both here, in one save;
        // otherwise listed now and the copy stored once they are.
        const std::optional<browse::TutorialCopy> copy = copyForFavorite();
        // Listed without a copy, the tutorial keeps its copy state as it is, and
        // completeFavoriteCopy() can store the copy when the missing part arrives.
        if (manager.addFavorite(m_tutorialObj, copy) && copy) {
            m_copyState = copy->thumbnailFromCanvas ? CopyState::FromCanvas : CopyState::Whole;
        }
        // Asked again and not assumed: if the store did not take the record, the heart stays
        // empty.
        checkFavorited();
        DeviceServices::analytics().logEvent(
            FAVORITED_EVENT, {{VIDEO_ID_PARAMETER, text(m_tutorialObj->video_id())}});
        return;
    }
    manager.removeFavorite(*m_tutorialObj);
    showFavorited(false);
    m_isFavorited = false;
    // What was known about the stored copy no longer holds, so adding the tutorial again starts
    // from Unknown.
    m_copyState = CopyState::Unknown;
}

// Gives a copy with both recording and thumbnail, or nothing. The picture is chosen in a fixed
// order: the downloaded one, the one from the store, and last the finished drawing, but that only
// when the download has failed and the first render is done.
std::optional<browse::TutorialCopy> TutorialView::copyForFavorite() const
{
    // Only the recording of this very tutorial may go with it.
    if (!m_tutorialObj || !m_recordingVideoId || m_recordingVideoId != m_tutorialObj->video_id()) {
        return std::nullopt;
    }
    browse::TutorialCopy copy;
    const QString xmlFile = text(m_tutorialObj->xml_file());
    // A .dra record with no bytes yet also fails the .txt test below and so ends without a copy.
    if (xmlFile.endsWith(QLatin1String(".dra")) && !m_currentByteArray.isEmpty()) {
        copy.recording = m_currentByteArray;
    } else if (xmlFile.endsWith(QLatin1String(".txt"))) {
        copy.recording = m_currentStr;
    } else {
        return std::nullopt;
    }
    if (m_saveObj && !m_saveObj->isNull()) {
        copy.thumbnail = *m_saveObj;
    } else if (m_storedThumbnail) {
        copy.thumbnail = *m_storedThumbnail;
        copy.thumbnailFromCanvas = m_storedThumbnailFromCanvas;
    } else if (m_thumbnailState == ThumbnailState::Failed && m_firstRenderDone && m_tutorial) {
        // The tutorial's own thumbnail will not come: the finished drawing stands in for it.
        const QImage canvas = m_tutorial->renderCanvas();
        if (canvas.isNull()) {
            return std::nullopt;
        }
        // Only ever scaled down: with a limit of 480, a canvas of 960 × 640 would become 480 ×
        // 320, while one 300 wide would keep its size.
        copy.thumbnail = canvas
                             .scaledToWidth(std::min(CANVAS_THUMBNAIL_WIDTH, canvas.width()),
                                            Qt::SmoothTransformation)
                             .convertToFormat(QImage::Format_ARGB32);
        copy.thumbnailFromCanvas = true;
    } else {
        return std::nullopt; // the thumbnail is still on its way
    }
    return copy;
}

// A save that fails leaves m_copyState unchanged, so the next call of completeFavoriteCopy() tries
// again.
void TutorialView::saveTutorial()
{
    const std::optional<browse::TutorialCopy> copy = copyForFavorite();
    if (copy && browse::FavoritesManager::getInstance().saveCopy(*m_tutorialObj, *copy)) {
        m_copyState = copy->thumbnailFromCanvas ? CopyState::FromCanvas : CopyState::Whole;
    }
}

void TutorialView::completeFavoriteCopy()
{
    // A favourite listed before its recording and thumbnail had both arrived (on this screen,
    // or in an earlier run that ended before its copy was stored) gets its copy once they
    // have; a copy whose thumbnail is a picture of the drawing gets the tutorial's own.
    if (!m_isFavorited || m_copyState == CopyState::Whole) {
        return;
    }
    const std::optional<browse::TutorialCopy> copy = copyForFavorite();
    // One canvas picture is not replaced by another; otherwise a call with nothing new to offer
    // would write the store again.
    if (!copy || (copy->thumbnailFromCanvas && m_copyState == CopyState::FromCanvas)) {
        return;
    }
    // Unknown means the state of the stored copy has not been settled in this load, so the store
    // is read before anything is overwritten. A playable copy with its own thumbnail is noted as
    // Whole and nothing is written. One with a canvas picture is replaced only when the tutorial's
    // own thumbnail is at hand. A copy that cannot be played is replaced in either case.
    if (m_copyState == CopyState::Unknown) {
        const auto stored =
            browse::FavoritesManager::getInstance().loadTutorial(text(m_tutorialObj->video_id()));
        const bool playable = stored && (storedBytes(*stored) || storedStr(*stored));
        if (playable && !browse::FavoritesManager::isThumbnailFromCanvas(*stored)) {
            m_copyState = CopyState::Whole;
            return;
        }
        if (playable && copy->thumbnailFromCanvas) {
            m_copyState = CopyState::FromCanvas;
            return;
        }
    }
    saveTutorial();
}

// ---------------------------------------------------------------------------------------------
// Share, controls, back

QString TutorialView::shareLink() const
{
    // Each value goes in as one encoded path segment, whatever characters it holds.
    const auto segment = [](const std::optional<QString>& value) {
        // A slash becomes %2F and a blank %20, so "cats & dogs" goes in as "cats%20%26%20dogs" and
        // cannot split the path or start a query. The encoded text is plain ASCII, which makes
        // fromLatin1() lossless.
        return QString::fromLatin1(QUrl::toPercentEncoding(text(value)));
    };
    // With the id 12 and the title part "red-cat" the link is the site followed by
    // /tutorials/12/red-cat?share=true.
    return TutorialApplication::site() + QStringLiteral("/tutorials/") +
           segment(m_tutorialObj ? m_tutorialObj->video_id() : std::nullopt) + QStringLiteral("/") +
           segment(m_tutorialObj ? m_tutorialObj->title_url() : std::nullopt) +
           QStringLiteral("?share=true");
}

void TutorialView::onShare()
{
    const QString link = shareLink();
    // The share dialog has precedence; the intent, which gets the link without the title, is tried
    // only where the dialog is not supported.
    if (services::ANESocial::isSupported()) {
        services::ShareDialog::showDialog(
            link, [] {}, text(m_tutorialObj ? m_tutorialObj->title() : std::nullopt));
    } else if (services::ShareIntent::isSupported()) {
        // One instance per share; the first one opens the extension's connection.
        services::ShareIntent intent;
        services::ShareIntent::shareText(link);
    }
}

// The bar and the Show button are visible in turn, so that one of them is there to switch back.
// The player is reached through the widget, because m_tutorial is null while the screen is
// inactive.
void TutorialView::showControls(bool show)
{
    m_topBar->setVisible(show);
    m_showButton->setVisible(!show);
    m_tutorialWidget->tutorial().showControls(show);
}

void TutorialView::onBack()
{
    const bool played = m_playedTutorial;
    const QString videoId = text(m_tutorialObj ? m_tutorialObj->video_id() : std::nullopt);
    // A tap that arrives when another view is already the active one must not pop that view.
    if (auto* nav = navigator(); nav && nav->activeView() == this) {
        nav->popView();
    }
    // The navigator may have deleted the screen by now: only locals from here on.
    if (played) {
        if (auto* analytics = availableAnalytics()) {
            // Closes the timed event that tutorialEventHandler() opened at the first play; without
            // a play there is none to close.
            analytics->endTimedEvent(shell::Events::TIMED_PLAY_TUTORIAL, {{ID_PARAMETER, videoId}});
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Busy indicator and player events

void TutorialView::setBusyIndicatorVisible(bool visible)
{
    m_busyIndicator->setVisible(visible);
    if (visible) {
        m_busyIndicator->raise();
    }
}

bool TutorialView::busyIndicatorVisible() const
{
    // isVisibleTo() asks whether the indicator would show if the content did, so the answer also
    // holds while the whole screen is hidden. The cast is there only to call content() from a
    // const method.
    return m_busyIndicator->isVisibleTo(const_cast<TutorialView*>(this)->content());
}

void TutorialView::tutorialEventHandler(const TutorialEvent& event)
{
    if (event.type() == TutorialEvent::ON_PLAY) {
        setBusyIndicatorVisible(false);
        // Only the first play on this screen is logged, together with the start of the timed event
        // that onBack() ends.
        if (!m_playedTutorial) {
            if (auto* analytics = availableAnalytics()) {
                const QVariantMap params{{ID_PARAMETER, text(m_tutorialObj->video_id())}};
                analytics->logEvent(shell::Events::PLAYED_TUTORIAL, params);
                analytics->logTimedEvent(shell::Events::TIMED_PLAY_TUTORIAL, params);
            }
            m_playedTutorial = true;
        }
    } else if (event.type() == TutorialEvent::ON_STEP_DONE) {
        setBusyIndicatorVisible(false);
        // This event comes for a run that stopped at its target, so the tests pick out the first
        // finished render: a recording was handed over, its render has not been noted yet, and no
        // redraw at once is still running.
        if (m_tutorialLoaded && !m_firstRenderDone && m_tutorial &&
            !m_tutorial->isDrawingAtOnce()) {
            // The canvas now shows the whole drawing, not a part of it.
            m_firstRenderDone = true;
            // The finished drawing may be the picture copyForFavorite() was waiting for, when the
            // tutorial's own thumbnail has failed.
            completeFavoriteCopy();
        }
    } else if (event.type() == TutorialEvent::ON_START_PLAY_TOOL) {
        setBusyIndicatorVisible(true);
    }
}

// ---------------------------------------------------------------------------------------------
// Next tutorials

void TutorialView::goPlayList(const PlayListEvent& event)
{
    if (m_listeningPlaylist && m_tutorial && event.type() == PlayListEvent::GO_PLAYLIST) {
        loadPlaylistData();
    }
}

// The reply is only kept by playlistResult(). The previews are made later, when the player calls
// showNextTutorials() at the end of playback.
void TutorialView::loadPlaylistData()
{
    catalogue::CatalogueApi::prepareApiRequest(
        *m_playlistService, TutorialApplication::site(),
        catalogue::CatalogueApi::nextTutorialsParameters(shell::Config::getInstance().apiToken()));
    m_playlistService->send();
}

void TutorialView::playlistResult(const QString& reply)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(reply.toUtf8(), &error);
    // A reply that cannot be parsed is reported and leaves the previous list in place, as a failed
    // request does.
    if (error.error != QJsonParseError::NoError) {
        platform::core::UncaughtError uncaught;
        uncaught.type = QStringLiteral("SyntaxError");
        uncaught.message =
            QStringLiteral("the next-tutorials reply is not JSON: ") + error.errorString();
        uncaught.where = QStringLiteral("playlistResult");
        platform::core::reportUncaughtError(uncaught);
        return;
    }
    // JSON that is no object has no `output`: the list becomes empty like any other.
    QList<catalogue::OutputPtr> list;
    const QJsonValue output =
        document.isObject() ? document.object().value(QStringLiteral("output")) : QJsonValue();
    if (output.isArray()) {
        for (const QJsonValue& item : output.toArray()) {
            list.append(catalogue::Output::fromJson(item.toObject()));
        }
    }
    m_nextTutorials = list;
}

void TutorialView::playlistFault(const QString&)
{
    // The previous list, if any, stays.
}

// Read from the two rows and not from a list of its own, so there is nothing to keep in step when
// previews are added or removed. The first row's come before the second's.
QList<TutorialPreviewImage*> TutorialView::previews() const
{
    QList<TutorialPreviewImage*> result;
    for (QWidget* line : {m_nextTutorialsFirstLine, m_nextTutorialsSecondLine}) {
        result += line->findChildren<TutorialPreviewImage*>(Qt::FindDirectChildrenOnly);
    }
    return result;
}

void TutorialView::showNextTutorials()
{
    if (!m_nextTutorials || m_nextTutorials->isEmpty()) {
        return;
    }
    // Loops over a copy, so rows can change meanwhile. setParent(nullptr) takes a preview out of
    // its row at once; with deleteLater() alone previews() would still find it until the event
    // loop ran. The deletion itself waits, since a callback of the preview may be running.
    for (TutorialPreviewImage* preview : previews()) {
        preview->hide();
        preview->deleteLater();
        preview->setParent(nullptr);
    }
    const int count = std::min<int>(MAX_NEXT_TUTORIALS, m_nextTutorials->size());
    for (int i = 0; i < count; ++i) {
        // The first row is filled before the second: with 3 per line, items 0 to 2 go into the
        // first and those from 3 on into the second.
        QWidget* line =
            i < PREVIEWS_PER_LINE ? m_nextTutorialsFirstLine : m_nextTutorialsSecondLine;
        auto* preview = new TutorialPreviewImage(line);
        preview->setTutorialObject(m_nextTutorials->at(i));
        preview->onTutorialSelected = [this](const catalogue::OutputPtr& record) {
            onTutorialSelected(record);
        };
        auto* layout = static_cast<QHBoxLayout*>(line->layout());
        // Before the closing stretch: with one preview in the row count() is 3, and the next one
        // goes in at 2, behind the first.
        layout->insertWidget(layout->count() - 1, preview);
    }
    // Each end of playback has its own delay; a later end does not put off an earlier one.
    Scheduler::instance().singleShot(NEXT_TUTORIALS_DELAY_MS, this, [this] {
        m_nextTutorialsGroup->setVisible(true);
        m_nextTutorialsGroup->raise();
    });
}

// Changes the tutorial within the same screen. Only the record is replaced in the data, so a
// screen opened from the favourites still looks in the store first and goes to the web when it
// finds no usable copy there.
void TutorialView::onTutorialSelected(const catalogue::OutputPtr& record)
{
    QVariantMap data = this->data().toMap();
    data.insert(TUTORIAL_OBJ, QVariant::fromValue(record));
    setData(data);
    m_nextTutorialsGroup->setVisible(false);
    setBusyIndicatorVisible(true);
    // Called directly, as no navigator signal comes for a change of data; the load it starts makes
    // the previous one stale.
    viewActivateHandler();
}

void TutorialView::closeNextTutorials()
{
    m_nextTutorialsGroup->setVisible(false);
}

// ---------------------------------------------------------------------------------------------
// First-run hints

void TutorialView::afterInitXML()
{
    auto& config = shell::Config::getInstance();
    // handOver() calls this for every recording, but the hints start only until the flag has been
    // cleared by the write below.
    if (config.firstTimeUser()) {
        startHints();
        // The store's write takes a turn of its own: this one already holds the first render's
        // opening slice, and both together would hold up a frame.
        QTimer::singleShot(0, &config, [&config] { config.setFirstTimeUser(false); });
    }
}

void TutorialView::startHints()
{
    // clickAnimationEnd() serves the Play and the Pause step and tells them apart by this flag, so
    // it has to be false when the chain begins.
    m_playingPause = false;
    showFingerStep(1);
}

// Takes steps 1 to 5. The first four show the finger with the table's row step - 1, the fifth
// shows the balloon. Each starts one animation, whose end handler asks for the next step.
void TutorialView::showFingerStep(int step)
{
    m_hintStep = step;
    struct Step {
        int x;
        QString picture;
    };
    if (step == 5) {
        m_fingerImage->setVisible(false);
        m_fingerSource.clear();
        placeBalloon();
        m_balloonGroup->setVisible(true);
        m_balloonGroup->raise();
        m_favoritesAnimation->play();
        return;
    }
    const Step steps[] = {{100, FingerHintPictures::PLAY},
                          {100, FingerHintPictures::PAUSE},
                          {100, FingerHintPictures::NEXT},
                          {200, FingerHintPictures::PREV}};
    const Step& s = steps[step - 1];
    m_fingerSource = s.picture;
    m_fingerImage->setPixmap(fingerPicture(s.picture, m_fingerImage->devicePixelRatioF()));
    m_fingerImage->adjustSize();
    // Fifty pixels above the middle: a content 640 high gives 320 - 50 = 270. One only 80 high
    // would give -10, which becomes 0.
    m_fingerImage->move(s.x, std::max(0, content()->height() / 2 - FINGER_Y_OFFSET / 3));
    m_fingerImage->setVisible(true);
    m_fingerImage->raise();
    if (step <= 2) {
        m_clickAnimation->play();
    } else if (step == 3) {
        m_swipeRightAnimation->setMove(s.x, s.x + SWIPE_DISTANCE);
        m_swipeRightAnimation->play();
    } else {
        // The reverse of step 3: there the finger goes from 100 to 300, here it starts at 200 +
        // 200 = 400 and comes back to 200.
        m_swipeLeftAnimation->setMove(s.x + SWIPE_DISTANCE, s.x);
        m_swipeLeftAnimation->play();
    }
}

// Called after the Play and after the Pause step. The first time the flag is false, is set, and
// step 2 follows; the second time it is cleared again for a later round, and step 3 follows.
void TutorialView::clickAnimationEnd()
{
    m_fingerImage->setVisible(false);
    if (!m_playingPause) {
        m_playingPause = true;
        showFingerStep(2);
    } else {
        m_playingPause = false;
        showFingerStep(3);
    }
}

void TutorialView::swipeRightAnimationEnd()
{
    m_fingerImage->setVisible(false);
    showFingerStep(4);
}

void TutorialView::swipeLeftAnimationEnd()
{
    m_fingerImage->setVisible(false);
    showFingerStep(5);
}

void TutorialView::favoritesAnimationEnd()
{
    m_balloonGroup->setVisible(false);
    // 0 stands for no hint showing. No further step is asked for, so the chain ends here.
    m_hintStep = 0;
}

// May be called when no hint is running. The animations are stopped before the widgets are hidden,
// as an end handler that ran afterwards would bring up the next step.
void TutorialView::stopHints()
{
    for (HintAnimation* animation :
         {m_clickAnimation, m_swipeRightAnimation, m_swipeLeftAnimation, m_favoritesAnimation}) {
        if (animation) {
            animation->stop();
        }
    }
    if (m_fingerImage) {
        m_fingerImage->setVisible(false);
    }
    if (m_balloonGroup) {
        m_balloonGroup->setVisible(false);
    }
    m_hintStep = 0;
    m_fingerSource.clear();
}

} // namespace player
