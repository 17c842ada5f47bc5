/*
 * Shows one tutorial's thumbnail in a frame and reports a tap on it. A new record cancels the old
 * picture, puts the title up and starts loading the image, which replaces the title when it
 * arrives. Taps are caught by an event filter on the label that holds the picture.
 */
#include "player/TutorialPreviewImage.h"

#include "catalogue/Output.h"
#include "platform/net/ImageLoader.h"
#include "platform/ui/PressFeedback.h"
#include "shell/AppLook.h"
#include "shell/Palette.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QUrl>

namespace player {

TutorialPreviewImage::TutorialPreviewImage(QWidget* parent)
    : QWidget(parent), m_tutorialImage(new QLabel(this)),
      m_loader(new platform::net::ImageLoader(this))
{
    setFixedSize(WIDTH, HEIGHT);
    // Three pixels on each side are left for the frame drawn in paintEvent(): the label is 124 ×
    // 69 inside 130 × 75.
    m_tutorialImage->setGeometry(3, 3, WIDTH - 6, HEIGHT - 6);
    m_tutorialImage->setAlignment(Qt::AlignCenter);
    // The title is data: as plain text, one with angle brackets is shown as it stands and not
    // rendered as markup.
    m_tutorialImage->setTextFormat(Qt::PlainText);
    m_tutorialImage->setWordWrap(true);
    m_tutorialImage->setFont(shell::AppLook::font(shell::AppLook::SMALL_SIZE, true));
    m_tutorialImage->setStyleSheet(
        QStringLiteral("background: %1; color: %2; padding: 4px;")
            .arg(shell::Palette::desk.name(), shell::Palette::ink.name()));
    m_tutorialImage->installEventFilter(this);
    platform::ui::PressFeedback::attach(m_tutorialImage);
    connect(m_loader, &platform::net::ImageLoader::loaded, this, [this](const QImage& image) {
        // Scaled for the screen's pixels, so that the thumbnail stays crisp on a dense one.
        const qreal density = m_tutorialImage->devicePixelRatioF();
        // At a density of 2 the 124 × 69 label asks for up to 248 × 138 pixels; the ratio set
        // below brings the picture back to the label's logical size.
        QPixmap picture = QPixmap::fromImage(image).scaled(
            m_tutorialImage->size() * density, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        picture.setDevicePixelRatio(density);
        m_tutorialImage->setPixmap(picture);
    });
}

TutorialPreviewImage::~TutorialPreviewImage() = default;

void TutorialPreviewImage::setTutorialObject(const catalogue::OutputPtr& record)
{
    if (record == m_tutorialObject) {
        return;
    }
    const catalogue::OutputPtr old = m_tutorialObject;
    m_tutorialObject = record;
    loadImage();
    emit propertyChange(platform::core::PropertyChangeEvent{
        platform::core::PropertyChangeEvent::PROPERTY_CHANGE, TUTORIAL_OBJECT,
        QVariant::fromValue(old), QVariant::fromValue(record)});
}

void TutorialPreviewImage::loadImage()
{
    // Without this a picture still under way for the previous record could land on the new one.
    m_loader->cancel();
    m_tutorialImage->clear();
    if (!m_tutorialObject) {
        return;
    }
    // Until the picture arrives (or when it cannot), the title stands in for it.
    m_tutorialImage->setText(m_tutorialObject->title().value_or(QString()));
    const QString path = m_tutorialObject->image_path().value_or(QString());
    if (!path.isEmpty()) {
        m_loader->load(QUrl(path));
    }
}

void TutorialPreviewImage::tutorialImage_clickHandler()
{
    if (onTutorialSelected) {
        // The callback may rebuild the rows and so delete this preview: copy first.
        const auto callback = onTutorialSelected;
        const catalogue::OutputPtr record = m_tutorialObject;
        callback(record);
    }
}

void TutorialPreviewImage::paintEvent(QPaintEvent*)
{
    // A frame around the thumbnail, as a print pinned on the card.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(shell::Palette::line, 1));
    painter.setBrush(shell::Palette::paper);
    // Half a pixel in, so that the one-pixel line falls on whole pixels and is not cut at the
    // edge.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
}

bool TutorialPreviewImage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_tutorialImage && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // As with a button, a press that is dragged off the thumbnail before the release does not
        // count.
        if (mouse->button() == Qt::LeftButton &&
            m_tutorialImage->rect().contains(mouse->position().toPoint())) {
            tutorialImage_clickHandler();
            // No member is touched from here on, as the callback may have deleted this preview.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace player
