/*
 * Draws the app's skin pictures in code and also loads them as ready files. One table ties each
 * name to its size in units, its fixed margins and a drawing function, and the lookups search that
 * table. draw() runs the function into a new image at a chosen density. picture() instead loads
 * the PNG of that name from the resources and takes only the margins from the table, so a change
 * to a drawing function does not show there until the PNG is replaced.
 */
#include "shell/SkinPictures.h"

#include "shell/AppLook.h"
#include "shell/Palette.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

namespace shell {

namespace {

using Draw = std::function<void(QPainter&, QSizeF)>;

// One row of the picture table. The size is in units, not pixels: draw() multiplies it by the
// density, while the drawing function works in units throughout.
struct Entry {
    QString name;
    QSize size;
    QMargins fixed;
    Draw draw;
};

// Works on a copy, so the shared Palette colours keep their own alpha. The alpha given (0 to 255)
// replaces the old one.
QColor withAlpha(QColor colour, int alpha)
{
    colour.setAlpha(alpha);
    return colour;
}

QPainterPath roundedRect(const QRectF& rect, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

QPen roundPen(const QColor& colour, qreal width)
{
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// ----------------------------------------------------------------------------- bars and buttons

void actionBarBackground(QPainter& p, QSizeF s)
{
    // The gradient is set in units, so it must span the same height as the fill. At a height of 48
    // the light line takes the first unit and the dark edge 46 to 48, both painted over the face.
    QLinearGradient face(0, 0, 0, s.height());
    face.setColorAt(0, Palette::primaryLight);
    face.setColorAt(1, QColor(0x2b, 0x64, 0xa8));
    p.fillRect(QRectF(QPointF(0, 0), s), face);
    p.fillRect(QRectF(0, 0, s.width(), 1), withAlpha(Qt::white, 60));
    p.fillRect(QRectF(0, s.height() - 2, s.width(), 2), Palette::primaryDark);
}

void buttonBarUp(QPainter& p, QSizeF s)
{
    QLinearGradient face(0, 0, 0, s.height());
    face.setColorAt(0, Palette::paper);
    face.setColorAt(1, QColor(0xfb, 0xf6, 0xec));
    p.fillRect(QRectF(QPointF(0, 0), s), face);
    p.fillRect(QRectF(0, s.height() - 2, s.width(), 2), Palette::line);
}

void buttonBarDown(QPainter& p, QSizeF s)
{
    QLinearGradient face(0, 0, 0, s.height());
    face.setColorAt(0, QColor(0xff, 0xd4, 0x66));
    face.setColorAt(1, Palette::sun);
    p.fillRect(QRectF(QPointF(0, 0), s), face);
    // Pressed in: a soft shade under the top edge, a darker lip at the bottom.
    QLinearGradient shade(0, 0, 0, 5);
    shade.setColorAt(0, withAlpha(Palette::sunDark, 110));
    shade.setColorAt(1, withAlpha(Palette::sunDark, 0));
    // The strip is as high as its gradient, which has faded to nothing at 5, so no edge shows
    // where it stops.
    p.fillRect(QRectF(0, 0, s.width(), 5), shade);
    p.fillRect(QRectF(0, s.height() - 3, s.width(), 3), Palette::sunDark);
}

// Paints nothing; draw() still returns a full-size, fully transparent image, because it clears the
// image beforehand.
void transparentNavigationButton(QPainter&, QSizeF)
{
    // Clear: the bars' icons stand on the bar itself, as the catalogue's menu icon does, so that
    // every bar's icons look alike.
}

void formButton(QPainter& p, QSizeF s)
{
    // Leaves room below for the dark copy that gives the button its depth. At 120 × 44 the face
    // spans 2 to 39 in height, and the copy, 3 lower, ends at 42.
    const QRectF face(1, 2, s.width() - 2, s.height() - 7);
    p.fillPath(roundedRect(face.translated(0, 3), 15), Palette::primaryDark);
    QLinearGradient fill(0, face.top(), 0, face.bottom());
    fill.setColorAt(0, Palette::primaryLight);
    fill.setColorAt(1, Palette::primary);
    p.fillPath(roundedRect(face, 15), fill);
    p.setPen(QPen(withAlpha(Qt::white, 70), 1));
    p.setBrush(Qt::NoBrush);
    // The radius shrinks by the same 1.5 as the rectangle, so the light line runs parallel to the
    // edge around the corners.
    p.drawPath(roundedRect(face.adjusted(1.5, 1.5, -1.5, -1.5), 13.5));
}

void optionButton(QPainter& p, QSizeF s)
{
    // A gloss over the standard fill beneath, and a lip along the bottom that lifts the button
    // off a white page.
    const QRectF whole(0.5, 0.5, s.width() - 1, s.height() - 1);
    p.save();
    // The lip is a plain rectangle, and the clip rounds its lower corners. It must be lifted
    // before the gloss and the outline, which are not meant to be cut by it.
    p.setClipPath(roundedRect(whole, 10));
    p.fillRect(QRectF(0, s.height() - 4, s.width(), 4), withAlpha(Palette::lineDark, 150));
    p.restore();
    // Covers the upper half only: at a height of 30 the gloss runs from 1.5 to 15.5, while the lip
    // begins at 26.
    const QRectF top(1.5, 1.5, s.width() - 3, s.height() / 2 - 1);
    QLinearGradient gloss(0, top.top(), 0, top.bottom());
    gloss.setColorAt(0, withAlpha(Qt::white, 150));
    gloss.setColorAt(1, withAlpha(Qt::white, 20));
    p.fillPath(roundedRect(top, 7), gloss);
    p.setPen(QPen(withAlpha(Palette::primary, 140), 1.5));
    p.setBrush(Qt::NoBrush);
    // The 1.5-wide pen is centred on this path, so the inset keeps its outer side within the
    // picture, 0.25 from the edge.
    p.drawPath(roundedRect(whole.adjusted(0.5, 0.5, -0.5, -0.5), 9.5));
}

// ----------------------------------------------------------------------------- radio and slider

void radioRing(QPainter& p, QSizeF s, const QColor& colour)
{
    // Transparent inside: the button's chrome-coloured disc shows through.
    p.setPen(QPen(colour, 2));
    p.setBrush(Qt::NoBrush);
    // At 24 × 24 the circle runs from 2 to 22, and its 2-wide pen covers 1 to 23, clear of the
    // picture's edge.
    p.drawEllipse(QRectF(QPointF(0, 0), s).adjusted(2, 2, -2, -2));
}

void radioNormal(QPainter& p, QSizeF s)
{
    radioRing(p, s, Palette::lineDark);
}

void radioSelected(QPainter& p, QSizeF s)
{
    radioRing(p, s, Palette::primary);
    p.setPen(Qt::NoPen);
    p.setBrush(Palette::primary);
    // The ring's inner side lies 9 units from the centre, so a dot of radius 5.5 leaves a gap of
    // 3.5 around it.
    p.drawEllipse(QRectF(QPointF(0, 0), s).center(), 5.5, 5.5);
}

void sliderTrack(QPainter& p, QSizeF s)
{
    const QRectF capsule = QRectF(QPointF(0, 0), s).adjusted(0.5, 0.5, -0.5, -0.5);
    // Half the height makes the ends half circles. At 40 × 12 the radius is 5.5, and with the
    // inset of 0.5 each end takes exactly the 6 units of its fixed margin.
    const qreal r = capsule.height() / 2;
    // Mostly clear, so that what lies under the track (a progress bar) shows through.
    p.fillPath(roundedRect(capsule, r), withAlpha(Palette::well, 70));
    // The shade is clear from half the height down, so filling the whole capsule with it darkens
    // only the upper half.
    QLinearGradient shade(0, 0, 0, s.height() / 2);
    shade.setColorAt(0, withAlpha(Palette::ink, 60));
    shade.setColorAt(1, withAlpha(Palette::ink, 0));
    p.fillPath(roundedRect(capsule, r), shade);
    p.setPen(QPen(Palette::lineDark, 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(roundedRect(capsule, r));
}

void sliderThumb(QPainter& p, QSizeF s)
{
    // The disc sits half a unit high to leave room for its shadow. At 28 × 28 the centre is (14,
    // 13.5) and r is 11.5: the disc with its pen ends at 25.5, the shadow at 27.
    const QPointF c(s.width() / 2, s.height() / 2 - 0.5);
    const qreal r = s.width() / 2 - 2.5;
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(Palette::ink, 70));
    p.drawEllipse(c + QPointF(0, 1.5), r + 0.5, r + 0.5);
    p.setBrush(Palette::paper);
    p.setPen(QPen(Palette::primary, 3));
    p.drawEllipse(c, r - 1, r - 1);
    p.setPen(Qt::NoPen);
    p.setBrush(Palette::sun);
    p.drawEllipse(c, 4, 4);
}

// ----------------------------------------------------------------------------- grouped rows

enum class RowPlace { Top, Middle, Bottom };

void listGroupRow(QPainter& p, QSizeF s, RowPlace place)
{
    const qreal r = 12;
    const qreal w = s.width();
    const qreal h = s.height();
    // One rounded card cut to the row's part of it: rounded corners only at its ends.
    QRectF card(0.5, 0.5, w - 1, h - 1);
    // Pushes the unwanted end out of sight, corners included. At a height of 48 the upper end
    // moves to -24 and the lower to 72, so a radius of 12 stays outside the picture and only
    // straight sides remain within it.
    if (place != RowPlace::Top) {
        card.setTop(-2 * r);
    }
    if (place != RowPlace::Bottom) {
        card.setBottom(h + 2 * r);
    }
    // Cuts off the parts of the card that now reach beyond the row.
    p.setClipRect(QRectF(0, 0, w, h));
    p.fillPath(roundedRect(card, r), Palette::paper);
    p.setPen(QPen(Palette::line, 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(roundedRect(card, r));
    if (place != RowPlace::Bottom) {
        // The divider starts 14 in, the same as the left fixed margin, and runs to the right edge.
        // The bottom row has none, as the card's own outline closes it.
        p.fillRect(QRectF(14, h - 1, w - 14, 1), Palette::line);
    }
}

// ----------------------------------------------------------------------------- the logo

void pencil(QPainter& p, const QPointF& centre, qreal length, qreal angleDegrees)
{
    p.save();
    // Moves the origin to the pencil's middle and turns the x axis along it, so the parts below
    // are laid out flat, with the rubber at -half and the tip at +half.
    p.translate(centre);
    p.rotate(angleDegrees);
    const qreal half = length / 2;
    const qreal w = length * 0.26;
    p.setPen(roundPen(Palette::ink, 1.4));
    // Body, wood, lead and the rubber at the back.
    p.setBrush(Palette::primary);
    // The parts meet without gaps. For a length of 100, w is 26: the rubber ends and the body
    // begins at -26.6, and the body ends and the wood begins at 18.8.
    p.drawRect(QRectF(-half + w * 0.9, -w / 2, length - w * 2.1, w));
    QPainterPath wood;
    wood.moveTo(half - w * 1.2, -w / 2);
    wood.lineTo(half, 0);
    wood.lineTo(half - w * 1.2, w / 2);
    wood.closeSubpath();
    p.setBrush(QColor(0xf6, 0xd7, 0xa8));
    p.drawPath(wood);
    QPainterPath lead;
    // The lead follows the wood's taper: 0.45 w before the tip the wood is 0.5 × 0.45 / 1.2 =
    // 0.1875 w to either side, rounded here to 0.19.
    lead.moveTo(half - w * 0.45, -w * 0.19);
    lead.lineTo(half, 0);
    lead.lineTo(half - w * 0.45, w * 0.19);
    lead.closeSubpath();
    p.setBrush(Palette::ink);
    p.drawPath(lead);
    p.setBrush(Palette::coral);
    p.drawRoundedRect(QRectF(-half, -w / 2, w * 0.9, w), 2, 2);
    p.restore();
}

void logo(QPainter& p, QSizeF s)
{
    // The badge is as high as the picture less 2 units on each side, which also holds the outer
    // half of its 2.5-wide pen. At 170 × 38 it spans 2 to 36.
    const qreal d = s.height() - 4;
    const QRectF badge(2, 2, d, d);
    p.setPen(QPen(Palette::paper, 2.5));
    p.setBrush(Palette::sun);
    p.drawEllipse(badge);
    // A swirl drawn by the pencil.
    p.setPen(roundPen(Palette::coral, 2.4));
    p.setBrush(Qt::NoBrush);
    QPainterPath swirl;
    swirl.moveTo(badge.left() + d * 0.2, badge.top() + d * 0.74);
    swirl.cubicTo(badge.left() + d * 0.3, badge.top() + d * 0.5, badge.left() + d * 0.52,
                  badge.top() + d * 0.9, badge.left() + d * 0.62, badge.top() + d * 0.66);
    p.drawPath(swirl);
    // Painted after the swirl, so it lies on top. With y pointing down, 135 degrees aims the tip
    // to the lower left, at about (11.7, 26.3), close to where the swirl starts at (8.8, 27.2).
    pencil(p, badge.center() + QPointF(d * 0.06, -d * 0.06), d * 0.78, 135);

    QFont face(AppLook::FONT_FAMILY);
    face.setBold(true);
    // A whole number is needed: a height of 38 gives 23.56, cut to 23.
    face.setPixelSize(int(s.height() * 0.62));
    QPainterPath word;
    const qreal x = badge.right() + 8;
    const qreal baseline = s.height() * 0.72;
    // The word becomes an outline instead of drawn text, so one path serves both the shadow and
    // the face. The font must be registered by then, which draw() sees to.
    word.addText(QPointF(x, baseline), face, QStringLiteral("Quillomere"));
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(Palette::textShadow, 170));
    p.drawPath(word.translated(0, 1.5));
    p.setBrush(Palette::paper);
    p.drawPath(word);
}

// ----------------------------------------------------------------------------- bar icons

// White glyphs for the blue bars: drawn once in the shadow colour one unit lower, then white.
void glyph(QPainter& p, const std::function<void(QPainter&, const QColor&)>& shape)
{
    // The shape runs twice, so it must set its own pen and take its colour from the argument.
    // Restoring in between undoes the shift, so the white copy lands at the true position, over
    // the shadow.
    p.save();
    p.translate(0, 1);
    shape(p, withAlpha(Palette::textShadow, 150));
    p.restore();
    shape(p, Palette::paper);
}

QPainterPath heartPath(QSizeF s, qreal inset)
{
    const qreal w = s.width() - 2 * inset;
    const qreal h = s.height() - 2 * inset;
    // Maps a unit square onto the box inside the inset. The heart spans 0.02 to 0.9 downwards, so
    // the extra 0.04 centres it. With a size of 28 and an inset of 4 the lower tip lands at (14,
    // 22.8).
    const auto at = [&](qreal u, qreal v) {
        return QPointF(inset + u * w, inset + 0.04 * h + v * h);
    };
    QPainterPath heart;
    heart.moveTo(at(0.5, 0.9));
    heart.cubicTo(at(0.15, 0.65), at(0.0, 0.45), at(0.0, 0.28));
    heart.cubicTo(at(0.0, 0.12), at(0.13, 0.02), at(0.27, 0.02));
    heart.cubicTo(at(0.38, 0.02), at(0.46, 0.08), at(0.5, 0.18));
    // From the notch on, each point mirrors one of the left half (u becomes 1 - u). Change both
    // halves together to keep the heart even.
    heart.cubicTo(at(0.54, 0.08), at(0.62, 0.02), at(0.73, 0.02));
    heart.cubicTo(at(0.87, 0.02), at(1.0, 0.12), at(1.0, 0.28));
    heart.cubicTo(at(1.0, 0.45), at(0.85, 0.65), at(0.5, 0.9));
    heart.closeSubpath();
    return heart;
}

void iconBack(QPainter& p, QSizeF)
{
    glyph(p, [](QPainter& q, const QColor& c) {
        q.setPen(roundPen(c, 3.2));
        // The points are fixed for the 28 × 28 size in the table; the size argument is ignored, so
        // a new size there would not scale this icon. The same holds for the other icons that
        // leave the argument unnamed.
        q.drawPolyline(QPolygonF({QPointF(17, 6), QPointF(9, 14), QPointF(17, 22)}));
    });
}

void iconMenu(QPainter& p, QSizeF)
{
    glyph(p, [](QPainter& q, const QColor& c) {
        q.setPen(roundPen(c, 3));
        for (qreal y : {8.0, 14.0, 20.0}) {
            q.drawLine(QPointF(6, y), QPointF(22, y));
        }
    });
}

void iconSearch(QPainter& p, QSizeF)
{
    glyph(p, [](QPainter& q, const QColor& c) {
        q.setPen(roundPen(c, 2.8));
        q.setBrush(Qt::NoBrush);
        q.drawEllipse(QPointF(12, 12), 6.5, 6.5);
        q.setPen(roundPen(c, 3.4));
        // The handle starts just outside the lens: at 45 degrees the rim is at 12 + 6.5 × 0.707,
        // about 16.6.
        q.drawLine(QPointF(17, 17), QPointF(23, 23));
    });
}

// Three sliders: friendlier than a gear.
void sliders(QPainter& q, const QColor& c)
{
    q.setPen(roundPen(c, 2.4));
    // The knobs' x positions, one for each line; the lines lie at y 7, 14 and 21.
    const qreal knobs[] = {17, 9, 14};
    for (int i = 0; i < 3; ++i) {
        const qreal y = 7 + i * 7;
        q.drawLine(QPointF(5, y), QPointF(23, y));
        q.setBrush(c);
        q.drawEllipse(QPointF(knobs[i], y), 2.6, 2.6);
    }
}

void iconSettings(QPainter& p, QSizeF)
{
    glyph(p, sliders);
}

// The same sliders on a light page, in the app's blue.
void iconSettingsDark(QPainter& p, QSizeF)
{
    // Called without glyph(), so it gets no shadow, which is meant for white on the bars.
    sliders(p, Palette::primary);
}

void iconShare(QPainter& p, QSizeF)
{
    glyph(p, [](QPainter& q, const QColor& c) {
        q.setPen(roundPen(c, 2.6));
        q.setBrush(Qt::NoBrush);
        // The box is left open between x 10 and 18 at the top, where the arrow passes through.
        q.drawPolyline(QPolygonF({QPointF(10, 11), QPointF(7, 11), QPointF(7, 23), QPointF(21, 23),
                                  QPointF(21, 11), QPointF(18, 11)}));
        q.drawLine(QPointF(14, 4), QPointF(14, 16));
        q.drawPolyline(QPolygonF({QPointF(10, 8), QPointF(14, 4), QPointF(18, 8)}));
    });
}

void iconHeartOff(QPainter& p, QSizeF s)
{
    glyph(p, [s](QPainter& q, const QColor& c) {
        q.setPen(roundPen(c, 2.6));
        q.setBrush(Qt::NoBrush);
        // The larger inset makes the empty heart a little smaller than the filled one: 20 units
        // wide against 22, before the pen.
        q.drawPath(heartPath(s, 4));
    });
}

void iconHeartOn(QPainter& p, QSizeF s)
{
    // glyph() hands over a single colour, while this heart needs a coral fill and a white edge, so
    // the shadow is laid down by hand first.
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(Palette::textShadow, 150));
    p.drawPath(heartPath(s, 3).translated(0, 1));
    p.setPen(roundPen(Palette::paper, 2.2));
    p.setBrush(Palette::coral);
    p.drawPath(heartPath(s, 3));
}

void eye(QPainter& q, const QColor& c)
{
    q.setPen(roundPen(c, 2.4));
    q.setBrush(Qt::NoBrush);
    QPainterPath lids;
    lids.moveTo(4, 14);
    // A quadratic curve goes only halfway to its control point: 3 and 25 give lids that reach 8.5
    // and 19.5 around the middle line at 14.
    lids.quadTo(14, 3, 24, 14);
    lids.quadTo(14, 25, 4, 14);
    q.drawPath(lids);
    q.setBrush(c);
    q.drawEllipse(QPointF(14, 14), 3.2, 3.2);
}

void iconShow(QPainter& p, QSizeF)
{
    glyph(p, [](QPainter& q, const QColor& c) { eye(q, c); });
}

void iconHide(QPainter& p, QSizeF)
{
    glyph(p, [](QPainter& q, const QColor& c) {
        eye(q, c);
        q.setPen(roundPen(c, 2.6));
        // Drawn after the eye, in the same colour, so that the stroke crosses it in both the
        // shadow and the white pass.
        q.drawLine(QPointF(6, 23), QPointF(22, 5));
    });
}

void favoritedStar(QPainter& p, QSizeF s)
{
    // Half a unit low, because the upper point reaches farther from the centre than the two lower
    // ones do. At 18 × 18 the top point is at (9, 2).
    const QPointF c(s.width() / 2, s.height() / 2 + 0.5);
    const qreal outer = s.width() / 2 - 1.5;
    const qreal inner = outer * 0.45;
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
        // Starts straight up and goes round in steps of 36 degrees; even steps take the outer
        // radius and odd ones the inner, which gives five points.
        const qreal a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        const qreal r = i % 2 == 0 ? outer : inner;
        star << c + QPointF(r * std::cos(a), r * std::sin(a));
    }
    p.setPen(roundPen(Palette::paper, 2));
    p.setBrush(Palette::sun);
    p.drawPolygon(star);
    // The thinner line over the 2-wide white one leaves half a unit of white showing on either
    // side.
    p.setPen(roundPen(Palette::sunDark, 1));
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(star);
}

const std::vector<Entry>& entries()
{
    // Built once, on the first call, and constant from then on. Names must be unique, since find()
    // stops at the first match, and the row order is also the order of names().
    static const std::vector<Entry> table{
        {QStringLiteral("CustomActionBarSkin_bg"), {8, 48}, {}, actionBarBackground},
        {QStringLiteral("CustomButtonBarButtonSkin_upState"), {40, 40}, {6, 6, 6, 6}, buttonBarUp},
        {QStringLiteral("CustomButtonBarButtonSkin_downState"),
         {40, 40},
         {6, 6, 6, 6},
         buttonBarDown},
        {QStringLiteral("TransparentNavigationButton_up"),
         {44, 44},
         {14, 14, 14, 14},
         transparentNavigationButton},
        {QStringLiteral("CustomRadioButtonSkin_normal"), {24, 24}, {}, radioNormal},
        {QStringLiteral("CustomRadioButtonSkin_selected"), {24, 24}, {}, radioSelected},
        {QStringLiteral("FormButtonSkin_up"), {120, 44}, {18, 14, 18, 14}, formButton},
        {QStringLiteral("OptionButtonSkin_up"), {70, 30}, {10, 8, 10, 8}, optionButton},
        {QStringLiteral("CustomHSliderTrackSkin_track"), {40, 12}, {6, 0, 6, 0}, sliderTrack},
        {QStringLiteral("slider_thumb"), {28, 28}, {}, sliderThumb},
        {QStringLiteral("listgroup_top"),
         {48, 48},
         {14, 14, 14, 14},
         [](QPainter& p, QSizeF s) { listGroupRow(p, s, RowPlace::Top); }},
        {QStringLiteral("listgroup_mid"),
         {48, 48},
         {14, 14, 14, 14},
         [](QPainter& p, QSizeF s) { listGroupRow(p, s, RowPlace::Middle); }},
        {QStringLiteral("listgroup_btm"),
         {48, 48},
         {14, 14, 14, 14},
         [](QPainter& p, QSizeF s) { listGroupRow(p, s, RowPlace::Bottom); }},
        {QStringLiteral("logo"), {170, 38}, {}, logo},
        {QStringLiteral("icon_back"), {28, 28}, {}, iconBack},
        {QStringLiteral("icon_menu"), {28, 28}, {}, iconMenu},
        {QStringLiteral("icon_search"), {28, 28}, {}, iconSearch},
        {QStringLiteral("icon_settings"), {28, 28}, {}, iconSettings},
        {QStringLiteral("icon_settings_dark"), {28, 28}, {}, iconSettingsDark},
        {QStringLiteral("icon_share"), {28, 28}, {}, iconShare},
        {QStringLiteral("icon_favorite_off"), {28, 28}, {}, iconHeartOff},
        {QStringLiteral("icon_favorite_on"), {28, 28}, {}, iconHeartOn},
        {QStringLiteral("icon_show"), {28, 28}, {}, iconShow},
        {QStringLiteral("icon_hide"), {28, 28}, {}, iconHide},
        {QStringLiteral("favorited_star"), {18, 18}, {}, favoritedStar},
    };
    return table;
}

// Gives nullptr for an unknown name, which callers must check. The pointer stays valid until the
// table is destroyed at exit, as the table never changes.
const Entry* find(const QString& name)
{
    for (const Entry& entry : entries()) {
        if (entry.name == name) {
            return &entry;
        }
    }
    return nullptr;
}

} // namespace

const QStringList& SkinPictures::names()
{
    static const QStringList list = [] {
        QStringList all;
        for (const Entry& entry : entries()) {
            all << entry.name;
        }
        return all;
    }();
    return list;
}

QSize SkinPictures::size(const QString& name)
{
    const Entry* entry = find(name);
    // An unknown name gives an invalid size (-1 × -1), which differs from an empty picture.
    return entry ? entry->size : QSize();
}

QMargins SkinPictures::fixedMargins(const QString& name)
{
    const Entry* entry = find(name);
    return entry ? entry->fixed : QMargins();
}

QImage SkinPictures::draw(const QString& name, int density)
{
    const Entry* entry = find(name);
    // An unknown name or a density of 0 or less gives a null image.
    if (!entry || density < 1) {
        return {};
    }
    // Must come before the drawing: the logo lays out text in the app's font, and Qt would put
    // another one in its place if it were not registered.
    AppLook::registerFonts();
    QImage image(entry->size * density, QImage::Format_ARGB32_Premultiplied);
    // Lets the drawing functions work in units at any density: the logo at density 2 is an image
    // of 340 × 76 pixels, painted as 170 × 38.
    image.setDevicePixelRatio(density);
    // A new QImage holds undefined pixels, and most pictures do not cover their whole area.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    entry->draw(painter, QSizeF(entry->size));
    painter.end();
    return image;
}

QString SkinPictures::fileName(const QString& name, int density)
{
    return FOLDER + name + (density > 1 ? QStringLiteral("@2x.png") : QStringLiteral(".png"));
}

platform::ui::SkinPicture SkinPictures::picture(const QString& name)
{
    // The resources have to be in place before the load reads from them. A name missing from the
    // table is still tried, with zero margins.
    AppLook::initResources();
    return platform::ui::SkinPicture::load(RESOURCE_PREFIX + name + QStringLiteral(".png"),
                                           fixedMargins(name));
}

} // namespace shell
