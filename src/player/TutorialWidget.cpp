#include "player/TutorialWidget.h"

#include "player/AlertMax30.h"
#include "player/SegDel.h"
#include "player/StepsItemRenderer.h"
#include "player/Tutorial.h"

#include "platform/display/Container.h"
#include "platform/display/FilterPainter.h"
#include "platform/display/GraphicsRaster.h"
#include "platform/display/Render.h"
#include "platform/display/Shape.h"
#include "platform/ui/GlowEffect.h"
#include "platform/ui/List.h"
#include "platform/ui/PopUpManager.h"
#include "platform/ui/PressFeedback.h"
#include "platform/ui/Slider.h"
#include "platform/ui/SliderSkin.h"
#include "platform/ui/SwipeGesture.h"
#include "platform/ui/TapSwipeRecognizer.h"
#include "shell/AppLook.h"
#include "shell/CustomHSliderSkin.h"
#include "shell/Palette.h"
#include "shell/SkinPictures.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>
#include <cstdint>
#include <optional>

namespace player {

namespace {

// The canvas area: paints the engine's display list, only where it changed. The changes of one
// turn of the event loop (a redraw's slice makes thousands) are asked to be painted as one.
class CanvasArea final : public QWidget {
public:
    CanvasArea(Tutorial& tutorial, QWidget* parent) : QWidget(parent), m_tutorial(tutorial)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        tutorial.view().setChangeListener([this](const QRectF& rect) {
            const bool first = m_changed.isEmpty();
            m_changed |= rect.toAlignedRect().adjusted(-1, -1, 1, 1);
            if (first) {
                QMetaObject::invokeMethod(this, &CanvasArea::askForPaint, Qt::QueuedConnection);
            }
        });
    }
    ~CanvasArea() override { m_tutorial.view().setChangeListener({}); }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.setClipRegion(event->region());
        // The drawing's sheet of paper on the app's desk colour, wherever the controls lie.
        using shell::Palette;
        painter.fillRect(event->rect(), Palette::desk);
        const QRectF sheet = m_tutorial.canvasRect();
        if (!sheet.isEmpty()) {
            painter.fillRect(sheet.adjusted(-1, -1, 1, 1), Palette::line);
            painter.fillRect(sheet, Palette::paper);
        }
        platform::display::render(painter, m_tutorial.view());
        m_tutorial.view().resetDirty();
    }

private:
    void askForPaint()
    {
        update(m_changed);
        m_changed = QRect();
    }

    Tutorial& m_tutorial;
    QRect m_changed;
};

// The seek slider's look: the app's slider skin, and on its track, between the track and the
// thumb, the progress bar (curScroll over baseScroll, the track the skin draws) and the step
// markers.
class PlayerSliderSkin final : public platform::ui::SliderSkin {
public:
    explicit PlayerSliderSkin(const Tutorial& tutorial) : m_tutorial(tutorial) {}

    int trackPreferredHeight() const override { return m_skin.trackPreferredHeight(); }
    void layout(const platform::ui::Slider& slider, QRect& track, QRect& thumb) const override
    {
        m_skin.layout(slider, track, thumb);
        // Room at either end for the markers of the first and the last step.
        track.setLeft(TutorialWidget::MARKER_ROOM);
        track.setRight(slider.width() - TutorialWidget::MARKER_ROOM - 1);
    }
    void drawTrack(QPainter& p, const platform::ui::Slider& slider,
                   const QRect& track) const override
    {
        m_skin.drawTrack(p, slider, track);
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        const double h = Tutorial::CUR_SCROLL_HEIGHT;
        const double top = track.center().y() + 0.5 - h / 2;
        const QRectF curScroll(track.x(), top, track.width() * m_tutorial.progressFraction(), h);
        const qreal r = h / 2;
        p.setPen(Qt::NoPen);
        p.setBrush(shell::Palette::sun);
        p.drawRoundedRect(curScroll.adjusted(1, 1, -1, -1), r - 1, r - 1);
        // The markers are placed 4 to the right of their step's place along the track.
        p.translate(track.x() - 4, top);
        drawMarkers(p);
        p.restore();
    }

private:
    // The markers change only with the step list or the width, while the bar repaints with
    // every tick of the progress: they are drawn once into a picture at the bar's device
    // pixels, each through a raster kept only for the call (a recording of hundreds of steps
    // would otherwise keep hundreds of rasters and draw each on every repaint).
    void drawMarkers(QPainter& p) const
    {
        const platform::display::Container& sprite = m_tutorial.dragScrollSprite();
        const QTransform device = p.deviceTransform();
        if (device.type() > QTransform::TxScale || sprite.numChildren() == 0) {
            platform::display::render(p, sprite);
            return;
        }
        const double wholeX = std::floor(device.dx());
        const double wholeY = std::floor(device.dy());
        const MarkersKey key{sprite.changeCount(), device.m11(), device.m22(), device.dx() - wholeX,
                             device.dy() - wholeY};
        if (!(m_markersKey && *m_markersKey == key)) {
            m_markers = QImage();
            m_markersKey = key;
            const QTransform atFraction(key.scaleX, 0, 0, key.scaleY, key.fractionX, key.fractionY);
            const QRect area =
                atFraction.mapRect(sprite.bounds()).toAlignedRect().adjusted(-2, -2, 2, 2);
            if (!area.isEmpty() && area.width() <= 16384 && area.height() <= 1024) {
                m_markers = QImage(area.size(), QImage::Format_ARGB32_Premultiplied);
                m_markers.fill(Qt::transparent);
                m_markersAt = area.topLeft();
                QPainter strip(&m_markers);
                strip.setTransform(atFraction * QTransform::fromTranslate(-area.x(), -area.y()));
                paintMarkers(strip, sprite);
            }
        }
        if (m_markers.isNull()) {
            platform::display::render(p, sprite);
            return;
        }
        platform::display::drawAtDevicePixels(p, m_markers,
                                              QPoint(int(wholeX), int(wholeY)) + m_markersAt);
    }

    // Each marker from its vectors: for a small shape drawn once that is several times faster
    // than through a raster of its own, to the same pixels within antialiasing's rounding.
    static void paintMarkers(QPainter& strip, const platform::display::Container& sprite)
    {
        for (int i = 0; i < sprite.numChildren(); ++i) {
            const auto child = sprite.getChildAt(i);
            const auto* shape = dynamic_cast<const platform::display::Shape*>(child.get());
            if (!shape || !child->filters().empty()) {
                platform::display::render(strip, *child);
                continue;
            }
            if (!child->visible() || child->alpha() <= 0.0) {
                continue;
            }
            strip.save();
            strip.setTransform(child->transform(), true);
            strip.setOpacity(child->alpha());
            platform::display::paintGraphicsDirect(strip, shape->graphics());
            strip.restore();
        }
    }

    struct MarkersKey {
        std::uint64_t changes;
        double scaleX;
        double scaleY;
        double fractionX;
        double fractionY;
        bool operator==(const MarkersKey&) const = default;
    };

    const Tutorial& m_tutorial;
    shell::CustomHSliderSkin m_skin;
    mutable std::optional<MarkersKey> m_markersKey;
    mutable QImage m_markers;
    mutable QPoint m_markersAt;
};

enum class Glyph { Back, Play, Pause, Forward };

// One play bar button, drawn as a glyph in a disc: Play and Pause larger, in the app's sunny
// yellow, Back and Forward white.
class PlayBarButton final : public QAbstractButton {
public:
    PlayBarButton(Glyph glyph, QWidget* parent) : QAbstractButton(parent), m_glyph(glyph)
    {
        const bool main = glyph == Glyph::Play || glyph == Glyph::Pause;
        const int side = main ? TutorialWidget::MAIN_BUTTON : TutorialWidget::SIDE_BUTTON;
        setFixedSize(side, side);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        using shell::Palette;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool main = m_glyph == Glyph::Play || m_glyph == Glyph::Pause;
        const QRectF disc = QRectF(rect()).adjusted(2, 1, -2, -3);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 60));
        p.drawEllipse(disc.translated(0, 2));
        p.setBrush(main ? Palette::sun : Palette::paper);
        p.setPen(QPen(main ? Palette::sunDark : Palette::line, 1.5));
        p.drawEllipse(disc);
        p.setPen(Qt::NoPen);
        p.setBrush(main ? Palette::ink : Palette::primary);
        const QPointF c = disc.center();
        const double u = disc.width() / 40.0; // glyphs drawn for a 40-wide disc
        QPainterPath path;
        switch (m_glyph) {
        case Glyph::Play:
            path.moveTo(c + QPointF(-5 * u, -9 * u));
            path.lineTo(c + QPointF(10 * u, 0));
            path.lineTo(c + QPointF(-5 * u, 9 * u));
            break;
        case Glyph::Pause:
            path.addRoundedRect(QRectF(c + QPointF(-8 * u, -9 * u), QSizeF(5.5 * u, 18 * u)), u, u);
            path.addRoundedRect(QRectF(c + QPointF(2.5 * u, -9 * u), QSizeF(5.5 * u, 18 * u)), u,
                                u);
            break;
        case Glyph::Back:
            path.addRoundedRect(QRectF(c + QPointF(-9 * u, -8 * u), QSizeF(3.5 * u, 16 * u)), u, u);
            path.moveTo(c + QPointF(8 * u, -8 * u));
            path.lineTo(c + QPointF(-4 * u, 0));
            path.lineTo(c + QPointF(8 * u, 8 * u));
            break;
        case Glyph::Forward:
            path.addRoundedRect(QRectF(c + QPointF(5.5 * u, -8 * u), QSizeF(3.5 * u, 16 * u)), u,
                                u);
            path.moveTo(c + QPointF(-8 * u, -8 * u));
            path.lineTo(c + QPointF(4 * u, 0));
            path.lineTo(c + QPointF(-8 * u, 8 * u));
            break;
        }
        path.closeSubpath();
        p.drawPath(path);
    }

private:
    Glyph m_glyph;
};

// The play bar's background: the bars' blue, a little see-through over the drawing.
class PlayBar final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        using shell::Palette;
        QPainter p(this);
        QLinearGradient playbarBg(0, 0, 0, height());
        QColor top = Palette::primaryLight;
        QColor bottom = Palette::primaryDark;
        top.setAlpha(235);
        bottom.setAlpha(245);
        playbarBg.setColorAt(0, top);
        playbarBg.setColorAt(1, bottom);
        p.fillRect(rect(), playbarBg);
        p.fillRect(QRect(0, 0, width(), 1), QColor(255, 255, 255, 70));
    }
};

// The panel of the engine's BaseLoadering: its progress text in a small box.
class BaseLoaderingPanel final : public QWidget {
public:
    BaseLoaderingPanel(BaseLoadering& model, QWidget* parent)
        : QWidget(parent), m_txtLoading(new QLabel(model.txtLoading(), this))
    {
        setFixedSize(BaseLoadering::WIDTH, BaseLoadering::HEIGHT);
        m_txtLoading->setObjectName(QStringLiteral("txtLoading"));
        m_txtLoading->setTextFormat(Qt::PlainText);
        m_txtLoading->setAlignment(Qt::AlignCenter);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(m_txtLoading);
        connect(&model, &BaseLoadering::propertyChange, this,
                [this, &model] { m_txtLoading->setText(model.txtLoading()); });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 235));
        p.drawRoundedRect(QRectF(rect()), 10, 10);
    }

private:
    QLabel* m_txtLoading;
};

} // namespace

TutorialWidget::TutorialWidget(QWidget* parent)
    : TutorialWidget(drawing::ToolTable::standard(), parent)
{
}

TutorialWidget::TutorialWidget(drawing::ToolTable table, QWidget* parent)
    : QWidget(parent), m_tutorial(new Tutorial(std::move(table), this))
{
    build();
}

TutorialWidget::~TutorialWidget()
{
    if (platform::ui::PopUpManager::isPopUp(m_baseLoaderingPanel)) {
        platform::ui::PopUpManager::removePopUp(m_baseLoaderingPanel);
        delete m_baseLoaderingPanel;
    }
    // The canvas listens on the engine's display list; it goes first.
    delete m_canvas;
    m_canvas = nullptr;
}

void TutorialWidget::build()
{
    m_canvas = new CanvasArea(*m_tutorial, this);
    m_gestures = new platform::ui::TapSwipeRecognizer(m_canvas);
    connect(m_gestures, &platform::ui::TapSwipeRecognizer::tapped, this,
            [this] { m_tutorial->userInteractionLayer_clickHandler(); });
    connect(m_gestures, &platform::ui::TapSwipeRecognizer::swiped, this,
            [this](const platform::ui::SwipeGesture& gesture) {
                m_tutorial->userInteractionLayer_gestureSwipeHandler(gesture.offsetX);
            });

    m_baseList = new QWidget(this);
    m_stepsList = new platform::ui::List(m_baseList);
    m_stepsList->setItemRendererFactory(
        [](QWidget* parent) { return new StepsItemRenderer(parent); });
    m_stepsList->setRowHeight(StepsItemRenderer::ROW_HEIGHT);
    // The chips float over the drawing: no column of the list's own behind them.
    m_stepsList->setFrameShape(QFrame::NoFrame);
    m_stepsList->viewport()->setAutoFillBackground(false);
    m_stepsList->setAttribute(Qt::WA_TranslucentBackground);
    m_stepsList->setStyleSheet(QStringLiteral("background: transparent;"));
    connect(m_stepsList, &platform::ui::List::itemTapped, this, [this](int, const QVariant& item) {
        m_tutorial->stepsList_clickHandler(
            item.toMap().value(QStringLiteral("id")).toString().toInt());
    });

    m_bottomBar = new PlayBar(this);
    m_btnBack = new PlayBarButton(Glyph::Back, m_bottomBar);
    m_btnPlay = new PlayBarButton(Glyph::Play, m_bottomBar);
    m_btnPause = new PlayBarButton(Glyph::Pause, m_bottomBar);
    m_btnForward = new PlayBarButton(Glyph::Forward, m_bottomBar);
    for (QAbstractButton* button : {m_btnBack, m_btnPlay, m_btnPause, m_btnForward}) {
        platform::ui::PressFeedback::attach(button);
    }
    connect(m_btnBack, &QAbstractButton::clicked, this, [this] { m_tutorial->clickBack(); });
    connect(m_btnPlay, &QAbstractButton::clicked, this, [this] { m_tutorial->goPlay(); });
    connect(m_btnPause, &QAbstractButton::clicked, this, [this] { m_tutorial->goPause(); });
    connect(m_btnForward, &QAbstractButton::clicked, this, [this] { m_tutorial->clickForward(); });
    m_glow = new platform::ui::GlowEffect(m_btnPlay, this);
    m_glow->setColor(shell::Palette::sun);

    m_dragScroll = new platform::ui::Slider(m_bottomBar);
    m_dragScroll->setTrackMargins(MARKER_ROOM, MARKER_ROOM);
    m_dragScroll->setThumbImages(shell::SkinPictures::picture(SLIDER_THUMB).image());
    m_dragScroll->setSkin(std::make_unique<PlayerSliderSkin>(*m_tutorial));
    connect(m_dragScroll, &platform::ui::Slider::changed, this,
            [this](const platform::ui::SliderPointer& pointer) {
                m_tutorial->goDragScroll(pointer.x, pointer.trackWidth);
            });

    m_alertMax30 = new AlertMax30(this);
    m_alertMax30->hide();
    m_baseLoaderingPanel = new BaseLoaderingPanel(m_tutorial->baseLoadering(), this);
    m_baseLoaderingPanel->hide();
    connect(&m_tutorial->baseLoadering(), &BaseLoadering::shownChanged, this,
            &TutorialWidget::showBaseLoadering);

    connect(m_tutorial, &Tutorial::viewChanged, this, &TutorialWidget::refreshControls);
    connect(m_tutorial, &Tutorial::stepsChanged, this, &TutorialWidget::refreshSteps);
    connect(m_tutorial, &Tutorial::stepRowSelected, this, [this](int row) {
        m_stepsList->setSelectedIndex(row);
        if (row >= 0) {
            m_stepsList->ensureIndexIsVisible(row);
        }
    });
    connect(m_tutorial, &Tutorial::blinkPlayButton, this, [this] {
        if (!m_glow->isPlaying()) {
            m_glow->play();
        }
    });
    refreshControls();
}

void TutorialWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutControls();
}

void TutorialWidget::setReservedTop(int height)
{
    m_reservedTop = std::max(0, height);
    layoutControls();
}

void TutorialWidget::layoutControls()
{
    const int w = width();
    const int h = height();
    m_canvas->setGeometry(rect());
    // The step list down the right, between the screen's own bar and the play bar.
    const int listTop = m_reservedTop + 8;
    m_baseList->setGeometry(w - LIST_WIDTH - 6, listTop, LIST_WIDTH,
                            std::max(0, h - BAR_HEIGHT - 8 - listTop));
    m_stepsList->setGeometry(m_baseList->rect());
    m_bottomBar->setGeometry(0, h - BAR_HEIGHT, w, BAR_HEIGHT);
    // Two rows: the seek slider over the width less 140, as the step markers are placed, and
    // under it Back, Play or Pause and Forward, centred.
    const int trackLeft = TRACK_MARGIN;
    const int trackWidth = std::max(1, w - 2 * TRACK_MARGIN);
    m_dragScroll->setGeometry(trackLeft - MARKER_ROOM, 0, trackWidth + 2 * MARKER_ROOM,
                              SLIDER_HEIGHT);
    const int buttonsY = SLIDER_HEIGHT;
    const int centre = w / 2;
    m_btnPlay->move(centre - MAIN_BUTTON / 2, buttonsY);
    m_btnPause->move(centre - MAIN_BUTTON / 2, buttonsY);
    const int sideY = buttonsY + (MAIN_BUTTON - SIDE_BUTTON) / 2;
    m_btnBack->move(centre - MAIN_BUTTON / 2 - BUTTON_GAP - SIDE_BUTTON, sideY);
    m_btnForward->move(centre + MAIN_BUTTON / 2 + BUTTON_GAP, sideY);
    m_dragScroll->update();
}

void TutorialWidget::refreshControls()
{
    const Tutorial& t = *m_tutorial;
    m_btnPlay->setVisible(t.btnPlayVisible());
    m_btnPause->setVisible(t.btnPauseVisible());
    m_baseList->setVisible(t.controlsVisible());
    m_bottomBar->setVisible(t.controlsVisible());
    m_dragScroll->setMaximum(t.sliderMaximum());
    m_dragScroll->setValue(t.sliderValue());
    m_dragScroll->update();
}

void TutorialWidget::refreshSteps()
{
    // One per step; those of the last list serve again, as nothing tells them apart.
    const qsizetype steps = m_tutorial->steps().size();
    while (m_segDels.size() > steps) {
        delete m_segDels.takeLast();
    }
    while (m_segDels.size() < steps) {
        auto* button = new SegDel(m_baseList);
        button->hide();
        m_segDels.append(button);
    }
    m_stepsList->setItems(m_tutorial->steps());
    m_stepsList->setSelectedIndex(m_tutorial->selectedStepRow());
    m_dragScroll->update();
}

void TutorialWidget::showBaseLoadering(bool shown)
{
    using platform::ui::PopUpManager;
    if (shown) {
        PopUpManager::addPopUp(m_baseLoaderingPanel, this, true);
        PopUpManager::centerPopUp(m_baseLoaderingPanel);
        m_baseLoaderingPanel->show();
    } else if (PopUpManager::isPopUp(m_baseLoaderingPanel)) {
        PopUpManager::removePopUp(m_baseLoaderingPanel);
        // Kept for the next showing, hidden, as the player's own.
        m_baseLoaderingPanel->setParent(this);
        m_baseLoaderingPanel->hide();
    }
}

QImage TutorialWidget::grabCanvas() const
{
    return m_tutorial->renderView();
}

} // namespace player
