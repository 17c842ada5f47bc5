#pragma once

#include "drawing/ToolItems.h"
#include "drawing/ToolNames.h"
#include "drawing/TypeBalloon.h"
#include "drawing/TypeDrawAll.h"
#include "drawing/TypeTool.h"

#include <QPointF>
#include <QString>

#include <cmath>
#include <memory>
#include <vector>

// The settings of one tool use, with defaults: a 4-pixel black pen on the drawing layer.
struct RecordingPen {
    QString holst = QStringLiteral("Drawing");
    double pxLine = 4;
    double lineColor = 0x000000;
    double bgColor = 0xffffff;
    double alphaLine = 1;
    double alphaBg = 1;
    double sizeAirSmugleBrush = 10;
    double posBrush = 0;
    double alphaHolst1 = 1;
    double alphaHolst2 = 1;
    int typeLine = 0;
};

// Builds a recording the way the readers hand it to the player: one TypeTool per use, the
// use's items with contiguous times from 0, the start time of every use and the step ends.
// Each call states only what differs from a default pen.
//
//     RecordingBuilder rec;
//     rec.draw({{10, 10}, {20, 10}, {30, 10}}).stepEnd().line({{0, 0}, {50, 50}}, pen);
//     player.initXML(600, 400, rec.arrTool, rec.arrDraw, rec.arrTimeTool, rec.arrPoint, …);
class RecordingBuilder final {
public:
    using Pen = RecordingPen;

    std::vector<drawing::TypeTool> arrTool;
    std::vector<drawing::ToolItems> arrDraw;
    std::vector<double> arrTimeTool;
    std::vector<double> arrPoint;

    static drawing::TypeTool record(const QString& name, const Pen& pen = {})
    {
        return drawing::TypeTool(pen.holst, name, pen.pxLine, pen.lineColor, pen.bgColor,
                                 pen.alphaLine, pen.alphaBg, pen.sizeAirSmugleBrush, pen.posBrush,
                                 pen.alphaHolst1, pen.alphaHolst2, pen.typeLine);
    }

    // A free-standing point list with times from startTime on.
    static drawing::PointsPtr points(const std::vector<QPointF>& at, double startTime = 0)
    {
        auto list = std::make_shared<drawing::Points>();
        list->reserve(at.size());
        for (std::size_t i = 0; i < at.size(); ++i) {
            list->push_back(drawing::TypeDrawAll(startTime + double(i), at[i].x(), at[i].y()));
        }
        return list;
    }

    // n points of a zigzag inside width × height, a long stroke that keeps crossing itself.
    static std::vector<QPointF> zigzag(int n, double width, double height, double step = 7)
    {
        std::vector<QPointF> out;
        out.reserve(std::size_t(std::max(0, n)));
        const double spanX = std::max(1.0, width - 40);
        const double spanY = std::max(1.0, height - 40);
        for (int i = 0; i < n; ++i) {
            const double t = i * step;
            const double x = 20 + std::fmod(t, 2 * spanX);
            const double y = 20 + std::fmod(t * 0.37, 2 * spanY);
            out.emplace_back(x > 20 + spanX ? 40 + 2 * spanX - x : x,
                             y > 20 + spanY ? 40 + 2 * spanY - y : y);
        }
        return out;
    }

    static drawing::TypeBalloonPtr balloonState(double time, double x, double y,
                                                const QString& text = QStringLiteral("Hi"),
                                                double wi = 90, double he = 60)
    {
        return std::make_shared<drawing::TypeBalloon>(
            QStringLiteral("Drawing"), time, x, y, 2, 0x000000, 0xffffff, 14, 0x000000,
            QStringLiteral("Regular"), wi, he, 20, 20, 0, QStringLiteral("down"),
            QStringLiteral("center"), text, 1);
    }

    double nextTime() const { return m_next; }
    // The time of the last item so far (the recording's end time once built).
    double endTime() const { return m_next > 0 ? m_next - 1 : 0; }

    RecordingBuilder& use(const QString& name, const std::vector<QPointF>& at, const Pen& pen = {})
    {
        arrTool.push_back(record(name, pen));
        arrDraw.emplace_back(points(at, m_next));
        arrTimeTool.push_back(m_next);
        m_next += double(at.size());
        return *this;
    }
    RecordingBuilder& draw(const std::vector<QPointF>& at, const Pen& pen = {})
    {
        return use(drawing::ToolNames::DRAW, at, pen);
    }
    RecordingBuilder& line(const std::vector<QPointF>& at, const Pen& pen = {})
    {
        return use(drawing::ToolNames::LINE, at, pen);
    }
    RecordingBuilder& air(const std::vector<QPointF>& at, const Pen& pen = {})
    {
        return use(drawing::ToolNames::AIR, at, pen);
    }
    // A CLEAR use: one item, one time unit.
    RecordingBuilder& clear(const Pen& pen = {})
    {
        return use(drawing::ToolNames::CLEAR, {QPointF(0, 0)}, pen);
    }
    // A BALLOON use with states at consecutive times from now on; texts and positions given.
    RecordingBuilder& balloon(const std::vector<QPointF>& at, const Pen& pen = {})
    {
        auto states = std::make_shared<drawing::BalloonStates>();
        for (std::size_t i = 0; i < at.size(); ++i) {
            states->push_back(balloonState(m_next + double(i), at[i].x(), at[i].y()));
        }
        arrTool.push_back(record(drawing::ToolNames::BALLOON, pen));
        arrDraw.emplace_back(drawing::BalloonStatesPtr(states));
        arrTimeTool.push_back(m_next);
        m_next += double(at.size());
        return *this;
    }
    // The last item so far ends a step.
    RecordingBuilder& stepEnd()
    {
        arrPoint.push_back(endTime());
        return *this;
    }

private:
    double m_next = 0;
};
