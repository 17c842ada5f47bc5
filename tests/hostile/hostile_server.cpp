// hostile-server [--port N] [--points N]
// Serves HostileServer (tests/support/HostileServer.h) on 127.0.0.1 from a process of its own,
// so that a test can measure the memory of the app alone, and prints
// "listening on http://127.0.0.1:PORT" once ready. Its large-recording mode serves a valid
// compressed recording of --points points (3,600,000 unless set), made at the first request.

#include "HostileServer.h"

#include <QByteArray>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QtEndian>

#include <cstdio>

namespace {

// AMF3 written by hand: only the few markers a recording needs.
class Amf3Out {
public:
    QByteArray bytes;

    void u29(quint32 value)
    {
        if (value < 0x80) {
            bytes += char(value);
        } else if (value < 0x4000) {
            bytes += char((value >> 7) | 0x80);
            bytes += char(value & 0x7f);
        } else if (value < 0x200000) {
            bytes += char((value >> 14) | 0x80);
            bytes += char(((value >> 7) & 0x7f) | 0x80);
            bytes += char(value & 0x7f);
        } else {
            bytes += char((value >> 22) | 0x80);
            bytes += char(((value >> 15) & 0x7f) | 0x80);
            bytes += char(((value >> 8) & 0x7f) | 0x80);
            bytes += char(value & 0xff);
        }
    }
    void integer(int value)
    {
        bytes += '\x04';
        u29(quint32(value) & 0x1fffffff);
    }
    void number(double value)
    {
        bytes += '\x05';
        char raw[8];
        qToBigEndian(value, raw);
        bytes.append(raw, 8);
    }
    void name(const QByteArray& text) // a member name or string body, always inline
    {
        u29(quint32(text.size() << 1) | 1);
        bytes += text;
    }
    void string(const QByteArray& text)
    {
        bytes += '\x06';
        name(text);
    }
    void null() { bytes += '\x01'; }
    void arrayHeader(int dense)
    {
        bytes += '\x09';
        u29(quint32(dense << 1) | 1);
        bytes += '\x01'; // no named entries
    }
};

// A valid recording of one pen stroke per tool: tools of 1,000 points. Real recordings keep a
// tool use under that: the player draws a use at once as one slice of its first render, so a
// longer one would stand the event loop still for its own drawing.
QByteArray largeRecordingReply(int points)
{
    constexpr int perTool = 1000;
    const int tools = std::max(1, points / perTool);
    Amf3Out out;
    out.arrayHeader(10);
    out.integer(1);
    out.null();
    // A step every hundred tools and at the last, a few dozen as tutorials have.
    constexpr int toolsPerStep = 100;
    out.arrayHeader((tools + toolsPerStep - 1) / toolsPerStep);
    for (int t = toolsPerStep - 1; t < tools + toolsPerStep - 1; t += toolsPerStep) {
        out.integer((std::min(t, tools - 1) + 1) * perTool - 1);
    }
    out.arrayHeader(tools);
    for (int t = 0; t < tools; ++t) {
        out.bytes += '\x0a';
        out.u29(t == 0 ? 0x0b : 0x01); // dynamic traits inline once, then by reference
        if (t == 0) {
            out.name({}); // anonymous class
        }
        const auto text = [&](const QByteArray& key, const QByteArray& value) {
            out.name(key);
            out.string(value);
        };
        const auto real = [&](const QByteArray& key, double value) {
            out.name(key);
            out.number(value);
        };
        text("holst", "Drawing");
        text("name", "DRAW");
        real("pxLine", 6);
        real("lineColor", double((0x112233 * (t % 7 + 1)) & 0xffffff));
        real("bgColor", 0);
        real("alphaLine", 1);
        real("alphaBg", 1);
        real("sizeAirSmugleBrush", 0);
        real("posBrush", 0);
        real("alphaHolst1", 1);
        real("alphaHolst2", 1);
        out.name({});
    }
    out.arrayHeader(tools);
    for (int t = 0; t < tools; ++t) {
        out.arrayHeader(perTool);
        for (int p = 0; p < perTool; ++p) {
            out.bytes += '\x0a';
            if (t == 0 && p == 0) {
                out.u29((3 << 4) | 0x03); // sealed traits of three members, inline once
                out.name({});
                out.name("time");
                out.name("x");
                out.name("y");
            } else {
                out.u29((1 << 2) | 0x01); // the second traits of the stream
            }
            out.integer(t * perTool + p);
            out.integer(10 + (p * 7 + t * 13) % 1180);
            out.integer(10 + (p * 3 + t * 29) % 780);
        }
    }
    out.arrayHeader(tools);
    for (int t = 0; t < tools; ++t) {
        out.integer(t * perTool);
    }
    out.null();
    out.null();
    out.integer(1200);
    out.integer(800);
    return qCompress(out.bytes, 6).mid(4).toBase64();
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("A catalogue site whose every reply misbehaves, on 127.0.0.1."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("Port to listen on; 0 picks a free one."),
                                        QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption pointsOption(QStringLiteral("points"),
                                          QStringLiteral("Points of the large recording."),
                                          QStringLiteral("N"), QStringLiteral("3600000"));
    parser.addOptions({portOption, pointsOption});
    parser.process(app);

    testsupport::HostileServer server;
    if (!server.listen(quint16(parser.value(portOption).toUInt()))) {
        std::fputs("hostile-server: cannot listen\n", stderr);
        return 1;
    }
    const int points = parser.value(pointsOption).toInt();
    QByteArray recording;
    server.setRecordingMaker([&recording, points] {
        if (recording.isEmpty()) {
            recording = largeRecordingReply(points);
        }
        return recording;
    });
    std::fprintf(stdout, "listening on http://127.0.0.1:%u\n", unsigned(server.port()));
    std::fflush(stdout);
    return app.exec();
}
