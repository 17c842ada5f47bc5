#pragma once

#include "devtools/writers/Recording.h"

#include "drawing/ToolNames.h"

#include <QPointF>
#include <QString>

#include <memory>
#include <vector>

// Small recordings with strokes at known places, built the way the readers hand them over.
struct SampleRecordings final {
    // Appends one tool use with its points (times running on from the last use).
    static void add(devtools::Recording& recording, drawing::TypeTool tool,
                    const std::vector<QPointF>& at)
    {
        double time = 0;
        if (!recording.arrDraw.empty()) {
            time =
                double(*recording.arrDraw.back().timeAt(recording.arrDraw.back().count() - 1)) + 1;
        }
        recording.arrTimeTool.push_back(time);
        auto list = std::make_shared<drawing::Points>();
        for (const QPointF& point : at) {
            list->push_back(drawing::TypeDrawAll(time++, point.x(), point.y()));
        }
        recording.arrTool.push_back(std::move(tool));
        recording.arrDraw.emplace_back(drawing::PointsPtr(std::move(list)));
    }

    static double lastTime(const devtools::Recording& recording)
    {
        return double(*recording.arrDraw.back().timeAt(recording.arrDraw.back().count() - 1));
    }

    static drawing::TypeTool textTool(const QString& name, double width, double colour,
                                      double alpha = 1)
    {
        const bool fill = name == drawing::ToolNames::FILL_OLD || name == drawing::ToolNames::AIR;
        return drawing::TypeTool(QStringLiteral("Drawing"), name, width, colour, colour, alpha,
                                 fill ? alpha : 0, name == drawing::ToolNames::AIR ? width : 0, 0,
                                 1, 1, 0);
    }

    // What both forms can carry, on a 200 × 150 canvas: step 1 a red pen along y = 40 from
    // x = 20 to 180 (6 px), step 2 a blue straight line down x = 100 from y = 60 to 140
    // (8 px), step 3 a green square filled by polygon at (20 … 60, 90 … 130).
    static devtools::Recording strokes()
    {
        using drawing::ToolNames;
        devtools::Recording recording;
        recording.id = 42;
        recording.width = 200;
        recording.height = 150;
        std::vector<QPointF> pen;
        for (int x = 20; x <= 180; x += 10) {
            pen.emplace_back(x, 40);
        }
        add(recording, textTool(ToolNames::DRAW, 6, 0xff0000), pen);
        recording.arrPoint.push_back(lastTime(recording));
        add(recording, textTool(ToolNames::LINE, 8, 0x0000ff), {{100, 60}, {100, 100}, {100, 140}});
        recording.arrPoint.push_back(lastTime(recording));
        add(recording, textTool(ToolNames::FILL_OLD, 1, 0x00ff00),
            {{20, 90}, {60, 90}, {60, 130}, {20, 130}});
        // The text form's canvas reaches three pixels past the farthest point.
        add(recording, textTool(ToolNames::DRAW, 1, 0x000000, 0), {{197, 147}, {197, 147}});
        recording.arrPoint.push_back(lastTime(recording));
        return recording;
    }
};
