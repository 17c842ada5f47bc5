#pragma once

#include <QList>
#include <QPainterPath>
#include <QPointF>

#include <initializer_list>

namespace devtools::shapes {

// Building blocks of the sample drawings, in canvas pixels.
QPainterPath ellipse(double cx, double cy, double rx, double ry);
QPainterPath circle(double cx, double cy, double r);
// A closed polygon, or an open polyline when closed is false.
QPainterPath poly(std::initializer_list<QPointF> points, bool closed = true);
QPainterPath poly(const QList<QPointF>& points, bool closed = true);
// A smooth closed blob through the points (a Catmull-Rom loop).
QPainterPath blob(const QList<QPointF>& points);
// A smooth open curve through the points.
QPainterPath curve(const QList<QPointF>& points);
// An arc of the ellipse from startDeg, sweeping sweepDeg (counter-clockwise, as Qt counts).
QPainterPath arc(double cx, double cy, double rx, double ry, double startDeg, double sweepDeg);
QPainterPath roundRect(double x, double y, double w, double h, double r);
// A star or burst with n points between radii r1 and r2.
QPainterPath star(double cx, double cy, double r1, double r2, int n, double turnDeg = -90);
// Points going back and forth across the way from one point to another, as a shading
// stroke goes.
QList<QPointF> zigzag(QPointF from, QPointF to, double amplitude, int turns);

} // namespace devtools::shapes
