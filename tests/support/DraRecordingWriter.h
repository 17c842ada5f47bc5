#pragma once

// Writes a recording the way the site stores and serves compressed recordings, header-only:
// the ten-slot AMF3 recording array, its zlib stream and the Base64 reply text of load.php.
//
//     RecordingBuilder rec; rec.draw({{10, 10}, {20, 20}}).stepEnd();
//     const auto loadArr = testsupport::DraRecordingWriter::recordingArray(rec, 600, 400);
//     const QString reply = testsupport::DraRecordingWriter::replyText(loadArr);
//
// Tools are typed "TypeTool" objects with sealed members, points typed "TypeDrawAll", balloon
// states anonymous dynamic objects; reals are written as AMF3 doubles, times and coordinates
// as integers where they fit. Register the "Ascript.TypeTool" and "Ascript.TypeDrawAll" aliases
// to have the site's class names on the wire.

#include "drawing/ToolItems.h"
#include "drawing/TypeBalloon.h"
#include "drawing/TypeDrawAll.h"
#include "drawing/TypeTool.h"

#include "platform/amf3/Value.h"
#include "platform/amf3/Writer.h"

#include <QByteArray>
#include <QString>

#include <zlib.h>

#include <cstdint>
#include <vector>

namespace testsupport {

class DraRecordingWriter final {
public:
    using Value = platform::amf3::Value;
    using Array = platform::amf3::Array;
    using Object = platform::amf3::Object;

    static Value toolObject(const drawing::TypeTool& t)
    {
        return Object::typed(QStringLiteral("TypeTool"),
                             {{QStringLiteral("holst"), t.holst},
                              {QStringLiteral("name"), t.name},
                              {QStringLiteral("pxLine"), t.pxLine},
                              {QStringLiteral("lineColor"), t.lineColor},
                              {QStringLiteral("bgColor"), t.bgColor},
                              {QStringLiteral("alphaLine"), t.alphaLine},
                              {QStringLiteral("alphaBg"), t.alphaBg},
                              {QStringLiteral("sizeAirSmugleBrush"), t.sizeAirSmugleBrush},
                              {QStringLiteral("posBrush"), t.posBrush},
                              {QStringLiteral("alphaHolst1"), t.alphaHolst1},
                              {QStringLiteral("alphaHolst2"), t.alphaHolst2},
                              {QStringLiteral("typeLine"), Value(int(t.typeLine))}});
    }

    static Value pointObject(const drawing::TypeDrawAll& p)
    {
        return Object::typed(QStringLiteral("TypeDrawAll"),
                             {{QStringLiteral("time"), Value::fromNumber(p.time)},
                              {QStringLiteral("x"), Value::fromNumber(p.x)},
                              {QStringLiteral("y"), Value::fromNumber(p.y)}});
    }

    static Value balloonObject(const drawing::TypeBalloon& b)
    {
        return Object{{QStringLiteral("holst"), b.holst},
                      {QStringLiteral("pxLine"), b.pxLine},
                      {QStringLiteral("lineColor"), b.lineColor},
                      {QStringLiteral("bgColor"), b.bgColor},
                      {QStringLiteral("sizeText"), b.sizeText},
                      {QStringLiteral("textColor"), b.textColor},
                      {QStringLiteral("typeText"), b.typeText},
                      {QStringLiteral("wi"), b.wi},
                      {QStringLiteral("he"), b.he},
                      {QStringLiteral("wiTri"), b.wiTri},
                      {QStringLiteral("heTri"), b.heTri},
                      {QStringLiteral("offs"), b.offs},
                      {QStringLiteral("type"), b.type},
                      {QStringLiteral("align"), b.align},
                      {QStringLiteral("x"), Value::fromNumber(b.x)},
                      {QStringLiteral("y"), Value::fromNumber(b.y)},
                      {QStringLiteral("time"), Value::fromNumber(b.time)},
                      {QStringLiteral("txt"), b.txt},
                      {QStringLiteral("alphaColor"), b.alphaColor}};
    }

    static Value itemList(const drawing::ToolItems& items)
    {
        Array list;
        if (items.states) {
            for (const auto& s : *items.states) {
                list.dense.append(s->isState()
                                      ? balloonObject(*s)
                                      : pointObject(drawing::TypeDrawAll(s->time, s->x, s->y)));
            }
        } else if (items.points) {
            for (const auto& p : *items.points) {
                list.dense.append(pointObject(p));
            }
        }
        return list;
    }

    static Value numbers(const std::vector<double>& values)
    {
        Array list;
        for (double v : values) {
            list.dense.append(Value::fromNumber(v));
        }
        return list;
    }

    static Value recordingArray(const std::vector<drawing::TypeTool>& arrTool,
                                const std::vector<drawing::ToolItems>& arrDraw,
                                const std::vector<double>& arrTimeTool,
                                const std::vector<double>& arrPoint, double width, double height,
                                int id = 1001)
    {
        Array tools;
        for (const auto& t : arrTool) {
            tools.dense.append(toolObject(t));
        }
        Array items;
        for (const auto& list : arrDraw) {
            items.dense.append(itemList(list));
        }
        return Array{Value(id),
                     Value::null(),
                     numbers(arrPoint),
                     Value(tools),
                     Value(items),
                     numbers(arrTimeTool),
                     Value::null(),
                     Value::null(),
                     Value::fromNumber(width),
                     Value::fromNumber(height)};
    }

    template <typename Recording>
    static Value recordingArray(const Recording& rec, double width, double height)
    {
        return recordingArray(rec.arrTool, rec.arrDraw, rec.arrTimeTool, rec.arrPoint, width,
                              height);
    }

    static QByteArray amf3(const Value& loadArr)
    {
        return platform::amf3::Writer::encode(loadArr).value();
    }

    // The recording bytes of one "DRAW" use of count points at (0, 0), written as the site
    // writes them: the point traits once, then referred to. Made byte by byte, so that counts
    // far past what a value tree could hold cost only their bytes (8 a point).
    static QByteArray pointsRecording(std::uint32_t count)
    {
        const auto u29 = [](std::uint32_t v) {
            QByteArray out;
            if (v < 0x80) {
                out += char(v);
            } else if (v < 0x4000) {
                out += char(0x80 | (v >> 7));
                out += char(v & 0x7f);
            } else if (v < 0x200000) {
                out += char(0x80 | (v >> 14));
                out += char(0x80 | ((v >> 7) & 0x7f));
                out += char(v & 0x7f);
            } else {
                out += char(0x80 | (v >> 22));
                out += char(0x80 | ((v >> 15) & 0x7f));
                out += char(0x80 | ((v >> 8) & 0x7f));
                out += char(v & 0xff);
            }
            return out;
        };
        const auto raw = [](const char* bytes, qsizetype size) { return QByteArray(bytes, size); };
        // Ten slots: id, slot 1, no step ends, one tool (an anonymous dynamic object named
        // DRAW), one item list.
        QByteArray bytes = raw("\x09\x15\x01\x04\x01\x01\x09\x01\x01", 9);
        bytes += raw("\x09\x03\x01\x0a\x0b\x01\x09", 7) + "name";
        bytes += raw("\x06\x09", 2) + "DRAW" + raw("\x01", 1);
        bytes += raw("\x09\x03\x01\x09", 4) + u29(count << 1 | 1) + raw("\x01", 1);
        bytes.reserve(bytes.size() + qsizetype(count) * 8 + 64);
        if (count > 0) {
            // The first point brings its traits (time, x, y); the others refer to them as
            // traits 1 (the tool's are 0).
            bytes += raw("\x0a\x33\x01\x09", 4) + "time" + raw("\x03", 1) + "x" + raw("\x03", 1) +
                     "y" + raw("\x04\x00\x04\x00\x04\x00", 6);
        }
        for (std::uint32_t i = 1; i < count; ++i) {
            bytes += raw("\x0a\x05\x04\x00\x04\x00\x04\x00", 8);
        }
        // Start time 0, slots 6 and 7, a 100 × 100 canvas.
        bytes += raw("\x09\x03\x01\x04\x00\x01\x01\x04\x64\x04\x64", 11);
        return bytes;
    }

    static QByteArray compress(const QByteArray& bytes, int level = 6)
    {
        uLongf size = compressBound(uLong(bytes.size()));
        QByteArray out(qsizetype(size), Qt::Uninitialized);
        if (compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                      reinterpret_cast<const Bytef*>(bytes.constData()), uLong(bytes.size()),
                      level) != Z_OK) {
            return {};
        }
        out.truncate(qsizetype(size));
        return out;
    }

    // The reply of load.php: Base64 of the zlib stream of the AMF3 bytes.
    static QString replyText(const Value& loadArr)
    {
        return QString::fromLatin1(compress(amf3(loadArr)).toBase64());
    }
};

} // namespace testsupport
