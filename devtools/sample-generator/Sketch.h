#pragma once

#include "devtools/sample-generator/Wobble.h"
#include "devtools/writers/Recording.h"

#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace devtools {

// A recorded point path, as a hand would leave it: canvas pixels, in drawing order.
using Stroke = QList<QPointF>;

// Builds a recording the way a person draws it: tool uses in order on the sketch or the
// drawing layer, points numbered on one timeline, steps ended where the artist pauses.
// In the text form (rich() false) the sketch layer does not exist, so sketch lines go pale on
// the drawing layer, and the tools the form cannot carry are refused (error()).
// Scripts draw in their own frame; originX places that frame on the canvas (every x the
// scripts give moves by it), so a drawing made for a narrow sheet sits centred on a wide one.
class Sketch final {
public:
    Sketch(int width, int height, bool rich, std::uint32_t seed, double originX = 0);

    bool rich() const { return m_rich; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    const QString& error() const { return m_error; }

    // Brush indexes of the brush list, chosen by the generator.
    int softBrush = 0;
    int chalkBrush = 0;
    // False for tutorials that must play with no site: no brush or eraser images then.
    bool brushImages = true;
    bool canUseBrushImages() const { return m_rich && brushImages; }

    // Layer opacities the coming tool uses set while they play.
    void layerAlpha(double sketchLayer, double drawingLayer);

    // Construction line on the sketch layer (pale on the drawing layer in the text form).
    void sketch(const Stroke& points, double width = 2);
    // Freehand ink on the drawing layer; smooth: the curve line type.
    void draw(const Stroke& points, double color, double width, double alpha = 1,
              bool smooth = true);
    void line(QPointF from, QPointF to, double color, double width, double alpha = 1);
    void air(const Stroke& points, double color, double width, double alpha);
    void fillOld(const Stroke& outline, double color, double alpha = 1);
    void fill(QPointF seed, double color, double alpha = 1);
    void brush(const Stroke& points, double color, double size, double alpha, int posBrush);
    void lastic(const Stroke& points, double size, double alpha, int posBrush);
    void smudge(const Stroke& points, double size);
    struct Balloon {
        QPointF at;
        double wi = 160;
        double he = 90;
        QString text;
        QString side = QStringLiteral("down");
        double offs = -20;
    };
    // A speech balloon that moves through the given states, one per time unit.
    void balloon(const QList<Balloon>& states, double textSize = 22);
    void clearSketch();
    void clearDrawing();

    // Ends the step at the last point recorded so far.
    void step();

    // A filled shape with its outline: the polygon fill, then the ink around it.
    void shape(const QPainterPath& path, double fillColor, double ink = 0x222222, double width = 4);
    // Ink only, along a path (open or closed).
    void outline(const QPainterPath& path, double ink = 0x222222, double width = 4);
    void sketchPath(const QPainterPath& path);

    Recording take(double id);

    // Points along a path, spacing pixels apart, with a little hand wobble.
    Stroke along(const QPainterPath& path, double spacing = 9, double wobble = 0.8);

private:
    // onCanvas: the points are canvas pixels already (the paper sheet, clears), not the
    // script's frame.
    void addUse(drawing::TypeTool tool, const Stroke& points, bool onCanvas = false);
    drawing::TypeTool record(const QString& holst, const QString& name, double width, double color,
                             double bg, double alpha, double alphaBg, double size, double posBrush,
                             int typeLine);
    void refuse(const QString& what);

    int m_width;
    int m_height;
    bool m_rich;
    double m_originX;
    Wobble m_wobble;
    double m_alphaSketch = 1;
    double m_alphaDrawing = 1;
    double m_time = 0;
    int m_typeLine = 0;
    Recording m_recording;
    QString m_error;
};

} // namespace devtools
