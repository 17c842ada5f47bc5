/*
 * Decodes a recording by its kind, puts the brush images it needs into the cache, and plays it in
 * a Tutorial on a virtual clock to get one picture. renderFile feeds render, whose dra, txt and
 * fav branches all end in one Decoded value. runUntil then drives the drawing, as it already drove
 * the decoding of text, by taking turns between Qt's event loop and the scheduler. One VirtualTime
 * serves the whole render, so virtual time spent on decoding text counts towards the limit of the
 * first drawing. Brushes are prepared before initXML starts the player, so that it can find them
 * in the cache.
 */
#include "devtools/tutorial-render/TutorialRender.h"

#include "drawing/BrushCache.h"
#include "drawing/ToolNames.h"
#include "player/BrushList.h"
#include "player/DraReader.h"
#include "player/Tutorial.h"
#include "player/TutorialHost.h"
#include "player/TxtReader.h"

#include "platform/amf3/Reader.h"
#include "platform/timing/VirtualTime.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <set>

namespace devtools {

namespace {

using player::DecodedRecording;

// The player's screen as far as the renderer needs one.
class QuietHost final : public player::TutorialHost {
public:
    // The player's busy state is kept because render reads it back: a step counts as finished only
    // once this flag is down again.
    void setBusyIndicatorVisible(bool visible) override { m_busy = visible; }
    bool busyIndicatorVisible() const override { return m_busy; }
    void showNextTutorials() override {}

private:
    bool m_busy = false;
};

// For faults of the recording itself; the flag lets a caller tell them from a wrong option or an
// unreadable file.
TutorialRender::Outcome badRecording(const QString& message)
{
    TutorialRender::Outcome outcome;
    outcome.error = message;
    outcome.badRecording = true;
    return outcome;
}

// Leaves badRecording false, so the caller does not blame the recording.
TutorialRender::Outcome failure(const QString& message)
{
    TutorialRender::Outcome outcome;
    outcome.error = message;
    return outcome;
}

// Base64 text as the loader sends it (white space allowed), as opposed to the raw stream.
bool looksLikeBase64(const QByteArray& content)
{
    const QByteArray text = content.trimmed();
    if (text.isEmpty()) {
        return false;
    }
    // One byte outside the alphabet settles it. A zlib stream written at level 9 starts with 0x78
    // 0xDA: the first byte is the letter x and passes, the second is no Base64 character, so the
    // content counts as raw.
    for (char c : text) {
        const bool alphabet = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                              (c >= '0' && c <= '9') || c == '+' || c == '/' || c == '=';
        if (!alphabet && c != '\n' && c != '\r' && c != ' ' && c != '\t') {
            return false;
        }
    }
    return true;
}

// Real time a render may wait on outside events while no timer of its own is pending: a
// brush image that the player loads itself arrives or gives up within its load timeout.
qint64 maxIdleWaitMs()
{
    // The extra second lets the player's own load timeout run out first, so that the drawing can
    // go on without the brush.
    return qint64(drawing::BrushCache::loadTimeout().count()) + 1000;
}

// Runs the scheduler until done() holds, handing the event loop its turn between timers so
// that network replies arrive; false when time is up or nothing is left to wait for.
template <typename Done>
bool runUntil(platform::timing::VirtualTime& time, double limitMs, Done done,
              bool awaitsNetwork = false)
{
    auto& scheduler = time.scheduler();
    QElapsedTimer idle;
    while (!done()) {
        // Events come first and the condition is tested again, since a network reply may complete
        // the work without the clock having to move.
        QCoreApplication::processEvents();
        if (done()) {
            break;
        }
        // limitMs is a point on the virtual clock, not a duration; a caller that starts later has
        // to add time.now() itself.
        if (time.now() > limitMs) {
            return false;
        }
        // With no timer pending and no work for the next turn, the virtual clock has nothing to
        // jump to. Only an event from outside can bring progress, and that is worth waiting for
        // only when brushes may still be loading.
        if (scheduler.pendingCount() == 0 && !scheduler.hasNextTurnWork()) {
            if (!awaitsNetwork) {
                return false; // nothing can come: the run is stuck
            }
            // Started on the first empty turn, so it measures one unbroken idle stretch in real
            // time.
            if (!idle.isValid()) {
                idle.start();
            } else if (idle.elapsed() > maxIdleWaitMs()) {
                return false;
            }
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
            continue;
        }
        // The scheduler has work again, so a later wait gets its full allowance.
        idle.invalidate();
        const auto due = scheduler.nextDue();
        if (due && *due > time.now()) {
            // Jumps straight to the next timer instead of sleeping. The cap makes a late timer end
            // the run: with a limit of 1000 and a timer due at 5000 the clock goes to 1001, and
            // the next turn returns false unless done() holds by then.
            time.advanceTo(std::min(*due, limitMs + 1));
        } else {
            // Work that is due already, or that waits for the next turn, gets its chance without
            // the clock moving on.
            time.runPending();
            time.advance(0);
        }
    }
    return true;
}

// The result of either decoder. render goes by whether recording is set and uses error only when
// it is not.
struct Decoded {
    std::optional<DecodedRecording> recording;
    QString error;
};

// Relies on the reader calling back before its process call returns, since the outcome is checked
// right after it. bytesOnly is for a favourite's stored copy, which holds the recording bytes
// without compression or Base64.
Decoded decodeDra(const QByteArray& content, bool bytesOnly)
{
    Decoded out;
    player::DraReader reader;
    reader.setOnLoaded([&](DecodedRecording recording) { out.recording = std::move(recording); });
    reader.setOnFailed([&](const QString& message) { out.error = message; });
    if (bytesOnly) {
        reader.processBytes(content);
    } else if (looksLikeBase64(content)) {
        reader.processReply(QString::fromLatin1(content));
    } else {
        auto bytes = player::DraReader::inflate(content);
        if (!bytes) {
            out.error = bytes.error();
            return out;
        }
        reader.processBytes(*bytes);
    }
    if (!out.recording && out.error.isEmpty()) {
        out.error = QStringLiteral("The recording could not be read");
    }
    return out;
}

// Unlike decodeDra, this has to run the scheduler until the reader reports back, which is why it
// takes the clock and a limit. The callbacks refer to locals, so the wait must end inside this
// function.
Decoded decodeTxt(platform::timing::VirtualTime& time, const QString& text, double limitMs)
{
    Decoded out;
    player::TxtReader reader(time.scheduler());
    bool finished = false;
    reader.setOnLoaded([&](DecodedRecording recording) {
        out.recording = std::move(recording);
        finished = true;
    });
    reader.setOnFailed([&](const QString& message) {
        out.error = message;
        finished = true;
    });
    reader.processStr(text);
    if (!runUntil(time, limitMs, [&] { return finished; }) && !finished) {
        out.error = QStringLiteral("The text recording was never handed over");
    }
    // Keeps a more exact message from the reader or the time limit when there is one.
    if (!out.recording && out.error.isEmpty()) {
        out.error = QStringLiteral("The recording could not be read");
    }
    return out;
}

// Fetches a brush image over the network into the cache; on failure the brush tool goes on
// without it, as it does in the app.
void fetchBrush(const QString& url)
{
    // Any other kind of address is left alone and stays missing from the cache.
    if (!(url.startsWith(QLatin1String("http://")) || url.startsWith(QLatin1String("https://")))) {
        return;
    }
    QNetworkAccessManager network;
    QNetworkReply* reply = network.get(QNetworkRequest(QUrl(url)));
    QEventLoop loop;
    // Whichever comes first, the timeout or the finished reply, ends the loop below. This wait is
    // in real time; the virtual clock stands still.
    QTimer::singleShot(drawing::BrushCache::loadTimeout(), &loop, &QEventLoop::quit);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    // After a timeout the reply is still unfinished, so nothing is stored; the same goes for data
    // that is no readable image.
    if (reply->isFinished() && reply->error() == QNetworkReply::NoError) {
        QImage image;
        if (image.loadFromData(reply->readAll())) {
            drawing::BrushCache::store(url, image.convertToFormat(QImage::Format_ARGB32));
        }
    }
    // Stops a download that timed out; a finished reply is not affected.
    reply->abort();
    reply->deleteLater();
}

// Puts the brush images the recording uses into the cache; true when some are still missing,
// so that the player will try to load them itself.
bool prepareBrushes(const DecodedRecording& recording, const QStringList& arrBrush,
                    const QStringList& entries, const TutorialRender::Options& options)
{
    // A set, so a brush shared by several tools is prepared once.
    std::set<int> used;
    for (const auto& tool : recording.arrTool) {
        if (tool.name == drawing::ToolNames::BRUSH || tool.name == drawing::ToolNames::LASTIC) {
            // The index comes from the recording and is checked before the cast: with ten brushes,
            // NaN, -1 and 10 are skipped and the tool gets no image prepared here.
            if (std::isfinite(tool.posBrush) && tool.posBrush >= 0 &&
                tool.posBrush < arrBrush.size()) {
                used.insert(int(tool.posBrush));
            }
        }
    }
    for (int index : used) {
        // arrBrush and entries are matched by index: the first gives the cache key, the second the
        // name under which a caller supplies the image.
        const QString& url = arrBrush[index];
        // Supplied images replace cached ones and rule out fetching here. An entry without an
        // image is left to the player, unless the cache already has it.
        if (options.brushImages) {
            const QImage image = options.brushImages->value(entries.value(index));
            if (!image.isNull()) {
                drawing::BrushCache::store(url, image.convertToFormat(QImage::Format_ARGB32));
            }
        } else if (!drawing::BrushCache::contains(url)) {
            fetchBrush(url);
        }
    }
    return std::any_of(used.begin(), used.end(),
                       [&](int index) { return !drawing::BrushCache::contains(arrBrush[index]); });
}

} // namespace

QStringList TutorialRender::brushListEntries()
{
    // An unreadable list becomes an empty one, so callers cannot tell the two apart.
    auto entries = player::BrushList::readFile(player::BrushList::appListFile(), QString());
    return entries ? *entries : QStringList();
}

QHash<QString, QImage> TutorialRender::brushImagesFrom(const QString& dir)
{
    QHash<QString, QImage> images;
    const QDir folder(dir);
    for (const QString& entry : brushListEntries()) {
        // For an entry "a/b.png" this tries dir/a/b.png, then dir/b.png. The image is filed under
        // the full entry either way, because prepareBrushes looks it up by that text; entries
        // without a file are left out.
        QImage image(folder.filePath(entry));
        if (image.isNull()) {
            image = QImage(folder.filePath(QFileInfo(entry).fileName()));
        }
        if (!image.isNull()) {
            images.insert(entry, image);
        }
    }
    return images;
}

TutorialRender::Outcome TutorialRender::render(const QByteArray& content, const QString& kind,
                                               const Options& options)
{
    // Checked before any decoding, so a wrong step is reported as the caller's mistake even when
    // the recording is bad too.
    if (options.step && *options.step < 1) {
        return failure(QStringLiteral("A step is counted from 1"));
    }
    platform::timing::VirtualTime time;

    Decoded decoded;
    if (kind == QLatin1String("dra")) {
        decoded = decodeDra(content, false);
    } else if (kind == QLatin1String("txt")) {
        decoded = decodeTxt(time, QString::fromUtf8(content), options.maxVirtualMs);
    } else if (kind == QLatin1String("fav")) {
        auto value = platform::amf3::Reader::decode(content);
        if (!value) {
            return badRecording(QStringLiteral("Not a stored tutorial: ") + value.error());
        }
        const auto* file = value->object();
        if (file == nullptr || file->memberCount() != 1) {
            return badRecording(QStringLiteral("Not a stored tutorial: no single stored copy"));
        }
        // The one member may sit in either list; the count checked above ensures that there is one
        // to take.
        const auto& copy = file->sealed.isEmpty() ? file->dynamicMembers.front().value
                                                  : file->sealed.front().value;
        // A stored copy has either of the two forms FavWriter writes; bytes win if both are
        // present.
        if (const auto* bytes = copy["bytes"].byteArray()) {
            decoded = decodeDra(*bytes, true);
        } else if (const auto* str = copy["str"].string()) {
            decoded = decodeTxt(time, *str, options.maxVirtualMs);
        } else {
            return badRecording(QStringLiteral("The stored copy holds no recording"));
        }
    } else {
        return failure(QStringLiteral("Unknown recording type \"%1\"").arg(kind));
    }
    if (!decoded.recording) {
        return badRecording(decoded.error);
    }
    DecodedRecording recording = std::move(*decoded.recording);

    auto arrBrush = player::BrushList::readAppList();
    const QStringList brushes = arrBrush ? *arrBrush : QStringList();
    // Has to come before initXML. The result tells runUntil whether an empty scheduler may still
    // mean a brush on its way.
    const bool awaitsNetwork = prepareBrushes(recording, brushes, brushListEntries(), options);

    // Declared before the tutorial, which keeps a pointer to it, so that it is destroyed after it.
    QuietHost host;
    player::Tutorial tutorial;
    tutorial.setHost(&host);
    tutorial.rootBaseWidth = recording.width;
    tutorial.rootBaseHeight = recording.height;
    tutorial.createTypeBrush(brushes);
    if (recording.fileType == player::Tutorial::FILE_DRA) {
        tutorial.defaultTimerDelay = player::Tutorial::MIN_ESSENTIAL_TIMER_DELLAY;
    }
    int done = 0;
    QObject::connect(&tutorial, &player::Tutorial::tutorialEvent,
                     [&](const player::TutorialEvent& event) {
                         if (event.type() == player::TutorialEvent::ON_STEP_DONE) {
                             ++done;
                         }
                     });
    // Builds the condition for the count-th finished step. count is copied because the parameter
    // is gone when the condition runs; done and host are read afresh on each call.
    const auto finished = [&](int count) {
        return [&, count] { return done >= count && !host.busyIndicatorVisible(); };
    };
    tutorial.initXML(recording.width, recording.height, std::move(recording.arrTool),
                     std::move(recording.arrDraw), std::move(recording.arrTimeTool),
                     std::move(recording.arrPoint), player::Tutorial::MODE_VIEW,
                     recording.fileType);
    if (!runUntil(time, options.maxVirtualMs, finished(1), awaitsNetwork)) {
        return badRecording(QStringLiteral("The recording never finished drawing"));
    }
    if (options.step) {
        const int steps = int(tutorial.getArrPoint().size());
        // With 5 steps, step 9 makes 5 seeks; a recording without step ends still gets one.
        const int seeks = std::min(*options.step, std::max(steps, 1));
        for (int k = 0; k < seeks; ++k) {
            // The first drawing has already raised done, so each seek waits for one event more
            // than before it. A fixed count would hold at once and end the wait before the seek
            // had drawn.
            const int before = done;
            tutorial.clickForward();
            // Each seek gets the full allowance again, counted from the present virtual time.
            if (!runUntil(time, time.now() + options.maxVirtualMs, finished(before + 1),
                          awaitsNetwork)) {
                return badRecording(QStringLiteral("The recording never finished a seek"));
            }
        }
    }
    Outcome outcome;
    outcome.image = tutorial.renderCanvas().convertToFormat(QImage::Format_ARGB32);
    return outcome;
}

TutorialRender::Outcome TutorialRender::renderFile(const QString& path, const Options& options)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return failure(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
    }
    // Only the last suffix counts, in any case: "a.b.DRA" gives "dra".
    const QString kind = QFileInfo(path).suffix().toLower();
    return render(file.readAll(), kind, options);
}

} // namespace devtools
