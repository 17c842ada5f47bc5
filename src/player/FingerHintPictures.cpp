#include "player/FingerHintPictures.h"

#include "shell/Palette.h"

#include <QPainter>
#include <QPainterPath>

namespace player {

namespace {

const QColor kSkin(0xff, 0xd8, 0xb0);
const QColor kSkinShade(0xf2, 0xbf, 0x92);
const QColor kOutline(0x5a, 0x3e, 0x2b);
const QColor kMark(0xff, 0xff, 0xff);
const QColor kMarkShadow = shell::Palette::primary;

QPen outline(qreal width = 3)
{
    return QPen(kOutline, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A pointing hand, seen from the back: the index finger stands up at the left edge of the fist,
// right beside the thumb; the other three fingers are curled into the fist, their knuckles
// showing along its top. The fingertip is at about (54, 26).
void drawHand(QPainter& p)
{
    // The sleeve's cuff.
    p.setPen(outline());
    p.setBrush(shell::Palette::primary);
    p.drawRoundedRect(QRectF(50, 100, 42, 22), 6, 6);
    // The fist.
    p.setBrush(kSkin);
    p.drawRoundedRect(QRectF(44, 56, 48, 50), 15, 15);
    // The three curled fingers, each a knuckle over the fist's top.
    for (int i = 0; i < 3; ++i) {
        const qreal x = 60 + i * 11;
        p.drawRoundedRect(QRectF(x, 58 + i * 1.5, 13, 20), 6.5, 6.5);
    }
    // Their folds.
    p.setPen(outline(2));
    for (int i = 0; i < 3; ++i) {
        const qreal x = 61 + i * 11;
        p.drawLine(QPointF(x + 2, 84 + i), QPointF(x + 10, 84 + i));
    }
    // The thumb, lying up along the index finger's left side.
    p.setPen(outline());
    p.setBrush(kSkin);
    QPainterPath thumb;
    thumb.moveTo(48, 98);
    thumb.cubicTo(36, 94, 28, 82, 31, 70);
    thumb.cubicTo(33, 62, 42, 60, 46, 68);
    thumb.lineTo(50, 80);
    p.drawPath(thumb);
    // The index finger, pointing up.
    p.setBrush(kSkin);
    p.drawRoundedRect(QRectF(45, 20, 18, 62), 9, 9);
    p.setPen(outline(1.5));
    p.drawLine(QPointF(49, 52), QPointF(59, 52));
    // Its nail.
    p.setPen(outline(2));
    p.setBrush(QColor(0xff, 0xee, 0xdd));
    p.drawRoundedRect(QRectF(49, 23, 10, 10), 4, 4);
    // A touch of shade where the thumb meets the fist.
    p.setPen(Qt::NoPen);
    p.setBrush(kSkinShade);
    p.drawEllipse(QPointF(52, 92), 4, 3);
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

QImage FingerHintPictures::draw(const QString& path, int density)
{
    if (!paths().contains(path) || density < 1) {
        return {};
    }
    QImage image(SIZE * density, SIZE * density, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(density, density);

    if (path == PLAY) {
        // Tap rings around the fingertip.
        p.setBrush(Qt::NoBrush);
        for (int pass = 0; pass < 2; ++pass) {
            if (pass == 0) {
                markPen(p, 3);
            } else {
                p.setPen(QPen(kMark, 3));
            }
            p.drawEllipse(QPointF(54, 27), 17, 17);
            p.drawEllipse(QPointF(54, 27), 25, 25);
        }
        // A small play triangle.
        p.setPen(QPen(kMarkShadow, 2));
        p.setBrush(kMark);
        p.drawPolygon(QPolygonF({QPointF(96, 16), QPointF(96, 40), QPointF(116, 28)}));
    } else if (path == PAUSE) {
        p.setBrush(Qt::NoBrush);
        for (int pass = 0; pass < 2; ++pass) {
            if (pass == 0) {
                markPen(p, 3);
            } else {
                p.setPen(QPen(kMark, 3));
            }
            p.drawEllipse(QPointF(54, 27), 17, 17);
        }
        p.setPen(QPen(kMarkShadow, 2));
        p.setBrush(kMark);
        p.drawRoundedRect(QRectF(96, 15, 7, 26), 2, 2);
        p.drawRoundedRect(QRectF(108, 15, 7, 26), 2, 2);
    } else {
        drawArrow(p, path == NEXT);
    }
    drawHand(p);
    p.end();
    image.setDevicePixelRatio(density);
    return image;
}

QString FingerHintPictures::fileAt(const QString& path, int density)
{
    if (density < 2 || !path.endsWith(QLatin1String(".png"))) {
        return path;
    }
    return path.chopped(4) + QStringLiteral("@2x.png");
}

} // namespace player
