#pragma once

#include "RecordingBuilder.h"

#include "drawing/ToolNames.h"

#include <QSizeF>

#include <algorithm>
#include <vector>

namespace bench {

// The recordings the player's benchmarks replay: long runs of mixed pens over one canvas.
// Every tool use stays at or under 1,000 points, as real recordings do.
struct RecordingShape {
    int points = 100000;
    int pointsPerUse = 250;
    int usesPerStep = 10;
    bool withAir = false;
    QSizeF canvas = QSizeF(800, 600);
};

// The pens cycled through: a polyline, a smoothed half-transparent curve, a straight line
// and, with the airbrush, a soft blurred line.
inline RecordingPen benchPen(int use, bool withAir, QString* name)
{
    RecordingPen pen;
    pen.lineColor = 0x1f77b4 + 0x101010 * (use % 7);
    switch (use % (withAir ? 4 : 3)) {
    case 0:
        *name = drawing::ToolNames::DRAW;
        pen.pxLine = 4;
        break;
    case 1:
        *name = drawing::ToolNames::DRAW;
        pen.pxLine = 6;
        pen.alphaLine = 0.5;
        pen.typeLine = 1;
        break;
    case 2:
        *name = drawing::ToolNames::LINE;
        pen.pxLine = 3;
        break;
    default:
        *name = drawing::ToolNames::AIR;
        pen.pxLine = 8;
        pen.alphaLine = 0.6;
        break;
    }
    return pen;
}

// One zigzag over the canvas, cut into uses of pointsPerUse points, a step every usesPerStep.
inline RecordingBuilder benchRecording(const RecordingShape& shape)
{
    RecordingBuilder rec;
    const auto all =
        RecordingBuilder::zigzag(shape.points, shape.canvas.width(), shape.canvas.height(), 5);
    for (int use = 0; use * shape.pointsPerUse < shape.points; ++use) {
        const auto first = all.begin() + use * shape.pointsPerUse;
        const auto last = all.begin() + std::min(shape.points, (use + 1) * shape.pointsPerUse);
        QString name;
        const RecordingPen pen = benchPen(use, shape.withAir, &name);
        rec.use(name, std::vector<QPointF>(first, last), pen);
        if (use % shape.usesPerStep == shape.usesPerStep - 1) {
            rec.stepEnd();
        }
    }
    return rec;
}

} // namespace bench
