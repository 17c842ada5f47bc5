/*
 * Holds the drawing scripts and finds them by name. table maps a name to a function that takes a
 * Sketch and a variant number; named looks one up and names lists them. The scripts share a
 * rhythm: beginSketch and construction lines, beginInk and the filled shapes, a step with shading
 * or markings, then beginDetails for the finishing touches. Later shapes cover earlier ones, so
 * the order of calls is the stacking order. Calls that Sketch would refuse are guarded by rich()
 * or canUseBrushImages(), because one refusal marks the whole sketch with an error.
 * Subjects::fontFile must be set before the letters script runs.
 */
#include "devtools/sample-generator/Subjects.h"

#include "devtools/sample-generator/Shapes.h"

#include <QHash>
#include <QRawFont>

#include <cmath>
#include <numbers>

namespace devtools {

using namespace shapes;

// Read by lettering on each call. If it does not lead to a loadable font, the letters script still
// runs but draws no glyphs.
QString Subjects::fontFile;

namespace {

constexpr double INK = 0x2b2b2b;
constexpr double WHITE = 0xffffff;
// The same colour as the paper sheet that Sketch lays down in the text form. letters paints the
// holes of its glyphs with it, so the two values must stay equal.
constexpr double PAPER = 0xfffdf6;

QPointF pt(double x, double y)
{
    return QPointF(x, y);
}

// Opens the drawing: construction lines at full strength on the sketch layer.
void beginSketch(Sketch& s)
{
    // No step ends here: the construction lines recorded from now on belong to the step that
    // beginInk closes.
    s.layerAlpha(1, 1);
}

// Inking over a faded sketch.
void beginInk(Sketch& s)
{
    s.step();
    // Opacities are stored with each tool use, so the sketch layer is set to 0.4 for the uses
    // recorded from here on and not for the construction lines before.
    s.layerAlpha(0.4, 1);
}

// Last step: the sketch goes, details come.
void beginDetails(Sketch& s)
{
    s.step();
    // The text form cannot carry the clear tool, and calling it would set an error; its pale
    // construction lines stay on the drawing layer.
    if (s.rich()) {
        s.clearSketch();
    }
    s.layerAlpha(1, 1);
}

// An open eye is a white ball, a dark pupil of 0.55 r set a little right and down, and a highlight
// up and left of the pupil's middle. For r = 16 the pupil has radius 8.8 and sits 3.2 right and
// 1.6 down.
void eye(Sketch& s, double x, double y, double r, bool open = true)
{
    if (open) {
        s.shape(circle(x, y, r), WHITE, INK, 3);
        s.shape(circle(x + r * 0.2, y + r * 0.1, r * 0.55), INK, INK, 2);
        if (s.canUseBrushImages()) {
            // One eraser dab makes the highlight, at least 6 in size: r = 16 gives 7.2, and an r
            // below about 13 meets the floor.
            s.lastic({pt(x + r * 0.05, y - r * 0.2)}, std::max(6.0, r * 0.45), 1, s.softBrush);
        } else {
            // Without brush images a white disc does the job; its ink is white too, so it gets no
            // dark edge.
            s.shape(circle(x + r * 0.05, y - r * 0.2, r * 0.18), WHITE, WHITE, 1);
        }
    } else {
        // A closed eye: from 200 to 340 degrees the arc runs through the bottom of the ellipse, so
        // the lid sags like a bowl.
        s.outline(arc(x, y - r * 0.4, r, r * 0.7, 200, 140), INK, 4);
    }
}

void whiskers(Sketch& s, double cx, double cy, double spread)
{
    // Three on each side, fanning out: the roots sit at cy - 6, + 2 and + 10, the tips at cy - 20,
    // - 4 and + 12.
    for (int side : {-1, 1}) {
        for (int k = 0; k < 3; ++k) {
            s.line(pt(cx + side * spread * 0.25, cy + k * 8 - 6),
                   pt(cx + side * spread, cy + k * 16 - 20), INK, 2);
        }
    }
}

// Soft shading: one broad stroke along the shadow side with a soft brush (an airbrush where
// brush images are not at hand), then blended with the smudge.
void shade(Sketch& s, const QList<QPointF>& path, double color, double size)
{
    // Just the first, middle and last point of the path are used, so it must not be empty. A
    // zigzag thus turns into one sweep: with an even number of turns the middle point lies on the
    // straight line, with an odd number it sits a full amplitude off it and the sweep bows. For 3
    // turns that is index 9 of 19 points, where the sine is -1.
    const QList<QPointF> way =
        s.along(curve({path.front(), path[path.size() / 2], path.back()}), 6, 0);
    // smudge needs just the rich form, so it also follows the airbrush when brush images are off.
    // The text form can carry neither brush nor smudge and keeps the bare airbrush. At size 30 the
    // brush is 45, the smudge 15 and the airbrush 18.
    if (s.canUseBrushImages()) {
        s.brush(way, color, size * 1.5, 0.3, s.softBrush);
        s.smudge(way, size * 0.5);
    } else if (s.rich()) {
        s.air(way, color, std::round(size * 0.6), 0.3);
        s.smudge(way, size * 0.5);
    } else {
        s.air(way, color, std::round(size * 0.6), 0.3);
    }
}

// Variant 1 is a grey cat with open eyes that says Meow!; other variants give an orange one
// asleep.
void cat(Sketch& s, int variant)
{
    const double fur = variant == 1 ? 0x9e9e9e : 0xf2a65a;
    const double dark = variant == 1 ? 0x6d6d6d : 0xc9772f;
    beginSketch(s);
    s.sketchPath(circle(300, 320, 120));
    s.sketchPath(ellipse(300, 570, 150, 170));
    s.sketchPath(curve({pt(440, 660), pt(530, 600), pt(520, 480)}));
    beginInk(s);
    // Body, tail, ears, head: the head comes last so that it covers the neck and the roots of the
    // ears.
    s.shape(blob({pt(300, 400), pt(420, 470), pt(455, 620), pt(400, 735), pt(300, 745),
                  pt(200, 735), pt(145, 620), pt(180, 470)}),
            fur);
    s.draw(s.along(curve({pt(430, 690), pt(520, 640), pt(540, 540), pt(505, 470)})), INK, 14);
    s.shape(poly({pt(200, 280), pt(215, 160), pt(285, 215)}), fur);
    s.shape(poly({pt(315, 215), pt(385, 160), pt(400, 280)}), fur);
    s.shape(ellipse(300, 320, 125, 110), fur);
    s.step();
    // fill gets one seed point and no outline of its own, so a closed outline is inked first and
    // the seed lies inside it.
    if (s.rich()) {
        s.outline(poly({pt(222, 230), pt(228, 188), pt(258, 212)}), INK, 3);
        s.fill(pt(235, 212), 0xf7b6c2);
        s.outline(poly({pt(342, 212), pt(372, 188), pt(378, 230)}), INK, 3);
        s.fill(pt(365, 212), 0xf7b6c2);
        s.outline(ellipse(300, 610, 70, 90), INK, 3);
        s.fill(pt(300, 610), 0xfff1dc);
    } else {
        // The text form has no fill tool, so the belly becomes a polygon shape, and the inner ears
        // are left out.
        s.shape(ellipse(300, 610, 70, 90), 0xfff1dc, INK, 3);
    }
    shade(s, zigzag(pt(400, 520), pt(420, 700), 18, 4), dark, 30);
    shade(s, zigzag(pt(200, 520), pt(185, 690), 14, 3), dark, 26);
    beginDetails(s);
    eye(s, 255, 310, 18, variant == 1);
    eye(s, 345, 310, 18, variant == 1);
    s.shape(poly({pt(288, 350), pt(312, 350), pt(300, 364)}), 0xe5738a, INK, 2);
    s.outline(curve({pt(276, 378), pt(288, 386), pt(300, 372), pt(312, 386), pt(324, 378)}), INK,
              3);
    whiskers(s, 300, 368, 130);
    if (s.rich()) {
        // Four states over four time units: the balloon rises by 5 pixels a state and grows from
        // 110 × 60 to 170 × 90 to hold the longer text.
        s.balloon({{pt(360, 60), 110, 60, QStringLiteral("z")},
                   {pt(360, 55), 130, 70, QStringLiteral("zz")},
                   {pt(360, 50), 150, 80, QStringLiteral("zzZ")},
                   {pt(360, 45), 170, 90,
                    variant == 1 ? QStringLiteral("Meow!") : QStringLiteral("zzZZ...")}});
    }
}

void dog(Sketch& s, int)
{
    const double fur = 0xd9a066;
    beginSketch(s);
    s.sketchPath(circle(300, 330, 130));
    s.sketchPath(ellipse(300, 600, 140, 150));
    beginInk(s);
    s.shape(blob({pt(300, 440), pt(420, 500), pt(440, 640), pt(380, 750), pt(220, 750),
                  pt(160, 640), pt(180, 500)}),
            fur);
    s.shape(ellipse(300, 330, 130, 115), fur);
    // The ears follow the head here, unlike the cat's, so that they hang over its sides.
    s.shape(blob({pt(180, 240), pt(140, 300), pt(130, 420), pt(175, 440), pt(205, 330)}), 0x8b5a2b);
    s.shape(blob({pt(420, 240), pt(460, 300), pt(470, 420), pt(425, 440), pt(395, 330)}), 0x8b5a2b);
    s.shape(ellipse(300, 385, 62, 45), 0xf4e2c6);
    s.step();
    // The patch round the right eye exists in the rich form alone. It has to come before the eye
    // at (345, 305), which is drawn partly over it.
    if (s.rich()) {
        s.outline(circle(360, 280, 30), INK, 3);
        s.fill(pt(360, 280), 0x8b5a2b);
    }
    shade(s, zigzag(pt(390, 540), pt(400, 700), 16, 3), 0xa8733f, 28);
    beginDetails(s);
    eye(s, 255, 305, 17);
    eye(s, 345, 305, 17);
    s.shape(ellipse(300, 362, 20, 14), INK, INK, 2);
    s.outline(curve({pt(265, 395), pt(285, 410), pt(300, 378), pt(315, 410), pt(335, 395)}), INK,
              3);
    s.shape(blob({pt(288, 405), pt(312, 405), pt(316, 440), pt(300, 452), pt(284, 440)}), 0xe5738a,
            INK, 2);
    s.line(pt(240, 760), pt(240, 700), INK, 3);
    s.line(pt(360, 760), pt(360, 700), INK, 3);
}

void owl(Sketch& s, int)
{
    beginSketch(s);
    s.sketchPath(ellipse(300, 430, 170, 230));
    s.sketchPath(poly({pt(100, 680), pt(500, 680)}, false));
    beginInk(s);
    // The branch spans y 670 to 704: the body ends on its top edge, and the claws of the last
    // step, from 670 to 700, lie across it.
    s.shape(roundRect(80, 670, 440, 34, 14), 0x7a5230);
    s.shape(blob({pt(300, 200), pt(440, 260), pt(470, 450), pt(420, 630), pt(300, 670),
                  pt(180, 630), pt(130, 450), pt(160, 260)}),
            0x9c7552);
    s.shape(poly({pt(175, 250), pt(165, 170), pt(245, 225)}), 0x9c7552);
    s.shape(poly({pt(355, 225), pt(435, 170), pt(425, 250)}), 0x9c7552);
    s.shape(ellipse(300, 500, 110, 140), 0xe8d3b0);
    s.step();
    // Rows are 55 apart, and the middle one shifts by 25, half the spacing of 50, like bricks.
    // Sweeping 180 from 180 degrees gives the lower half of the ellipse, a small scallop.
    for (int row = 0; row < 3; ++row) {
        for (int k = -1; k <= 1; ++k) {
            s.outline(arc(300 + k * 50 + (row % 2) * 25, 450 + row * 55, 18, 12, 180, 180),
                      0x8a6a48, 3);
        }
    }
    shade(s, zigzag(pt(170, 330), pt(180, 600), 12, 4), 0x6e5238, 30);
    shade(s, zigzag(pt(430, 330), pt(420, 600), 12, 4), 0x6e5238, 30);
    beginDetails(s);
    // The light discs go under the eyes: radius 52 against 28 leaves a ring 24 wide round each
    // ball.
    s.shape(circle(245, 320, 52), 0xf6e7c8, INK, 3);
    s.shape(circle(355, 320, 52), 0xf6e7c8, INK, 3);
    eye(s, 245, 320, 28);
    eye(s, 355, 320, 28);
    s.shape(poly({pt(285, 365), pt(315, 365), pt(300, 405)}), 0xf0a030, INK, 3);
    for (int k : {-1, 1}) {
        s.outline(curve({pt(300 + k * 40, 670), pt(300 + k * 45, 690), pt(300 + k * 30, 700)}),
                  0xf0a030, 5);
    }
}

void fish(Sketch& s, int variant)
{
    const double body = variant == 1 ? 0x4fa3e0 : 0xf28c28;
    // Variant 0 is an orange fish in a bowl, variant 1 a blue one without. bowl decides on the
    // guide circle, the glass, the water and the green plants, so these come and go together.
    const bool bowl = variant == 0;
    beginSketch(s);
    if (bowl) {
        s.sketchPath(circle(300, 430, 240));
    }
    s.sketchPath(ellipse(290, 430, 130, 80));
    beginInk(s);
    if (bowl) {
        // Glass and water come before the fish, which they would otherwise cover. The water is a
        // bare fillOld, so it gets no ink line round it.
        s.shape(blob({pt(170, 210), pt(430, 210), pt(530, 420), pt(460, 640), pt(300, 690),
                      pt(140, 640), pt(70, 420)}),
                0xd8eef8, INK, 4);
        s.line(pt(160, 215), pt(440, 215), INK, 5);
        s.fillOld(s.along(blob({pt(190, 300), pt(410, 300), pt(505, 430), pt(450, 620),
                                pt(300, 665), pt(150, 620), pt(95, 430)}),
                          14, 0),
                  0xa9dcf2);
    }
    s.shape(poly({pt(400, 430), pt(480, 370), pt(465, 430), pt(480, 490)}), body);
    s.shape(
        blob({pt(160, 430), pt(230, 360), pt(330, 350), pt(410, 430), pt(330, 505), pt(230, 500)}),
        body);
    s.shape(poly({pt(260, 360), pt(300, 310), pt(330, 358)}), body);
    s.step();
    // From -60 sweeping 120 degrees the arc covers the right side of the ellipse, a bracket that
    // bows towards the tail; the three marks after it work the same way.
    s.outline(arc(250, 430, 40, 60, -60, 120), INK, 3);
    for (int k = 0; k < 3; ++k) {
        s.outline(arc(300 + k * 30, 430, 16, 30, -50, 100), 0xb8601c, 3);
    }
    s.air(s.along(curve({pt(220, 470), pt(300, 490), pt(380, 460)})), 0xffffff, 10, 0.5);
    beginDetails(s);
    eye(s, 205, 415, 14);
    s.outline(arc(172, 445, 14, 10, 200, 120), INK, 3);
    // Bubbles climb by 50, drift 6 to the left and grow: their radii are 8, 11, 14 and 17.
    for (int k = 0; k < 4; ++k) {
        s.outline(circle(150 - k * 6, 360 - k * 50, 8 + k * 3), 0x5e9fc4, 3);
    }
    if (bowl) {
        s.shape(blob({pt(200, 660), pt(260, 640), pt(300, 665), pt(250, 680)}), 0x3e9b4f, INK, 3);
        s.draw(s.along(curve({pt(420, 650), pt(400, 580), pt(430, 520), pt(410, 470)})), 0x3e9b4f,
               8);
    }
}

void snail(Sketch& s, int)
{
    beginSketch(s);
    s.sketchPath(circle(330, 420, 150));
    s.sketchPath(poly({pt(80, 600), pt(540, 600)}, false));
    beginInk(s);
    // The body is laid first so that the shell covers its back.
    s.shape(blob({pt(70, 600), pt(120, 480), pt(170, 470), pt(190, 560), pt(520, 560), pt(560, 610),
                  pt(100, 615)}),
            0xb7d77a);
    s.shape(circle(330, 420, 150), 0xe0a458);
    QList<QPointF> spiral;
    // The spiral winds inwards for about 2.4 turns (48 × 0.32 = 15.4 radians) while the radius
    // falls from 135, inside the shell's 150, to 10.2. More than 51 steps at this rate would take
    // the radius below zero.
    for (int i = 0; i <= 48; ++i) {
        const double a = i * 0.32;
        const double r = 135 - i * 2.6;
        spiral << pt(330 + r * std::cos(a), 420 + r * std::sin(a));
    }
    s.step();
    s.draw(s.along(curve(spiral)), 0x8a5a2a, 6);
    shade(s, zigzag(pt(220, 480), pt(420, 540), 12, 4), 0xb07a3a, 34);
    beginDetails(s);
    s.line(pt(135, 480), pt(110, 390), INK, 4);
    s.line(pt(165, 480), pt(175, 395), INK, 4);
    s.shape(circle(110, 385, 12), INK, INK, 2);
    s.shape(circle(176, 390, 12), INK, INK, 2);
    s.outline(arc(150, 530, 22, 14, 200, 140), INK, 3);
}

void bear(Sketch& s, int variant)
{
    // Variant 1 has white fur and a cool grey shadow further down; other variants are brown. The
    // two choices belong together.
    const double fur = variant == 1 ? 0xf1f1f1 : 0x9a6b43;
    beginSketch(s);
    s.sketchPath(circle(300, 400, 180));
    s.sketchPath(circle(160, 240, 60));
    s.sketchPath(circle(440, 240, 60));
    beginInk(s);
    // Ears come before the head, so that it covers their inner edges.
    s.shape(circle(165, 245, 62), fur);
    s.shape(circle(435, 245, 62), fur);
    s.shape(ellipse(300, 410, 185, 170), fur);
    s.shape(ellipse(300, 480, 85, 65), 0xf0d8b8);
    s.step();
    // Inner ears: each seed is the centre of the circle just inked. The text form goes without
    // them.
    if (s.rich()) {
        s.outline(circle(165, 245, 32), INK, 3);
        s.fill(pt(165, 245), 0xe9a3a3);
        s.outline(circle(435, 245, 32), INK, 3);
        s.fill(pt(435, 245), 0xe9a3a3);
    }
    shade(s, zigzag(pt(150, 420), pt(190, 540), 14, 3), variant == 1 ? 0xc8c8d8 : 0x74502f, 30);
    beginDetails(s);
    eye(s, 240, 380, 16);
    eye(s, 360, 380, 16);
    s.shape(ellipse(300, 455, 28, 20), INK, INK, 2);
    s.outline(curve({pt(260, 500), pt(280, 515), pt(300, 480), pt(320, 515), pt(340, 500)}), INK,
              3);
    // A cheek is a circle of radius 4 traced with an airbrush 22 wide at low strength. Spacing 3
    // on a length of 25.1 gives ten points close together, which makes a soft round dab.
    s.air(s.along(circle(220, 450, 4), 3), 0xf08080, 22, 0.35);
    s.air(s.along(circle(380, 450, 4), 3), 0xf08080, 22, 0.35);
}

void robot(Sketch& s, int)
{
    beginSketch(s);
    s.sketchPath(roundRect(170, 180, 260, 200, 20));
    s.sketchPath(roundRect(150, 410, 300, 280, 20));
    beginInk(s);
    // The rod runs up to y = 110, inside the lamp (82 to 118), so the lamp is drawn after it to
    // hide its tip.
    s.line(pt(300, 180), pt(300, 110), INK, 5);
    s.shape(circle(300, 100, 18), 0xe84c3d);
    s.shape(roundRect(150, 410, 300, 280, 24), 0x9fb4c7);
    s.shape(roundRect(170, 180, 260, 200, 24), 0xb9cad8);
    s.shape(roundRect(110, 450, 40, 170, 12), 0x8aa0b4);
    s.shape(roundRect(450, 450, 40, 170, 12), 0x8aa0b4);
    s.step();
    s.shape(roundRect(220, 460, 160, 110, 12), 0x5a6b7c);
    // Lights at x = 255, 300 and 345, in green, yellow and red, on the panel that spans 220 to
    // 380.
    for (int k = 0; k < 3; ++k) {
        s.shape(circle(255 + k * 45, 515, 12), k == 0 ? 0x2ecc71 : (k == 1 ? 0xf1c40f : 0xe74c3c),
                INK, 2);
    }
    shade(s, zigzag(pt(170, 620), pt(430, 650), 10, 5), 0x7b8fa3, 26);
    beginDetails(s);
    s.shape(roundRect(210, 230, 70, 50, 8), WHITE, INK, 3);
    s.shape(roundRect(320, 230, 70, 50, 8), WHITE, INK, 3);
    s.shape(circle(255, 260, 10), INK, INK, 2);
    s.shape(circle(345, 260, 10), INK, INK, 2);
    // The brows drop from 215 to 228 towards the middle, and the mouth below is the upper part of
    // an ellipse, so the face frowns.
    s.line(pt(205, 215), pt(280, 228), INK, 6);
    s.line(pt(395, 215), pt(320, 228), INK, 6);
    s.outline(arc(300, 350, 50, 22, 20, 140), INK, 4);
    if (s.rich()) {
        // Both states share one position; the balloon widens from 200 to 220 for the longer text.
        s.balloon({{pt(330, 40), 200, 80, QStringLiteral("BEEP.")},
                   {pt(330, 40), 220, 90, QStringLiteral("BEEP BOOP!")}},
                  24);
    }
}

void sun(Sketch& s, int)
{
    beginSketch(s);
    s.sketchPath(circle(300, 380, 150));
    beginInk(s);
    // The rays are one star whose notches lie at 175, outside the disc of radius 150, so a band of
    // ray colour shows round the face.
    s.shape(star(300, 380, 260, 175, 12), 0xffb84d);
    s.shape(circle(300, 380, 150), 0xffe066);
    s.step();
    // Light and glow use the airbrush directly, which both forms can carry, so this script needs
    // no branch on the form.
    s.air(s.along(arc(300, 380, 120, 120, 200, 120)), 0xffffff, 16, 0.6);
    s.air(s.along(arc(300, 380, 135, 135, -60, 100)), 0xf0a030, 18, 0.4);
    beginDetails(s);
    // From 20 to 160 degrees the arc runs over the top of the ellipse: eyes closed in a smile.
    s.outline(arc(250, 360, 26, 20, 20, 140), INK, 5);
    s.outline(arc(350, 360, 26, 20, 20, 140), INK, 5);
    s.shape(blob({pt(230, 420), pt(370, 420), pt(340, 480), pt(300, 492), pt(260, 480)}), 0xd9534f,
            INK, 4);
    s.air(s.along(circle(215, 430, 4), 3), 0xf08080, 22, 0.5);
    s.air(s.along(circle(385, 430, 4), 3), 0xf08080, 22, 0.5);
}

void monster(Sketch& s, int)
{
    beginSketch(s);
    s.sketchPath(ellipse(300, 450, 200, 250));
    beginInk(s);
    // The lower points swing between about 700 and 660, which gives the body its wavy hem.
    s.shape(
        blob({pt(300, 190), pt(430, 230), pt(500, 420), pt(480, 620), pt(420, 700), pt(360, 660),
              pt(300, 710), pt(240, 660), pt(180, 700), pt(120, 620), pt(100, 420), pt(170, 230)}),
        0x7cc36a);
    // The horns are drawn after the body, so their bases show on top of it.
    s.shape(poly({pt(190, 250), pt(170, 150), pt(250, 215)}), 0xf6f0c0);
    s.shape(poly({pt(350, 215), pt(430, 150), pt(410, 250)}), 0xf6f0c0);
    s.step();
    for (const QPointF& spot : {pt(180, 520), pt(420, 480), pt(380, 620), pt(220, 630)}) {
        // Ink equal to the fill leaves the spots without a dark edge.
        s.shape(circle(spot.x(), spot.y(), 22), 0x5ea84c, 0x5ea84c, 2);
    }
    shade(s, zigzag(pt(130, 400), pt(160, 640), 12, 4), 0x4f8f40, 30);
    beginDetails(s);
    // Three discs in place of eye(): the centres move from x = 300 to 315 and 318 and a little
    // down, so the single eye looks aside. They must go from large to small to stay visible.
    s.shape(circle(300, 340, 75), WHITE, INK, 4);
    s.shape(circle(315, 350, 38), 0x6a3fb5, INK, 3);
    s.shape(circle(318, 352, 18), INK, INK, 2);
    s.shape(blob({pt(210, 480), pt(390, 480), pt(350, 560), pt(300, 575), pt(250, 560)}), 0x7a2230,
            INK, 4);
    // The teeth start at y = 482, just under the mouth's upper edge at 480, and so have to follow
    // the mouth.
    s.shape(poly({pt(240, 482), pt(260, 482), pt(250, 505)}), WHITE, INK, 2);
    s.shape(poly({pt(340, 482), pt(360, 482), pt(350, 505)}), WHITE, INK, 2);
}

void mangaEyes(Sketch& s, int)
{
    beginSketch(s);
    s.sketchPath(poly({pt(60, 400), pt(540, 400)}, false));
    s.sketchPath(ellipse(180, 400, 90, 110));
    s.sketchPath(ellipse(420, 400, 90, 110));
    beginInk(s);
    for (int side : {-1, 1}) {
        // side picks the eye: cx is 180 for the left one and 420 for the right, the centres of the
        // guide ellipses above.
        const double cx = 300 + side * 120;
        s.shape(blob({pt(cx - 95, 390), pt(cx - 40, 300), pt(cx + 40, 295), pt(cx + 95, 360),
                      pt(cx + 70, 480), pt(cx, 505), pt(cx - 70, 480)}),
                WHITE, INK, 4);
        s.shape(ellipse(cx, 405, 58, 85), 0x3d7fc1, INK, 3);
        s.shape(ellipse(cx, 415, 30, 45), 0x1d2f4f, INK, 2);
        // The lash line traces the upper lid about 15 pixels above it; at 12 wide it thickens the
        // lid's own ink.
        s.draw(s.along(curve(
                   {pt(cx - 105, 375), pt(cx - 40, 285), pt(cx + 50, 282), pt(cx + 110, 345)})),
               INK, 12);
        s.outline(curve({pt(cx - 95, 225), pt(cx, 195), pt(cx + 95, 225)}), 0x4a3020, 9);
    }
    s.step();
    for (int side : {-1, 1}) {
        const double cx = 300 + side * 120;
        // Three turns is an odd number, so the middle point leaves the line by the amplitude of 8:
        // the shadow arches from y = 350 up to 342.
        shade(s, zigzag(pt(cx - 40, 350), pt(cx + 40, 350), 8, 3), 0x1d4f8f, 26);
        s.air(s.along(arc(cx, 420, 40, 60, 200, 140)), 0x9fd0ff, 10, 0.6);
    }
    beginDetails(s);
    for (int side : {-1, 1}) {
        const double cx = 300 + side * 120;
        // Two eraser strokes, a large one at the upper left and a small one at the lower right, or
        // a single white disc where brush images cannot be used.
        if (s.canUseBrushImages()) {
            s.lastic({pt(cx - 22, 370), pt(cx - 20, 372)}, 26, 1, s.softBrush);
            s.lastic({pt(cx + 18, 440)}, 12, 1, s.softBrush);
        } else {
            s.shape(circle(cx - 22, 370, 12), WHITE, WHITE, 1);
        }
    }
}

// A face: 0 simple, 1 chibi girl, 2 ninja (mask), 3 spiky hair, 4 old sailor, 5 baby.
void face(Sketch& s, int variant)
{
    const double skin = variant == 4 ? 0xe8b58f : 0xf7d2b4;
    const double hair = variant == 1 ? 0xc0504d : (variant == 3 ? 0xf0c030 : 0x5a3a22);
    // The head, its features and most of what it wears are placed relative to cy, so they sit 20
    // lower for variant 1. The back hair of that variant has fixed points and does not follow.
    const double cy = variant == 1 ? 420 : 400;
    beginSketch(s);
    s.sketchPath(ellipse(300, cy, 170, 200));
    s.sketchPath(poly({pt(300, cy - 210), pt(300, cy + 210)}, false));
    s.sketchPath(poly({pt(120, cy), pt(480, cy)}, false));
    beginInk(s);
    // The back hair must come before ears and head, which cover its middle. The fringe of this
    // variant follows in the last branch below.
    if (variant == 1) {
        s.shape(blob({pt(300, 150), pt(480, 230), pt(520, 520), pt(470, 690), pt(130, 690),
                      pt(80, 520), pt(120, 230)}),
                hair);
    }
    s.shape(ellipse(135, cy + 10, 28, 40), skin);
    s.shape(ellipse(465, cy + 10, 28, 40), skin);
    s.shape(blob({pt(300, cy - 200), pt(450, cy - 130), pt(470, cy + 40), pt(400, cy + 180),
                  pt(300, cy + 215), pt(200, cy + 180), pt(130, cy + 40), pt(150, cy - 130)}),
            skin);
    // Hair, cap or cloth goes on after the head. Variants 0 and 5 share one fringe shape and
    // differ in colour; variant 1, and a number outside the list, takes the last branch.
    if (variant == 3) {
        s.shape(poly({pt(130, cy - 60), pt(110, cy - 200), pt(190, cy - 160), pt(200, cy - 290),
                      pt(270, cy - 190), pt(320, cy - 300), pt(350, cy - 190), pt(430, cy - 270),
                      pt(420, cy - 150), pt(500, cy - 180), pt(470, cy - 60), pt(300, cy - 120)}),
                hair);
    } else if (variant == 4) {
        // The crown ends at cy - 160 and the band starts at cy - 175, so they overlap by 15 and no
        // gap shows.
        s.shape(roundRect(140, cy - 280, 320, 120, 30), 0x2c3e66);
        s.shape(roundRect(110, cy - 175, 380, 40, 16), 0x1f2d4d);
        s.shape(blob({pt(160, cy + 40), pt(300, cy + 90), pt(440, cy + 40), pt(420, cy + 200),
                      pt(300, cy + 290), pt(180, cy + 200)}),
                0xeeeeee);
    } else if (variant == 2) {
        // Hood and mask leave a slit from about cy - 40 to cy + 30. The eyes at cy + 10 with
        // radius 16 reach from cy - 6 to cy + 26 and fit in it.
        s.shape(blob({pt(300, cy - 215), pt(460, cy - 140), pt(470, cy - 40), pt(300, cy - 55),
                      pt(130, cy - 40), pt(140, cy - 140)}),
                0x26262e);
        s.shape(blob({pt(130, cy + 40), pt(300, cy + 30), pt(470, cy + 40), pt(420, cy + 180),
                      pt(300, cy + 220), pt(180, cy + 180)}),
                0x26262e);
        s.line(pt(460, cy - 110), pt(560, cy - 160), 0xd03030, 12);
    } else if (variant == 0 || variant == 5) {
        s.shape(blob({pt(150, cy - 80), pt(190, cy - 190), pt(300, cy - 225), pt(410, cy - 190),
                      pt(450, cy - 80), pt(380, cy - 150), pt(300, cy - 130), pt(220, cy - 150)}),
                variant == 5 ? 0xd8a060 : hair);
    } else {
        s.shape(blob({pt(140, cy - 40), pt(170, cy - 200), pt(300, cy - 250), pt(430, cy - 200),
                      pt(460, cy - 40), pt(400, cy - 120), pt(300, cy - 90), pt(200, cy - 120)}),
                hair);
    }
    s.step();
    // A soft shadow along the jaw.
    shade(s, {pt(185, cy + 100), pt(300, cy + 190), pt(415, cy + 100)}, 0xe8b898, 22);
    beginDetails(s);
    const double eyeR = variant == 1 || variant == 5 ? 24 : 16;
    eye(s, 235, cy + 10, eyeR);
    eye(s, 365, cy + 10, eyeR);
    // The mask covers the lower face of variant 2, so nose, mouth and cheeks would land on the
    // cloth.
    if (variant != 2) {
        s.outline(arc(300, cy + 70, 14, 10, 180, 180), INK, 3);
        s.outline(arc(300, cy + 110, 55, 30, 200, 140), 0xa83b3b, 4);
        s.air(s.along(circle(205, cy + 85, 4), 3), 0xf08080, 22, 0.4);
        s.air(s.along(circle(395, cy + 85, 4), 3), 0xf08080, 22, 0.4);
    }
    if (variant == 4) {
        s.draw(s.along(curve({pt(420, cy + 180), pt(470, cy + 190), pt(490, cy + 160)})), 0x6b4226,
               10);
    }
}

void palm(Sketch& s, int)
{
    beginSketch(s);
    s.sketchPath(curve({pt(300, 720), pt(320, 500), pt(360, 280)}));
    s.sketchPath(circle(360, 260, 170));
    beginInk(s);
    s.shape(
        blob({pt(60, 740), pt(200, 690), pt(400, 690), pt(540, 740), pt(540, 780), pt(60, 780)}),
        0xf2d38b);
    s.shape(
        poly({pt(285, 720), pt(320, 490), pt(350, 280), pt(375, 285), pt(350, 490), pt(325, 720)}),
        0xa0703c);
    for (int k = 0; k < 6; ++k) {
        // Six fronds, 45 degrees apart from -170 to 55; negative angles point up, as y grows
        // downwards. The middle is lifted by 20 and the tip dropped by 60, which makes the frond
        // droop: for k = 0 the middle is near (262, 246) and the tip near (173, 319), above and
        // below the crown's height of 280.
        const double a = (-170 + k * 45) * std::numbers::pi / 180;
        const QPointF tip(360 + 190 * std::cos(a), 280 + 120 * std::sin(a) + 60);
        const QPointF mid(360 + 100 * std::cos(a), 280 + 80 * std::sin(a) - 20);
        // A thin leaf shape through four points: the crown, the tip, and the middle point pushed
        // 18 up and 18 down.
        s.shape(blob({pt(360, 280), mid + QPointF(0, -18), tip, mid + QPointF(0, 18)}), 0x3f9b4f);
    }
    s.step();
    // Rings climb the trunk by 85 and move 10 to the right each time, as the trunk leans that way.
    for (int k = 0; k < 5; ++k) {
        s.line(pt(300 + k * 10, 680 - k * 85), pt(330 + k * 10, 670 - k * 85), 0x7a5028, 3);
    }
    // The nuts come after the fronds so that they stay in view at the crown.
    s.shape(circle(345, 305, 18), 0x6b4a2a, INK, 3);
    s.shape(circle(378, 312, 18), 0x6b4a2a, INK, 3);
    beginDetails(s);
    s.air(s.along(curve({pt(80, 120), pt(160, 100), pt(220, 125)})), 0xc8e4f4, 40, 0.7);
    s.draw(s.along(curve({pt(440, 120), pt(460, 105), pt(480, 120)})), INK, 3);
    s.draw(s.along(curve({pt(480, 120), pt(500, 105), pt(520, 120)})), INK, 3);
}

void mountains(Sketch& s, int)
{
    beginSketch(s);
    s.sketchPath(poly({pt(40, 520), pt(560, 520)}, false));
    s.sketchPath(poly({pt(40, 520), pt(220, 200), pt(360, 520)}, false));
    beginInk(s);
    // The sky panel reaches from y = 80 to 720, and the water drawn later ends at the same 720 and
    // fills the same width, 40 to 560.
    s.shape(roundRect(40, 80, 520, 640, 10), 0xcfe8f7);
    s.shape(poly({pt(40, 520), pt(220, 200), pt(330, 380), pt(400, 260), pt(560, 520)}), 0x8a9bb0);
    // The snow shares the peak (220, 200) with the range, so the two must move together.
    s.shape(
        poly({pt(220, 200), pt(265, 280), pt(240, 270), pt(220, 300), pt(195, 265), pt(175, 280)}),
        WHITE);
    s.shape(poly({pt(40, 520), pt(560, 520), pt(560, 720), pt(40, 720)}), 0x4a90c2);
    s.step();
    s.air(s.along(poly({pt(80, 560), pt(260, 560)}, false)), 0xffffff, 8, 0.6);
    s.air(s.along(poly({pt(320, 610), pt(520, 610)}, false)), 0xffffff, 8, 0.6);
    shade(s, zigzag(pt(240, 300), pt(320, 500), 20, 4), 0x6b7a8f, 36);
    beginDetails(s);
    s.shape(circle(460, 170, 40), 0xffe066, INK, 3);
    for (int k = 0; k < 4; ++k) {
        // Trees 36 wide, one per 40 pixels, stand at y = 515, just above the water's edge at 520.
        const double x = 80 + k * 40;
        s.shape(poly({pt(x, 515), pt(x + 18, 455), pt(x + 36, 515)}), 0x2f6b3a, INK, 2);
    }
}

void leaf(Sketch& s, int)
{
    beginSketch(s);
    s.sketchPath(curve({pt(150, 650), pt(300, 400), pt(450, 150)}));
    beginInk(s);
    s.shape(
        blob({pt(450, 150), pt(470, 330), pt(380, 520), pt(200, 640), pt(170, 470), pt(260, 280)}),
        0xe0782e);
    s.step();
    s.draw(s.along(curve({pt(120, 690), pt(200, 630), pt(320, 420), pt(440, 170)})), 0x8a3f1a, 6);
    for (int k = 1; k <= 4; ++k) {
        // Side veins start close to the midrib and climb with it: k = 1 gives (248, 528), k = 4
        // gives (392, 252). From there the left vein reaches 110 out and 60 up, the right one 90
        // out and 10 down.
        const QPointF on(200 + k * 48, 620 - k * 92);
        s.draw(s.along(curve({on, on + QPointF(-70, -20), on + QPointF(-110, -60)})), 0x8a3f1a, 3);
        s.draw(s.along(curve({on, on + QPointF(50, 20), on + QPointF(90, 10)})), 0x8a3f1a, 3);
    }
    beginDetails(s);
    // The tints lie over the veins at strengths of 0.35 and 0.45, weak enough for the veins to
    // show through.
    s.air(s.along(curve({pt(250, 560), pt(330, 430), pt(400, 300)})), 0xc0392b, 30, 0.35);
    s.air(s.along(curve({pt(300, 330), pt(380, 250)})), 0xf4d03f, 24, 0.45);
}

void flower(Sketch& s, int variant)
{
    const bool sunflower = variant == 1;
    const double petal = sunflower ? 0xf7c600 : 0xf07ca8;
    const double centre = sunflower ? 0x6b3f1d : 0xf7d03c;
    beginSketch(s);
    s.sketchPath(circle(300, 300, 170));
    s.sketchPath(poly({pt(300, 470), pt(300, 760)}, false));
    beginInk(s);
    s.shape(poly({pt(292, 440), pt(308, 440), pt(310, 770), pt(290, 770)}), 0x3e9b4f);
    s.shape(blob({pt(300, 640), pt(380, 560), pt(460, 580), pt(380, 640)}), 0x4caf50);
    s.shape(blob({pt(300, 690), pt(220, 610), pt(140, 630), pt(220, 690)}), 0x4caf50);
    const int petals = sunflower ? 14 : 6;
    for (int k = 0; k < petals; ++k) {
        // Petals stand evenly round the centre. Each has two base points at radius 60, width
        // radians to either side, and one tip at reach. The sunflower's 14 petals are 0.449 apart
        // and 0.44 wide at the base, the other flower's 6 are 1.047 apart and 1.0 wide, so
        // neighbours nearly touch; a new petal count needs a new width.
        const double a = k * 2 * std::numbers::pi / petals;
        const double reach = sunflower ? 175 : 150;
        const double width = sunflower ? 0.22 : 0.5;
        s.shape(blob({pt(300 + 60 * std::cos(a - width), 300 + 60 * std::sin(a - width)),
                      pt(300 + reach * std::cos(a), 300 + reach * std::sin(a)),
                      pt(300 + 60 * std::cos(a + width), 300 + 60 * std::sin(a + width))}),
                petal);
    }
    // Drawn after the petals and with a radius of at least 60, so it hides their bases.
    s.shape(circle(300, 300, sunflower ? 85 : 60), centre);
    s.step();
    if (s.rich()) {
        // An inner ring bounds the fill, smaller than the centre (50 in 85, or 30 in 60). The text
        // form keeps a centre of one colour.
        s.outline(circle(300, 300, sunflower ? 50 : 30), INK, 2);
        s.fill(pt(300, 300), sunflower ? 0x4a2a12 : 0xf0a030);
    }
    s.air(s.along(arc(300, 300, 120, 120, 30, 120)), 0xffffff, 14, 0.35);
    beginDetails(s);
    // Ten dots 0.63 radians apart go round once, as a tenth of a full turn is about 0.628.
    for (int k = 0; k < 10; ++k) {
        const double a = k * 0.63;
        s.shape(circle(300 + 40 * std::cos(a), 300 + 40 * std::sin(a), 5), 0x3b220f, INK, 1);
    }
    if (s.rich() && variant == 0) {
        // This balloon gives its own side and offset in place of the defaults, down and -20.
        s.balloon(
            {{pt(360, 520), 150, 70, QStringLiteral("Hello!"), QStringLiteral("top"), -40},
             {pt(360, 520), 170, 80, QStringLiteral("Hello, bee!"), QStringLiteral("top"), -40}},
            20);
    }
}

// A tree: 0 apple tree, 1 snowy pine.
void tree(Sketch& s, int variant)
{
    beginSketch(s);
    if (variant == 1) {
        s.sketchPath(poly({pt(300, 120), pt(480, 620), pt(120, 620)}));
    } else {
        s.sketchPath(circle(300, 330, 200));
    }
    s.sketchPath(poly({pt(270, 620), pt(270, 740), pt(330, 740), pt(330, 620)}, false));
    beginInk(s);
    s.shape(blob({pt(60, 760), pt(300, 720), pt(540, 760), pt(540, 790), pt(60, 790)}),
            variant == 1 ? WHITE : 0x8bc34a);
    // The trunk goes down before the foliage, which covers its top: from y = 500 to 510 under the
    // apple tree's crown, to 650 under the pine.
    s.shape(poly({pt(265, 500), pt(335, 500), pt(345, 750), pt(255, 750)}), 0x8d5a32);
    if (variant == 1) {
        for (int k = 0; k < 3; ++k) {
            // k = 0 spans y 120 to 350 and is 240 wide, k = 1 spans 270 to 500 at 360, k = 2 spans
            // 420 to 650 at 480. Each lower tier is painted over the last 80 pixels of the one
            // above.
            const double top = 120 + k * 150;
            const double half = 120 + k * 60;
            s.shape(poly({pt(300, top), pt(300 + half, top + 230), pt(300 - half, top + 230)}),
                    0x2f7d4a);
        }
    } else {
        s.shape(blob({pt(300, 120), pt(420, 150), pt(500, 270), pt(480, 420), pt(380, 510),
                      pt(220, 510), pt(120, 420), pt(100, 270), pt(180, 150)}),
                0x4caf50);
    }
    s.step();
    if (variant == 1) {
        for (int k = 0; k < 3; ++k) {
            // The same top and half as in the tier loop, so both loops must change together. The
            // snow covers 0.8 of a tier's width, its ends 15 and its middle 40 above the lower
            // edge.
            const double top = 120 + k * 150;
            const double half = 120 + k * 60;
            s.draw(s.along(curve({pt(300 - half * 0.8, top + 215), pt(300, top + 190),
                                  pt(300 + half * 0.8, top + 215)})),
                   WHITE, 12);
        }
        if (s.canUseBrushImages()) {
            // Here the zigzag itself is the stroke, with its swings of 10, where shade() would
            // reduce it to three points. Without brush images it is left out and the painted snow
            // stands alone.
            s.lastic(zigzag(pt(220, 300), pt(380, 300), 10, 3), 14, 1, s.chalkBrush);
        }
    } else {
        shade(s, zigzag(pt(160, 420), pt(440, 430), 20, 5), 0x2e7d32, 40);
        for (const QPointF& apple :
             {pt(220, 260), pt(350, 220), pt(400, 350), pt(250, 400), pt(310, 320)}) {
            s.shape(circle(apple.x(), apple.y(), 20), 0xe53935, INK, 3);
        }
    }
    beginDetails(s);
    if (variant == 1) {
        s.shape(star(300, 110, 34, 14, 5), 0xffd54f, INK, 3);
        for (int k = 0; k < 8; ++k) {
            // Two points 2 pixels apart make one flake; k % 3 spreads the eight flakes over the
            // heights 90, 160 and 230.
            s.air({pt(60 + k * 70, 90 + (k % 3) * 70), pt(62 + k * 70, 92 + (k % 3) * 70)},
                  0xb0c4de, 10, 0.8);
        }
    } else {
        // The boughs come last and cross the crown's lower edge from the trunk, so the foliage
        // does not hide them.
        s.line(pt(300, 520), pt(260, 470), 0x6d4226, 8);
        s.line(pt(300, 540), pt(350, 480), 0x6d4226, 8);
    }
}

// Glyph outlines of the sample font for word, fitted into the box.
QPainterPath lettering(const QString& word, const QRectF& box)
{
    QRawFont font(Subjects::fontFile, 200);
    QPainterPath path;
    // Without a usable font the path stays empty, which the caller sees as a word with no parts.
    if (!font.isValid()) {
        return path;
    }
    const QList<quint32> glyphs = font.glyphIndexesForString(word);
    const QList<QPointF> advances = font.advancesForGlyphIndexes(glyphs);
    double x = 0;
    // Glyphs stand side by side on one baseline: x is the sum of the advances so far, and value()
    // counts a missing advance as zero.
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        path.addPath(font.pathForGlyph(glyphs[i]).translated(x, 0));
        x += advances.value(i).x();
    }
    const QRectF bounds = path.boundingRect();
    // Stops a word with no visible outline here, before its zero width or height is divided by.
    if (bounds.isEmpty()) {
        return path;
    }
    // The smaller ratio fits both ways and keeps the proportions: an outline of 400 × 150 in a box
    // of 460 × 230 gives min(1.15, 1.53) = 1.15 and ends up 460 × 172.5.
    const double scale = std::min(box.width() / bounds.width(), box.height() / bounds.height());
    QTransform fit;
    // QTransform applies the last call first: the word is centred on the origin, scaled there,
    // then moved to the middle of the box. Another order would scale the offsets too.
    fit.translate(box.center().x(), box.center().y());
    fit.scale(scale, scale);
    fit.translate(-bounds.center().x(), -bounds.center().y());
    return fit.map(path);
}

double signedArea(const QPolygonF& polygon)
{
    // Shoelace sum, whose sign tells the turning direction: the square (0, 0), (10, 0), (10, 10),
    // (0, 10), (0, 0) gives 100, the reverse order -100. No closing edge is added, so the last
    // point has to repeat the first.
    double area = 0;
    for (qsizetype i = 0; i + 1 < polygon.size(); ++i) {
        area += polygon[i].x() * polygon[i + 1].y() - polygon[i + 1].x() * polygon[i].y();
    }
    return area / 2;
}

// Lettering: 0 bubble letters "HI!", 1 a name "ART", 2 a comic sound "POW!".
void letters(Sketch& s, int variant)
{
    const QString word = variant == 0   ? QStringLiteral("HI!")
                         : variant == 1 ? QStringLiteral("ART")
                                        : QStringLiteral("POW!");
    const double colour = variant == 0 ? 0x58b4e8 : (variant == 1 ? 0x9b59b6 : 0xf44336);
    // The box spans y 290 to 520, the heights of the two guide lines below. If lettering finds no
    // font, parts is empty and the loops over it do nothing.
    const QPainterPath text = lettering(word, QRectF(70, 290, 460, 230));
    const QList<QPolygonF> parts = text.toSubpathPolygons();
    beginSketch(s);
    s.sketchPath(poly({pt(50, 290), pt(550, 290)}, false));
    s.sketchPath(poly({pt(50, 520), pt(550, 520)}, false));
    beginInk(s);
    // The burst goes down before the letters; -80 tilts it 10 degrees from the upright default.
    if (variant == 2) {
        s.shape(star(300, 405, 290, 200, 14, -80), 0xffeb3b);
    }
    // Outer outlines turn one way, holes the other: fill the letters, then the holes.
    const double outer = parts.isEmpty() ? 1 : (signedArea(parts.front()) > 0 ? 1 : -1);
    // outer takes its sign from the first part, which must therefore be an outside outline. The
    // product makes the test work for fonts of either direction: with areas of -500 and 80, outer
    // is -1, and the products 500 and -80 mark the first part as a letter and the second as a
    // hole.
    for (const QPolygonF& polygon : parts) {
        if (signedArea(polygon) * outer > 0) {
            s.fillOld(s.along(
                          [&] {
                              QPainterPath p;
                              p.addPolygon(polygon);
                              return p;
                          }(),
                          10, 0),
                      colour);
        }
    }
    // Holes are painted, not cut out, so they need the colour of what lies behind: the burst's for
    // variant 2, the paper's for the others. They get a pass of their own because a letter filled
    // later would cover its hole.
    for (const QPolygonF& polygon : parts) {
        if (signedArea(polygon) * outer < 0) {
            s.fillOld(s.along(
                          [&] {
                              QPainterPath p;
                              p.addPolygon(polygon);
                              return p;
                          }(),
                          10, 0),
                      variant == 2 ? 0xffeb3b : PAPER);
        }
    }
    // The ink follows both fill passes, so it hides the edges of letters and holes alike.
    for (const QPolygonF& polygon : parts) {
        QPainterPath p;
        p.addPolygon(polygon);
        s.draw(s.along(p, 7, 0.5), INK, 5);
    }
    s.step();
    s.air(s.along(poly({pt(90, 330), pt(510, 330)}, false)), 0xffffff, 12, 0.5);
    beginDetails(s);
    for (const QPolygonF& polygon : parts) {
        QPainterPath p;
        // The same outlines again, 8 right and 8 down, in thinner grey at strength 0.6, for a
        // shadow effect.
        p.addPolygon(polygon.translated(8, 8));
        s.draw(s.along(p, 9, 0.5), 0x555555, 3, 0.6);
    }
    if (variant == 2) {
        s.line(pt(60, 140), pt(130, 200), INK, 5);
        s.line(pt(540, 140), pt(470, 200), INK, 5);
        s.line(pt(60, 680), pt(130, 620), INK, 5);
        if (s.rich()) {
            s.balloon(
                {{pt(330, 620), 200, 90, QStringLiteral("Bam!"), QStringLiteral("left"), 0},
                 {pt(330, 620), 220, 100, QStringLiteral("Kaboom!"), QStringLiteral("left"), 0}},
                26);
        }
    }
}

void car(Sketch& s, int)
{
    beginSketch(s);
    s.sketchPath(roundRect(70, 380, 460, 150, 40));
    s.sketchPath(circle(170, 540, 60));
    s.sketchPath(circle(430, 540, 60));
    beginInk(s);
    s.shape(blob({pt(60, 470), pt(110, 390), pt(200, 370), pt(260, 290), pt(390, 290), pt(450, 370),
                  pt(540, 400), pt(550, 500), pt(480, 540), pt(120, 540)}),
            0xd32f2f);
    s.shape(poly({pt(270, 305), pt(320, 305), pt(320, 375), pt(215, 375)}), 0xbfe3f5);
    s.shape(poly({pt(335, 305), pt(385, 305), pt(435, 375), pt(335, 375)}), 0xbfe3f5);
    // The wheels follow the body, whose lower edge at y = 540 runs through their centres. With
    // radius 58 they reach 598, just above the ground line at 600.
    s.shape(circle(170, 540, 58), 0x333333);
    s.shape(circle(430, 540, 58), 0x333333);
    s.step();
    s.shape(circle(170, 540, 26), 0xbdbdbd, INK, 3);
    s.shape(circle(430, 540, 26), 0xbdbdbd, INK, 3);
    // Six turns is an even number, so the shadow is a straight sweep along the lower body.
    shade(s, zigzag(pt(120, 500), pt(480, 510), 8, 6), 0x9a1f1f, 26);
    beginDetails(s);
    s.shape(ellipse(525, 440, 14, 18), 0xfff59d, INK, 3);
    s.line(pt(250, 420), pt(290, 420), INK, 4);
    s.line(pt(60, 600), pt(540, 600), 0x777777, 4);
    // x = 0 is the left edge of the script's frame; originX moves it inwards on a wide canvas,
    // while with originX 0 the point would be held at 1.
    s.air(s.along(curve({pt(20, 470), pt(0, 480), pt(30, 500)})), 0xbbbbbb, 20, 0.5);
}

void train(Sketch& s, int)
{
    beginSketch(s);
    s.sketchPath(roundRect(80, 330, 420, 220, 20));
    beginInk(s);
    s.shape(roundRect(330, 250, 170, 300, 16), 0x2e7d32);
    s.shape(roundRect(80, 380, 260, 170, 30), 0x1565c0);
    s.shape(roundRect(130, 290, 50, 90, 6), 0x424242);
    // The roof follows the cab: it covers the cab's top edge at 250 and juts out 30 on both sides.
    s.shape(roundRect(300, 235, 230, 30, 8), 0x8d2f2f);
    s.shape(roundRect(360, 290, 110, 90, 10), 0xbfe3f5);
    // The hub loop below repeats these positions, and the rod joins the first and the last, so
    // they must change together. With radius 50 round y = 560 the wheels reach 610, and the rail
    // lies at 615.
    for (double x : {140.0, 260.0, 420.0}) {
        s.shape(circle(x, 560, 50), 0x333333);
    }
    s.step();
    for (double x : {140.0, 260.0, 420.0}) {
        s.shape(circle(x, 560, 18), 0xc62828, INK, 3);
    }
    // The rod comes after the hubs so that it runs across them.
    s.line(pt(140, 560), pt(420, 560), 0x9e9e9e, 8);
    shade(s, zigzag(pt(100, 500), pt(320, 510), 8, 5), 0x0d47a1, 24);
    beginDetails(s);
    // Three puffs rise to the right, each bigger and fainter: radius 30, 40 and 50 at strength
    // 0.6, 0.5 and 0.4.
    s.air(s.along(circle(170, 230, 30)), 0xbdbdbd, 30, 0.6);
    s.air(s.along(circle(210, 170, 40)), 0xcfcfcf, 36, 0.5);
    s.air(s.along(circle(270, 110, 50)), 0xe0e0e0, 40, 0.4);
    s.line(pt(40, 615), pt(560, 615), 0x6d4c41, 6);
}

void boat(Sketch& s, int)
{
    beginSketch(s);
    s.sketchPath(poly({pt(300, 140), pt(300, 560)}, false));
    s.sketchPath(poly({pt(100, 560), pt(500, 560), pt(430, 640), pt(170, 640)}));
    beginInk(s);
    // The sea starts at y = 600 and is laid before the hull, which spans 560 to 640 and so sits 40
    // deep in it.
    s.shape(poly({pt(40, 600), pt(560, 600), pt(560, 780), pt(40, 780)}), 0x3a8fd0);
    s.shape(poly({pt(310, 160), pt(480, 520), pt(310, 520)}), WHITE);
    s.shape(poly({pt(290, 200), pt(290, 520), pt(150, 520)}), 0xffd54f);
    // The mast fills the gap of 20 between the sails and ends on the upper edge of the hull at
    // 560.
    s.line(pt(300, 140), pt(300, 560), 0x6d4226, 8);
    s.shape(poly({pt(100, 560), pt(500, 560), pt(430, 640), pt(170, 640)}), 0xc0392b);
    s.step();
    for (int k = 0; k < 3; ++k) {
        s.draw(
            s.along(curve({pt(60 + k * 160, 690), pt(100 + k * 160, 675), pt(140 + k * 160, 690)})),
            WHITE, 5);
    }
    // The dark airbrush line follows the sea's edge at y = 600 across the hull, so it has to come
    // after the hull.
    s.air(s.along(poly({pt(180, 600), pt(420, 600)}, false)), 0x21618c, 16, 0.4);
    beginDetails(s);
    s.shape(poly({pt(300, 140), pt(360, 160), pt(300, 180)}), 0xe53935, INK, 3);
    s.shape(circle(480, 120, 45), 0xffe066, INK, 3);
    s.draw(s.along(curve({pt(100, 170), pt(120, 150), pt(140, 170)})), INK, 3);
}

void hotAirBalloon(Sketch& s, int)
{
    beginSketch(s);
    s.sketchPath(circle(300, 300, 190));
    s.sketchPath(roundRect(250, 580, 100, 80, 10));
    beginInk(s);
    // Three nested blobs with nearly the same top and bottom, each narrower than the last:
    // painting from wide to narrow leaves stripes, and another order would hide the inner ones.
    s.shape(blob({pt(300, 100), pt(470, 180), pt(490, 340), pt(380, 500), pt(300, 540),
                  pt(220, 500), pt(110, 340), pt(130, 180)}),
            0xe53935);
    s.shape(
        blob({pt(300, 100), pt(370, 200), pt(370, 400), pt(300, 540), pt(230, 400), pt(230, 200)}),
        0xffd54f);
    s.shape(blob({pt(300, 105), pt(325, 250), pt(300, 535), pt(275, 250)}), 0x1e88e5);
    // The ropes end at y = 585, inside the basket that starts at 580, so the basket is drawn after
    // them to cover their ends.
    s.line(pt(245, 500), pt(260, 585), INK, 3);
    s.line(pt(355, 500), pt(340, 585), INK, 3);
    s.shape(roundRect(250, 580, 100, 80, 10), 0xa1887f);
    s.step();
    shade(s, zigzag(pt(150, 260), pt(190, 420), 12, 3), 0xb71c1c, 30);
    s.air(s.along(arc(300, 300, 150, 170, 100, 50)), 0xffffff, 18, 0.5);
    beginDetails(s);
    s.air(s.along(curve({pt(60, 620), pt(120, 590), pt(180, 620)})), WHITE, 40, 0.9);
    s.air(s.along(curve({pt(430, 700), pt(490, 670), pt(550, 700)})), WHITE, 40, 0.9);
    // Lines at y = 600, 620 and 640, within the basket's 580 to 660 and 5 short of its sides.
    for (int k = 0; k < 3; ++k) {
        s.line(pt(255, 600 + k * 20), pt(345, 600 + k * 20), 0x6d4c41, 2);
    }
}

void house(Sketch& s, int)
{
    beginSketch(s);
    s.sketchPath(roundRect(130, 380, 340, 300, 4));
    s.sketchPath(poly({pt(100, 390), pt(300, 200), pt(500, 390)}, false));
    beginInk(s);
    s.shape(poly({pt(40, 680), pt(560, 680), pt(560, 780), pt(40, 780)}), 0x7cb342);
    // The chimney comes before the roof, which covers its lower left part. The roof in turn
    // follows the wall and overlaps its top by 15.
    s.shape(roundRect(370, 200, 50, 110, 4), 0x8d4b32);
    s.shape(roundRect(130, 380, 340, 300, 4), 0xf5deb3);
    s.shape(poly({pt(100, 395), pt(300, 200), pt(500, 395)}), 0xc0392b);
    s.shape(roundRect(260, 540, 80, 140, 6), 0x8d5a32);
    s.shape(roundRect(160, 440, 80, 70, 4), 0xbfe3f5);
    s.shape(roundRect(360, 440, 80, 70, 4), 0xbfe3f5);
    s.step();
    // The bars cross at the middle of each window, (200, 475) and (400, 475), so moving a window
    // means moving its bars.
    s.line(pt(200, 440), pt(200, 510), INK, 3);
    s.line(pt(160, 475), pt(240, 475), INK, 3);
    s.line(pt(400, 440), pt(400, 510), INK, 3);
    s.line(pt(360, 475), pt(440, 475), INK, 3);
    s.shape(circle(325, 615, 6), 0xffd54f, INK, 2);
    // The round gable window and the smudge along the foot of the wall both need the rich form.
    // The seed is the centre of the circle inked just before.
    if (s.rich()) {
        s.outline(circle(300, 320, 30), INK, 3);
        s.fill(pt(300, 320), 0xfff59d);
        s.smudge(zigzag(pt(140, 650), pt(460, 650), 6, 6), 10);
    }
    beginDetails(s);
    s.air(s.along(curve({pt(395, 190), pt(420, 150), pt(400, 110), pt(430, 70)})), 0xbdbdbd, 24,
          0.6);
    s.shape(circle(90, 110, 45), 0xffe066, INK, 3);
    for (int k = 0; k < 6; ++k) {
        s.line(pt(60 + k * 90, 700), pt(70 + k * 90, 680), 0x33691e, 3);
    }
}

// Abstract compositions: bold overlapping circles, rainbow waves, or a mosaic of stars.
void pattern(Sketch& s, int variant)
{
    beginSketch(s);
    s.sketchPath(roundRect(60, 120, 480, 560, 12));
    beginInk(s);
    s.shape(roundRect(60, 120, 480, 560, 12), 0xfdf5e6);
    if (variant == 0) {
        // These fills are opaque, so where the discs overlap the later one hides the fill and ink
        // of the earlier one.
        s.shape(circle(230, 320, 130), 0xef5350, INK, 4);
        s.shape(circle(380, 400, 110), 0x42a5f5, INK, 4);
        s.shape(circle(260, 520, 90), 0xffca28, INK, 4);
        s.step();
        s.air(s.along(arc(230, 320, 95, 95, 110, 120)), WHITE, 18, 0.5);
        s.line(pt(90, 640), pt(510, 160), INK, 5);
        s.line(pt(90, 160), pt(510, 640), 0x26a69a, 6, 0.8);
    } else if (variant == 1) {
        const double colours[] = {0xe53935, 0xfb8c00, 0xfdd835, 0x43a047, 0x1e88e5, 0x8e24aa};
        // Six bands, 65 apart from y = 220 to 545, one for each entry of colours; the loop bound
        // and the array must keep the same size.
        for (int k = 0; k < 6; ++k) {
            const double y = 220 + k * 65;
            s.draw(s.along(curve(
                       {pt(80, y), pt(200, y - 60), pt(320, y + 40), pt(440, y - 50), pt(520, y)})),
                   colours[k], 26);
        }
        s.step();
        s.air(s.along(curve({pt(90, 600), pt(300, 560), pt(510, 620)})), 0x8e24aa, 30, 0.35);
    } else {
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) {
                const double cx = 160 + column * 140;
                const double cy = 250 + row * 150;
                // row + column does two jobs: its parity alternates two colours like a chessboard,
                // and its remainder by 3 gives the star 5, 6 or 7 points. Row 1, column 1 gets the
                // first colour and 7 points.
                const double colour = (row + column) % 2 == 0 ? 0x5c6bc0 : 0xffb300;
                s.shape(star(cx, cy, 60, 26, 5 + (row + column) % 3), colour, INK, 3);
            }
        }
        s.step();
        s.shape(poly({pt(90, 660), pt(300, 560), pt(510, 660)}), 0x26a69a, INK, 3);
    }
    beginDetails(s);
    // The panel's border once more, now 6 wide in place of 4, so that it lies on top of whatever
    // the variant has drawn.
    s.outline(roundRect(60, 120, 480, 560, 12), INK, 6);
}

// A wizard's hat with a moon and stars.
void wizardHat(Sketch& s, int)
{
    beginSketch(s);
    s.sketchPath(poly({pt(180, 560), pt(330, 160), pt(420, 560)}, false));
    s.sketchPath(ellipse(300, 580, 220, 50));
    beginInk(s);
    // Brim, cone, band: the cone stands on the brim and the band crosses the cone near its foot,
    // so each has to follow the one before.
    s.shape(ellipse(300, 585, 230, 55), 0x4527a0);
    s.shape(
        blob({pt(330, 150), pt(380, 330), pt(430, 570), pt(300, 600), pt(170, 570), pt(250, 330)}),
        0x5e35b1);
    s.shape(poly({pt(190, 520), pt(410, 520), pt(420, 560), pt(180, 560)}), 0xffb300);
    s.step();
    shade(s, zigzag(pt(300, 220), pt(390, 520), 14, 4), 0x311b92, 30);
    beginDetails(s);
    s.shape(star(290, 380, 34, 14, 5), 0xffeb3b, INK, 3);
    s.shape(star(340, 270, 22, 9, 5), 0xffeb3b, INK, 2);
    s.shape(star(250, 470, 18, 8, 5), 0xffeb3b, INK, 2);
    s.shape(circle(470, 200, 50), 0xfff59d, INK, 3);
    // The crescent is a full disc partly covered by a pale one, 25 to the right and 15 up, inked
    // in its own colour so that no edge shows. The cover hides whatever lies under it; here it
    // spans x 453 to 537, clear of the hat.
    s.shape(circle(495, 185, 42), 0xfdf5e6, 0xfdf5e6, 1);
    for (const QPointF& sparkle : {pt(120, 240), pt(150, 380), pt(480, 400)}) {
        s.shape(star(sparkle.x(), sparkle.y(), 14, 5, 4), 0xffe082, INK, 2);
    }
}

const QHash<QString, Subjects::Draw>& table()
{
    // Built on the first call and shared from then on. A script without an entry here cannot be
    // reached through named, and renaming a key breaks lookups by the old name. Each function
    // takes a variant, even where it ignores the number.
    static const QHash<QString, Subjects::Draw> all = {
        {QStringLiteral("cat"), cat},
        {QStringLiteral("dog"), dog},
        {QStringLiteral("owl"), owl},
        {QStringLiteral("fish"), fish},
        {QStringLiteral("snail"), snail},
        {QStringLiteral("bear"), bear},
        {QStringLiteral("robot"), robot},
        {QStringLiteral("sun"), sun},
        {QStringLiteral("monster"), monster},
        {QStringLiteral("mangaEyes"), mangaEyes},
        {QStringLiteral("face"), face},
        {QStringLiteral("palm"), palm},
        {QStringLiteral("mountains"), mountains},
        {QStringLiteral("leaf"), leaf},
        {QStringLiteral("flower"), flower},
        {QStringLiteral("tree"), tree},
        {QStringLiteral("letters"), letters},
        {QStringLiteral("car"), car},
        {QStringLiteral("train"), train},
        {QStringLiteral("boat"), boat},
        {QStringLiteral("hotAirBalloon"), hotAirBalloon},
        {QStringLiteral("house"), house},
        {QStringLiteral("pattern"), pattern},
        {QStringLiteral("wizardHat"), wizardHat},
    };
    return all;
}

} // namespace

Subjects::Draw Subjects::named(const QString& name)
{
    // An unknown name gives a null Draw, which the caller has to test before calling it.
    return table().value(name, nullptr);
}

QStringList Subjects::names()
{
    QStringList all = table().keys();
    // QHash keeps its keys in no fixed order, so they are sorted to give the same list on each
    // run.
    all.sort();
    return all;
}

} // namespace devtools
