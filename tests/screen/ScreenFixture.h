#pragma once

// What the tutorial-screen tests share: a catalogue folder of their own (small recordings of
// both formats, thumbnails, a few records) served by catalogue-server on a free port, the
// app's settings, store and favourites on a temporary folder, recorded device services, and
// the virtual clock for the player.

#include "CatalogueServerProcess.h"
#include "DeviceFakes.h"
#include "DraRecordingWriter.h"

#include "browse/FavoritesManager.h"
#include "catalogue/Output.h"
#include "platform/amf3/Value.h"
#include "platform/amf3/Writer.h"
#include "platform/device/DeviceServices.h"
#include "platform/device/ExtensionRegistry.h"
#include "platform/device/Runtime.h"
#include "platform/store/PersistentStore.h"
#include "platform/timing/VirtualTime.h"
#include "player/Tutorial.h"
#include "player/TutorialView.h"
#include "shell/AlertDialog.h"
#include "shell/Config.h"

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <zlib.h>

#include <functional>
#include <memory>

namespace screenfixture {

using platform::amf3::Array;
using platform::amf3::Member;
using platform::amf3::Object;
using platform::amf3::Value;

inline QString apiKey()
{
    return QStringLiteral("0123456789abcdef0123456789abcdef");
}

// The app's requests go to the site at siteUrl, with the tests' API key.
inline void useSite(const QString& siteUrl)
{
    shell::DeploymentSettings settings;
    settings.SITE_URL = siteUrl;
    settings.API_KEY = apiKey();
    shell::Config::setDeployment(settings);
}

// One stroke: a pen of a colour through points, one point per time unit.
struct Stroke {
    double colour;
    QList<QPoint> points;
};

// The recording array of a compressed recording: one "DRAW" use per stroke, a step ending
// with each stroke.
inline Value recordingArray(const QList<Stroke>& strokes, int width, int height)
{
    Array stepEnds, tools, items, starts;
    int time = 0;
    for (const Stroke& stroke : strokes) {
        tools.dense.append(Object{{"holst", "Drawing"},
                                  {"name", "DRAW"},
                                  {"pxLine", 6.0},
                                  {"lineColor", stroke.colour},
                                  {"bgColor", stroke.colour},
                                  {"alphaLine", 1.0},
                                  {"alphaBg", 1.0},
                                  {"sizeAirSmugleBrush", 0.0},
                                  {"posBrush", 0.0},
                                  {"alphaHolst1", 1.0},
                                  {"alphaHolst2", 1.0}});
        starts.dense.append(Value(time));
        Array points;
        for (const QPoint& p : stroke.points) {
            points.dense.append(Object{{"time", time}, {"x", p.x()}, {"y", p.y()}});
            ++time;
        }
        items.dense.append(Value(points));
        stepEnds.dense.append(Value(time - 1));
    }
    return Value(Array{Value(1001), Value::null(), Value(stepEnds), Value(tools), Value(items),
                       Value(starts), Value::null(), Value::null(), Value(width), Value(height)});
}

inline QByteArray recordingBytes(const QList<Stroke>& strokes, int width = 320, int height = 200)
{
    return platform::amf3::Writer::encode(recordingArray(strokes, width, height)).value();
}

inline QByteArray zlibStream(const QByteArray& data)
{
    uLongf size = compressBound(uLong(data.size()));
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    compress2(reinterpret_cast<Bytef*>(out.data()), &size,
              reinterpret_cast<const Bytef*>(data.constData()), uLong(data.size()), 9);
    out.resize(qsizetype(size));
    return out;
}

// A text recording: one pen ("l") per stroke, a step ending with each stroke.
inline QByteArray textRecording(const QList<Stroke>& strokes)
{
    QStringList records;
    QStringList steps;
    int count = 0;
    for (const Stroke& stroke : strokes) {
        records << QStringLiteral("6,0x%1,l,100")
                       .arg(qulonglong(stroke.colour), 6, 16, QLatin1Char('0'))
                       .toLower();
        const int first = count + 1;
        for (const QPoint& p : stroke.points) {
            records << QStringLiteral("%1,%2").arg(p.x()).arg(p.y());
            ++count;
        }
        steps << QStringLiteral("%1||%2").arg(first).arg(count);
    }
    const QString text = QStringLiteral("data=-") + records.join(QLatin1Char('|')) +
                         QStringLiteral("&stepdata=---") + steps.join(QLatin1Char(',')) +
                         QStringLiteral(",");
    return text.toLatin1();
}

inline QList<QPoint> line(QPoint from, QPoint to, int n)
{
    QList<QPoint> points;
    for (int i = 0; i < n; ++i) {
        points << from + (to - from) * i / (n - 1);
    }
    return points;
}

inline QList<Stroke> redAndBlue()
{
    return {{double(0xff0000), line({20, 20}, {200, 20}, 10)},
            {double(0x0000ff), line({20, 120}, {200, 180}, 12)}};
}

inline QList<Stroke> green()
{
    return {{double(0x00aa00), line({40, 40}, {250, 150}, 8)}};
}

// Long enough that its first render takes several turns of the event loop.
inline QList<Stroke> longStrokes()
{
    return {{double(0xff0000), line({10, 10}, {300, 30}, 900)},
            {double(0x00aa00), line({10, 90}, {300, 110}, 900)},
            {double(0x0000ff), line({10, 170}, {300, 190}, 900)}};
}

// A thumbnail whose first pixels are known: (0,0) = #112233, (1,0) = #445566, the rest grey.
inline QImage thumbnail()
{
    QImage image(8, 6, QImage::Format_ARGB32);
    image.fill(QColor(0x80, 0x80, 0x80));
    image.setPixel(0, 0, qRgba(0x11, 0x22, 0x33, 0xff));
    image.setPixel(1, 0, qRgba(0x44, 0x55, 0x66, 0xff));
    return image;
}

inline QJsonObject record(const QString& id, const QString& title, const QString& xmlFile,
                          const QString& timeStamp)
{
    return QJsonObject{{"video_id", id},
                       {"title", title},
                       {"title_url", title.toLower().replace(QLatin1Char(' '), QLatin1Char('-'))},
                       {"category_id", "1"},
                       {"time_stamp", timeStamp},
                       {"xml_file", xmlFile},
                       {"image_path", QStringLiteral("thumbnails/%1.png").arg(id)}};
}

// A catalogue folder with the tutorials the tests play.
class Catalogue final {
public:
    Catalogue()
    {
        QDir root(m_dir.path());
        root.mkpath(QStringLiteral("site/recordings"));
        root.mkpath(QStringLiteral("site/thumbnails"));
        writeJson(QStringLiteral("catalogue.json"), QJsonObject{{"page_size", 10}});
        writeJson(QStringLiteral("categories.json"),
                  QJsonArray{QJsonObject{{"category_id", "1"}, {"name", "Animals"}}});
        write(QStringLiteral("site/recordings/2001.dra"), zlibStream(recordingBytes(redAndBlue())));
        write(QStringLiteral("site/recordings/2002.txt"), textRecording(redAndBlue()));
        write(QStringLiteral("site/recordings/2003.dra"), zlibStream(recordingBytes(green())));
        write(QStringLiteral("site/recordings/2003-dra"), zlibStream(recordingBytes(green())));
        write(QStringLiteral("site/recordings/2004.txt"), textRecording(green()));
        write(QStringLiteral("site/recordings/long.dra"),
              zlibStream(recordingBytes(longStrokes())));
        write(QStringLiteral("site/recordings/page.txt"),
              "<!DOCTYPE html><html><body>Not found</body></html>");
        write(QStringLiteral("site/recordings/corrupt.dra"), "this is no zlib stream at all");
        write(QStringLiteral("site/recordings/huge.dra"),
              testsupport::DraRecordingWriter::compress(
                  testsupport::DraRecordingWriter::pointsRecording(
                      std::uint32_t(player::RecordingLimits::MAX_POINTS) + 1)));
        root.mkpath(QStringLiteral("site/quorvex/brushes"));
        QImage brush(8, 8, QImage::Format_ARGB32);
        brush.fill(0xff808080);
        brush.save(root.filePath(QStringLiteral("site/quorvex/brushes/square.png")));
        for (const QString& id : {"2001", "2002", "2003", "2004", "2005"}) {
            thumbnail().save(root.filePath(QStringLiteral("site/thumbnails/%1.png").arg(id)));
        }
        QJsonArray tutorials{
            record("2001", "Red and Blue", "recordings/2001.dra", "900"),
            record("2002", "Red and Blue Text", "recordings/2002.txt", "800"),
            record("2003", "Green Line", "recordings/2003.dra", "700"),
            record("2004", "Green Text", "recordings/2004.txt", "600"),
        };
        QJsonObject noFile = record("2005", "No Recording", QString(), "500");
        noFile.remove(QStringLiteral("xml_file"));
        tutorials.append(noFile);
        // Four more, so that the next-tutorial list is longer than the six previews.
        for (int i = 6; i <= 9; ++i) {
            const QString id = QStringLiteral("200%1").arg(i);
            tutorials.append(record(id, QStringLiteral("Green Again %1").arg(i),
                                    "recordings/2003.dra", QString::number(500 - i)));
            thumbnail().save(root.filePath(QStringLiteral("site/thumbnails/%1.png").arg(id)));
        }
        writeJson(QStringLiteral("tutorials.json"), tutorials);
    }

    QString root() const { return m_dir.path(); }

private:
    void write(const QString& path, const QByteArray& bytes)
    {
        QFile file(QDir(m_dir.path()).filePath(path));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    void writeJson(const QString& path, const QJsonValue& value)
    {
        write(path, value.isArray() ? QJsonDocument(value.toArray()).toJson()
                                    : QJsonDocument(value.toObject()).toJson());
    }

    QTemporaryDir m_dir;
};

// The app's state for one test: settings, store and favourites in a fresh folder, the site
// root pointing at the server, recorded analytics and network status.
class AppState final {
public:
    explicit AppState(const QString& siteUrl)
    {
        useSite(siteUrl);
        auto& runtime = platform::device::Runtime::instance();
        runtime.setApplicationDir(qEnvironmentVariable("TUTORIALS_SOURCE_DIR"));
        runtime.setStorageDir(m_data.path());
        openStore();

        auto analytics = std::make_unique<device_fakes::RecordingAnalytics>();
        this->analytics = analytics.get();
        platform::device::DeviceServices::setAnalytics(std::move(analytics));
        auto network = std::make_unique<device_fakes::FakeNetworkStatus>();
        this->network = network.get();
        platform::device::DeviceServices::setNetworkStatus(std::move(network));
        platform::device::DeviceServices::setDesktopActions(actions.actions());
    }

    ~AppState()
    {
        shell::AlertDialog::closeDialog();
        browse::FavoritesManager::setInstance(nullptr);
        shell::Config::setInstance(nullptr);
        platform::store::PersistentStore::setShared(nullptr);
        platform::device::DeviceServices::reset();
    }

    // Opens the store afresh from its file, as a new run of the app would.
    void openStore()
    {
        browse::FavoritesManager::setInstance(nullptr);
        shell::Config::setInstance(nullptr);
        platform::store::PersistentStore::setShared(nullptr);
        store = std::make_unique<platform::store::PersistentStore>(
            QDir(m_data.path()).filePath(QStringLiteral("store.sqlite")));
        platform::store::PersistentStore::setShared(store.get());
        shell::Config::setInstance(std::make_unique<shell::Config>(*store));
        browse::FavoritesManager::setInstance(std::make_unique<browse::FavoritesManager>(
            *store, platform::device::Runtime::instance().applicationDir()));
    }

    QString alertMessage() const
    {
        auto* alert = shell::AlertDialog::dialog();
        return alert ? alert->message() : QString();
    }

    QTemporaryDir m_data;
    std::unique_ptr<platform::store::PersistentStore> store;
    device_fakes::RecordingAnalytics* analytics = nullptr;
    device_fakes::FakeNetworkStatus* network = nullptr;
    device_fakes::RecordedActions actions;
};

// Runs the event loop and the virtual clock together until done() holds or the real time
// runs out; virtual time moves on in small steps so that network replies, which arrive in
// real time, land between the player's ticks.
inline bool runUntil(platform::timing::VirtualTime& time, const std::function<bool()>& done,
                     int realTimeoutMs = 10000, double stepMs = 5)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (!done()) {
        if (elapsed.elapsed() > realTimeoutMs) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        time.advance(stepMs);
    }
    return true;
}

// Plays the loaded tutorial to its end: Play at each step end, until the player says it
// reached the end.
inline bool playToEnd(platform::timing::VirtualTime& time, player::Tutorial& tutorial,
                      const std::function<void()>& afterFirstPlay = {})
{
    bool first = true;
    QElapsedTimer elapsed;
    elapsed.start();
    while (!tutorial.reachedTheEnd) {
        if (elapsed.elapsed() > 20000) {
            return false;
        }
        if (tutorial.btnPlayVisible() && !tutorial.isDrawingAtOnce()) {
            tutorial.goPlay();
            if (first && afterFirstPlay) {
                afterFirstPlay();
            }
            first = false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        time.advance(10);
    }
    return true;
}

// A pixel of the canvas is painted in about this colour.
inline bool near(QRgb pixel, QRgb colour)
{
    return qAlpha(pixel) > 200 && std::abs(qRed(pixel) - qRed(colour)) < 40 &&
           std::abs(qGreen(pixel) - qGreen(colour)) < 40 &&
           std::abs(qBlue(pixel) - qBlue(colour)) < 40;
}

} // namespace screenfixture
