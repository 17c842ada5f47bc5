#pragma once

#include "platform/amf3/Value.h"
#include "platform/core/Result.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace platform::store {

// The app's one key-value store, shared by the settings and the favourites.
//
// An SQLite database, one row per key, the value AMF3-encoded. Small values (the settings,
// the favourites list) are read at load and kept in memory; a value whose encoding is longer
// than RESIDENT_BYTES (a stored recording) is read from the database each time it is asked
// for and not kept, so that the memory of an idle app does not grow with what it stores.
// set(), remove() and move() only mark keys pending; save() writes every pending key in one
// transaction (WAL, synchronous=FULL), so a crash mid-save leaves the previous state whole.
// A database that cannot be opened or read, or whose small values do not all decode, is a
// failed load: the file is moved aside (renamed with a timestamp suffix, never overwritten),
// a fresh store takes its place, the app runs on defaults, and damaged() tells the app once
// so that it can tell the user. A large value that does not decode is an error of read()
// alone.
//
// The app uses shared(); tests make their own instances on a path of their choosing, or
// install one with setShared().
class PersistentStore final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PersistentStore)

public:
    // An empty filePath means defaultFilePath().
    // Values whose encoding is longer are not kept in memory.
    static constexpr qsizetype RESIDENT_BYTES = 64 * 1024;

    explicit PersistentStore(const QString& filePath = QString(), QObject* parent = nullptr);
    ~PersistentStore() override;

    // "store.sqlite" in the app's writable data folder.
    static QString defaultFilePath();

    // The store the app shares; made on the default path on first use unless one was set.
    static PersistentStore& shared();
    // Installs the shared store (not owned; nullptr returns to the default one).
    static void setShared(PersistentStore* store);

    QString filePath() const { return m_filePath; }

    // Opens and reads the database. Runs once; get/set/has/remove/save call it when needed.
    // On a failed load it returns the error after moving the file aside.
    core::Result<void> load();
    bool isLoaded() const { return m_loaded; }
    // True when the last load found the store damaged (and moved it aside).
    bool loadFailed() const { return m_loadFailed; }
    // Where the damaged file went; empty when nothing was moved.
    QString movedAsidePath() const { return m_movedAsidePath; }

    bool has(const QString& key) const;
    // The value under key; undefined when absent or when it does not decode.
    amf3::Value get(const QString& key) const;
    // The value under key (undefined when absent), or why it cannot be read.
    core::Result<amf3::Value> read(const QString& key) const;
    // True when the value under key is kept in memory (a small value, or one not saved yet), so
    // that get() reads nothing from disk; a StoreReader would not see an unsaved one.
    bool isHeld(const QString& key) const;
    QStringList keys() const;
    void set(const QString& key, const amf3::Value& value);
    void remove(const QString& key);
    // Puts the value under `from`, exactly as stored, under `to` (replacing what `to` held)
    // and leaves `from` absent; with the next save, before that save's other keys.
    void move(const QString& from, const QString& to);
    bool hasPendingChanges() const { return !m_pending.empty() || !m_moves.empty(); }

    // Writes every pending key in one transaction. On failure nothing is written and the
    // keys stay pending.
    core::Result<void> save();

    // Fault-injection point for tests: called inside save()'s transaction after each row.
    void setRowWrittenHook(std::function<void(qsizetype rowsWritten)> hook);

signals:
    // Sent once, from the load that found the store damaged.
    void damaged(const QString& message);

private:
    core::Result<void> openAndRead();
    core::Result<void> openFresh();
    void close();
    QString moveAside();
    void ensureLoaded() const;

    QString m_filePath;
    QString m_connectionName;
    bool m_loaded = false;
    bool m_loadFailed = false;
    bool m_writable = false;
    QString m_movedAsidePath;
    core::Result<amf3::Value> readRow(const QString& key) const;

    // Every key the store holds, saved or pending.
    QSet<QString> m_keys;
    // The values kept in memory: the small ones, and pending ones until they are saved.
    QHash<QString, amf3::Value> m_values;
    std::map<QString, std::optional<amf3::Value>> m_pending; // nullopt: remove the row
    // Pending moves (from, to), in order; written before the pending keys.
    std::vector<std::pair<QString, QString>> m_moves;
    std::function<void(qsizetype)> m_rowWrittenHook;
};

} // namespace platform::store
