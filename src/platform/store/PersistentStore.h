#pragma once

#include "platform/amf3/Value.h"
#include "platform/core/Result.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>

namespace platform::store {

// The app's one key-value store, shared by the settings and the favourites.
//
// An SQLite database (one row per key, the value AMF3-encoded) kept in memory once loaded.
// set() and remove() only mark keys pending; save() writes every pending key in one
// transaction (WAL, synchronous=FULL), so a crash mid-save leaves the previous state whole.
// A database that cannot be opened or read, or that holds a value that does not decode,
// is a failed load: the file is moved aside (renamed with a timestamp suffix, never
// overwritten), a fresh store takes its place, the app runs on defaults, and damaged()
// tells the app once so that it can tell the user.
//
// The app uses shared(); tests make their own instances on a path of their choosing, or
// install one with setShared().
class PersistentStore final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PersistentStore)

public:
    // An empty filePath means defaultFilePath().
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
    // The value under key; undefined when absent.
    amf3::Value get(const QString& key) const;
    QStringList keys() const;
    void set(const QString& key, const amf3::Value& value);
    void remove(const QString& key);
    bool hasPendingChanges() const { return !m_pending.empty(); }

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
    QHash<QString, amf3::Value> m_values;
    std::map<QString, std::optional<amf3::Value>> m_pending; // nullopt: remove the row
    std::function<void(qsizetype)> m_rowWrittenHook;
};

} // namespace platform::store
