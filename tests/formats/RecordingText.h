/*
 * Turns the parts of a recording into plain strings that tests can compare in one step. tools()
 * walks arrTool and, at the same index, looks up the start time in arrTimeTool and the item list
 * in arrDraw; an index past the end of either leaves that piece out. Every floating-point number
 * except the two colours goes through num(), so equal values give equal text whichever reader
 * produced them.
 */
#pragma once

// Renders a decoded recording as one line per part, so a table of cases can state the
// expected records compactly and a failure shows what came out.

#include "player/DecodedRecording.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace formatstest {

// Ten significant digits with no trailing zeros: 3.0 gives "3" and 0.35 gives "0.35". Values that
// differ only beyond the tenth digit look the same.
inline QString num(double v)
{
    return QString::number(v, 'g', 10);
}

inline QString numbers(const std::vector<double>& values)
{
    QStringList out;
    for (double v : values) {
        out << num(v);
    }
    return out.join(QLatin1Char(','));
}

// "DRAW w5 c0xff0000/0xff0000 a1/0 s0 p0 h1/1 t0 @0 [0:12,14 1:16,18]; …"
inline QString tools(const player::DecodedRecording& r)
{
    QStringList out;
    for (std::size_t k = 0; k < r.arrTool.size(); ++k) {
        const auto& t = r.arrTool[k];
        // The nine-string arg() fills %1 to %9 in one pass; the two single calls then take the
        // lowest markers left, %10 and %11, so their order matters.
        QString line =
            QStringLiteral("%1 w%2 c0x%3/0x%4 a%5/%6 s%7 p%8 h%9/%10 t%11")
                .arg(t.name, num(t.pxLine), QString::number(qint64(t.lineColor), 16),
                     QString::number(qint64(t.bgColor), 16), num(t.alphaLine), num(t.alphaBg),
                     num(t.sizeAirSmugleBrush), num(t.posBrush), num(t.alphaHolst1))
                .arg(num(t.alphaHolst2))
                .arg(t.typeLine);
        if (t.holst != QLatin1String("Drawing")) {
            line += QStringLiteral(" on ") + t.holst;
        }
        if (k < r.arrTimeTool.size()) {
            line += QStringLiteral(" @") + num(r.arrTimeTool[k]);
        }
        QStringList items;
        if (k < r.arrDraw.size()) {
            const auto& list = r.arrDraw[k];
            if (list.states) {
                for (const auto& s : *list.states) {
                    // A list with states may also hold plain points, so each item chooses its own
                    // form.
                    items << (s->isState()
                                  ? QStringLiteral("%1:%2,%3 balloon %4")
                                        .arg(s->time)
                                        .arg(s->x)
                                        .arg(s->y)
                                        .arg(s->align)
                                  : QStringLiteral("%1:%2,%3").arg(s->time).arg(s->x).arg(s->y));
                }
            } else if (list.points) {
                for (const auto& p : *list.points) {
                    items << QStringLiteral("%1:%2,%3").arg(p.time).arg(p.x).arg(p.y);
                }
            }
        }
        line += QStringLiteral(" [") + items.join(QLatin1Char(' ')) + QLatin1Char(']');
        out << line;
    }
    return out.join(QStringLiteral("; "));
}

inline QString canvas(const player::DecodedRecording& r)
{
    return num(r.width) + QLatin1Char('x') + num(r.height);
}

} // namespace formatstest
