/*
 * Generates the sample site and the offline assets from the catalogue. For each tutorial
 * generate() draws a sketch, encodes the recording, renders the encoded bytes back to a picture,
 * shrinks that to a thumbnail and builds a JSON record; offline tutorials also yield a .fav file.
 * The brush images come first because the rendering needs them, and the index files last because
 * they collect the results of every tutorial. The first failure ends the run with its message and
 * leaves the files written so far in place.
 */
#include "devtools/sample-generator/SampleGenerator.h"

#include "devtools/sample-generator/BrushImages.h"
#include "devtools/sample-generator/SampleCatalogue.h"
#include "devtools/sample-generator/Sketch.h"
#include "devtools/sample-generator/Subjects.h"
#include "devtools/tutorial-render/TutorialRender.h"
#include "devtools/writers/DraWriter.h"
#include "devtools/writers/FavWriter.h"
#include "devtools/writers/TxtWriter.h"

#include "catalogue/Output.h"
#include "player/BrushList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>

namespace devtools {

using platform::core::Result;

namespace {

// Keep the trailing slash: font file names are appended directly.
const QString FONT_DIR = QStringLiteral("/usr/share/fonts/opentype/comic-neue/");

// Creates missing parent directories and replaces an existing file. The result of mkpath() is not
// looked at, because a missing directory makes open() fail just after; a short write counts as a
// failure too.
Result<void> writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size()) {
        return Result<void>::failure(QStringLiteral("Cannot write %1").arg(path));
    }
    return {};
}

Result<void> writePng(const QString& path, const QImage& image)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!image.save(path, "PNG")) {
        return Result<void>::failure(QStringLiteral("Cannot write %1").arg(path));
    }
    return {};
}

// The picture on white paper, shrunk by averaging whole blocks of pixels (exact integer
// arithmetic, so every machine makes the same thumbnail).
QImage thumbnailOf(const QImage& canvas, int shrink)
{
    // Format_ARGB32 holds colours that are not multiplied by alpha, which the blend below relies
    // on, and gives the 32-bit pixels that the QRgb casts need.
    const QImage argb = canvas.convertToFormat(QImage::Format_ARGB32);
    // Integer division: columns and rows left over at the right and bottom edges are dropped,
    // which keeps the block reads inside the image.
    const int w = argb.width() / shrink;
    const int h = argb.height() / shrink;
    QImage out(w, h, QImage::Format_ARGB32);
    const int n = shrink * shrink;
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            int r = 0, g = 0, b = 0;
            for (int dy = 0; dy < shrink; ++dy) {
                const auto* src =
                    reinterpret_cast<const QRgb*>(argb.constScanLine(y * shrink + dy));
                for (int dx = 0; dx < shrink; ++dx) {
                    const QRgb p = src[x * shrink + dx];
                    const int a = qAlpha(p);
                    // Blends over white before averaging, so a transparent pixel counts as paper
                    // whatever colour it holds. The 127 rounds to nearest: black at alpha 128
                    // gives (0 + 255 * 127 + 127) / 255 = 127.
                    r += (qRed(p) * a + 255 * (255 - a) + 127) / 255;
                    g += (qGreen(p) * a + 255 * (255 - a) + 127) / 255;
                    b += (qBlue(p) * a + 255 * (255 - a) + 127) / 255;
                }
            }
            // Adding half the block size rounds to nearest. With shrink 2, n is 4 and a sum of 10
            // gives (10 + 2) / 4 = 3.
            row[x] = qRgb((r + n / 2) / n, (g + n / 2) / n, (b + n / 2) / n);
        }
    }
    return out;
}

// Lower-cases the title and turns each run of characters other than letters and digits into one
// hyphen, with none left at the end: "Comic Sound Effects" becomes "comic-sound-effects".
QString slug(const QString& title)
{
    QString out;
    for (QChar c : title.toLower()) {
        if (c.isLetterOrNumber()) {
            out += c;
        } else if (!out.endsWith(u'-')) {
            out += u'-';
        }
    }
    while (out.endsWith(u'-')) {
        out.chop(1);
    }
    return out;
}

// The pointers refer to string literals, so an Author can be copied and returned freely.
struct Author {
    const char* id;
    const char* name;
    const char* fullName;
};

// Groups other than "8" and "2" get the studio author, so a new group works without a change here.
Author authorOf(const QString& group)
{
    if (group == QLatin1String("8")) {
        return {"108", "doodler", "Dana Doodler"};
    }
    if (group == QLatin1String("2")) {
        return {"102", "sketcher", "Sam Sketcher"};
    }
    return {"101", "studio", "Studio Artists"};
}

// Builds the site's record of one tutorial. Counts, ids and flags are written as strings; only the
// duration and the resolution are JSON numbers. endTime is the time of the last point, counted
// from 0 in points, hence the + 1 in the duration: 2999 gives 3000 * 17 / 1000 = 51 seconds.
QJsonObject recordOf(const SampleTutorial& tutorial, double endTime)
{
    const Author author = authorOf(tutorial.groupId);
    const int id = tutorial.videoId.toInt();
    QJsonObject record;
    record.insert(QStringLiteral("video_id"), tutorial.videoId);
    record.insert(QStringLiteral("title"), tutorial.title);
    record.insert(QStringLiteral("title_url"), slug(tutorial.title));
    record.insert(QStringLiteral("category_id"), tutorial.categoryId);
    record.insert(QStringLiteral("vid_level"), tutorial.level);
    record.insert(QStringLiteral("user_group_id"), tutorial.groupId);
    record.insert(QStringLiteral("user_id"), QString::fromLatin1(author.id));
    record.insert(QStringLiteral("user_name"), QString::fromLatin1(author.name));
    record.insert(QStringLiteral("full_name"), QString::fromLatin1(author.fullName));
    record.insert(QStringLiteral("total_view"), QString::number(tutorial.views));
    record.insert(QStringLiteral("total_comment"), QString::number(tutorial.comments));
    // Likes and dislikes are computed, not random, so each run repeats them. Tutorial 1001 with
    // 21349 views gets 21349 / 31 + 1001 % 97 = 688 + 31 = 719 likes and 1001 % 29 = 15 dislikes.
    record.insert(QStringLiteral("total_like"), QString::number(tutorial.views / 31 + id % 97));
    record.insert(QStringLiteral("total_dislike"), QString::number(id % 29));
    record.insert(QStringLiteral("time_stamp"), QString::number(tutorial.timeStamp));
    record.insert(QStringLiteral("file_ext"), tutorial.format);
    record.insert(QStringLiteral("language_id"), QStringLiteral("en"));
    // Both paths are relative to the site directory and must match the names under which
    // generate() writes the recording and the thumbnail.
    record.insert(QStringLiteral("xml_file"),
                  QStringLiteral("recordings/%1.%2").arg(tutorial.videoId, tutorial.format));
    record.insert(QStringLiteral("image_path"),
                  QStringLiteral("thumbnails/%1.png").arg(tutorial.videoId));
    // Seconds of playback at 17 ms per point.
    record.insert(QStringLiteral("duration"), int((endTime + 1) * 17 / 1000 + 0.5));
    record.insert(QStringLiteral("resolution_x"), SampleGenerator::CANVAS_WIDTH);
    record.insert(QStringLiteral("resolution_y"), SampleGenerator::CANVAS_HEIGHT);
    // Featured means more than 20000 views or offline: 1007 with 20303 views is, 1003 with 18548
    // is not.
    record.insert(QStringLiteral("is_featured"),
                  QString::number(tutorial.views > 20000 || tutorial.offline ? 1 : 0));
    record.insert(QStringLiteral("privacy"), QStringLiteral("0"));
    record.insert(QStringLiteral("is_invisible"), QStringLiteral("0"));
    return record;
}

// A record as the app holds it after the site sent it: addresses made absolute.
catalogue::OutputPtr offlineRecord(QJsonObject record, const QString& site)
{
    // The record was passed by value, so the caller's copy, which goes into tutorials.json, keeps
    // its relative paths.
    for (const QString key : {QStringLiteral("xml_file"), QStringLiteral("image_path")}) {
        record.insert(key, site + u'/' + record.value(key).toString());
    }
    return catalogue::Output::fromJson(record);
}

QByteArray json(const QJsonDocument& document)
{
    return document.toJson(QJsonDocument::Indented);
}

} // namespace

Result<void> SampleGenerator::generate(const QString& sourceDir, const QString& outRoot)
{
    // Shared static state of Subjects: set it before the first drawing function runs.
    Subjects::fontFile = FONT_DIR + QStringLiteral("ComicNeue-Bold.otf");
    if (!QFileInfo::exists(Subjects::fontFile)) {
        return Result<void>::failure(QStringLiteral("The lettering font %1 is missing (package "
                                                    "fonts-comic-neue)")
                                         .arg(Subjects::fontFile));
    }
    // QFontDatabase needs a QGuiApplication, so the calling program must have created one.
    for (const char* face : {"ComicNeue-Regular.otf", "ComicNeue-Bold.otf", "ComicNeue-Italic.otf",
                             "ComicNeue-BoldItalic.otf"}) {
        QFontDatabase::addApplicationFont(FONT_DIR + QLatin1String(face));
    }

    // The development site root the app ships with, read from the file itself so that the
    // environment cannot change what is written.
    const QString siteRoot =
        QSettings(QDir(sourceDir).filePath(QStringLiteral("assets/deployment.ini")),
                  QSettings::IniFormat)
            .value(QStringLiteral("deployment/SITE_URL"))
            .toString();
    // QSettings reports a missing file as missing values, so this also catches an absent
    // deployment.ini.
    if (siteRoot.isEmpty()) {
        return Result<void>::failure(QStringLiteral("No SITE_URL in assets/deployment.ini"));
    }

    const QDir out(outRoot);
    const QString samples = out.filePath(QStringLiteral("samples"));
    const QString site = samples + QStringLiteral("/site");
    const QString offline = out.filePath(QStringLiteral("assets/offline"));

    auto entries = player::BrushList::readFile(
        QDir(sourceDir).filePath(QStringLiteral("assets/brush.xml")), QString());
    if (!entries) {
        return Result<void>::failure(QStringLiteral("Brush list: ") + entries.error());
    }
    // Keyed by the brush list's entry, which is also the image's path below the brush directory.
    // The position in the list decides the style, so reordering brush.xml changes which picture an
    // entry gets.
    QHash<QString, QImage> brushImages;
    for (qsizetype i = 0; i < entries->size(); ++i) {
        const QString& entry = (*entries)[i];
        const QImage image = BrushImages::make(int(i));
        brushImages.insert(entry, image);
        if (auto written = writePng(site + QStringLiteral("/quorvex/") + entry, image); !written) {
            return written;
        }
    }

    QJsonArray records;
    QList<catalogue::OutputPtr> favorites;
    for (const SampleTutorial& tutorial : SampleCatalogue::tutorials()) {
        // Looked up for each row as it comes, so a misspelt subject shows up only when the loop
        // reaches it.
        const auto draw = Subjects::named(tutorial.subject);
        if (draw == nullptr) {
            return Result<void>::failure(QStringLiteral("No drawing %1").arg(tutorial.subject));
        }
        const bool rich = tutorial.format == QLatin1String("dra");
        // The last argument is half the width that the drawing leaves free on the canvas.
        Sketch sketch(CANVAS_WIDTH, CANVAS_HEIGHT, rich, tutorial.videoId.toUInt(),
                      (CANVAS_WIDTH - DRAWING_WIDTH) / 2.0);
        // Brushes are chosen by their position in the brush list. With two entries or fewer there
        // is no chalk position, and brush 0 stands in. These fields must be set before draw() uses
        // the sketch.
        sketch.softBrush = BrushImages::SOFT;
        sketch.chalkBrush = entries->size() > BrushImages::CHALK ? BrushImages::CHALK : 0;
        sketch.brushImages = !tutorial.offline;
        draw(sketch, tutorial.variant);
        // Drawing functions report trouble through the sketch, not by a return value, so ask
        // before taking the recording.
        if (!sketch.error().isEmpty()) {
            return Result<void>::failure(tutorial.videoId + QStringLiteral(": ") + sketch.error());
        }
        const Recording recording = sketch.take(tutorial.videoId.toDouble());
        // The time of the last point of the last tool use. A recording without any gets 0, which
        // recordOf() rounds to a duration of 0 seconds.
        const double endTime =
            recording.arrTimeTool.empty()
                ? 0
                : *recording.arrDraw.back().timeAt(recording.arrDraw.back().count() - 1);

        // Two forms of one recording: content is what the site serves, stored is what goes into
        // the .fav file. For "dra" these are the deflated stream and the bytes before deflating;
        // for text, the UTF-8 bytes and the string itself.
        QByteArray content;
        FavWriter::StoredRecording stored;
        if (rich) {
            auto bytes = DraWriter::recordingBytes(recording);
            if (!bytes) {
                return Result<void>::failure(tutorial.videoId + QStringLiteral(": ") +
                                             bytes.error());
            }
            auto stream = DraWriter::deflate(*bytes);
            if (!stream) {
                return Result<void>::failure(stream.error());
            }
            content = *stream;
            stored = FavWriter::RecordingBytes{*bytes};
        } else {
            auto text = TxtWriter::write(recording);
            if (!text) {
                return Result<void>::failure(tutorial.videoId + QStringLiteral(": ") +
                                             text.error());
            }
            content = text->toUtf8();
            stored = FavWriter::RecordingText{*text};
        }
        const QString file = QStringLiteral("%1.%2").arg(tutorial.videoId, tutorial.format);
        if (auto written = writeFile(site + QStringLiteral("/recordings/") + file, content);
            !written) {
            return written;
        }

        // Renders from the encoded content instead of the sketch, so the thumbnail shows what a
        // reader gets from the file, and a recording that cannot be read back stops the run here.
        TutorialRender::Options options;
        options.brushImages = brushImages;
        const auto picture = TutorialRender::render(content, tutorial.format, options);
        if (!picture.ok()) {
            return Result<void>::failure(tutorial.videoId + QStringLiteral(": ") + picture.error);
        }
        // One thumbnail serves both the site and the .fav file, so the two cannot differ.
        const QImage thumbnail = thumbnailOf(picture.image, THUMBNAIL_SHRINK);
        if (auto written = writePng(
                site + QStringLiteral("/thumbnails/%1.png").arg(tutorial.videoId), thumbnail);
            !written) {
            return written;
        }

        const QJsonObject record = recordOf(tutorial, endTime);
        records.append(record);
        if (tutorial.offline) {
            // Only this copy receives the site root; the entries keep the catalogue's order.
            favorites.append(offlineRecord(record, siteRoot));
            auto fav = FavWriter::offlineTutorialFile(tutorial.videoId, stored, thumbnail);
            if (!fav) {
                return Result<void>::failure(fav.error());
            }
            if (auto written =
                    writeFile(offline + QStringLiteral("/%1.fav").arg(tutorial.videoId), *fav);
                !written) {
                return written;
            }
        }
    }

    // Has to wait for the end of the loop, when all offline records are collected.
    auto list = FavWriter::favoritesFile(favorites);
    if (!list) {
        return Result<void>::failure(list.error());
    }
    QJsonArray categories;
    for (const auto& [id, name] : SampleCatalogue::categories()) {
        categories.append(
            QJsonObject{{QStringLiteral("category_id"), id}, {QStringLiteral("name"), name}});
    }
    // The group id is a string here because user_group_id is one in the records.
    const QJsonObject settings{
        {QStringLiteral("page_size"), 10},
        {QStringLiteral("default_groups"), QJsonArray{QStringLiteral("1")}},
        {QStringLiteral("api_key"), QStringLiteral("17f56e5064272b8f5e44202dbfeba3d4")}};
    // Apart from case, the keyword occurs in one catalogue title, "Silly Monster".
    const QByteArray keywords = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<keywords>\n"
                                "    <keyword>monster</keyword>\n</keywords>\n";
    // Written only after every tutorial has succeeded, so a failed drawing leaves existing index
    // files untouched. The braced list needs a single element type: each entry must be the same
    // pair of path and bytes.
    for (const auto& [path, bytes] :
         {std::pair{offline + QStringLiteral("/favorites.fav"), *list},
          std::pair{samples + QStringLiteral("/tutorials.json"), json(QJsonDocument(records))},
          std::pair{samples + QStringLiteral("/categories.json"), json(QJsonDocument(categories))},
          std::pair{samples + QStringLiteral("/catalogue.json"), json(QJsonDocument(settings))},
          std::pair{site + QStringLiteral("/excluded-keywords.xml"), keywords}}) {
        if (auto written = writeFile(path, bytes); !written) {
            return written;
        }
    }
    return {};
}

} // namespace devtools
