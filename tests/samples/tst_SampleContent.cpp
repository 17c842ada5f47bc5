/*
 * Checks the sample content kept in the source tree against the code that produces and uses it.
 * The sample generator is run again into a temporary folder and its output compared with the
 * committed files; the catalogue is then followed to its recordings, which are decoded for their
 * tools and played through to the end. The offline favourites are checked against their list and
 * their stored copies. Paths start from the folder named by an environment variable, which has to
 * be set before the tests can run.
 */
#include "devtools/sample-generator/SampleGenerator.h"

#include "catalogue/Output.h"
#include "drawing/BrushCache.h"
#include "drawing/ToolNames.h"
#include "player/BrushList.h"
#include "player/DraReader.h"
#include "player/Tutorial.h"
#include "player/TxtReader.h"

#include "platform/amf3/ClassAliases.h"
#include "platform/amf3/Reader.h"
#include "platform/timing/VirtualTime.h"

#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {

// These folders have the same relative place in the source tree and in the generator's output, so
// the comparison can walk both with one name.
const QStringList GENERATED{QStringLiteral("samples"), QStringLiteral("assets/offline")};
// The order matters: the built-in favourites are compared with this list position by position. It
// also decides whether a recording is looked up in a .fav file or on the sample site.
const QStringList OFFLINE_IDS{QStringLiteral("120044"), QStringLiteral("119682"),
                              QStringLiteral("119334"), QStringLiteral("119352"),
                              QStringLiteral("119157")};

QString sourceDir()
{
    return qEnvironmentVariable("TUTORIALS_SOURCE_DIR");
}

// Relative paths of the files under root/folder.
QSet<QString> filesUnder(const QString& root, const QString& folder)
{
    // Paths are stored relative to root, so sets from two different roots can be compared
    // directly. A folder that does not exist gives an empty set, and hidden files are not listed.
    QSet<QString> files;
    const QDir base(root);
    QDirIterator it(base.filePath(folder), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        files.insert(base.relativeFilePath(it.next()));
    }
    return files;
}

// A file that cannot be opened reads as empty, just like a file with no content. The byte
// comparison below therefore runs only after both trees are known to hold the same paths.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A missing or malformed catalogue gives an empty array rather than an error; the minimum number
// of records in the catalogue test catches that.
QJsonArray tutorials()
{
    return QJsonDocument::fromJson(
               contentOf(sourceDir() + QStringLiteral("/samples/tutorials.json")))
        .array();
}

// The tool names of a recording as the app reads it.
QStringList toolNamesOf(const QString& videoId, const QString& format)
{
    QStringList names;
    // Text recordings give no names, so the tool coverage test rests on the compressed ones.
    if (format == QLatin1String("txt")) {
        return names;
    }
    QByteArray bytes;
    // Offline recordings are taken from the copy stored under their id in the .fav file, the
    // others from the zlib stream of the site. Both ways end in the same kind of AMF3 bytes, so
    // the decoding after this is shared.
    if (OFFLINE_IDS.contains(videoId)) {
        const auto file = platform::amf3::Reader::decode(
            contentOf(sourceDir() + QStringLiteral("/assets/offline/%1.fav").arg(videoId)));
        bytes = (*file)[QStringView(videoId)]["bytes"].toByteArray();
    } else {
        bytes = *player::DraReader::inflate(contentOf(
            sourceDir() + QStringLiteral("/samples/site/recordings/%1.dra").arg(videoId)));
    }
    const auto recording = player::DraReader::toRecording(*player::DraReader::decodeBytes(bytes));
    for (const auto& tool : recording->arrTool) {
        names << tool.name;
    }
    return names;
}

// A sample recording as the site serves it, read by the app's readers.
std::optional<player::DecodedRecording> readSample(platform::timing::VirtualTime& time,
                                                   const QString& file)
{
    // Stays empty when the reader does not deliver; no failure handler is set, so the caller has
    // to check the result.
    std::optional<player::DecodedRecording> out;
    const QByteArray content = contentOf(sourceDir() + QStringLiteral("/samples/site/") + file);
    if (file.endsWith(QLatin1String(".dra"))) {
        player::DraReader reader;
        reader.setOnLoaded([&](player::DecodedRecording r) { out = std::move(r); });
        reader.processBytes(*player::DraReader::inflate(content));
    } else {
        player::TxtReader reader(time.scheduler());
        reader.setOnLoaded([&](player::DecodedRecording r) { out = std::move(r); });
        reader.processStr(QString::fromUtf8(content));
        // The text reader does its work through the scheduler, so time must pass while the reader
        // still exists, before this block ends.
        time.advance(5000);
    }
    return out;
}

} // namespace

class tst_SampleContent final : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this first and skips the other tests when it fails, so they can rely on the
    // folder being set.
    void initTestCase() { QVERIFY(!sourceDir().isEmpty()); }

    void regeneratesTheCommittedFilesByteForByte()
    {
        QTemporaryDir out;
        QVERIFY(out.isValid());
        // The generator reads from the source tree but writes to the temporary folder, so the
        // committed files stay as they are during the test.
        const auto done = devtools::SampleGenerator::generate(sourceDir(), out.path());
        QVERIFY2(done.ok(), done.ok() ? "" : qPrintable(done.error()));
        for (const QString& folder : GENERATED) {
            const QSet<QString> made = filesUnder(out.path(), folder);
            const QSet<QString> committed = filesUnder(sourceDir(), folder);
            // Two empty sets would compare equal, so a generator that made nothing has to be
            // caught separately.
            QVERIFY(!made.isEmpty());
            QVERIFY2(made == committed,
                     qPrintable(QStringLiteral("Generated but not committed: %1; committed but "
                                               "not generated: %2. Run sample-generator.")
                                    .arg(QStringList((made - committed).values()).join(u' '),
                                         QStringList((committed - made).values()).join(u' '))));
            for (const QString& file : made) {
                // A plain check with a message names the stale file instead of printing its bytes.
                QVERIFY2(contentOf(out.filePath(file)) == contentOf(sourceDir() + u'/' + file),
                         qPrintable(file + QStringLiteral(" is stale: run sample-generator")));
            }
        }
    }

    void catalogueRecordsNameFilesOfTheSite()
    {
        const QJsonArray records = tutorials();
        QVERIFY(records.size() >= 24);
        QSet<QString> categories;
        for (const auto& value : records) {
            const QJsonObject record = value.toObject();
            categories.insert(record.value(QStringLiteral("category_id")).toString());
            // Both members hold paths relative to the sample site's folder.
            for (const char* key : {"xml_file", "image_path"}) {
                const QString path = record.value(QLatin1String(key)).toString();
                QVERIFY2(QFile::exists(sourceDir() + QStringLiteral("/samples/site/") + path),
                         qPrintable(path));
            }
            QVERIFY(!record.value(QStringLiteral("title")).toString().isEmpty());
        }
        QVERIFY(categories.size() >= 5);
    }

    void everyToolAppearsAndTheOfflineOnesNeedNoDownload()
    {
        QSet<QString> seen;
        for (const auto& value : tutorials()) {
            const QJsonObject record = value.toObject();
            const QString id = record.value(QStringLiteral("video_id")).toString();
            const QStringList names =
                toolNamesOf(id, record.value(QStringLiteral("file_ext")).toString());
            for (const QString& name : names) {
                seen.insert(name);
            }
            // Brush images are served by the site, so a tutorial meant to work offline must not
            // use the tools named here.
            if (OFFLINE_IDS.contains(id)) {
                QVERIFY2(!names.contains(drawing::ToolNames::BRUSH) &&
                             !names.contains(drawing::ToolNames::LASTIC),
                         qPrintable(id));
            }
        }
        // CLEAR is added by hand so that it is required whether or not toolNames() lists it.
        QStringList all = drawing::ToolNames::toolNames();
        all << drawing::ToolNames::CLEAR;
        for (const QString& name : all) {
            QVERIFY2(seen.contains(name), qPrintable(name));
        }
    }

    void everySamplePlaysStepByStepToTheEnd()
    {
        // The brush images the site serves, as the brush tools would load them.
        const QStringList arrBrush = *player::BrushList::readAppList();
        const QStringList entries = *player::BrushList::readFile(
            sourceDir() + QStringLiteral("/assets/brush.xml"), QString());
        // The two lists are matched by position: the image named by entry i is stored under the
        // app's name i. A different order in either would put the wrong image under a name. The
        // cache is filled before the first tutorial plays.
        for (qsizetype i = 0; i < entries.size(); ++i) {
            drawing::BrushCache::store(
                arrBrush[i],
                QImage(sourceDir() + QStringLiteral("/samples/site/quorvex/") + entries[i]));
        }
        for (const auto& value : tutorials()) {
            const QString file = value.toObject().value(QStringLiteral("xml_file")).toString();
            // A new clock for each sample makes the time limit in the loop below count for that
            // sample alone.
            platform::timing::VirtualTime time;
            const auto recording = readSample(time, file);
            QVERIFY2(recording, qPrintable(file));
            player::Tutorial tutorial;
            tutorial.createTypeBrush(arrBrush);
            tutorial.defaultTimerDelay = 17;
            tutorial.initXML(recording->width, recording->height, recording->arrTool,
                             recording->arrDraw, recording->arrTimeTool, recording->arrPoint,
                             player::Tutorial::MODE_VIEW, recording->fileType);
            // Gives the tutorial time to get ready after initXML, before its state is checked and
            // Play is pressed.
            time.advance(10000);
            QVERIFY2(!tutorial.isDrawingAtOnce(), qPrintable(file));
            const std::size_t steps = tutorial.getArrPoint().size();
            QVERIFY2(steps >= 3, qPrintable(file));
            std::size_t plays = 0;
            // Play is pressed whenever its button shows, and time moves on by 100 a round. The
            // limit of 1,800,000 means at most 18,000 rounds, so a sample that gets stuck fails
            // instead of hanging the test.
            while (!tutorial.reachedTheEnd && time.now() < 30 * 60 * 1000.0) {
                if (tutorial.btnPlayVisible()) {
                    tutorial.goPlay();
                    ++plays;
                }
                time.advance(100);
            }
            QVERIFY2(tutorial.reachedTheEnd, qPrintable(file));
            // One Play per step: every step end pauses.
            QCOMPARE(plays, steps);
        }
    }

    void builtInFavouritesListTheFiveOfflineTutorials()
    {
        platform::amf3::ClassAliases aliases;
        catalogue::Output::registerClassAlias(aliases);
        const auto list = platform::amf3::Reader::decode(
            contentOf(sourceDir() + QStringLiteral("/assets/offline/favorites.fav")),
            platform::amf3::Reader::Options{{}, &aliases});
        QVERIFY(list.ok());
        QCOMPARE(list->array()->size(), OFFLINE_IDS.size());
        for (int k = 0; k < OFFLINE_IDS.size(); ++k) {
            const auto record = catalogue::Output::fromAmf3(list->at(k));
            QVERIFY(record.ok());
            QCOMPARE((*record)->video_id(), std::optional<QString>(OFFLINE_IDS[k]));
            // The favourites hold full web addresses, unlike the catalogue, whose paths are
            // relative to the site.
            QVERIFY((*record)->xml_file()->startsWith(QStringLiteral("http://")));

            const auto file = platform::amf3::Reader::decode(contentOf(
                sourceDir() + QStringLiteral("/assets/offline/%1.fav").arg(OFFLINE_IDS[k])));
            QVERIFY(file.ok());
            const auto& copy = (*file)[QStringView(OFFLINE_IDS[k])];
            // The ending of the address tells which member the stored copy has: str for text,
            // bytes for the compressed form, and not both.
            const bool text = (*record)->xml_file()->endsWith(QStringLiteral(".txt"));
            QCOMPARE(copy["str"].isString(), text);
            QCOMPARE(copy["bytes"].isByteArray(), !text);
            const auto& thumbnail = copy["thumbnailBitmapData"];
            // The thumbnail takes four bytes a pixel, so its length must agree with the width and
            // height stored beside it.
            QCOMPARE(thumbnail["byteArray"].toByteArray().size(),
                     qsizetype(thumbnail["width"].toNumber() * thumbnail["height"].toNumber() * 4));
        }
    }
};

// With the GUI library linked this starts a GUI application, unlike the core-only main of the
// other tests in this folder.
QTEST_MAIN(tst_SampleContent)
#include "tst_SampleContent.moc"
