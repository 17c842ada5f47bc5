#include "player/TutorialWidget.h"

#include "player/AlertMax30.h"
#include "player/SegDel.h"
#include "player/StepsItemRenderer.h"
#include "player/Tutorial.h"

#include "platform/display/Render.h"
#include "platform/ui/GlowEffect.h"
#include "platform/ui/List.h"
#include "platform/ui/PopUpManager.h"
#include "platform/ui/PressFeedback.h"
#include "platform/ui/Slider.h"
#include "platform/ui/SwipeGesture.h"
#include "platform/ui/TapSwipeRecognizer.h"

#include <QAbstractButton>
#include <QLabel>
#include <QVBoxLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace player {

namespace {

// The canvas area: paints the engine's display list, only where it changed.
class CanvasArea final : public QWidget {
public:
    CanvasArea(Tutorial& tutorial, QWidget* parent) : QWidget(parent), m_tutorial(tutorial)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        tutorial.view().setChangeListener(
            [this](const QRectF& rect) { update(rect.toAlignedRect().adjusted(-1, -1, 1, 1)); });
    }
    ~CanvasArea() override { m_tutorial.view().setChangeListener({}); }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.setClipRegion(event->region());
        painter.fillRect(event->rect(), Qt::white);
        platform::display::render(painter, m_tutorial.view());
        m_tutorial.view().resetDirty();
    }

private:
    Tutorial& m_tutorial;
};

// The progress bar over the slider's track and the step markers above it.
class ProgressStrip final : public QWidget {
public:
    ProgressStrip(Tutorial& tutorial, QWidget* parent) : QWidget(parent), m_tutorial(tutorial)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    double trackLeft = 0;
    double trackWidth = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double h = Tutorial::CUR_SCROLL_HEIGHT;
        const double top = (height() - h) / 2;
        // The slider's track and the progress bar over it.
        const QRectF baseScroll(trackLeft, top, trackWidth, h);
        const QRectF curScroll(trackLeft, top, trackWidth * m_tutorial.progressFraction(), h);
        p.fillRect(baseScroll, QColor(0, 0, 0, 60));
        p.fillRect(curScroll, QColor(255, 170, 40));
        p.translate(trackLeft - 4, top);
        platform::display::render(p, m_tutorial.dragScrollSprite());
    }

private:
    Tutorial& m_tutorial;
};

enum class Glyph { Back, Play, Pause, Forward };

// One play bar button, drawn as a glyph in a disc.
class PlayBarButton final : public QAbstractButton {
public:
    PlayBarButton(Glyph glyph, QWidget* parent) : QAbstractButton(parent), m_glyph(glyph)
    {
        setFixedSize(36, 36);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(250, 250, 250));
        p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        p.setBrush(QColor(60, 60, 60));
        const double c = width() / 2.0;
        QPainterPath path;
        switch (m_glyph) {
        case Glyph::Play:
            path.moveTo(c - 5, c - 8);
            path.lineTo(c + 8, c);
            path.lineTo(c - 5, c + 8);
            break;
        case Glyph::Pause:
            path.addRect(c - 7, c - 8, 5, 16);
            path.addRect(c + 2, c - 8, 5, 16);
            break;
        case Glyph::Back:
            path.addRect(c - 8, c - 8, 3, 16);
            path.moveTo(c + 7, c - 8);
            path.lineTo(c - 4, c);
            path.lineTo(c + 7, c + 8);
            break;
        case Glyph::Forward:
            path.addRect(c + 5, c - 8, 3, 16);
            path.moveTo(c - 7, c - 8);
            path.lineTo(c + 4, c);
            path.lineTo(c - 7, c + 8);
            break;
        }
        path.closeSubpath();
        p.drawPath(path);
    }

private:
    Glyph m_glyph;
};

// The play bar's background.
class PlayBar final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const QColor playbarBg(30, 30, 30, 170);
        p.fillRect(rect(), playbarBg);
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
    m_glow->setColor(QColor(255, 220, 120));

    m_progressStrip = new ProgressStrip(*m_tutorial, m_bottomBar);
    m_dragScroll = new platform::ui::Slider(m_bottomBar);
    m_dragScroll->setTrackMargins(0, 0);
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

void TutorialWidget::layoutControls()
{
    const int w = width();
    const int h = height();
    m_canvas->setGeometry(rect());
    m_baseList->setGeometry(w - LIST_WIDTH - 4, 8, LIST_WIDTH, std::max(0, h - BAR_HEIGHT - 16));
    m_stepsList->setGeometry(m_baseList->rect());
    m_bottomBar->setGeometry(0, h - BAR_HEIGHT, w, BAR_HEIGHT);
    m_btnBack->move(5, 12);
    m_btnPlay->move(45, 12);
    m_btnPause->move(45, 12);
    m_btnForward->move(85, 12);
    // The track spans the width less 140, as the step markers are placed.
    const int trackLeft = 125;
    const int trackWidth = std::max(1, w - 140);
    m_dragScroll->setGeometry(trackLeft, 28, trackWidth, 28);
    m_progressStrip->setGeometry(0, 4, w, 22);
    auto* strip = static_cast<ProgressStrip*>(m_progressStrip);
    const QRect track = m_dragScroll->trackRect();
    strip->trackLeft = trackLeft + track.x();
    strip->trackWidth = track.width();
    m_progressStrip->update();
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
    m_progressStrip->update();
}

void TutorialWidget::refreshSteps()
{
    qDeleteAll(m_segDels);
    m_segDels.clear();
    for (qsizetype i = 0; i < m_tutorial->steps().size(); ++i) {
        auto* button = new SegDel(m_baseList);
        button->hide();
        m_segDels.append(button);
    }
    m_stepsList->setItems(m_tutorial->steps());
    m_stepsList->setSelectedIndex(m_tutorial->selectedStepRow());
    m_progressStrip->update();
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
