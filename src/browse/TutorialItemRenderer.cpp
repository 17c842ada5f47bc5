/*
 * Draws one tutorial row and, while the host shows favourites, lets a swipe uncover a delete bar.
 * New data picks the loading or normal state, then fills the texts and finds a picture, which is
 * painted directly on the row rather than held in a label. The bar is governed by m_FLAGSTATE: 2
 * means not yet placed, 0 outside the row or on its way in, 1 fully in. Swipes start the slides,
 * and the end of a slide sets the flag. A row that opens its bar announces this through the
 * application's dispatcher, where the rows listen, so a bar standing open elsewhere slides out.
 */
#include "browse/TutorialItemRenderer.h"

#include "browse/BrowseApplication.h"
#include "browse/BrowseLook.h"
#include "browse/ScrollingEvent.h"
#include "browse/TutorialListHost.h"
#include "catalogue/Output.h"
#include "platform/core/EventDispatcher.h"
#include "platform/net/ImageLoader.h"
#include "platform/ui/BusyIndicator.h"
#include "platform/ui/MoveEffect.h"
#include "platform/ui/ParallelEffect.h"
#include "platform/ui/PressFeedback.h"
#include "platform/ui/TapSwipeRecognizer.h"

#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

namespace browse {

namespace {

constexpr int MARGIN = 10;
constexpr int THUMBNAIL_WIDTH = 112;
constexpr int THUMBNAIL_HEIGHT = 75;
constexpr int ARROW_SIZE = 24;
constexpr int REMOVE_WIDTH = 96;

QString text(const std::optional<QString>& value)
{
    return value.value_or(QString());
}

// "1,248" for a count the catalogue sends as text; other text as it stands.
QString count(const std::optional<QString>& value)
{
    bool ok = false;
    const qlonglong number = text(value).toLongLong(&ok);
    return ok ? QLocale(QLocale::English).toString(number) : text(value);
}

// Absent or empty fields add no part, so no separator is left dangling. Level "Beginner", 1248
// views and no comment count give "Beginner  ·  1,248 views".
QString details(const catalogue::Output& record)
{
    QStringList parts;
    if (!text(record.vid_level()).isEmpty()) {
        parts << text(record.vid_level());
    }
    if (!text(record.total_view()).isEmpty()) {
        parts << count(record.total_view()) + QStringLiteral(" views");
    }
    if (!text(record.total_comment()).isEmpty()) {
        parts << count(record.total_comment()) + QStringLiteral(" comments");
    }
    return parts.join(QStringLiteral("  \u00b7  "));
}

// Falls back from the full name to the user name; with neither, the result is empty rather than a
// lone "by ".
QString author(const catalogue::Output& record)
{
    QString name = text(record.full_name());
    if (name.isEmpty()) {
        name = text(record.user_name());
    }
    return name.isEmpty() ? QString() : QStringLiteral("by ") + name;
}

// The move gets no end position here, so setSlideEnd has to run before each play.
platform::ui::ParallelEffect* makeSlide(QWidget* target, QObject* parent)
{
    auto* group = new platform::ui::ParallelEffect(parent);
    auto* move = new platform::ui::MoveEffect(target);
    move->setDuration(TutorialItemRenderer::SLIDE_DURATION_MS);
    group->addChild(move);
    return group;
}

// An end of 0 lays the bar over the row, and an end of width() puts it just past the right edge.
// It is set anew for each slide because the row's width may have changed since the last one.
void setSlideEnd(platform::ui::ParallelEffect* slide, int x)
{
    for (platform::ui::Effect* child : slide->children()) {
        if (auto* move = qobject_cast<platform::ui::MoveEffect*>(child)) {
            move->setXFrom(std::nullopt);
            move->setXTo(x);
        }
    }
}

} // namespace

TutorialItemRenderer::TutorialItemRenderer(TutorialListHost* host, QWidget* parent)
    : ItemRenderer(parent), m_host(host), m_normalGroup(new QWidget(this)),
      m_loadingGroup(new QWidget(this)),
      m_titleLabel(BrowseLook::makeLabel(17, true, BrowseLook::TEXT, m_normalGroup)),
      m_authorLabel(BrowseLook::makeLabel(14, false, BrowseLook::SECONDARY_TEXT, m_normalGroup)),
      m_detailsLabel(BrowseLook::makeLabel(13, false, BrowseLook::SECONDARY_TEXT, m_normalGroup)),
      m_arrowImage(new QLabel(m_normalGroup)),
      m_busyIndicator(new platform::ui::BusyIndicator(m_loadingGroup)), m_actBar(new QWidget(this)),
      m_removeButton(new QPushButton(m_actBar)), m_wipeEffect(makeSlide(m_actBar, this)),
      m_wipeEffectOut(makeSlide(m_actBar, this)),
      m_thumbnailLoader(new platform::net::ImageLoader(this))
{
    // Promises Qt that paintEvent covers every pixel, so the background is not erased first; the
    // white fill of the whole rect there keeps that promise.
    setAttribute(Qt::WA_OpaquePaintEvent);
    for (QWidget* child :
         {static_cast<QWidget*>(m_titleLabel), static_cast<QWidget*>(m_authorLabel),
          static_cast<QWidget*>(m_detailsLabel), static_cast<QWidget*>(m_arrowImage)}) {
        // Presses on the texts and the arrow fall through to the row, which carries the swipe
        // recogniser and the press feedback. The delete bar is not made transparent, so its button
        // gets its own clicks.
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    m_normalGroup->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_loadingGroup->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_loadingGroup->hide();
    m_arrowImage->setPixmap(
        BrowseLook::icon(BrowseLook::Icon::Arrow, ARROW_SIZE, BrowseLook::LINE));

    // The delete bar waits outside the row until the first left swipe places it.
    m_actBar->setObjectName(QStringLiteral("actBar"));
    m_actBar->setAttribute(Qt::WA_StyledBackground);
    // The id selector confines this background to the bar; a bare rule would also reach the button
    // inside it.
    m_actBar->setStyleSheet(QStringLiteral("#actBar { background: rgba(255,255,255,215); }"));
    m_actBar->hide();
    m_removeButton->setObjectName(QStringLiteral("removeButton"));
    m_removeButton->setText(QStringLiteral("Delete"));
    m_removeButton->setIcon(
        QIcon(BrowseLook::icon(BrowseLook::Icon::Remove, 22, QColor(Qt::white))));
    m_removeButton->setIconSize(QSize(22, 22));
    m_removeButton->setFont(BrowseLook::font(15, true));
    m_removeButton->setFocusPolicy(Qt::NoFocus);
    m_removeButton->setCursor(Qt::PointingHandCursor);
    m_removeButton->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: white; border: none; }")
            .arg(BrowseLook::DELETE.name()));
    platform::ui::PressFeedback::attach(m_removeButton);
    connect(m_removeButton, &QPushButton::clicked, this, &TutorialItemRenderer::onRemove);

    connect(m_thumbnailLoader, &platform::net::ImageLoader::loaded, this,
            [this](const QImage& image) {
                m_thumbnail = QPixmap::fromImage(image);
                update();
            });
    creationCompleteHandler();
}

TutorialItemRenderer::~TutorialItemRenderer()
{
    // The record is shared and may outlive the row, so the row takes its filter off.
    if (m_record) {
        m_record->removeEventFilter(this);
    }
}

void TutorialItemRenderer::creationCompleteHandler()
{
    // Swipes come from the finger or the mouse alike.
    auto* gestures = new platform::ui::TapSwipeRecognizer(this);
    // This recogniser is there for swipes alone.
    gestures->setTapEnabled(false);
    connect(gestures, &platform::ui::TapSwipeRecognizer::swiped, this,
            &TutorialItemRenderer::onSwipe);
    // Each row listens for the announcement, including the ones it sends itself.
    BrowseApplication::current().dispatcher().addEventListener(
        ScrollingEvent::SCROLLING_STARTED, this, [this](const QVariant&) { onScrollAgain(); });
    connect(m_wipeEffect, &platform::ui::Effect::effectEnd, this,
            &TutorialItemRenderer::onEffectEnd);
    connect(m_wipeEffectOut, &platform::ui::Effect::effectEnd, this,
            &TutorialItemRenderer::onEffetEndOut);
    platform::ui::PressFeedback::attach(this);
}

// Handles both a new record and the same one handed over again. For the same record the picture
// and any running load are kept, while state and texts are refreshed. Data without a record leaves
// the row as it was.
void TutorialItemRenderer::dataChanged()
{
    const auto record = data().value<catalogue::OutputPtr>();
    if (!record) {
        return;
    }
    if (record != m_record) {
        if (m_record) {
            m_record->removeEventFilter(this);
        }
        m_record = record;
        // A picture set on the record later (the tutorial screen's thumbnail) reaches the row.
        m_record->installEventFilter(this);
        m_thumbnail = QPixmap();
        m_thumbnailUrl.clear();
        // A picture still loading for the previous record would otherwise arrive in a row that now
        // shows another one.
        m_thumbnailLoader->cancel();
    }
    // The state must be set first, because showRecord does nothing while the row is loading.
    setCurrentState(m_record->isLoading() ? STATE_LOADING : STATE_NORMAL);
    showRecord();
}

void TutorialItemRenderer::setCurrentState(const QString& state)
{
    m_currentState = state;
    const bool loading = state == STATE_LOADING;
    m_loadingGroup->setVisible(loading);
    m_normalGroup->setVisible(!loading);
    // The groups repaint themselves, but the thumbnail is drawn by the row's own paintEvent and
    // depends on the state.
    update();
}

void TutorialItemRenderer::showRecord()
{
    if (m_currentState == STATE_LOADING) {
        return;
    }
    // Long texts are cut short to the row's width.
    BrowseLook::setElidedText(m_titleLabel, text(m_record->title()));
    BrowseLook::setElidedText(m_authorLabel, author(*m_record));
    BrowseLook::setElidedText(m_detailsLabel, details(*m_record));
    showThumbnail();
}

// A picture held on the record wins over its image path, and THUMBNAIL_BITMAP_DATA is tried before
// THUMBNAIL_BITMAP. Only when neither holds an image is the path considered.
void TutorialItemRenderer::showThumbnail()
{
    for (const char* name : {THUMBNAIL_BITMAP_DATA, THUMBNAIL_BITMAP}) {
        const QImage picture = m_record->property(name).value<QImage>();
        if (!picture.isNull()) {
            // A download finishing later would replace the picture taken from the record.
            m_thumbnailLoader->cancel();
            m_thumbnail = QPixmap::fromImage(picture);
            update();
            return;
        }
    }
    const QString path = text(m_record->image_path());
    // Repeated calls for one path neither restart the load nor blank a picture already shown.
    // After a change of record the remembered path is empty, so a record without a path also ends
    // here, with no picture.
    if (path == m_thumbnailUrl) {
        return;
    }
    m_thumbnailUrl = path;
    m_thumbnail = QPixmap();
    const QUrl url(path);
    // A path with another scheme, or with none, starts no load and leaves the thumbnail null.
    if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) {
        m_thumbnailLoader->load(url);
    }
    update();
}

bool TutorialItemRenderer::eventFilter(QObject* watched, QEvent* event)
{
    // Qt sends this event when a property not declared in the class is set, which is how a late
    // picture is noticed. During loading it is ignored, since dataChanged looks for the picture
    // when the row turns normal.
    if (m_record && watched == m_record.get() && event->type() == QEvent::DynamicPropertyChange &&
        m_currentState == STATE_NORMAL) {
        showThumbnail();
    }
    // The event is not consumed, so the record still receives it.
    return false;
}

// An offsetX of -1 is a left swipe and brings the bar in; every other swipe sends it out, provided
// it is fully in. Without a host, or outside the favourites, swipes have no effect.
void TutorialItemRenderer::onSwipe(const platform::ui::SwipeGesture& gesture)
{
    if (!m_host || !m_host->isShowingFavorites()) {
        return;
    }
    if (gesture.offsetX == -1) {
        if (m_FLAGSTATE == 2) {
            // The bar starts just outside the right edge: in a row 320 wide it stands at x = 320
            // and then slides to 0.
            m_actBar->setGeometry(width(), 0, width(), height());
            m_actBar->show();
            m_actBar->raise();
            // Its slide-in starts once the bar is in place, on the next turn of the loop.
            QTimer::singleShot(0, this, &TutorialItemRenderer::onItemComplete);
            // From now on the bar counts as placed, so later left swipes skip this branch and
            // start the slide at once.
            m_FLAGSTATE = 0;
        } else {
            setSlideEnd(m_wipeEffect, 0);
            m_wipeEffect->play();
        }
        dispatchScrollingStarted();
        return;
    }
    if (m_FLAGSTATE == 1) {
        setSlideEnd(m_wipeEffectOut, width());
        m_wipeEffectOut->play();
    }
}

void TutorialItemRenderer::dispatchScrollingStarted()
{
    BrowseApplication::current().dispatcher().dispatchEvent(
        ScrollingEvent::SCROLLING_STARTED,
        QVariant::fromValue(ScrollingEvent(ScrollingEvent::SCROLLING_STARTED)));
}

void TutorialItemRenderer::onItemComplete()
{
    setSlideEnd(m_wipeEffect, 0);
    m_wipeEffect->play();
}

// The flag turns 1 at the end of the slide, not at its start. While the bar is still coming in,
// the row's own scrolling announcement therefore does not send it out again.
void TutorialItemRenderer::onEffectEnd()
{
    m_FLAGSTATE = 1;
}

// Back to 0 rather than 2: the bar keeps its place outside the row, and the next left swipe only
// has to slide it.
void TutorialItemRenderer::onEffetEndOut()
{
    m_FLAGSTATE = 0;
}

// Rows whose bar is not fully in ignore the announcement.
void TutorialItemRenderer::onScrollAgain()
{
    if (m_FLAGSTATE == 1) {
        setSlideEnd(m_wipeEffectOut, width());
        m_wipeEffectOut->play();
    }
}

// The row itself removes nothing; it hands its record to the host, which must still be showing
// favourites at the time of the tap.
void TutorialItemRenderer::onRemove()
{
    // The button took the tap, so the list never sees it and opens nothing.
    if (m_host && m_host->isShowingFavorites() && m_record) {
        m_host->deleteFavoriteItem(m_record);
    }
}

void TutorialItemRenderer::resizeEvent(QResizeEvent*)
{
    layoutChildren();
}

void TutorialItemRenderer::layoutChildren()
{
    const int w = width();
    const int h = height();
    m_normalGroup->setGeometry(0, 0, w, h);
    m_loadingGroup->setGeometry(0, 0, w, h);
    const int textX = MARGIN + THUMBNAIL_WIDTH + 12;
    // The text column runs from the thumbnail to the arrow, with a margin before and after the
    // arrow. At a width of 320 it starts at 10 + 112 + 12 = 134 and is 320 - 134 - 24 - 20 = 142
    // wide. A very narrow row gives 0, never a negative width.
    const int textWidth = std::max(0, w - textX - ARROW_SIZE - 2 * MARGIN);
    m_titleLabel->setGeometry(textX, 12, textWidth, 24);
    m_authorLabel->setGeometry(textX, 38, textWidth, 20);
    m_detailsLabel->setGeometry(textX, 60, textWidth, 20);
    for (QLabel* label : {m_titleLabel, m_authorLabel, m_detailsLabel}) {
        // Runs after the labels have their new geometry, since the cut depends on the width.
        BrowseLook::elide(label);
    }
    m_arrowImage->setGeometry(w - MARGIN - ARROW_SIZE, (h - ARROW_SIZE) / 2, ARROW_SIZE,
                              ARROW_SIZE);
    const QSize busy = m_busyIndicator->sizeHint();
    m_busyIndicator->setGeometry((w - busy.width()) / 2, (h - busy.height()) / 2, busy.width(),
                                 busy.height());
    // A bar at rest follows the row's new size, at 0 when open and at the right edge when out.
    // During a slide the effect controls the position, and a bar not yet placed gets its geometry
    // at the first left swipe.
    if (m_FLAGSTATE != 2 && !m_wipeEffect->isPlaying() && !m_wipeEffectOut->isPlaying()) {
        m_actBar->setGeometry(m_FLAGSTATE == 1 ? 0 : w, 0, w, h);
    }
    // These are coordinates within the bar, so the button sits at the row's right end once the bar
    // is at 0; at a width of 320 it starts at x = 224.
    m_removeButton->setGeometry(w - REMOVE_WIDTH, 0, REMOVE_WIDTH, h);
}

void TutorialItemRenderer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (m_currentState == STATE_NORMAL) {
        // Centred vertically: a row 95 high puts the 75 high picture at y = 10. While loading, no
        // picture is drawn.
        const QRect picture(MARGIN, (height() - THUMBNAIL_HEIGHT) / 2, THUMBNAIL_WIDTH,
                            THUMBNAIL_HEIGHT);
        BrowseLook::paintThumbnail(painter, picture, m_thumbnail);
    }
    // The separator takes the bottom pixel line and is drawn in both states, after the white fill
    // that would otherwise cover it.
    painter.fillRect(QRect(0, height() - 1, width(), 1), BrowseLook::LINE);
}

} // namespace browse
