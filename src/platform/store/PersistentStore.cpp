/*
 * Keeps a key-value table in SQLite behind an in-memory picture of it. The first access triggers
 * load(), which reads the keys and small values, or sets a damaged file aside and starts afresh.
 * From then on reads are answered from memory or, for large values, by a query, while changes
 * touch memory and the pending lists alone. save() replays those lists in one transaction and
 * clears them after the commit. m_writable is true just while a fully checked database is open,
 * and both row reads and saving depend on it.
 */
#include "platform/store/PersistentStore.h"

#include "platform/amf3/Reader.h"
#include "platform/amf3/Writer.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QVariant>

#include <atomic>
#include <vector>

namespace platform::store {

using core::Result;

namespace {

PersistentStore* g_shared = nullptr;

// Qt registers connections by name for the whole process, and adding a name twice replaces the
// first connection. The counter gives each store its own: "platform.store.0", then
// "platform.store.1".
QString nextConnectionName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("platform.store.%1").arg(counter.fetch_add(1));
}

Result<void> failure(const QString& message)
{
    return Result<void>::failure(message);
}

QString describe(const QSqlError& error)
{
    return error.text().trimmed();
}

// SQLite keeps these beside the database while it is open or after a crash; they belong to
// the file they sit beside and must move with it.
const QStringList& companionSuffixes()
{
    static const QStringList suffixes{QStringLiteral("-wal"), QStringLiteral("-shm"),
                                      QStringLiteral("-journal")};
    return suffixes;
}

} // namespace

PersistentStore::PersistentStore(const QString& filePath, QObject* parent)
    : QObject(parent), m_filePath(filePath.isEmpty() ? defaultFilePath() : filePath),
      m_connectionName(nextConnectionName())
{
}

// Pending changes are not written here, so call save() first. Clearing g_shared keeps shared()
// from returning a dead store; its next call makes a new one.
PersistentStore::~PersistentStore()
{
    close();
    if (g_shared == this)
        g_shared = nullptr;
}

QString PersistentStore::defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/store.sqlite");
}

PersistentStore& PersistentStore::shared()
{
    if (!g_shared)
        g_shared = new PersistentStore(QString(), QCoreApplication::instance());
    return *g_shared;
}

void PersistentStore::setShared(PersistentStore* store)
{
    g_shared = store;
}

Result<void> PersistentStore::load()
{
    if (m_loaded)
        return m_loadFailed ? failure(QStringLiteral("the store was damaged")) : Result<void>();
    // Set before the attempt, so the file is tried once, and a slot of damaged() that calls get()
    // or set() does not start a second load.
    m_loaded = true;
    const Result<void> read = openAndRead();
    if (read)
        return read;

    m_loadFailed = true;
    m_keys.clear();
    m_values.clear();
    // The connection has to let go of the file before it is renamed and before the same connection
    // name is used again.
    close();
    m_movedAsidePath = moveAside();
    QString message = QStringLiteral("The stored data could not be read (%1).").arg(read.error());
    // An empty path has two meanings: no file was there, or the rename failed. A new store is made
    // in the first case but not in the second, where opening would write to the damaged file;
    // m_writable then stays false and save() refuses changes.
    if (!m_movedAsidePath.isEmpty() || !QFileInfo::exists(m_filePath)) {
        const Result<void> fresh = openFresh();
        if (!fresh)
            message += QStringLiteral(" A new store could not be made: %1").arg(fresh.error());
    } else {
        message += QStringLiteral(" It could not be moved aside, so nothing will be saved.");
    }
    emit damaged(message);
    return failure(message);
}

// Used for the existing file and for its fresh replacement. The members are filled at the very
// end, so an early return leaves m_writable false; the caller then closes the connection.
Result<void> PersistentStore::openAndRead()
{
    const QFileInfo info(m_filePath);
    if (!QDir().mkpath(info.absolutePath()))
        return failure(QStringLiteral("cannot make the folder %1").arg(info.absolutePath()));

    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    db.setDatabaseName(m_filePath);
    if (!db.open())
        return failure(describe(db.lastError()));

    QSqlQuery query(db);
    // SQLite can open a file without looking at its contents, so this first query is where a file
    // that is not a database shows itself. No tables at all means a new, empty store.
    if (!query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'")))
        return failure(describe(query.lastError()));
    QStringList tables;
    while (query.next())
        tables << query.value(0).toString();
    if (!tables.isEmpty() && !tables.contains(QStringLiteral("entries")))
        return failure(QStringLiteral("the database holds no store"));

    // Everything is read and decoded before anything is written, so that a damaged file is
    // moved aside exactly as it was found. Large values are only counted here: length() of a
    // blob does not read it.
    QSet<QString> keys;
    QHash<QString, amf3::Value> values;
    if (!tables.isEmpty()) {
        query.setForwardOnly(true);
        // A value of 65,536 bytes is returned and decoded; one of 65,537 comes back as NULL, so
        // its key is recorded without the value. The column itself is NOT NULL, so NULL here can
        // mean nothing else.
        if (!query.prepare(QStringLiteral("SELECT key, CASE WHEN length(value) <= ? THEN value "
                                          "END FROM entries")))
            return failure(describe(query.lastError()));
        query.addBindValue(qint64(RESIDENT_BYTES));
        if (!query.exec())
            return failure(describe(query.lastError()));
        while (query.next()) {
            const QString key = query.value(0).toString();
            keys.insert(key);
            if (query.isNull(1))
                continue;
            Result<amf3::Value> value = amf3::Reader::decode(query.value(1).toByteArray());
            if (!value)
                return failure(QStringLiteral("the value of \"%1\" does not decode: %2")
                                   .arg(key, value.error()));
            values.insert(key, std::move(value).value());
        }
        // next() returns false both at the end of the rows and on an error; without this check a
        // half-read table would pass as complete.
        if (query.lastError().isValid())
            return failure(describe(query.lastError()));
    }
    // Ends the read, since SQLite does not switch to WAL while another statement is still reading.
    query.finish();

    if (!query.exec(QStringLiteral("PRAGMA journal_mode=WAL")) || !query.next() ||
        query.value(0).toString().compare(QStringLiteral("wal"), Qt::CaseInsensitive) != 0)
        return failure(
            QStringLiteral("cannot use a write-ahead log: %1").arg(describe(query.lastError())));
    if (!query.exec(QStringLiteral("PRAGMA synchronous=FULL")))
        return failure(describe(query.lastError()));
    if (!query.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS entries ("
                                   "key TEXT PRIMARY KEY NOT NULL, value BLOB NOT NULL"
                                   ") WITHOUT ROWID")))
        return failure(describe(query.lastError()));

    m_keys = std::move(keys);
    m_values = std::move(values);
    m_writable = true;
    return {};
}

Result<void> PersistentStore::openFresh()
{
    const Result<void> opened = openAndRead();
    if (!opened) {
        m_keys.clear();
        m_values.clear();
        close();
    }
    return opened;
}

// Does nothing when the connection was never added, so it may be called repeatedly. The inner
// scope destroys the local handle first, because removeDatabase() expects no handle to be in use.
void PersistentStore::close()
{
    m_writable = false;
    if (!QSqlDatabase::contains(m_connectionName))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

QString PersistentStore::moveAside()
{
    if (!QFileInfo::exists(m_filePath))
        return QString();
    const QString stamp =
        QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    QString target = m_filePath + QStringLiteral(".damaged-") + stamp;
    // If the stamped name is taken, "-2" is tried, then "-3", until a free one is found.
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = m_filePath + QStringLiteral(".damaged-%1-%2").arg(stamp).arg(n);
    if (!QFile::rename(m_filePath, target))
        return QString();
    // The suffix follows the complete new name, because SQLite looks for a log under the
    // database's own name plus "-wal". A log left at the old place would sit beside the fresh
    // store.
    for (const QString& suffix : companionSuffixes()) {
        if (QFileInfo::exists(m_filePath + suffix))
            QFile::rename(m_filePath + suffix, target + suffix);
    }
    return target;
}

// Lets const getters load on demand. The result is dropped here; a failure remains visible through
// loadFailed() and damaged().
void PersistentStore::ensureLoaded() const
{
    if (!m_loaded)
        (void)const_cast<PersistentStore*>(this)->load();
}

bool PersistentStore::has(const QString& key) const
{
    ensureLoaded();
    return m_keys.contains(key);
}

amf3::Value PersistentStore::get(const QString& key) const
{
    Result<amf3::Value> value = read(key);
    return value ? std::move(value).value() : amf3::Value();
}

// Memory is asked before the database, so a value that was set but not saved is the one returned.
// An unknown key is a success holding an undefined value, not an error.
Result<amf3::Value> PersistentStore::read(const QString& key) const
{
    ensureLoaded();
    if (!m_keys.contains(key))
        return amf3::Value();
    const auto held = m_values.constFind(key);
    if (held != m_values.cend())
        return *held;
    return readRow(key);
}

bool PersistentStore::isHeld(const QString& key) const
{
    ensureLoaded();
    return m_values.contains(key);
}

// Decodes anew on each call and does not add the value to m_values, which keeps large values out
// of memory.
Result<amf3::Value> PersistentStore::readRow(const QString& key) const
{
    if (!m_writable)
        return Result<amf3::Value>::failure(QStringLiteral("the store is not open"));
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    query.setForwardOnly(true);
    if (!query.prepare(QStringLiteral("SELECT value FROM entries WHERE key = ?")))
        return Result<amf3::Value>::failure(describe(query.lastError()));
    query.addBindValue(key);
    if (!query.exec())
        return Result<amf3::Value>::failure(describe(query.lastError()));
    if (!query.next())
        return amf3::Value();
    Result<amf3::Value> value = amf3::Reader::decode(query.value(0).toByteArray());
    if (!value) {
        qWarning("The stored value of \"%s\" does not decode: %s", qPrintable(key),
                 qPrintable(value.error()));
        return Result<amf3::Value>::failure(
            QStringLiteral("the value of \"%1\" does not decode: %2").arg(key, value.error()));
    }
    return value;
}

// Sorted because a QSet has no fixed order; unsaved keys are included.
QStringList PersistentStore::keys() const
{
    ensureLoaded();
    QStringList list(m_keys.cbegin(), m_keys.cend());
    list.sort();
    return list;
}

// Pending holds one entry per key, so the last change wins: set() after remove() writes the row,
// and remove() after set() deletes it.
void PersistentStore::set(const QString& key, const amf3::Value& value)
{
    ensureLoaded();
    m_keys.insert(key);
    m_values.insert(key, value);
    m_pending[key] = value;
}

void PersistentStore::remove(const QString& key)
{
    ensureLoaded();
    m_keys.remove(key);
    m_values.remove(key);
    m_pending[key] = std::nullopt;
}

void PersistentStore::move(const QString& from, const QString& to)
{
    ensureLoaded();
    if (from == to || !m_keys.contains(from))
        return;
    // What is pending under `from` goes with it; what was pending under `to` is replaced.
    m_pending.erase(to);
    m_values.remove(to);
    m_keys.insert(to);
    const auto pending = m_pending.find(from);
    if (pending != m_pending.end()) {
        m_pending[to] = pending->second;
        m_pending.erase(pending);
    }
    const auto held = m_values.constFind(from);
    if (held != m_values.cend()) {
        m_values.insert(to, *held);
        m_values.remove(from);
    }
    m_keys.remove(from);
    m_moves.emplace_back(from, to);
}

void PersistentStore::setRowWrittenHook(std::function<void(qsizetype)> hook)
{
    m_rowWrittenHook = std::move(hook);
}

Result<void> PersistentStore::save()
{
    ensureLoaded();
    // With nothing pending, this succeeds even on a store that cannot be written.
    if (m_pending.empty() && m_moves.empty())
        return {};
    if (!m_writable)
        return failure(QStringLiteral("the store cannot be written"));

    struct Row {
        QString key;
        std::optional<QByteArray> bytes;
    };
    // Everything is encoded before the transaction begins, so a value that cannot be encoded fails
    // the save with the database untouched.
    std::vector<Row> rows;
    rows.reserve(m_pending.size());
    for (const auto& [key, value] : m_pending) {
        Row row{key, std::nullopt};
        if (value) {
            Result<QByteArray> encoded = amf3::Writer::encode(*value);
            if (!encoded)
                return failure(QStringLiteral("the value of \"%1\" cannot be stored: %2")
                                   .arg(key, encoded.error()));
            row.bytes = std::move(encoded).value();
        }
        rows.push_back(std::move(row));
    }

    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    if (!db.transaction())
        return failure(describe(db.lastError()));
    QSqlQuery upsert(db);
    QSqlQuery erase(db);
    QSqlQuery rename(db);
    bool prepared = upsert.prepare(QStringLiteral(
                        "INSERT OR REPLACE INTO entries (key, value) VALUES (?, ?)")) &&
                    erase.prepare(QStringLiteral("DELETE FROM entries WHERE key = ?")) &&
                    rename.prepare(QStringLiteral("UPDATE entries SET key = ? WHERE key = ?"));
    if (!prepared) {
        const QString message = describe(upsert.lastError()) + describe(erase.lastError()) +
                                describe(rename.lastError());
        db.rollback();
        return failure(message);
    }
    // Replayed in the order they were made. The target row is deleted first because key is the
    // primary key and the rename would collide with it. After move(a, b) and set(a, x), row a
    // becomes b here and the loop below inserts the new a. A source that was never saved matches
    // no row, which is no error; its value is pending under the target.
    for (const auto& [from, to] : m_moves) {
        erase.bindValue(0, to);
        rename.bindValue(0, to);
        rename.bindValue(1, from);
        if (!erase.exec() || !rename.exec()) {
            const QString message = describe(erase.lastError()) + describe(rename.lastError());
            db.rollback();
            return failure(message);
        }
    }
    qsizetype written = 0;
    for (const Row& row : rows) {
        // No bytes means the key was removed. Deleting a row that does not exist succeeds as well.
        QSqlQuery& query = row.bytes ? upsert : erase;
        query.bindValue(0, row.key);
        if (row.bytes)
            query.bindValue(1, *row.bytes);
        if (!query.exec()) {
            const QString message = describe(query.lastError());
            db.rollback();
            return failure(message);
        }
        ++written;
        if (m_rowWrittenHook)
            m_rowWrittenHook(written);
    }
    if (!db.commit()) {
        const QString message = describe(db.lastError());
        db.rollback();
        return failure(message);
    }
    // Once on disk, large values are read again when asked for rather than kept.
    for (const Row& row : rows) {
        // Same limit as at load: 65,536 bytes stay in memory, 65,537 do not. This must wait for
        // the commit, since until then m_values serves reads of the unsaved value.
        if (row.bytes && row.bytes->size() > RESIDENT_BYTES)
            m_values.remove(row.key);
    }
    // Reached on success alone; each failure above returns with both lists intact, so save() can
    // be tried again.
    m_pending.clear();
    m_moves.clear();
    return {};
}

} // namespace platform::store
