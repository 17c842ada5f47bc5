/*
 * Tests FavoritesManager on a real store file in a temporary directory that is new for each test.
 * Most tests change favourites through one manager and then read the result with a second store on
 * the same file, as the next run of the application would. Small helpers build records, lists and
 * thumbnails, and describe turns a stored value into a short text for the tables. The executable
 * has a second role: started with the child-mode argument, it begins a save and hangs in the
 * middle of it, so that a test can kill it there.
 */
#include "browse/FavoriteThumbnails.h"
#include "browse/FavoritesManager.h"
#include "browse/TutorialItemRenderer.h"
#include "catalogue/Output.h"
#include "platform/amf3/ClassAliases.h"
#include "platform/amf3/Writer.h"
#include "platform/store/PersistentStore.h"
#include "platform/store/StoreReader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <QSignalSpy>

#include <csignal>
#include <cstdio>
#include <future>
#include <memory>
#include <unistd.h>

using browse::FavoritesManager;
using catalogue::Output;
using catalogue::OutputPtr;
using platform::amf3::Array;
using platform::amf3::Object;
using platform::amf3::Value;
using platform::store::PersistentStore;

// QFETCH and addColumn carry Value inside a QVariant, which needs this declaration, at global
// scope and ahead of the first use.
Q_DECLARE_METATYPE(Value)

namespace {

// The crash test passes this as the first argument, and main takes the child branch when it sees
// it.
const char* const ChildMode = "--favourite-save-then-hang";
// The child prints this from inside an open save, and the parent waits for it before killing.
const char* const MidSaveMark = "mid-save";

// Title and file name are derived from the id, so a record read back can be recognised: id A gives
// the title Tutorial A and the file /files/A.dra.
OutputPtr record(const QString& id)
{
    auto output = std::make_shared<Output>();
    output->setVideo_id(id);
    output->setTitle(QStringLiteral("Tutorial ") + id);
    output->setXml_file(QStringLiteral("/files/") + id + QStringLiteral(".dra"));
    return output;
}

// Equal ids give separate objects. The ids A, B, A make three records, two of them with the same
// id, which the tests on duplicates rely on.
QList<OutputPtr> records(const QStringList& ids)
{
    QList<OutputPtr> list;
    for (const QString& id : ids) {
        list << record(id);
    }
    return list;
}

QStringList idsOf(const QList<OutputPtr>& list)
{
    QStringList ids;
    for (const OutputPtr& entry : list) {
        // A record without an id shows up as a question mark instead of an empty text that is
        // easily overlooked in a joined list.
        ids << entry->video_id().value_or(QStringLiteral("?"));
    }
    return ids;
}

// Builds the stored form of a favourites list without going through a manager, so tests can
// prepare files and rows on their own.
Value storedList(const QStringList& ids)
{
    Array array;
    for (const QString& id : ids) {
        array.dense << record(id)->toAmf3();
    }
    return array;
}

// The colour is written as alpha, red, green, blue and is not premultiplied, so a half-transparent
// colour keeps its channel values.
QImage pixels(int width, int height, QRgb colour)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// The stored form of a value, short enough to compare in a table.
QString describe(const Value& value)
{
    // Absent and null are kept apart: a key that was never written reads as undefined, while
    // deleting a copy leaves a row that holds null.
    if (value.isUndefined()) {
        return QStringLiteral("absent");
    }
    if (value.isNull()) {
        return QStringLiteral("null");
    }
    // Text entries stand for themselves, as in the brush list, and other entries are shown by
    // their video_id. Two favourites A and B give list:A,B, and an empty list gives just list:
    // with nothing after it.
    if (const Array* array = value.array()) {
        QStringList entries;
        for (const Value& entry : array->dense) {
            entries << (entry.isString() ? entry.toString() : entry["video_id"].toString());
        }
        return QStringLiteral("list:") + entries.join(',');
    }
    // Only the member names are shown, sorted, because their order in the object carries no
    // meaning here. A recording with its thumbnail gives object:bytes,thumbnailBitmapData.
    if (const Object* object = value.object()) {
        QStringList names;
        for (const auto& member : object->sealed + object->dynamicMembers) {
            names << member.name;
        }
        names.sort();
        return QStringLiteral("object:") + names.join(',');
    }
    return value.debugString();
}

void writeAmf3(const QString& path, const Value& value)
{
    // A new application folder has no assets/offline inside it, and QFile does not create missing
    // folders.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A failed QVERIFY returns from this helper only, which is why it returns void; the failure is
    // recorded, but the calling test runs on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    auto encoded = platform::amf3::Writer::encode(value);
    QVERIFY(encoded.ok());
    file.write(encoded.value());
}

// A complete copy with a thumbnail of one opaque white pixel, four bytes of ff. The tag goes into
// the recording, so a test can tell which copy it was given. One side is an integer and the other
// a double, since both kinds of number are accepted.
Value storedCopy(const QString& tag)
{
    return Object{{QStringLiteral("bytes"), QByteArray("recording ") + tag.toUtf8()},
                  {QStringLiteral("thumbnailBitmapData"),
                   Object{{QStringLiteral("byteArray"), QByteArray(4, '\xff')},
                          {QStringLiteral("width"), 1},
                          {QStringLiteral("height"), 1.0}}}};
}

// Child side of the crash test: open the favourites, start one save and announce it while its
// transaction is open, then wait for the parent's SIGKILL.
int saveThenHang(const QString& storePath, const QString& appDir, const QString& step)
{
    // The return codes matter only when something goes wrong: if this process ends by itself, the
    // parent finds no mark in the output and fails the test.
    PersistentStore store(storePath);
    FavoritesManager manager(store, appDir);
    if (!manager.favorites()) {
        return 2;
    }
    // The hook is installed after the manager has started, so that writes made at start-up do not
    // set it off. It runs once a row has been written but before the transaction is committed.
    store.setRowWrittenHook([](qsizetype) {
        std::fputs(MidSaveMark, stdout);
        std::fputs("\n", stdout);
        // Output to a pipe is buffered, and a killed process does not flush it, so without this
        // the parent would wait for a mark that never arrives.
        std::fflush(stdout);
        // pause returns when a signal handler has run, so the loop keeps the transaction open
        // until the kill.
        for (;;) {
            pause();
        }
    });
    if (step == QLatin1String("add")) {
        QList<OutputPtr> list = *manager.favorites();
        list << record(QStringLiteral("B"));
        manager.setFavorites(list);
    } else if (step == QLatin1String("copy")) {
        manager.saveTutorial(*record(QStringLiteral("A")), "replaced", pixels(2, 2, 0xff00ff00));
    } else {
        // The table's clear step ends up here, as would any other name.
        manager.setFavorites({});
    }
    return 3; // not reached
}

} // namespace

class tst_FavoritesManager final : public QObject {
    Q_OBJECT

private:
    // Replaced before each test, which also deletes the previous directory together with its
    // store.
    std::unique_ptr<QTemporaryDir> m_dir;

    QString storePath() const { return m_dir->filePath(QStringLiteral("data/store.sqlite")); }
    QString appDir() const { return m_dir->filePath(QStringLiteral("app")); }
    QString offlineFile(const QString& name) const
    {
        return appDir() + QStringLiteral("/assets/offline/") + name;
    }

    // Writes the list that ships with the application. Tests that do not call this run without
    // built-in favourites.
    void writeBuiltInList(const QStringList& ids)
    {
        writeAmf3(offlineFile(QStringLiteral("favorites.fav")), storedList(ids));
    }

    // Puts values straight into a fresh store on disk, as an earlier run left them.
    void seed(const QList<QPair<QString, Value>>& values)
    {
        // No manager is made here: at start-up it would merge the built-in list and so change the
        // very state being prepared.
        PersistentStore store(storePath());
        QVERIFY(store.load().ok());
        for (const auto& [key, value] : values) {
            store.set(key, value);
        }
        QVERIFY(store.save().ok());
    }

    // What a later run would read under key.
    Value onDisk(const QString& key) const
    {
        // A new store reads the file and knows nothing of what another store holds only in memory,
        // so values that were set but not saved read as undefined.
        PersistentStore store(storePath());
        return store.get(key);
    }

private slots:
    // Runs once before the tests. The child process never gets here, so main registers the alias
    // for it separately.
    void initTestCase() { Output::registerClassAlias(platform::amf3::ClassAliases::shared()); }

    void init()
    {
        // The new directory starts without a store and without built-in files, so the tests do not
        // depend on their order.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        QDir().mkpath(appDir());
    }

    // Each row describes what an earlier run left behind and what has to be there after one start.
    // The merge puts the built-in favourites in front of the stored ones and sets the flag that
    // prevents a second merge.
    void startUpMergesBuiltInFavoritesOnce_data()
    {
        QTest::addColumn<QString>("stored"); // "" nothing, "junk" a text, else ids
        QTest::addColumn<bool>("flagSet");
        QTest::addColumn<bool>("builtInFile");
        QTest::addColumn<QString>("expected"); // "none": no list held
        QTest::addColumn<bool>("expectedFlag");

        QTest::newRow("first start") << "" << false << true << "O1,O2,O3" << true;
        // Without the file nothing was merged, so the flag stays unset and a later start can still
        // do it.
        QTest::newRow("first start, no built-in file") << "" << false << false << "" << false;
        QTest::newRow("stored list, no flag") << "A,B" << false << true << "O1,O2,O3,A,B" << true;
        // The merge does not look for duplicates: O2 is built in and stored, and is listed twice
        // afterwards.
        QTest::newRow("built-in already listed")
            << "A,O2" << false << true << "O1,O2,O3,A,O2" << true;
        QTest::newRow("flag set: list unchanged") << "A" << true << true << "A" << true;
        // A text under the list's key is no list. The manager holds none, merges nothing and
        // leaves the flag unset.
        QTest::newRow("favorites no list") << "junk" << false << true << "none" << false;
    }

    void startUpMergesBuiltInFavoritesOnce()
    {
        QFETCH(QString, stored);
        QFETCH(bool, flagSet);
        QFETCH(bool, builtInFile);
        QFETCH(QString, expected);
        QFETCH(bool, expectedFlag);

        QList<QPair<QString, Value>> values;
        if (stored == QLatin1String("junk")) {
            values << qMakePair(FavoritesManager::FAVORITES_KEY, Value("junk"));
        } else if (!stored.isEmpty()) {
            values << qMakePair(FavoritesManager::FAVORITES_KEY, storedList(stored.split(',')));
        }
        if (flagSet) {
            values << qMakePair(FavoritesManager::OFFLINE_TUTORIALS_ADDED_KEY, Value("1"));
        }
        seed(values);
        if (builtInFile) {
            writeBuiltInList({"O1", "O2", "O3"});
        }

        {
            // The block ends this run before the disk is read.
            PersistentStore store(storePath());
            FavoritesManager manager(store, appDir());
            if (expected == QLatin1String("none")) {
                QVERIFY(!manager.favorites());
                // Holding no list is told apart from holding an empty one, and the manager says
                // why.
                QVERIFY(manager.favoritesUnreadable());
            } else {
                QVERIFY(manager.favorites());
                QCOMPARE(idsOf(*manager.favorites()).join(','), expected);
            }
        }
        // What the next run reads: the merged list, or the unreadable value left as it was.
        const Value favoritesOnDisk = onDisk(FavoritesManager::FAVORITES_KEY);
        if (expected == QLatin1String("none")) {
            QCOMPARE(favoritesOnDisk, Value("junk"));
        } else {
            // In the row without a built-in file the expected text is list: alone, so an empty
            // list has to be written and not left out.
            QCOMPARE(describe(favoritesOnDisk), QStringLiteral("list:") + expected);
        }
        QCOMPARE(onDisk(FavoritesManager::OFFLINE_TUTORIALS_ADDED_KEY).toString() ==
                     QLatin1String("1"),
                 expectedFlag);
    }

    void builtInFavoritesArriveAtALaterStartAndNeverReturnOnceRemoved()
    {
        {
            // First run: there is no built-in file yet, so the list is empty and the flag stays
            // unset, which is what lets the second run merge.
            PersistentStore store(storePath());
            FavoritesManager manager(store, appDir());
            QCOMPARE(idsOf(*manager.favorites()), QStringList());
        }
        writeBuiltInList({"O1", "O2", "O3"});
        {
            PersistentStore store(storePath());
            FavoritesManager manager(store, appDir());
            QCOMPARE(idsOf(*manager.favorites()), QStringList({"O1", "O2", "O3"}));
            QList<OutputPtr> list = *manager.favorites();
            // Takes out O1, one of the built-in favourites, as a user would.
            list.removeFirst();
            QVERIFY(manager.setFavorites(list));
        }
        // Third run: the file still contains O1, but the flag is set by now, so the file is not
        // merged again.
        PersistentStore store(storePath());
        FavoritesManager manager(store, appDir());
        QCOMPARE(idsOf(*manager.favorites()), QStringList({"O2", "O3"}));
        // The title shows that whole records came back, not just their ids.
        QCOMPARE(manager.favorites()->first()->title(), std::optional<QString>("Tutorial O2"));
    }

    // Each operation's effect on the store, as the next run reads it.
    void operationsAndTheirKeys_data()
    {
        // The operations are separated by spaces and run in order on tutorial A; key is the entry
        // looked at afterwards, and expected is its form as given by describe.
        QTest::addColumn<QString>("operations");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");

        QTest::newRow("setFavorites") << "setFavorites"
                                      << "favorites"
                                      << "list:A";
        QTest::newRow("saveTutorial") << "saveTutorial"
                                      << "A"
                                      << "object:bytes,thumbnailBitmapData";
        QTest::newRow("saveTutorialOld") << "saveTutorialOld"
                                         << "A"
                                         << "object:str,thumbnailBitmapData";
        // The new copy replaces the whole value. If the two were merged, bytes would still be
        // listed beside str.
        QTest::newRow("second copy replaces the first") << "saveTutorial saveTutorialOld"
                                                        << "A"
                                                        << "object:str,thumbnailBitmapData";
        // The row is not removed but set to null, so the key still exists after a deletion.
        QTest::newRow("deleteTutorial leaves null") << "saveTutorial deleteTutorial"
                                                    << "A"
                                                    << "null";
        // A copy without a picture is refused as a whole; the recording is not stored alone.
        QTest::newRow("no thumbnail: nothing stored") << "saveTutorialNoThumbnail"
                                                      << "A"
                                                      << "absent";
        // The brush list is only set in memory, so it is missing from the file until something
        // else saves. The next row shows it arriving with the favourites.
        QTest::newRow("saveArrBrush does not save") << "saveArrBrush"
                                                    << "arrBrush"
                                                    << "absent";
        QTest::newRow("saveArrBrush, then any save") << "saveArrBrush setFavorites"
                                                     << "arrBrush"
                                                     << "list:x.png,y.png";
        // The second call is ignored because a brush list is already held.
        QTest::newRow("first brush list stays") << "saveArrBrush saveArrBrush2 setFavorites"
                                                << "arrBrush"
                                                << "list:x.png,y.png";
    }

    void operationsAndTheirKeys()
    {
        QFETCH(QString, operations);
        QFETCH(QString, key);
        QFETCH(QString, expected);

        {
            PersistentStore store(storePath());
            FavoritesManager manager(store, appDir());
            const OutputPtr a = record(QStringLiteral("A"));
            for (const QString& operation : operations.split(' ')) {
                if (operation == QLatin1String("setFavorites")) {
                    QVERIFY(manager.setFavorites({a}));
                } else if (operation == QLatin1String("saveTutorial")) {
                    QVERIFY(manager.saveTutorial(*a, "dra bytes", pixels(3, 2, 0xff102030)));
                } else if (operation == QLatin1String("saveTutorialOld")) {
                    QVERIFY(
                        manager.saveTutorialOld(*a, "data=1&stepdata=2", pixels(1, 1, 0x80ffffff)));
                } else if (operation == QLatin1String("saveTutorialNoThumbnail")) {
                    // A null image stands for a missing thumbnail, and the refusal has to be
                    // reported to the caller.
                    QVERIFY(!manager.saveTutorial(*a, "dra bytes", QImage()));
                } else if (operation == QLatin1String("deleteTutorial")) {
                    QVERIFY(manager.deleteTutorial(*a));
                } else if (operation == QLatin1String("saveArrBrush")) {
                    manager.saveArrBrush({"x.png", "y.png"});
                } else if (operation == QLatin1String("saveArrBrush2")) {
                    manager.saveArrBrush({"z.png"});
                } else {
                    // Catches a misspelt operation in the table, which would otherwise be skipped
                    // without a word.
                    QFAIL("unknown operation");
                }
            }
        }
        // The store is closed by now. That the brush list can still be absent here shows that
        // closing does not write unsaved values.
        QCOMPARE(describe(onDisk(key)), expected);
    }

    void arrBrushReadsBack()
    {
        PersistentStore store(storePath());
        FavoritesManager manager(store, appDir());
        // No list at all is nullopt, which differs from a list without entries.
        QCOMPARE(manager.getArrBrush(), std::nullopt);
        manager.saveArrBrush({"a.png", "b.png"});
        manager.saveArrBrush({"c.png"});
        QCOMPARE(manager.getArrBrush(), std::optional<QStringList>({"a.png", "b.png"}));

        // An entry that is no text keeps its place, so every later brush index still names
        // its own brush.
        platform::amf3::Array mixed;
        mixed.dense << Value(QStringLiteral("a.png")) << Value(7) << Value(QStringLiteral("c.png"));
        // Set directly in the store, since saveArrBrush would keep the list already held.
        store.set(FavoritesManager::ARR_BRUSH_KEY, Value(mixed));
        QCOMPARE(manager.getArrBrush(), std::optional<QStringList>({"a.png", "", "c.png"}));
    }

    void thumbnailPixelsAreStoredAlphaRedGreenBlueRowByRow()
    {
        PersistentStore store(storePath());
        FavoritesManager manager(store, appDir());
        QImage image(2, 1, QImage::Format_ARGB32);
        image.setPixel(0, 0, 0xffff0000); // opaque red
        image.setPixel(1, 0, 0x00000000); // transparent black
        QVERIFY(manager.saveTutorialOld(*record("T"), "text", image));

        const std::optional<Value> copy = manager.loadTutorial(QStringLiteral("T"));
        QVERIFY(copy);
        const Value& thumbnail = (*copy)["thumbnailBitmapData"];
        // The byte order is fixed as alpha, red, green, blue: opaque red 0xffff0000 gives ff ff 00
        // 00. Copying the image memory on a little-endian machine would give 00 00 ff ff instead.
        QCOMPARE(thumbnail["byteArray"].toByteArray().toHex(' '),
                 QByteArray("ff ff 00 00 00 00 00 00"));
        QCOMPARE(thumbnail["width"].toNumber(), 2.0);
        QCOMPARE(thumbnail["height"].toNumber(), 1.0);
        QCOMPARE((*copy)["str"].toString(), QStringLiteral("text"));

        // Not premultiplied: a half-transparent colour keeps its channels.
        QImage half(1, 2, QImage::Format_ARGB32);
        // With premultiplied colours the channels 33 66 99 at alpha 80 would shrink to about half,
        // roughly 1a 33 4d, and the original could not be restored exactly.
        half.setPixel(0, 0, 0x80336699);
        half.setPixel(0, 1, 0xff010203);
        const std::optional<Value> stored = FavoritesManager::thumbnailObject(half);
        QVERIFY(stored);
        QCOMPARE((*stored)["byteArray"].toByteArray().toHex(' '),
                 QByteArray("80 33 66 99 ff 01 02 03"));
        // Reading back has to reverse the byte order, so both pixels come out as they went in, and
        // in the right rows.
        const std::optional<QImage> rebuilt =
            FavoritesManager::thumbnailImage(Object{{"thumbnailBitmapData", *stored}});
        QVERIFY(rebuilt);
        QCOMPARE(rebuilt->pixel(0, 0), 0x80336699u);
        QCOMPARE(rebuilt->pixel(0, 1), 0xff010203u);
    }

    // The byte count has to be exactly width * height * 4, so a picture of 3 by 2 needs 24 bytes.
    // Several rows are built so that this sum comes out right and another rule has to refuse them.
    void thumbnailWithWrongSizeIsRefused_data()
    {
        QTest::addColumn<Value>("width");
        QTest::addColumn<Value>("height");
        QTest::addColumn<int>("byteCount");
        QTest::addColumn<bool>("accepted");

        QTest::newRow("integers") << Value(3) << Value(2) << 24 << true;
        QTest::newRow("doubles") << Value(3.0) << Value(2.0) << 24 << true;
        QTest::newRow("one byte short") << Value(3) << Value(2) << 23 << false;
        QTest::newRow("one byte over") << Value(3) << Value(2) << 25 << false;
        // Zero bytes do fit a width of 0, but a picture without pixels is refused.
        QTest::newRow("zero width") << Value(0) << Value(2) << 0 << false;
        // -3 * -2 * 4 is 24 as well, so the signs have to be checked before the product.
        QTest::newRow("negative") << Value(-3) << Value(-2) << 24 << false;
        // 1.5 * 2 * 4 is 12, which matches the byte count; the row is refused because a side must
        // be a whole number.
        QTest::newRow("fraction") << Value(1.5) << Value(2) << 12 << false;
        QTest::newRow("not a number") << Value("3") << Value(2) << 24 << false;
        QTest::newRow("side past the cap") << Value(1 << 20) << Value(1) << 16 << false;
        // 65536 * 65536 is 2^32, which is 0 in 32 bits. A product computed that way would match
        // the empty byte array and accept a huge picture with no data behind it.
        QTest::newRow("product past 32 bits") << Value(65536) << Value(65536) << 0 << false;
    }

    void thumbnailWithWrongSizeIsRefused()
    {
        QFETCH(Value, width);
        QFETCH(Value, height);
        QFETCH(int, byteCount);
        QFETCH(bool, accepted);

        const Value copy =
            Object{{"thumbnailBitmapData", Object{{"byteArray", QByteArray(byteCount, 'x')},
                                                  {"width", width},
                                                  {"height", height}}}};
        const std::optional<QImage> image = FavoritesManager::thumbnailImage(copy);
        QCOMPARE(image.has_value(), accepted);
        if (accepted) {
            QCOMPARE(image->size(), QSize(3, 2));
        }
        // An object that has no thumbnail member gives no image.
        QVERIFY(!FavoritesManager::thumbnailImage(Object{{"str", "no thumbnail"}}));
    }

    void tooLargeThumbnailIsNotStored()
    {
        PersistentStore store(storePath());
        FavoritesManager manager(store, appDir());
        // One pixel over the limit on one side is enough to refuse the copy, although the picture
        // is only one pixel high.
        QVERIFY(!manager.saveTutorial(*record("A"), "x",
                                      pixels(FavoritesManager::THUMBNAIL_MAX_SIDE + 1, 1, 0)));
        // Asked of the same store, so this also shows that nothing was left behind in memory.
        QVERIFY(!store.has(QStringLiteral("A")));
    }

    void loadTutorialFallsBackToTheBuiltInCopy()
    {
        // The file holds two members, and the one named like the id has to be taken. The other
        // carries a different tag, so a mix-up would show in the recording.
        writeAmf3(offlineFile(QStringLiteral("119682.fav")),
                  Object{{"119682", storedCopy("built-in")}, {"other", storedCopy("no")}});
        writeAmf3(offlineFile(QStringLiteral("777.fav")), Object{{"777", storedCopy("777")}});
        PersistentStore store(storePath());
        FavoritesManager manager(store, appDir());
        const OutputPtr builtIn = record(QStringLiteral("119682"));

        QCOMPARE(manager.loadTutorial("119682"), std::optional<Value>(storedCopy("built-in")));
        // From here on the user's own copy hides the built-in one.
        QVERIFY(manager.saveTutorial(*builtIn, "mine", pixels(1, 1, 0xffffffff)));
        QCOMPARE((*manager.loadTutorial("119682"))["bytes"].toByteArray(), QByteArray("mine"));
        QVERIFY(manager.deleteTutorial(*builtIn));
        // The deletion left null under the id. That counts as no copy, so the built-in one is
        // found again.
        QCOMPARE(manager.loadTutorial("119682"), std::optional<Value>(storedCopy("built-in")));

        // Only the five built-in ids are looked for in the application folder.
        QCOMPARE(manager.loadTutorial("777"), std::nullopt);
        QCOMPARE(manager.loadTutorial("120044"), std::nullopt); // its file is missing
        writeAmf3(offlineFile(QStringLiteral("119334.fav")), Object{{"119352", storedCopy("x")}});
        QCOMPARE(manager.loadTutorial("119334"), std::nullopt); // no member of that id
        QFile broken(offlineFile(QStringLiteral("119157.fav")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("\x0a\x0b\x01"); // a truncated object
        broken.close();
        // The expected warning has to be announced before the call that prints it. Qt Test also
        // fails the test if the warning never comes, so the check covers the message as well as
        // the result.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("119157.fav does not decode"));
        QCOMPARE(manager.loadTutorial("119157"), std::nullopt);
    }

    // The rows cover the places a picture can come from, and which of them wins when there are
    // several.
    void thumbnailsAreReadAwayFromTheEventLoopFromWhereTheCopyIs_data()
    {
        QTest::addColumn<QString>("setUp");
        QTest::addColumn<QString>("id");
        // "memory": the copy's thumbnail is taken along; "store": the worker reads the store's
        // row (the whole recording); "built-in": the built-in file; "none": nothing to read.
        QTest::addColumn<QString>("from");
        QTest::addColumn<QRgb>("colour"); // 0: no picture

        QTest::newRow("small copy") << "small"
                                    << "A"
                                    << "memory" << QRgb(0xffff0000);
        QTest::newRow("large copy, saved") << "large"
                                           << "A"
                                           << "store" << QRgb(0xff00ff00);
        // The value is set but has no row on disk yet, so a worker reading the file could not find
        // it; the thumbnail has to be taken from memory.
        QTest::newRow("large copy, not saved yet") << "pending"
                                                   << "A"
                                                   << "memory" << QRgb(0xff0000ff);
        // The source is still memory: a copy was found, and only the picture in it is missing.
        QTest::newRow("copy without thumbnail") << "no thumbnail"
                                                << "A"
                                                << "memory" << QRgb(0);
        QTest::newRow("built-in") << ""
                                  << "119682"
                                  << "built-in" << QRgb(0xffffffff);
        QTest::newRow("built-in, its copy deleted") << "deleted"
                                                    << "119682"
                                                    << "built-in" << QRgb(0xffffffff);
        // The user's own copy comes before the built-in one, and its different colour shows which
        // was read.
        QTest::newRow("built-in, a large copy of its own") << "large"
                                                           << "119682"
                                                           << "store" << QRgb(0xff00ff00);
        QTest::newRow("no copy") << ""
                                 << "777"
                                 << "none" << QRgb(0);
        // This key holds the favourites list and not a tutorial, so there is nothing to look up.
        QTest::newRow("an id of the app") << ""
                                          << "favorites"
                                          << "none" << QRgb(0);
    }

    void thumbnailsAreReadAwayFromTheEventLoopFromWhereTheCopyIs()
    {
        QFETCH(QString, setUp);
        QFETCH(QString, id);
        QFETCH(QString, from);
        QFETCH(QRgb, colour);
        writeAmf3(offlineFile(QStringLiteral("119682.fav")),
                  Object{{"119682", storedCopy("built-in")}});
        PersistentStore store(storePath());
        FavoritesManager manager(store, appDir());
        const OutputPtr tutorial = record(id);
        // Well above the size up to which the store keeps a value in memory, so once saved the
        // recording has to be read from the file.
        const QByteArray large(PersistentStore::RESIDENT_BYTES * 4, 'r');
        if (setUp == QLatin1String("small")) {
            QVERIFY(manager.saveTutorial(*tutorial, "small", pixels(2, 2, colour)));
        } else if (setUp == QLatin1String("large")) {
            QVERIFY(manager.saveTutorial(*tutorial, large, pixels(2, 2, colour)));
        } else if (setUp == QLatin1String("pending")) {
            // Goes straight to the store, because saveTutorial would also save and the value would
            // no longer be pending.
            store.set(id, Object{{"bytes", large},
                                 {"thumbnailBitmapData",
                                  *FavoritesManager::thumbnailObject(pixels(2, 2, colour))}});
        } else if (setUp == QLatin1String("no thumbnail")) {
            // Stored by hand too, since the manager refuses a copy without a thumbnail.
            store.set(id, Object{{"bytes", QByteArray("small")}});
            QVERIFY(store.save().ok());
        } else if (setUp == QLatin1String("deleted")) {
            // Green, unlike the white built-in picture, so a deleted copy that was still used
            // would be noticed.
            QVERIFY(manager.saveTutorial(*tutorial, large, pixels(2, 2, 0xff00ff00)));
            QVERIFY(manager.deleteTutorial(*tutorial));
        }

        const auto source = manager.thumbnailSource(id);
        QCOMPARE(source.has_value(), from != QLatin1String("none"));
        if (!source) {
            return;
        }
        // At most one of the two is filled. For a built-in tutorial both are empty, and the
        // picture comes from the application folder.
        QCOMPARE(source->heldThumbnail.has_value(), from == QLatin1String("memory"));
        QCOMPARE(!source->storeFile.isEmpty(), from == QLatin1String("store"));
        // Read on a thread of its own, the picture is the one the copy gives on the event loop.
        const std::optional<QImage> picture =
            std::async(std::launch::async, [&source] {
                // The reader is created on the worker thread and ends there, so nothing it opens
                // is shared between threads. Capturing source by reference works because get waits
                // for the thread to finish.
                platform::store::StoreReader reader(source->storeFile);
                return FavoritesManager::readThumbnail(*source, reader);
            }).get();
        const auto copy = manager.loadTutorial(id);
        // Where the copy has no picture or there is no copy, both sides are nullopt, so the
        // comparison covers those rows too.
        QCOMPARE(picture, copy ? FavoritesManager::thumbnailImage(*copy) : std::nullopt);
        QCOMPARE(picture ? picture->pixel(0, 0) : QRgb(0), colour);
    }

    void favouriteRowsGetTheirPicturesAFewAtATime()
    {
        auto store = std::make_unique<PersistentStore>(storePath());
        // The thumbnail loader is given only rows, so the manager it works with has to be the
        // shared instance.
        FavoritesManager::setInstance(std::make_unique<FavoritesManager>(*store, appDir()));
        FavoritesManager& manager = FavoritesManager::getInstance();
        const QByteArray large(PersistentStore::RESIDENT_BYTES * 4, 'r');
        QList<OutputPtr> rows;
        for (int i = 0; i < 20; ++i) {
            const OutputPtr row = record(QString::number(9000 + i));
            // Row i gets the colour 0xff000000 + i, so a picture that lands on the wrong row is
            // noticed.
            QVERIFY(manager.saveTutorial(*row, large, pixels(3, 2, 0xff000000 + i)));
            rows << row;
        }
        // One without a copy keeps the picture it had.
        const OutputPtr without = record(QStringLiteral("8999"));
        without->setProperty(browse::TutorialItemRenderer::THUMBNAIL_BITMAP_DATA,
                             pixels(1, 1, 0xff445566));
        // Put in the middle, so the rows after it show that a missing copy does not stop the
        // loading.
        rows.insert(3, without);

        browse::FavoriteThumbnails thumbnails;
        QSignalSpy finished(&thumbnails, &browse::FavoriteThumbnails::finished);
        thumbnails.start(rows);
        // Nothing is read on the event loop: the pictures come later.
        QVERIFY(
            rows.first()->property(browse::TutorialItemRenderer::THUMBNAIL_BITMAP_DATA).isNull());
        QVERIFY(finished.wait(10000));
        for (int i = 0; i < rows.size(); ++i) {
            const QImage picture =
                rows.at(i)
                    ->property(browse::TutorialItemRenderer::THUMBNAIL_BITMAP_DATA)
                    .value<QImage>();
            // The rows behind index 3 moved up by one when the extra row went in: index 5 holds
            // the record made for i = 4, so the expected colour is 5 - 1 = 4 above black.
            QCOMPARE(picture.pixel(0, 0),
                     rows.at(i) == without ? QRgb(0xff445566) : QRgb(0xff000000 + i - (i > 3)));
        }

        // Stopped, the pictures still to come stay away.
        const QList<OutputPtr> again = records({"9000", "9019"});
        thumbnails.start(again);
        thumbnails.stop();
        // Runs the event loop long enough for a result already on its way to be delivered, if it
        // were not held back.
        QTest::qWait(200);
        QVERIFY(
            again.first()->property(browse::TutorialItemRenderer::THUMBNAIL_BITMAP_DATA).isNull());
        QVERIFY(!thumbnails.isRunning());
        // The manager works on the local store, so it has to go before the store is destroyed at
        // the end of this function.
        FavoritesManager::setInstance(nullptr);
    }

    void deletingOneOfTwoFavoritesWithTheSameIdKeepsTheCopy()
    {
        PersistentStore store(storePath());
        FavoritesManager manager(store, appDir());
        const QList<OutputPtr> list = records({"A", "B", "A"});
        QVERIFY(manager.setFavorites(list));
        QVERIFY(manager.saveTutorial(*list[0], "copy of A", pixels(1, 1, 0xff000000)));

        // As the screens remove a favourite: the entry leaves the list, then the copy goes.
        QVERIFY(manager.setFavorites({list[1], list[2]}));
        // Reports success although the copy stays, because the other entry with id A still needs
        // it.
        QVERIFY(manager.deleteTutorial(*list[0]));
        QVERIFY(manager.loadTutorial("A"));
        QCOMPARE(describe(onDisk("A")), QStringLiteral("object:bytes,thumbnailBitmapData"));

        // The entry has to leave the list before its copy is deleted: deleteTutorial looks at the
        // current list, and the other way round the copy would be kept.
        QVERIFY(manager.setFavorites({list[1]}));
        QVERIFY(manager.deleteTutorial(*list[2]));
        QCOMPARE(manager.loadTutorial("A"), std::nullopt);
        QCOMPARE(describe(onDisk("A")), QStringLiteral("null"));
    }

    void aFavouriteAndItsCopyGoInOneSave()
    {
        PersistentStore store(storePath());
        FavoritesManager manager(store, appDir());
        QVERIFY(manager.setFavorites(records({"B"})));
        QList<qsizetype> rows;
        // Installed after the first save, so only the rows of the operations below are recorded.
        // The hook gets the number of rows written so far in the current transaction.
        store.setRowWrittenHook([&rows](qsizetype written) { rows << written; });

        const OutputPtr a = record(QStringLiteral("A"));
        QVERIFY(manager.addFavorite(
            a, browse::TutorialCopy{QByteArray("dra bytes"), pixels(2, 2, 0xff102030), true}));
        // Two separate saves would give 1, 1. In one transaction, a crash cannot leave the
        // favourite listed without its copy.
        QCOMPARE(rows, QList<qsizetype>({1, 2})); // one transaction of two rows
        QCOMPARE(idsOf(*manager.favorites()), QStringList({"B", "A"}));
        QCOMPARE(describe(onDisk("favorites")), QStringLiteral("list:B,A"));
        QCOMPARE(describe(onDisk("A")),
                 QStringLiteral("object:bytes,thumbnailBitmapData,thumbnailFromCanvas"));
        QVERIFY(FavoritesManager::isThumbnailFromCanvas(*manager.loadTutorial("A")));

        // Without a copy (its recording has not arrived) the favourite is listed alone.
        rows.clear();
        QVERIFY(manager.addFavorite(record(QStringLiteral("C")), std::nullopt));
        QCOMPARE(rows, QList<qsizetype>({1}));
        QCOMPARE(describe(onDisk("C")), QStringLiteral("absent"));
        // A copy made later keeps the tutorial's own thumbnail.
        QVERIFY(manager.saveCopy(
            *record(QStringLiteral("C")),
            browse::TutorialCopy{QStringLiteral("text"), pixels(1, 1, 0xff0000ff)}));
        // The type of the recording picks the member: a byte array is stored as bytes and a text
        // as str. The canvas mark is written only when asked for, so it is missing here.
        QCOMPARE(describe(onDisk("C")), QStringLiteral("object:str,thumbnailBitmapData"));
        QVERIFY(!FavoritesManager::isThumbnailFromCanvas(*manager.loadTutorial("C")));

        rows.clear();
        QVERIFY(manager.removeFavorite(*a));
        // Removal is one transaction as well: the shortened list and the null that replaces the
        // copy.
        QCOMPARE(rows, QList<qsizetype>({1, 2}));
        QCOMPARE(describe(onDisk("favorites")), QStringLiteral("list:B,C"));
        QCOMPARE(describe(onDisk("A")), QStringLiteral("null"));
    }

    void removingAFavouriteKeepsTheCopyWhileTheIdIsStillListed()
    {
        PersistentStore store(storePath());
        FavoritesManager manager(store, appDir());
        const QList<OutputPtr> list = records({"A", "B", "A"});
        QVERIFY(manager.setFavorites(list));
        QVERIFY(manager.saveTutorial(*list[0], "copy of A", pixels(1, 1, 0xff000000)));
        // Entries are matched by id and the first match goes. The record passed is the last one in
        // the list, yet what remains is B, A. The copy stays because A is still listed.
        QVERIFY(manager.removeFavorite(*list[2]));
        QCOMPARE(idsOf(*manager.favorites()), QStringList({"B", "A"}));
        QVERIFY(manager.loadTutorial("A"));
        // This takes the last entry with id A, and now the copy goes with it.
        QVERIFY(manager.removeFavorite(*list[0]));
        QCOMPARE(idsOf(*manager.favorites()), QStringList({"B"}));
        QCOMPARE(describe(onDisk("A")), QStringLiteral("null"));
        // A record that is not listed: the list stays, its copy still goes.
        QVERIFY(manager.saveTutorial(*record("Z"), "copy of Z", pixels(1, 1, 0xff000000)));
        // Succeeds without a matching entry, so a copy that no favourite refers to can still be
        // removed.
        QVERIFY(manager.removeFavorite(*record("Z")));
        QCOMPARE(describe(onDisk("favorites")), QStringLiteral("list:B"));
        QCOMPARE(describe(onDisk("Z")), QStringLiteral("null"));
    }

    void withoutAFavouritesListNothingIsAddedOrRemoved()
    {
        // An object in place of the list, which the manager can neither read as favourites nor
        // extend.
        seed({{FavoritesManager::FAVORITES_KEY, Value(Object{{"video_id", "A"}})}});
        PersistentStore store(storePath());
        FavoritesManager manager(store, appDir());
        QVERIFY(!manager.favorites());
        // Both operations refuse instead of starting a new list, so the value on disk stays as it
        // was.
        QVERIFY(!manager.addFavorite(record("N"), std::nullopt));
        QVERIFY(!manager.removeFavorite(*record("A")));
        QVERIFY(!manager.favorites());
        QCOMPARE(describe(onDisk("favorites")), QStringLiteral("object:video_id"));
    }

    void aLongFavouritesListThatDoesNotDecodeIsKeptAsItIs()
    {
        // Longer than what the store keeps in memory, so it is only read when asked for.
        const QByteArray undecodable =
            QByteArray("\x09\x7f\xff\xff", 4) + QByteArray(PersistentStore::RESIDENT_BYTES, 'x');
        // Saving any value creates the store file and its table, which the direct insert below
        // needs.
        seed({{QStringLiteral("level"), Value("LEVEL_ALL")}});
        {
            // Written with plain SQL, because the store takes values and encodes them itself and
            // so could not be made to write bytes that fail to decode.
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "damage");
            db.setDatabaseName(storePath());
            QVERIFY(db.open());
            QSqlQuery query(db);
            QVERIFY(query.prepare("INSERT INTO entries (key, value) VALUES ('favorites', ?)"));
            query.addBindValue(undecodable);
            QVERIFY(query.exec());
            db.close();
        }
        // The connection and the query have to be destroyed first, hence the block above;
        // otherwise Qt warns that the connection is still in use.
        QSqlDatabase::removeDatabase("damage");
        {
            PersistentStore store(storePath());
            FavoritesManager manager(store, appDir());
            // The store itself loads, since the long row is not decoded then. Only the favourites
            // count as unreadable, unlike in aDamagedStoreIsSetAsideUntouched, where a short row
            // fails the whole load.
            QVERIFY(!store.loadFailed());
            QVERIFY(manager.favoritesUnreadable());
            QVERIFY(!manager.favorites());
            // Setting a new list first moves the old value to a key of its own, so it is not
            // overwritten.
            QVERIFY(manager.setFavorites(records({"N"})));
        }
        QByteArray aside;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "check");
            db.setDatabaseName(storePath());
            QVERIFY(db.open());
            QSqlQuery query(db);
            // Read with plain SQL again, because the comparison is about the raw bytes and the
            // store would try to decode them.
            QVERIFY(
                query.exec("SELECT value FROM entries WHERE key LIKE 'favorites.unreadable-%'"));
            QVERIFY(query.next());
            aside = query.value(0).toByteArray();
            db.close();
        }
        QSqlDatabase::removeDatabase("check");
        QCOMPARE(aside, undecodable);
        QCOMPARE(describe(onDisk("favorites")), QStringLiteral("list:N"));
    }

    void anIdThatIsAnAppKeyIsRefused_data()
    {
        QTest::addColumn<QString>("id");
        // The rows come from the manager's own list, so a key added there is covered without a
        // change here.
        for (const QString& key : FavoritesManager::reservedKeys()) {
            QTest::newRow(qPrintable(key)) << key;
        }
    }

    void anIdThatIsAnAppKeyIsRefused()
    {
        QFETCH(QString, id);
        // The built-in list, the level and the brushes give several of these keys a real value
        // that a wrong write would change.
        writeBuiltInList({"O1"});
        seed({{QStringLiteral("level"), Value("LEVEL_ALL")}});
        PersistentStore store(storePath());
        FavoritesManager manager(store, appDir());
        manager.saveArrBrush({"brush.png"});
        // Taken after the set-up, so that a difference can only come from the calls below.
        const Value before = store.get(id);

        const OutputPtr hostile = record(id);
        QVERIFY(!manager.saveTutorial(*hostile, "x", pixels(1, 1, 0xffffffff)));
        QVERIFY(!manager.saveTutorialOld(*hostile, "x", pixels(1, 1, 0xffffffff)));
        QVERIFY(!manager.deleteTutorial(*hostile));
        // Some of these keys do hold a value, which must not be handed out as a tutorial.
        QCOMPARE(manager.loadTutorial(id), std::nullopt);
        QCOMPARE(store.get(id), before);
        QCOMPARE(idsOf(*manager.favorites()), QStringList({"O1"}));
    }

    void aProcessKilledDuringASaveLosesNoFavorite_data()
    {
        QTest::addColumn<QString>("step");
        // The step names are passed on to saveThenHang, which picks the operation by them.
        QTest::newRow("adding a favourite") << "add";
        QTest::newRow("replacing a stored copy") << "copy";
        QTest::newRow("emptying the list") << "clear";
    }

    void aProcessKilledDuringASaveLosesNoFavorite()
    {
        QFETCH(QString, step);
        {
            // A complete favourite with its copy is saved and closed before the child starts; this
            // is the state that has to survive.
            PersistentStore store(storePath());
            FavoritesManager manager(store, appDir());
            QVERIFY(manager.setFavorites(records({"A"})));
            QVERIFY(manager.saveTutorial(*record("A"), "copy of A", pixels(1, 1, 0xff123456)));
        }

        QProcess child;
        child.setProgram(QCoreApplication::applicationFilePath());
        // Together with the program name these make the five arguments that main looks for.
        child.setArguments({ChildMode, storePath(), appDir(), step});
        child.start();
        QVERIFY(child.waitForStarted());
        QByteArray output;
        // Output may arrive in pieces, so it is collected until the mark is in it. A child that
        // ends early also ends the loop, and the next check then fails.
        while (!output.contains(MidSaveMark) && child.state() == QProcess::Running) {
            child.waitForReadyRead(5000);
            output += child.readAllStandardOutput();
        }
        QVERIFY2(output.contains(MidSaveMark), "the child never reached the middle of a save");
        ::kill(pid_t(child.processId()), SIGKILL);
        QVERIFY(child.waitForFinished(5000));
        // Makes sure the child died from the signal and did not leave through one of its returns,
        // which would mean that the save had not been interrupted.
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);

        PersistentStore store(storePath());
        FavoritesManager manager(store, appDir());
        QVERIFY(!store.loadFailed());
        // The transaction was never committed, so SQLite goes back to the state before it: B was
        // not added, the list was not emptied, and the copy below still has its old bytes.
        QCOMPARE(idsOf(*manager.favorites()), QStringList({"A"}));
        const std::optional<Value> copy = manager.loadTutorial("A");
        QVERIFY(copy);
        QCOMPARE((*copy)["bytes"].toByteArray(), QByteArray("copy of A"));
    }

    void aDamagedStoreIsSetAsideUntouched()
    {
        // No store has been opened in this directory yet, and SQLite does not create missing
        // folders.
        QDir().mkpath(QFileInfo(storePath()).absolutePath());
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "damage");
            db.setDatabaseName(storePath());
            QVERIFY(db.open());
            QSqlQuery query(db);
            // The table is a valid one, so the undecodable value is the only thing wrong with the
            // file.
            QVERIFY(query.exec("CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL,"
                               " value BLOB NOT NULL) WITHOUT ROWID"));
            QVERIFY(query.prepare("INSERT INTO entries (key, value) VALUES (?, ?)"));
            query.bindValue(0, QStringLiteral("favorites"));
            query.bindValue(1, QByteArray("\x09\x7f\xff\xff\xff", 5)); // a list past the input
            QVERIFY(query.exec());
            db.close();
        }
        QSqlDatabase::removeDatabase("damage");
        QFile original(storePath());
        QVERIFY(original.open(QIODevice::ReadOnly));
        // The whole file is kept for the comparison at the end, since set aside untouched means
        // byte for byte.
        const QByteArray damagedBytes = original.readAll();
        original.close();
        // A built-in list is available, so the checks below show that it is not merged after a
        // failed load.
        writeBuiltInList({"O1"});

        QString movedAside;
        {
            PersistentStore store(storePath());
            FavoritesManager manager(store, appDir());
            QVERIFY(store.loadFailed());
            QVERIFY(!manager.favorites());
            movedAside = store.movedAsidePath();
            QVERIFY(!movedAside.isEmpty());
            // With the flag unset, a later start can still merge the built-in favourites.
            QVERIFY(!store.has(FavoritesManager::OFFLINE_TUTORIALS_ADDED_KEY));
            // Later work goes to the fresh store, never into the damaged one.
            QVERIFY(manager.setFavorites(records({"N"})));
        }
        QFile aside(movedAside);
        QVERIFY(aside.open(QIODevice::ReadOnly));
        // Compared only after the new list was saved, so a write that went into the old file would
        // show.
        QCOMPARE(aside.readAll(), damagedBytes);
    }

    void favoritesThatAreNoListAreKeptAside()
    {
        const Value unreadable = Object{{"video_id", "A"}};
        // This value decodes without trouble but is no list, so the store loads normally and only
        // the manager objects to it.
        seed({{FavoritesManager::FAVORITES_KEY, unreadable}});
        {
            PersistentStore store(storePath());
            FavoritesManager manager(store, appDir());
            QVERIFY(manager.favoritesUnreadable());
            QVERIFY(!manager.favorites());
            QVERIFY(manager.setFavorites(records({"N"})));
        }
        PersistentStore store(storePath());
        QStringList aside;
        // The rest of the key varies, so it is searched for by its beginning.
        for (const QString& key : store.keys()) {
            if (key.startsWith(QStringLiteral("favorites.unreadable-"))) {
                aside << key;
            }
        }
        QCOMPARE(aside.size(), 1);
        QCOMPARE(store.get(aside.first()), unreadable);
        QCOMPARE(describe(store.get(FavoritesManager::FAVORITES_KEY)), QStringLiteral("list:N"));
        // The key made for the old value counts as reserved too, so a tutorial with that id cannot
        // overwrite it.
        QVERIFY(FavoritesManager::isReservedKey(aside.first()));
    }
};

int main(int argc, char** argv)
{
    // The child role is checked first, before Qt Test gets to read arguments it does not know.
    if (argc == 5 && qstrcmp(argv[1], ChildMode) == 0) {
        QCoreApplication app(argc, argv);
        Output::registerClassAlias(platform::amf3::ClassAliases::shared());
        return saveThenHang(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                            QString::fromLocal8Bit(argv[4]));
    }
    // An application object without a GUI is enough, because QImage needs no window system.
    QCoreApplication app(argc, argv);
    tst_FavoritesManager test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_FavoritesManager.moc"
