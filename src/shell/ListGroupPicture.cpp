/*
 * Keeps a picture widget stretched over its parent by watching the parent's resize events, and
 * paints the picture into whatever size results.
 */
#include "shell/ListGroupPicture.h"

#include "shell/SkinPictures.h"

#include <QEvent>
#include <QPainter>

namespace shell {

ListGroupPicture::ListGroupPicture(const QString& pictureName, QWidget* parent)
    : QWidget(parent), m_picture(SkinPictures::picture(pictureName))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    if (parent) {
        parent->installEventFilter(this);
        // The filter reports only later resizes, so the present size is taken over here.
        fitParent();
        lower();
    }
}

void ListGroupPicture::fitParent()
{
    setGeometry(parentWidget()->rect());
}

bool ListGroupPicture::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        fitParent();
    }
    // The event is passed on, not consumed, so the parent still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

void ListGroupPicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    m_picture.draw(painter, QRectF(rect()));
}

} // namespace shell
