/*
 * Turns a few numbers or points into QPainterPath outlines, and in one case a point list, for the
 * drawing scripts to trace. The functions share no state and can be called in any order. blob and
 * curve both go through catmullRom, star through poly and circle through ellipse, so a change in
 * one of those reaches its callers too.
 */
#include "devtools/sample-generator/Shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace devtools::shapes {

QPainterPath ellipse(double cx, double cy, double rx, double ry)
{
    // Starts at the top and runs clockwise, as a hand draws a circle.
    QPainterPath path;
    path.moveTo(cx, cy - ry);
    path.arcTo(cx - rx, cy - ry, 2 * rx, 2 * ry, 90, -360);
    return path;
}

QPainterPath circle(double cx, double cy, double r)
{
    return ellipse(cx, cy, r, r);
}

QPainterPath poly(const QList<QPointF>& points, bool closed)
{
    QPainterPath path;
    if (points.isEmpty()) {
        return path;
    }
    path.moveTo(points.front());
    for (qsizetype i = 1; i < points.size(); ++i) {
        path.lineTo(points[i]);
    }
    if (closed) {
        path.lineTo(points.front());
    }
    return path;
}

// The explicit QList picks the other overload; passing points as it stands would call this one
// again without end.
QPainterPath poly(std::initializer_list<QPointF> points, bool closed)
{
    return poly(QList<QPointF>(points), closed);
}

namespace {

QPainterPath catmullRom(const QList<QPointF>& p, bool closed)
{
    QPainterPath path;
    const qsizetype n = p.size();
    if (n < 2) {
        return path;
    }
    // Neighbours past the ends: a loop wraps round, so with n = 5 index -1 becomes (-1 + 5) % 5 =
    // 4, while an open curve repeats its end point.
    auto at = [&](qsizetype i) {
        if (closed) {
            return p[(i % n + n) % n];
        }
        return p[std::clamp<qsizetype>(i, 0, n - 1)];
    };
    path.moveTo(p.front());
    const qsizetype segments = closed ? n : n - 1;
    for (qsizetype i = 0; i < segments; ++i) {
        const QPointF p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
        // For an open curve with x at 0, 60 and 120, the first segment gets its control points at
        // x = 10 and 40.
        path.cubicTo(p1 + (p2 - p0) / 6.0, p2 - (p3 - p1) / 6.0, p2);
    }
    return path;
}

} // namespace

QPainterPath blob(const QList<QPointF>& points)
{
    return catmullRom(points, true);
}

QPainterPath curve(const QList<QPointF>& points)
{
    return catmullRom(points, false);
}

QPainterPath arc(double cx, double cy, double rx, double ry, double startDeg, double sweepDeg)
{
    QPainterPath path;
    path.arcMoveTo(cx - rx, cy - ry, 2 * rx, 2 * ry, startDeg);
    path.arcTo(cx - rx, cy - ry, 2 * rx, 2 * ry, startDeg, sweepDeg);
    return path;
}

QPainterPath roundRect(double x, double y, double w, double h, double r)
{
    QPainterPath path;
    path.moveTo(x + r, y);
    path.lineTo(x + w - r, y);
    path.quadTo(x + w, y, x + w, y + r);
    path.lineTo(x + w, y + h - r);
    path.quadTo(x + w, y + h, x + w - r, y + h);
    path.lineTo(x + r, y + h);
    path.quadTo(x, y + h, x, y + h - r);
    path.lineTo(x, y + r);
    path.quadTo(x, y, x + r, y);
    return path;
}

QPainterPath star(double cx, double cy, double r1, double r2, int n, double turnDeg)
{
    QList<QPointF> points;
    // Tips at r1 and notches at r2 alternate 180 / n degrees apart, so n = 5 gives ten points at
    // 36 degrees. A turn of -90 puts the first tip on top, as y grows downwards.
    for (int i = 0; i < 2 * n; ++i) {
        const double a = (turnDeg + 180.0 * i / n) * std::numbers::pi / 180;
        const double r = i % 2 == 0 ? r1 : r2;
        points << QPointF(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    return poly(points, true);
}

// turns counts half waves: 4 gives two full sine waves, sampled in 24 steps. When from equals to,
// the normal is zero and the points coincide.
QList<QPointF> zigzag(QPointF from, QPointF to, double amplitude, int turns)
{
    QList<QPointF> points;
    const QPointF d = to - from;
    const double length = std::hypot(d.x(), d.y());
    const QPointF normal = length > 0 ? QPointF(-d.y() / length, d.x() / length) : QPointF();
    const int n = std::max(2, turns * 6);
    for (int i = 0; i <= n; ++i) {
        const double t = double(i) / n;
        const double s = std::sin(t * turns * std::numbers::pi) * amplitude;
        points << from + d * t + normal * s;
    }
    return points;
}

} // namespace devtools::shapes
