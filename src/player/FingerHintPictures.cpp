#include "player/FingerHintPictures.h"

#include <QPainter>
#include <QPainterPath>

namespace player {

namespace {

const QColor kSkin(0xff, 0xd8, 0xb0);
const QColor kOutline(0x5a, 0x3e, 0x2b);
const QColor kMark(0xff, 0xff, 0xff);
const QColor kMarkShadow(0x2f, 0x80, 0xd1);

void drawHand(QPainter& p)
{
    p.setPen(QPen(kOutline, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(kSkin);
    // Palm and folded fingers.
    p.drawRoundedRect(QRectF(38, 62, 46, 44), 16, 16);
    // Index finger pointing up, its tip at about (56, 30).
    p.drawRoundedRect(QRectF(46, 24, 18, 52), 9, 9);
    // Thumb.
    QPainterPath thumb;
    thumb.moveTo(40, 78);
    thumb.cubicTo(26, 70, 22, 84, 34, 92);
    thumb.lineTo(42, 96);
    p.drawPath(thumb);
    // Nail.
    p.setPen(QPen(kOutline, 2));
    p.setBrush(QColor(0xff, 0xee, 0xdd));
    p.drawRoundedRect(QRectF(50, 27, 10, 9), 4, 4);
}

void markPen(QPainter& p, double width)
{
    p.setPen(QPen(kMarkShadow, width + 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

void drawArrow(QPainter& p, bool right)
{
    const double y = 14;
    const double from = right ? 20 : 100;
    const double to = right ? 100 : 20;
    const double head = right ? -12 : 12;
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 0) {
            markPen(p, 5);
        } else {
            p.setPen(QPen(kMark, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        }
        p.drawLine(QPointF(from, y), QPointF(to, y));
        p.drawLine(QPointF(to, y), QPointF(to + head, y - 9));
        p.drawLine(QPointF(to, y), QPointF(to + head, y + 9));
    }
}

} // namespace

QImage FingerHintPictures::draw(const QString& path)
{
    if (!paths().contains(path)) {
        return {};
    }
    QImage image(SIZE, SIZE, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    if (path == PLAY) {
        // Tap rings around the fingertip.
        p.setBrush(Qt::NoBrush);
        for (int pass = 0; pass < 2; ++pass) {
            if (pass == 0) {
                markPen(p, 3);
            } else {
                p.setPen(QPen(kMark, 3));
            }
            p.drawEllipse(QPointF(55, 28), 20, 20);
            p.drawEllipse(QPointF(55, 28), 30, 30);
        }
        // A small play triangle.
        p.setPen(QPen(kMarkShadow, 2));
        p.setBrush(kMark);
        p.drawPolygon(QPolygonF({QPointF(92, 70), QPointF(92, 94), QPointF(112, 82)}));
    } else if (path == PAUSE) {
        p.setBrush(Qt::NoBrush);
        for (int pass = 0; pass < 2; ++pass) {
            if (pass == 0) {
                markPen(p, 3);
            } else {
                p.setPen(QPen(kMark, 3));
            }
            p.drawEllipse(QPointF(55, 28), 20, 20);
        }
        p.setPen(QPen(kMarkShadow, 2));
        p.setBrush(kMark);
        p.drawRoundedRect(QRectF(92, 68, 7, 26), 2, 2);
        p.drawRoundedRect(QRectF(104, 68, 7, 26), 2, 2);
    } else {
        drawArrow(p, path == NEXT);
    }
    drawHand(p);
    p.end();
    return image;
}

} // namespace player
