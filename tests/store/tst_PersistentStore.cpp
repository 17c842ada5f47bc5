/*
 * Checks that the store keeps values over restarts, that an interrupted save changes nothing, and
 * that a damaged file is moved aside. Tests work on one file in a directory that init() empties,
 * and open further store objects on it to see what was really saved. Helpers spoil the file from
 * outside, with raw bytes or direct SQL. The program has two roles: it runs the tests, and when
 * the crash test starts it again with ChildMode it becomes the process that hangs in the middle of
 * a save until it is killed.
 */
#include "platform/amf3/Value.h"
#include "platform/store/PersistentStore.h"

#include "ProcessMemory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <unistd.h>

using platform::amf3::Array;
using platform::amf3::Object;
using platform::amf3::Value;
using platform::store::PersistentStore;

namespace {

// Used by the crash test and its child alike. 24 values of 256 KiB make 6 MiB, well over the 1 MiB
// that the test wants to see in the log.
constexpr int KeyCount = 24;
const char* const ChildMode = "--save-and-hang";
// The parent reads the child's output until this text turns up.
const char* const MidSaveMark = "mid-save";

QString keyName(int n)
{
    return QStringLiteral("tutorial-%1").arg(n);
}

// A value big enough that a save of all keys spills past SQLite's page cache into the log.
Value recording(const QString& tag)
{
    // The bytes repeat the first letter of the tag, 'o' for "old" and 'n' for "new", so a value
    // mixed from two saves would not compare equal. The tag must not be empty.
    return Value(Object{{QStringLiteral("tag"), tag},
                        {QStringLiteral("bytes"), QByteArray(256 * 1024, tag.at(0).toLatin1())}});
}

// Child side of the crash test: rewrite every key, announce the open transaction, then wait
// for the parent's SIGKILL.
int saveAndHang(const QString& path)
{
    PersistentStore store(path);
    if (!store.load())
        return 2;
    for (int n = 0; n < KeyCount; ++n)
        store.set(keyName(n), recording(QStringLiteral("new")));
    // A key the parent never stored, which would show that part of this save got through.
    store.set(QStringLiteral("added"), true);
    // 25 rows are pending, the 24 recordings and "added". The hook stops the save when it is told
    // 20, that is 24 - 4, while the transaction is still open.
    store.setRowWrittenHook([](qsizetype rows) {
        if (rows == KeyCount - 4) {
            std::fputs(MidSaveMark, stdout);
            std::fputs("\n", stdout);
            // Output to a pipe is buffered; without the flush the mark would stay in this process
            // and the parent would wait in vain.
            std::fflush(stdout);
            // pause() returns after a handled signal, hence the loop.
            for (;;)
                pause();
        }
    });
    (void)store.save();
    return 3; // not reached: the parent kills us first
}

void makeGarbage(const QString& path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    for (int i = 0; i < 500; ++i)
        file.write("this is not a database of the app\n");
}

void makeTruncatedHeader(const QString& path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The explicit length keeps the zero byte that ends SQLite's signature. The start of the file
    // is therefore right, but its 216 bytes are fewer than the smallest SQLite page of 512.
    file.write(QByteArray("SQLite format 3\0", 16) + QByteArray(200, '\x7f'));
}

// Runs SQL on the file over a connection of its own. The inner scope makes the connection object
// and the query go before removeDatabase(), which warns about a connection still in use otherwise.
void withDatabase(const QString& path, const std::function<void(QSqlQuery&)>& work)
{
    const QString name = QStringLiteral("test-side");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery query(db);
        work(query);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// A sound SQLite file without the store's own table: being readable is not enough to be accepted.
void makeForeignDatabase(const QString& path)
{
    withDatabase(path, [](QSqlQuery& query) {
        QVERIFY(query.exec(QStringLiteral("CREATE TABLE photos (id INTEGER)")));
    });
}

// The tables are whole and "theme" is still good; one small value that does not decode is enough
// for the whole file to be set aside.
void makeUndecodableValue(const QString& path)
{
    {
        PersistentStore store(path);
        store.set(QStringLiteral("favorites"), Array{QStringLiteral("one")});
        store.set(QStringLiteral("theme"), QStringLiteral("dark"));
        QVERIFY(store.save());
    }
    withDatabase(path, [](QSqlQuery& query) {
        // A rollback journal, so that any write while loading would show in the file.
        QVERIFY(query.exec(QStringLiteral("PRAGMA journal_mode=DELETE")));
        QVERIFY(query.exec(
            QStringLiteral("UPDATE entries SET value = X'0A05' WHERE key = 'favorites'")));
    });
}

// A file that cannot be opened gives the same empty result as an empty file.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class tst_PersistentStore final : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString path() const { return m_dir.filePath(QStringLiteral("store.sqlite")); }

private slots:
    // Runs before each test and each table row. It takes away every plain file, so logs and files
    // moved aside go as well as the store.
    void init()
    {
        QVERIFY(m_dir.isValid());
        QDir dir(m_dir.path());
        for (const QString& entry : dir.entryList(QDir::Files))
            QVERIFY(dir.remove(entry));
    }

    void valuesSurviveARestart()
    {
        // The object stands twice in the list, and AMF3 can write a repeat as a reference to the
        // first. The class name is therefore checked on the second entry.
        Object output =
            Object::typed(QStringLiteral("Output"), {{QStringLiteral("video_id"), "119682"}});
        const Value favorites = Array{Value(output), Value(output)};
        {
            PersistentStore store(path());
            QVERIFY(store.load());
            QVERIFY(!store.has(QStringLiteral("favorites")));
            store.set(QStringLiteral("favorites"), favorites);
            store.set(QStringLiteral("119682"),
                      Object{{QStringLiteral("bytes"), QByteArray("\x09\x15\x01", 3)}});
            // A stored null is a value: its key is listed and get() gives null. A removed key
            // gives undefined.
            store.set(QStringLiteral("deleted"), Value::null());
            store.set(QStringLiteral("gone"), 1);
            QVERIFY(store.save());
            // Removed after it was saved, so the next save has to delete a row on disk and not
            // just forget a pending one.
            store.remove(QStringLiteral("gone"));
            store.set(QStringLiteral("unsaved"), true);
            QVERIFY(store.save());
            // Closing the store does not save, so this key must be absent below.
            store.set(QStringLiteral("never saved"), true);
        }
        PersistentStore store(path());
        QVERIFY(store.load());
        QVERIFY(!store.loadFailed());
        QCOMPARE(store.keys(),
                 QStringList({QStringLiteral("119682"), QStringLiteral("deleted"),
                              QStringLiteral("favorites"), QStringLiteral("unsaved")}));
        QVERIFY(store.get(QStringLiteral("favorites")) == favorites);
        QCOMPARE(store.get(QStringLiteral("favorites")).at(1).object()->className,
                 QStringLiteral("Output"));
        QCOMPARE(store.get(QStringLiteral("119682"))["bytes"].toByteArray(),
                 QByteArray("\x09\x15\x01", 3));
        QVERIFY(store.get(QStringLiteral("deleted")).isNull());
        QVERIFY(store.get(QStringLiteral("gone")).isUndefined());
    }

    // The hook counts five rows for five new keys, then one for the single change. A save with
    // nothing pending succeeds and writes none.
    void saveWritesOnlyThePendingKeys()
    {
        PersistentStore store(path());
        qsizetype rows = 0;
        store.setRowWrittenHook([&rows](qsizetype) { ++rows; });
        for (int n = 0; n < 5; ++n)
            store.set(keyName(n), recording(QStringLiteral("old")));
        QVERIFY(store.save());
        QCOMPARE(rows, 5);
        rows = 0;
        store.set(QStringLiteral("soundOn"), false);
        QVERIFY(store.save());
        QCOMPARE(rows, 1);
        QVERIFY(!store.hasPendingChanges());
        QVERIFY(store.save());
        QCOMPARE(rows, 1);
    }

    void aKillDuringSaveLeavesThePreviousValuesWhole()
    {
        {
            PersistentStore store(path());
            for (int n = 0; n < KeyCount; ++n)
                store.set(keyName(n), recording(QStringLiteral("old")));
            QVERIFY(store.save());
        }

        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {QString::fromLatin1(ChildMode), path()});
        QVERIFY(child.waitForStarted());
        QByteArray output;
        // The mark may arrive in pieces, so the output is gathered until it is complete. The loop
        // also ends when nothing comes for ten seconds.
        while (!output.contains(MidSaveMark) && child.waitForReadyRead(10000))
            output += child.readAllStandardOutput();
        QVERIFY2(output.contains(MidSaveMark), output.constData());
        // The transaction has reached the disk but is not committed.
        QVERIFY(QFileInfo(path() + QStringLiteral("-wal")).size() > 1024 * 1024);
        child.kill(); // SIGKILL
        QVERIFY(child.waitForFinished(10000));
        // Confirms that the child was killed while hanging and did not leave by one of its
        // returns.
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);

        PersistentStore store(path());
        QVERIFY(store.load());
        QVERIFY(!store.loadFailed());
        // The rows in the log were never committed, so the reopened store must show the old value
        // under each key and no trace of the added one.
        QVERIFY(!store.has(QStringLiteral("added")));
        for (int n = 0; n < KeyCount; ++n)
            QVERIFY2(store.get(keyName(n)) == recording(QStringLiteral("old")),
                     qPrintable(keyName(n)));
    }

    // Each row is a function that leaves a damaged file at the given path. The table is typed as
    // std::function, so the plain functions are wrapped.
    void aDamagedStoreIsMovedAsideAndAFreshOneOpens_data()
    {
        QTest::addColumn<std::function<void(const QString&)>>("damage");
        QTest::newRow("garbage") << std::function<void(const QString&)>(makeGarbage);
        QTest::newRow("truncated header")
            << std::function<void(const QString&)>(makeTruncatedHeader);
        QTest::newRow("another program's database")
            << std::function<void(const QString&)>(makeForeignDatabase);
        QTest::newRow("undecodable value")
            << std::function<void(const QString&)>(makeUndecodableValue);
    }

    void aDamagedStoreIsMovedAsideAndAFreshOneOpens()
    {
        QFETCH(std::function<void(const QString&)>, damage);
        damage(path());
        // A failed QVERIFY inside a helper returns from the helper alone, so the test has to ask
        // and stop by itself.
        if (QTest::currentTestFailed())
            return;
        // Read before a store touches the file, as the measure for the copy moved aside.
        const QByteArray damagedBytes = contents(path());

        QString movedTo;
        {
            PersistentStore store(path());
            QSignalSpy damaged(&store, &PersistentStore::damaged);
            QVERIFY(!store.load());
            QVERIFY(store.loadFailed());
            QCOMPARE(damaged.count(), 1);
            QVERIFY(store.keys().isEmpty());
            movedTo = store.movedAsidePath();
            QVERIFY(movedTo.startsWith(path() + QStringLiteral(".damaged-")));
            QCOMPARE(contents(movedTo), damagedBytes);

            // The app goes on with defaults and later saves land in the fresh store.
            store.set(QStringLiteral("soundOn"), true);
            QVERIFY(store.save());
            // The outcome of the first load is remembered: a second call still reports failure but
            // neither moves a file nor sends the signal again.
            QVERIFY(!store.load());
            QCOMPARE(damaged.count(), 1);
        }
        QCOMPARE(contents(movedTo), damagedBytes);

        PersistentStore reopened(path());
        // The failure belonged to that store object; the fresh file it left behind loads normally.
        QVERIFY(reopened.load());
        QVERIFY(!reopened.loadFailed());
        QCOMPARE(reopened.keys(), QStringList{QStringLiteral("soundOn")});
        QVERIFY(reopened.get(QStringLiteral("soundOn")).toBool());
    }

    void largeValuesAreReadWhenAskedForAndNotKept()
    {
        // 48 stored recordings of 1 MB each and the small values beside them.
        constexpr int Count = 48;
        // The letter depends on the number, so a value read under the wrong key shows up. Letters
        // repeat after 26, but the seven read back below, 0 to 42 in steps of 7, all differ.
        const auto big = [](int n) {
            return Value(
                Object{{QStringLiteral("bytes"), QByteArray(1024 * 1024, char('a' + n % 26))}});
        };
        {
            PersistentStore store(path());
            for (int n = 0; n < Count; ++n) {
                store.set(keyName(n), big(n));
                QVERIFY(store.save()); // one at a time, as favourites are added
            }
            store.set(QStringLiteral("level"), QStringLiteral("LEVEL_ALL"));
            QVERIFY(store.save());
        }
        // Measured after the writing store has closed, so memory still held from the writing is
        // part of the starting figure.
        const qint64 before = testsupport::ProcessMemory::residentBytes();
        PersistentStore store(path());
        QVERIFY(store.load());
        QCOMPARE(store.keys().size(), Count + 1);
        QCOMPARE(store.get(QStringLiteral("level")).toString(), QStringLiteral("LEVEL_ALL"));
        const qint64 loaded = testsupport::ProcessMemory::residentBytes() - before;
        // The file holds 48 MiB of recordings, so a load that kept them all could not stay under
        // 16 MiB.
        QVERIFY2(loaded < 16 * 1024 * 1024, qPrintable(QString::number(loaded)));
        // Each is read whole when asked for.
        for (int n = 0; n < Count; n += 7)
            QVERIFY2(store.get(keyName(n)) == big(n), qPrintable(keyName(n)));
        QVERIFY(store.has(keyName(Count - 1)));
        QVERIFY(!store.has(keyName(Count)));
    }

    // The counterpart of the undecodable small value: a large one is not decoded by load(), so the
    // store opens normally and only reading that key fails.
    void aLargeValueThatDoesNotDecodeIsAnErrorOfItsOwnRead()
    {
        {
            PersistentStore store(path());
            store.set(QStringLiteral("favorites"), Array{QStringLiteral("A")});
            store.set(QStringLiteral("A"), recording(QStringLiteral("a")));
            QVERIFY(store.save());
        }
        withDatabase(path(), [](QSqlQuery& query) {
            // Still long, but no longer AMF3: a list of more entries than it holds.
            QVERIFY(query.prepare(QStringLiteral("UPDATE entries SET value = ? WHERE key = 'A'")));
            query.addBindValue(QByteArray("\x09\x7f\xff\xff", 4) + QByteArray(200000, '\0'));
            QVERIFY(query.exec());
        });
        PersistentStore store(path());
        QVERIFY(store.load());
        QVERIFY(!store.loadFailed());
        QVERIFY(store.has(QStringLiteral("A")));
        // read() reports the error, while get() turns it into undefined, the same answer as for a
        // key that is not there. has() still finds the key.
        QVERIFY(!store.read(QStringLiteral("A")).ok());
        QVERIFY(store.get(QStringLiteral("A")).isUndefined());
        QVERIFY(store.get(QStringLiteral("favorites")) == Value(Array{QStringLiteral("A")}));
    }

    // Moving onto a key in use replaces its value: the 1 under "aside" gives way to the recording.
    void moveKeepsTheStoredBytesUnderTheNewKey()
    {
        {
            PersistentStore store(path());
            store.set(QStringLiteral("favorites"), recording(QStringLiteral("list")));
            store.set(QStringLiteral("aside"), 1);
            QVERIFY(store.save());
        }
        PersistentStore store(path());
        store.move(QStringLiteral("favorites"), QStringLiteral("aside"));
        // Set after the move. The other way round, the empty list would be what moves.
        store.set(QStringLiteral("favorites"), Array{});
        QVERIFY(!store.has(QStringLiteral("missing")));
        QVERIFY(store.save());
        PersistentStore reopened(path());
        QVERIFY(reopened.get(QStringLiteral("aside")) == recording(QStringLiteral("list")));
        QVERIFY(reopened.get(QStringLiteral("favorites")) == Value(Array{}));
    }

    void sharedStoreCanBeInjected()
    {
        PersistentStore store(path());
        PersistentStore::setShared(&store);
        QCOMPARE(&PersistentStore::shared(), &store);
        // The shared store is a local of this test and is not owned by the class, so the pointer
        // is cleared before it goes.
        PersistentStore::setShared(nullptr);
    }
};

int main(int argc, char** argv)
{
    // Made before either role starts, because Qt loads its SQL drivers as plugins through the
    // application object.
    QCoreApplication app(argc, argv);
    // Decided before QTest sees the arguments, since it would reject the mode as an unknown
    // option.
    if (argc == 3 && qstrcmp(argv[1], ChildMode) == 0)
        return saveAndHang(QString::fromLocal8Bit(argv[2]));
    tst_PersistentStore test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_PersistentStore.moc"
