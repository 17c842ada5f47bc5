// What a user browsing the catalogue waits for, on the real clock, off screen:
// - the cold start: from making the application object to the first painted row of the
//   catalogue (token, page 1 and the rows' thumbnails from the local catalogue server), beside
//   its floor, one bare request to the same server;
// - scrolling a list of 1,000 tutorial rows: the paint of one frame after each step of the
//   scroll, beside its floor, a plain QPainter frame drawing the same pictures and texts;
// - decoding one thumbnail, which happens on the event loop: beside its floor (zlib inflating
//   the same number of pixel bytes) and as a share of one 60 Hz frame;
// - entering favourites mode with 157 favourites whose stored copies hold 2 MB recordings: the
//   event loop's share (listing the rows; the pictures are read on a worker thread) and its
//   longest turn while the pictures arrive, beside the floor of copying the recordings once
//   with memcpy (what reading every copy on the event loop at least cost).
// Aims: a cold start under 0.5 s, a scroll frame under 4 ms, a thumbnail far under a frame,
// and no turn of the event loop over a 60 Hz frame while favourites are entered.

#include "BenchReport.h"
#include "BrowseFixture.h"

#include "browse/BrowseLook.h"
#include "browse/FavoriteThumbnails.h"
#include "browse/FavoritesManager.h"

#include "platform/net/HttpRequest.h"
#include "platform/net/ImageLoader.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <zlib.h>

#include <cstdio>
#include <cstring>

namespace {

// The benchmarks come in pairs: one drives the real application code and the other does the bare
// work beneath it, so a time can be read as a multiple of its floor. main starts the local
// catalogue server, fills g_origin and g_samples, which the fixtures read, and then runs the
// registered benchmarks through a reporter that keeps their results. Afterwards it looks the
// results up by benchmark name, so the strings passed to print must match the function names.
// Waiting is done by turning the Qt event loop by hand in runUntil, since no exec() runs here.
constexpr double kFrameMs = 1000.0 / 60.0;
const QSize kWindow(960, 600);
constexpr int kRows = 1000;
// The summary label in main spells this count out as text, so the two have to change together.
constexpr int kFavourites = 157;
// Multiplied by kFavourites this comes to 314 MiB of recordings handed to the favourites store,
// and the same amount copied in one iteration of the memcpy floor.
constexpr qsizetype kRecordingBytes = 2 * 1024 * 1024;

// Both stay empty until main sets them, which it does before any benchmark runs.
QString g_origin;
QString g_samples;

// Notes the first paint of a catalogue row that shows a tutorial.
class FirstRowPaint final : public QObject {
public:
    // Latches: once set it stays true, so each measurement needs a fresh watcher.
    bool painted = false;

protected:
    // The filter sees the paint event before the row handles it. The time still includes the
    // painting, because runUntil tests the flag again after processEvents has returned. Returning
    // false lets the event travel on to its receiver.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!painted && event->type() == QEvent::Paint) {
            if (auto* row = qobject_cast<browse::TutorialItemRenderer*>(watched)) {
                // Rows without a record, or with one that is still loading, are placeholders and
                // do not count as the first row.
                painted = row->record() && !row->record()->isLoading();
            }
        }
        return false;
    }
};

// Tests the condition before each turn, so a condition that already holds returns true without
// handling an event. A false result means the timeout passed first. The turns do not sleep when
// the queue is empty; the loop spins, which keeps the wait from adding timer delay to the measured
// times.
bool runUntil(const std::function<bool()>& done, int timeoutMs = 10000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    }
    return true;
}

void BM_ColdStartToFirstPaintedRow(benchmark::State& state)
{
    for (auto _ : state) {
        // Application state is made anew for each iteration and before the clock starts, so its
        // setup is not part of the cold start.
        screenfixture::AppState appState(g_origin);
        FirstRowPaint watch;
        qApp->installEventFilter(&watch);
        QElapsedTimer clock;
        clock.start();
        auto app = std::make_unique<shell::Kyv_TutorialMobile>();
        app->resize(kWindow);
        app->show();
        app->applicationCompleteHandler();
        const bool done = runUntil([&] { return watch.painted; });
        // Read before the filter is removed and the application torn down, so neither is counted.
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        qApp->removeEventFilter(&watch);
        if (!done) {
            state.SkipWithError("no row was painted");
            return;
        }
        // Manual times are given in seconds: 0.25 here is reported as 250 ms.
        state.SetIterationTime(seconds);
        app.reset();
        // processEvents called outside a running event loop leaves deferred deletions in the
        // queue. They are flushed here, while appState still exists, so that objects from one cold
        // start do not linger into the next.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void BM_BareRequest(benchmark::State& state)
{
    platform::net::HttpRequest request;
    request.setUrl(QUrl(g_origin + QStringLiteral("/thumbnails/1001.png")));
    bool arrived = false;
    QObject::connect(&request, &platform::net::HttpRequest::result, [&] { arrived = true; });
    QObject::connect(&request, &platform::net::HttpRequest::fault, [&] { arrived = true; });
    for (auto _ : state) {
        // The handlers capture this flag by reference and the same request object is sent again,
        // so the flag must be cleared before each send or the wait would end at once.
        arrived = false;
        QElapsedTimer clock;
        clock.start();
        request.send();
        runUntil([&] { return arrived; });
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
}

QImage sampleThumbnail()
{
    // Conversion fixes the size at four bytes per pixel, which sets the byte count of the inflate
    // floor: a picture of 100 by 50 would give 20,000 bytes.
    return QImage(g_samples + QStringLiteral("/site/thumbnails/1001.png"))
        .convertToFormat(QImage::Format_ARGB32);
}

// A list of rows that need no network: every record carries its picture already.
struct RowList {
    RowList()
    {
        window.resize(kWindow);
        // The list and the model are children of window, which deletes them; the raw pointers in
        // this struct own nothing.
        list = new platform::ui::List(&window);
        list->setGeometry(window.rect());
        list->setRowHeight(browse::TutorialItemRenderer::ROW_HEIGHT);
        list->setItemRendererFactory(
            [](QWidget* parent) { return new browse::TutorialItemRenderer(nullptr, parent); });
        const QImage picture = sampleThumbnail();
        QVariantList items;
        for (int i = 0; i < kRows; ++i) {
            auto record = std::make_shared<catalogue::Output>();
            record->setVideo_id(QString::number(i));
            record->setTitle(QStringLiteral("Tutorial number %1").arg(i));
            record->setFull_name(QStringLiteral("Studio Artists"));
            record->setVid_level(QStringLiteral("Beginner"));
            record->setTotal_view(QString::number(1000 + i));
            record->setTotal_comment(QString::number(i));
            // QImage shares its pixels implicitly, so the thousand records refer to one picture in
            // memory.
            record->setProperty(browse::TutorialItemRenderer::THUMBNAIL_BITMAP_DATA, picture);
            items << QVariant::fromValue(record);
        }
        model = new platform::ui::ListModel(items, &window);
        list->setDataProvider(model);
        window.show();
        QCoreApplication::processEvents();
        // The viewport's size is read after the window has been shown and its events handled, so
        // that the frame matches the final layout.
        frame = QImage(list->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    }

    QWidget window;
    platform::ui::List* list = nullptr;
    platform::ui::ListModel* model = nullptr;
    QImage frame;
};

void BM_ScrollFrame1000Rows(benchmark::State& state)
{
    RowList rows;
    int position = 0;
    const int step = 37;
    for (auto _ : state) {
        position += step;
        // Jumps back to the top on reaching the end, so any number of iterations keeps moving the
        // list: 37, 74, 111 and so on, then 0 again.
        if (position >= rows.list->maxVerticalScrollPosition()) {
            position = 0;
        }
        rows.list->setVerticalScrollPosition(position);
        // Creating and ending the painter is inside the timed loop here and in the plain floor, so
        // both carry that cost.
        QPainter painter(&rows.frame);
        rows.list->viewport()->render(&painter);
        painter.end();
        benchmark::DoNotOptimize(rows.frame.constBits());
    }
}

void BM_PlainPainterFrame(benchmark::State& state)
{
    const QImage picture = sampleThumbnail();
    QImage frame(kWindow.width(), kWindow.height() - 93, QImage::Format_ARGB32_Premultiplied);
    const QFont title = browse::BrowseLook::font(17, true);
    const QFont small = browse::BrowseLook::font(13);
    int shift = 0;
    for (auto _ : state) {
        shift = (shift + 37) % browse::TutorialItemRenderer::ROW_HEIGHT;
        QPainter painter(&frame);
        painter.fillRect(frame.rect(), Qt::white);
        // Smooth scaling matters when the picture's own size differs from the 112 by 75 rectangle
        // it is drawn into.
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Starting above the top edge gives a partly visible first row, as in a scrolled list:
        // with shift at 37 the first row begins at -37 and its picture at -27.
        for (int y = -shift; y < frame.height(); y += browse::TutorialItemRenderer::ROW_HEIGHT) {
            painter.drawImage(QRect(10, y + 10, 112, 75), picture);
            painter.setFont(title);
            painter.drawText(QPoint(134, y + 30), QStringLiteral("Tutorial number 123"));
            painter.setFont(small);
            painter.drawText(QPoint(134, y + 52), QStringLiteral("by Studio Artists"));
            painter.drawText(QPoint(134, y + 74), QStringLiteral("Beginner  1,123 views"));
            painter.fillRect(QRect(0, y + 94, frame.width(), 1), Qt::lightGray);
        }
        painter.end();
        benchmark::DoNotOptimize(frame.constBits());
    }
}

QByteArray thumbnailFile()
{
    QFile file(g_samples + QStringLiteral("/site/thumbnails/1001.png"));
    // A file that cannot be opened yields an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void BM_ThumbnailDecode(benchmark::State& state)
{
    // Read once ahead of the loop, so file access is not part of the decode time.
    const QByteArray png = thumbnailFile();
    for (auto _ : state) {
        const QImage image = platform::net::ImageLoader::decode(png);
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_InflateThumbnailPixels(benchmark::State& state)
{
    const QImage pixels = sampleThumbnail();
    const QByteArray raw(reinterpret_cast<const char*>(pixels.constBits()), pixels.sizeInBytes());
    uLongf packedSize = compressBound(uLong(raw.size()));
    QByteArray packed(qsizetype(packedSize), Qt::Uninitialized);
    // packedSize goes in as the room available and comes back as the bytes written, hence the
    // resize that follows.
    compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
              reinterpret_cast<const Bytef*>(raw.constData()), uLong(raw.size()), 6);
    packed.resize(qsizetype(packedSize));
    QByteArray out(raw.size(), Qt::Uninitialized);
    for (auto _ : state) {
        // uncompress overwrites this with the length it produced, so the capacity is set again for
        // each call.
        uLongf outSize = uLongf(out.size());
        uncompress(reinterpret_cast<Bytef*>(out.data()), &outSize,
                   reinterpret_cast<const Bytef*>(packed.constData()), uLong(packed.size()));
        benchmark::DoNotOptimize(out.data());
    }
}

// The app over a store of kFavourites favourites, each with a copy of a 2 MB recording.
struct LargeFavourites {
    // appState is the first member, so it is ready before the favourites manager is used and is
    // destroyed after the application. The favourites are stored before the application is made,
    // so it starts with a full store.
    LargeFavourites() : appState(g_origin)
    {
        browse::FavoritesManager& manager = browse::FavoritesManager::getInstance();
        const QImage thumbnail = sampleThumbnail();
        QByteArray recording(kRecordingBytes, Qt::Uninitialized);
        for (qsizetype i = 0; i < recording.size(); ++i) {
            // Fills the buffer with a pattern that repeats after 251 bytes: 0, 131, 11 (262 minus
            // 251), 142 and so on.
            recording[i] = char(i * 131 % 251);
        }
        for (int i = 0; i < kFavourites; ++i) {
            auto record = std::make_shared<catalogue::Output>();
            record->setVideo_id(QString::number(70000 + i));
            record->setTitle(QStringLiteral("Favourite number %1").arg(i));
            record->setXml_file(QStringLiteral("recordings/%1.dra").arg(70000 + i));
            // Makes each recording differ in its first byte. The 157 indices fit in the 256 values
            // of a byte; beyond 256 favourites the contents would repeat.
            recording[0] = char(i);
            manager.addFavorite(record, browse::TutorialCopy{recording, thumbnail});
        }
        app = std::make_unique<shell::Kyv_TutorialMobile>();
        app->resize(kWindow);
        app->show();
        app->applicationCompleteHandler();
        // Stays false if the catalogue has not finished loading within runUntil's ten seconds; the
        // benchmark checks it before touching the search view.
        ready = runUntil([&] {
            return app->searchView()->isActive() && app->searchView()->tutorials() &&
                   !app->searchView()->isListLoading();
        });
    }

    screenfixture::AppState appState;
    std::unique_ptr<shell::Kyv_TutorialMobile> app;
    bool ready = false;
};

void BM_EnterFavouritesWithLargeCopies(benchmark::State& state)
{
    LargeFavourites favourites;
    if (!favourites.ready) {
        state.SkipWithError("the catalogue did not load");
        return;
    }
    browse::SearchView& search = *favourites.app->searchView();
    double longestTurn = 0;
    double allPictures = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        search.showFavorites();
        // Records the time of the call alone. The picture loop below is reported through the
        // counters instead.
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        // Until every picture is on its row, each turn of the event loop is timed.
        while (search.favoriteThumbnails().isRunning()) {
            QElapsedTimer turn;
            turn.start();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
            // The 2 ms limit cannot interrupt a handler that is already running, so one that takes
            // 20 ms shows up as a turn of at least 20 ms. The maximum is kept over all iterations.
            longestTurn = std::max(longestTurn, double(turn.nsecsElapsed()) / 1e6);
        }
        // Measured from before showFavorites, so it includes the call itself as well as the wait
        // for the pictures.
        allPictures = std::max(allPictures, double(clock.nsecsElapsed()) / 1e6);
        shell::AlertDialog::closeDialog();
    }
    state.counters["longest_turn_ms"] = longestTurn;
    state.counters["all_pictures_ms"] = allPictures;
}

void BM_MemcpyTheRecordings(benchmark::State& state)
{
    const QByteArray recording(kRecordingBytes, 'r');
    QByteArray target(kRecordingBytes, Qt::Uninitialized);
    for (auto _ : state) {
        for (int i = 0; i < kFavourites; ++i) {
            std::memcpy(target.data(), recording.constData(), size_t(kRecordingBytes));
            benchmark::DoNotOptimize(target.data());
        }
    }
}

// With manual time the library reports what SetIterationTime was given, leaving out setup and
// teardown in the loop body. The fixed count stops it from choosing its own number of these slow
// iterations.
BENCHMARK(BM_ColdStartToFirstPaintedRow)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(8);
BENCHMARK(BM_BareRequest)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_ScrollFrame1000Rows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainPainterFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThumbnailDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InflateThumbnailPixels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnterFavouritesWithLargeCopies)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(BM_MemcpyTheRecordings)->Unit(benchmark::kMillisecond);

// The catalogue of the cold start: two pages of ALL and a few categories.
QString writeCatalogue(browsefixture::BrowseCatalogue& catalogue)
{
    catalogue.addCategory(QStringLiteral("9"), QStringLiteral("Animals"));
    catalogue.addCategory(QStringLiteral("13"), QStringLiteral("Graffiti"));
    catalogue.addTutorials(QStringLiteral("9"), 12, QStringLiteral("Cat"));
    catalogue.addTutorials(QStringLiteral("13"), 8, QStringLiteral("Tag"));
    return catalogue.write();
}

} // namespace

int main(int argc, char** argv)
{
    // Has to come before QApplication, which picks its platform plugin when constructed.
    bench::offscreenUnlessSet();
    QApplication app(argc, argv);
    // The caller's value is taken before the variable is overwritten below; in the other order an
    // override would be lost.
    g_samples = qEnvironmentVariable("TUTORIALS_SOURCE_DIR", QStringLiteral(TUTORIALS_SOURCE_DIR)) +
                QStringLiteral("/samples");
    qputenv("TUTORIALS_SOURCE_DIR", QByteArray(TUTORIALS_SOURCE_DIR));
    // Declared before the server, so it is destroyed after it.
    browsefixture::BrowseCatalogue catalogue;
    testsupport::CatalogueServerProcess server(writeCatalogue(catalogue), screenfixture::apiKey());
    if (!server.start()) {
        std::fprintf(stderr, "catalogue-server: %s\n", qPrintable(server.failure()));
        return 1;
    }
    g_origin = server.origin();

    // Takes the library's own flags, such as --benchmark_filter, out of argv.
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto print = [&](const char* what, const std::string& name, const std::string& floor,
                           const char* floorName, const char* aim) {
        const auto time = reporter.time(name);
        const auto ratio = reporter.ratio(name, floor);
        // A benchmark that was filtered out has no time and prints no line. If just its floor is
        // absent, the ratio shows as x0.0.
        if (time) {
            std::printf("%-34s %8.3f ms  (%s: x%.1f)  %s\n", what, *time, floorName,
                        ratio.value_or(0.0), aim);
        }
    };
    print("cold start to the first row", "BM_ColdStartToFirstPaintedRow", "BM_BareRequest",
          "bare requests", "aim < 500 ms");
    print("scroll frame, 1,000 rows", "BM_ScrollFrame1000Rows", "BM_PlainPainterFrame",
          "plain QPainter frames", "aim < 4 ms");
    print("thumbnail decode", "BM_ThumbnailDecode", "BM_InflateThumbnailPixels", "zlib inflates",
          "aim far under a frame");
    if (const auto decode = reporter.time("BM_ThumbnailDecode")) {
        // A decode of 0.5 ms prints as 3.0 %, since a frame lasts about 16.67 ms.
        std::printf("%-34s %8.1f %% of a 60 Hz frame\n", "thumbnail decode",
                    100 * *decode / kFrameMs);
    }
    print("entering 157 large favourites", "BM_EnterFavouritesWithLargeCopies",
          "BM_MemcpyTheRecordings", "memcpy of their recordings", "aim < 16.7 ms");
    const std::string enter = "BM_EnterFavouritesWithLargeCopies";
    if (const auto turn = reporter.counter(enter, "longest_turn_ms")) {
        std::printf("%-34s %8.3f ms  (%.0f %% of a 60 Hz frame)  aim < 16.7 ms\n",
                    "  longest event-loop turn after", *turn, 100 * *turn / kFrameMs);
    }
    if (const auto all = reporter.counter(enter, "all_pictures_ms")) {
        std::printf("%-34s %8.3f ms  (on a worker thread)\n", "  until every picture is shown",
                    *all);
    }
    // The aims are printed for the reader and not enforced: missing one does not change the exit
    // status.
    return 0;
}
