/*
 * Builds a small button whose icon is painted in code and shared through the application-wide
 * pixmap cache, so later buttons reuse it.
 */
#include "player/SegDel.h"

#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>

namespace player {

SegDel::SegDel(QWidget* parent) : QPushButton(LABEL, parent)
{
    setFixedSize(SIDE, SIDE);
    setIcon(deleteIcon());
    setFocusPolicy(Qt::NoFocus);
}

QIcon SegDel::deleteIcon()
{
    // Drawn once while the app runs: a recording of hundreds of steps makes a button for each.
    static const QString key = QStringLiteral("player.SegDel.delete");
    QPixmap pixmap;
    // The cache may drop entries when full; a miss then simply draws the icon again.
    if (!QPixmapCache::find(key, &pixmap)) {
        pixmap = drawDeleteIcon();
        QPixmapCache::insert(key, pixmap);
    }
    return QIcon(pixmap);
}

QPixmap SegDel::drawDeleteIcon()
{
    QPixmap pixmap(SIDE * 2, SIDE * 2);
    // Set before painting starts: the 44 × 44 pixels are then addressed as 22 × 22 units, sharp on
    // dense screens.
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xd9, 0x3b, 0x3b));
    painter.drawEllipse(QRectF(2, 2, SIDE - 4, SIDE - 4));
    painter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(7.5, 7.5), QPointF(14.5, 14.5));
    painter.drawLine(QPointF(7.5, 14.5), QPointF(14.5, 7.5));
    // Ends painting while the pixmap is still local, so none is returned with an active painter.
    painter.end();
    return pixmap;
}

} // namespace player
