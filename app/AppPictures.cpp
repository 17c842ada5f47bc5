/*
 * Paints the category icons and launch images with QPainter. A caller takes a path from paths()
 * and gives it to draw(), which finds the icon name or launch size behind it and passes that to
 * drawCategoryIcon or drawLaunchImage. An icon is a coloured tile with a mainly white sign on top,
 * both looked up by name in one table. The sign functions work in the pixels of a 64 by 64 tile
 * and set their own pen and brush, while launch images scale with the size asked for.
 */
#include "app/AppPictures.h"

#include "app/DynamicSplashScreenImage.h"
#include "browse/SideMenuView.h"
#include "platform/display/TextFormat.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <functional>

namespace shell {

namespace {

constexpr qreal S = AppPictures::ICON_SIZE;

QPen stroke(qreal width = 5)
{
    return QPen(Qt::white, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Vertices alternate between the two radii, starting at the top since y grows downwards and the
// angle starts at -90 degrees. Five points give ten vertices 36 degrees apart; four give eight, 45
// degrees apart.
QPolygonF star(QPointF centre, qreal outer, qreal inner, int points = 5)
{
    QPolygonF polygon;
    for (int i = 0; i < 2 * points; ++i) {
        const qreal angle = -M_PI / 2 + i * M_PI / points;
        const qreal r = i % 2 == 0 ? outer : inner;
        polygon << centre + QPointF(r * std::cos(angle), r * std::sin(angle));
    }
    return polygon;
}

void drawAll(QPainter& p, const QColor&)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 2; ++column) {
            p.drawRoundedRect(QRectF(15 + column * 18, 15 + row * 18, 15, 15), 4, 4);
        }
    }
}

void drawManga(QPainter& p, const QColor& tile)
{
    QPainterPath eye;
    eye.moveTo(10, 34);
    eye.quadTo(32, 8, 54, 34);
    eye.quadTo(32, 54, 10, 34);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(eye);
    // A darker shade of the tile keeps the iris in the icon's own hue. The white highlights have
    // to come after it, or it would cover them.
    p.setBrush(tile.darker(160));
    p.drawEllipse(QPointF(32, 33), 11, 11);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(36, 29), 4, 4);
    p.drawEllipse(QPointF(28, 37), 2, 2);
    p.setPen(stroke(4));
    p.drawLine(QPointF(14, 22), QPointF(10, 16));
    p.drawLine(QPointF(24, 16), QPointF(22, 10));
    p.drawLine(QPointF(36, 15), QPointF(37, 9));
}

void drawCartoons(QPainter& p, const QColor& tile)
{
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(9, 12, 46, 30), 12, 12);
    QPainterPath tail;
    tail.moveTo(20, 40);
    tail.lineTo(16, 53);
    tail.lineTo(30, 41);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // The tail starts at y 40, inside the bubble that ends at 42. Uniting them gives one outline;
    // as two subpaths of one path, the overlap would be left unfilled by the default odd-even
    // rule.
    p.drawPath(bubble.united(tail));
    p.setBrush(tile.darker(140));
    for (int i = 0; i < 3; ++i) {
        p.drawEllipse(QPointF(22 + i * 10, 27), 3.5, 3.5);
    }
}

void drawAnimals(QPainter& p, const QColor&)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(32, 40), 12, 10);
    p.drawEllipse(QPointF(16, 28), 5.5, 7);
    p.drawEllipse(QPointF(25, 18), 5.5, 7);
    p.drawEllipse(QPointF(39, 18), 5.5, 7);
    p.drawEllipse(QPointF(48, 28), 5.5, 7);
}

void drawFantasy(QPainter& p, const QColor&)
{
    p.setPen(stroke(5));
    p.drawLine(QPointF(14, 52), QPointF(34, 32));
    // The pen goes off again so that the stars keep their given radii instead of growing by half
    // the stroke's width.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPolygon(star(QPointF(40, 24), 14, 6));
    p.drawPolygon(star(QPointF(16, 18), 5, 2, 4));
    p.drawPolygon(star(QPointF(52, 46), 5, 2, 4));
}

void drawAbstract(QPainter& p, const QColor&)
{
    // drawCategoryIcon leaves the tile's brush set. With it the three shapes would be filled and
    // hide each other's outlines where they overlap.
    p.setBrush(Qt::NoBrush);
    p.setPen(stroke(4));
    p.drawEllipse(QPointF(25, 27), 13, 13);
    p.drawPolygon(QPolygonF{QPointF(40, 16), QPointF(54, 42), QPointF(26, 42)});
    p.drawRect(QRectF(14, 38, 16, 14));
}

void drawFunny(QPainter& p, const QColor& tile)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(32, 32), 22, 22);
    const QColor ink = tile.darker(220);
    p.setBrush(ink);
    p.drawEllipse(QPointF(24, 26), 3.5, 4.5);
    p.drawEllipse(QPointF(40, 26), 3.5, 4.5);
    QPainterPath grin;
    grin.moveTo(19, 35);
    grin.quadTo(32, 52, 45, 35);
    grin.closeSubpath();
    p.drawPath(grin);
}

void drawGrafitti(QPainter& p, const QColor&)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(18, 26, 18, 28), 4, 4);
    p.drawRect(QRectF(22, 19, 10, 7));
    p.drawRect(QRectF(25, 15, 4, 4));
    for (const QPointF& dot : {QPointF(38, 14), QPointF(44, 11), QPointF(45, 18), QPointF(51, 14),
                               QPointF(50, 22), QPointF(40, 20), QPointF(55, 19)}) {
        p.drawEllipse(dot, 2, 2);
    }
}

void drawLandscape(QPainter& p, const QColor&)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(45, 19), 6, 6);
    p.drawPolygon(QPolygonF{QPointF(8, 50), QPointF(25, 22), QPointF(42, 50)});
    p.drawPolygon(QPolygonF{QPointF(30, 50), QPointF(42, 32), QPointF(56, 50)});
}

void drawPeople(QPainter& p, const QColor&)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(32, 23), 10, 10);
    QPainterPath body;
    body.moveTo(12, 54);
    body.cubicTo(12, 36, 52, 36, 52, 54);
    body.closeSubpath();
    p.drawPath(body);
}

void drawStillLife(QPainter& p, const QColor& tile)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    QPainterPath apple;
    apple.moveTo(32, 24);
    apple.cubicTo(44, 16, 56, 26, 52, 40);
    apple.cubicTo(49, 52, 40, 56, 32, 51);
    apple.cubicTo(24, 56, 15, 52, 12, 40);
    apple.cubicTo(8, 26, 20, 16, 32, 24);
    p.drawPath(apple);
    p.setPen(stroke(4));
    p.drawLine(QPointF(32, 24), QPointF(34, 12));
    // The stalk needs the pen, the leaf must not have it; the white brush set for the apple still
    // holds for the leaf.
    p.setPen(Qt::NoPen);
    QPainterPath leaf;
    leaf.moveTo(35, 16);
    leaf.quadTo(42, 6, 50, 10);
    leaf.quadTo(44, 19, 35, 16);
    p.drawPath(leaf);
    p.setBrush(tile.lighter(130));
    p.drawEllipse(QPointF(22, 34), 3, 5);
}

// sign receives the tile's colour so that eyes, ink and highlights can be shades of it; the
// functions that paint in white alone leave the parameter unnamed.
struct IconStyle {
    QColor tile;
    std::function<void(QPainter&, const QColor&)> sign;
};

// The keys must match iconNames(): a name listed there without an entry here would get a path but
// a null image. The table is built on the first call and then shared by later ones.
const QHash<QString, IconStyle>& iconStyles()
{
    static const QHash<QString, IconStyle> styles{
        {QStringLiteral("all"), {QColor(0x5c, 0x6b, 0xc0), drawAll}},
        {QStringLiteral("manga"), {QColor(0xec, 0x40, 0x7a), drawManga}},
        {QStringLiteral("cartoons"), {QColor(0xfb, 0x8c, 0x00), drawCartoons}},
        {QStringLiteral("animals"), {QColor(0x8d, 0x6e, 0x63), drawAnimals}},
        {QStringLiteral("fantasy"), {QColor(0x7e, 0x57, 0xc2), drawFantasy}},
        {QStringLiteral("abstract"), {QColor(0x26, 0xa6, 0x9a), drawAbstract}},
        {QStringLiteral("funny"), {QColor(0xf9, 0xa8, 0x25), drawFunny}},
        {QStringLiteral("grafitti"), {QColor(0xe5, 0x39, 0x35), drawGrafitti}},
        {QStringLiteral("landscape"), {QColor(0x1e, 0x88, 0xe5), drawLandscape}},
        {QStringLiteral("people"), {QColor(0x43, 0xa0, 0x47), drawPeople}},
        {QStringLiteral("still-life"), {QColor(0xab, 0x47, 0xbc), drawStillLife}},
    };
    return styles;
}

QString iconPath(const QString& name)
{
    return browse::SideMenuView::iconsPath + name + QStringLiteral("-icon.png");
}

} // namespace

// A list beside the hash because QHash keeps no order of its own, and paths() hands out the icons
// in this order.
const QStringList& AppPictures::iconNames()
{
    static const QStringList names{
        QStringLiteral("all"),     QStringLiteral("manga"),     QStringLiteral("cartoons"),
        QStringLiteral("animals"), QStringLiteral("fantasy"),   QStringLiteral("abstract"),
        QStringLiteral("funny"),   QStringLiteral("grafitti"),  QStringLiteral("landscape"),
        QStringLiteral("people"),  QStringLiteral("still-life")};
    return names;
}

QStringList AppPictures::paths()
{
    QStringList result;
    for (const QString& name : iconNames()) {
        result << iconPath(name);
    }
    for (const auto& [path, size] : DynamicSplashScreenImage::images()) {
        result << path;
    }
    return result;
}

// Compares the path with the same two lists that paths() is built from, so whatever paths()
// returns is found here. The match is exact and case-sensitive.
QImage AppPictures::draw(const QString& path)
{
    for (const QString& name : iconNames()) {
        if (path == iconPath(name)) {
            return drawCategoryIcon(name);
        }
    }
    for (const auto& [launchPath, size] : DynamicSplashScreenImage::images()) {
        if (path == launchPath) {
            return drawLaunchImage(size);
        }
    }
    return {};
}

QImage AppPictures::drawCategoryIcon(const QString& name)
{
    const auto style = iconStyles().constFind(name);
    if (style == iconStyles().constEnd()) {
        return {};
    }
    QImage image(ICON_SIZE, ICON_SIZE, QImage::Format_ARGB32);
    // QImage leaves new pixels uninitialised, and the tile's rounded corners leave some of them
    // uncovered.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(style->tile);
    p.drawRoundedRect(QRectF(1, 1, S - 2, S - 2), 14, 14);
    style->sign(p, style->tile);
    // The painter is ended before the image is returned, since a local painter would otherwise
    // still be active on it while it is moved out.
    p.end();
    return image;
}

// Takes positions from the width and height as fractions and thicknesses from the width alone, so
// the picture fits differing aspect ratios without distorting the pencil or the letters. No
// clearing is needed: the opaque gradient covers every pixel.
QImage AppPictures::drawLaunchImage(QSize size)
{
    QImage image(size, QImage::Format_ARGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = size.width();
    const qreal h = size.height();
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, QColor(0x2f, 0x80, 0xd1));
    sky.setColorAt(1, QColor(0xb9, 0xdc, 0xfa));
    p.fillRect(image.rect(), sky);

    // A pencil drawing a loop.
    const qreal unit = w / 320;
    // One unit is a pixel at a width of 320; at 640 it is 2 and at 768 it is 2.4.
    p.setPen(QPen(Qt::white, 6 * unit, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPainterPath loop;
    loop.moveTo(w * 0.18, h * 0.62);
    loop.cubicTo(w * 0.35, h * 0.48, w * 0.62, h * 0.72, w * 0.7, h * 0.58);
    p.drawPath(loop);
    p.save();
    // The origin moves to the end of the loop, so the pencil is given in plain coordinates along
    // the x axis; turned by -40 degrees, its barrel rises to the right.
    p.translate(w * 0.7, h * 0.58);
    p.rotate(-40);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xff, 0xc1, 0x07));
    p.drawRect(QRectF(0, -9 * unit, 80 * unit, 18 * unit));
    p.setBrush(QColor(0xff, 0xe0, 0xb2));
    p.drawPolygon(QPolygonF{QPointF(0, -9 * unit), QPointF(0, 9 * unit), QPointF(-22 * unit, 0)});
    p.setBrush(QColor(0x33, 0x33, 0x33));
    // The lead is the last 8 of the cone's 22 units, where the half width is 9 * 8 / 22, about
    // 3.3, so its sides follow the wood's.
    p.drawPolygon(QPolygonF{QPointF(-14 * unit, -3.3 * unit), QPointF(-14 * unit, 3.3 * unit),
                            QPointF(-22 * unit, 0)});
    p.setBrush(QColor(0xef, 0x9a, 0x9a));
    p.drawRect(QRectF(80 * unit, -9 * unit, 14 * unit, 18 * unit));
    p.restore();

    QFont title(platform::display::TextFormat::DEFAULT_FONT);
    title.setBold(true);
    title.setPixelSize(int(44 * unit));
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, h * 0.28, w, 60 * unit), Qt::AlignCenter, QStringLiteral("Quillomere"));
    QFont subtitle(platform::display::TextFormat::DEFAULT_FONT);
    subtitle.setPixelSize(int(20 * unit));
    p.setFont(subtitle);
    p.drawText(QRectF(0, h * 0.28 + 58 * unit, w, 30 * unit), Qt::AlignCenter,
               QStringLiteral("Learn to draw, step by step"));
    p.end();
    return image;
}

} // namespace shell
