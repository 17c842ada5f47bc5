/*
 * Reads single values from a store's database file over a connection of its own, apart from that
 * of PersistentStore. The first read() that finds the file opens the connection, later ones reuse
 * it, and the destructor removes it. It sees committed rows alone, not changes still pending in
 * the store.
 */
#include "platform/store/StoreReader.h"

#include "platform/amf3/Reader.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <atomic>

namespace platform::store {

using core::Result;

namespace {

QString nextConnectionName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("platform.store.reader.%1").arg(counter.fetch_add(1));
}

} // namespace

StoreReader::StoreReader(const QString& filePath)
    : m_filePath(filePath), m_connectionName(nextConnectionName())
{
}

StoreReader::~StoreReader()
{
    if (!m_opened) {
        return;
    }
    {
        // The handle must be gone before removeDatabase(), hence the inner scope.
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

Result<amf3::Value> StoreReader::read(const QString& key)
{
    if (!m_opened) {
        // Never creates a file: a store that was never saved holds nothing yet.
        if (!QFileInfo::exists(m_filePath)) {
            // m_opened stays false, so the next read() looks for the file again.
            return amf3::Value();
        }
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
        // Marks the connection as registered, not as open, so the destructor removes it even when
        // open() fails.
        m_opened = true;
        db.setDatabaseName(m_filePath);
        // The store writes in the same moment: wait for its transaction rather than fail.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000"));
        if (!db.open()) {
            return Result<amf3::Value>::failure(db.lastError().text().trimmed());
        }
    }
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    query.setForwardOnly(true);
    if (!query.prepare(QStringLiteral("SELECT value FROM entries WHERE key = ?"))) {
        return Result<amf3::Value>::failure(query.lastError().text().trimmed());
    }
    query.addBindValue(key);
    if (!query.exec()) {
        return Result<amf3::Value>::failure(query.lastError().text().trimmed());
    }
    // A missing key is a success with an undefined value; a value that does not decode is a
    // failure.
    if (!query.next()) {
        return amf3::Value();
    }
    Result<amf3::Value> value = amf3::Reader::decode(query.value(0).toByteArray());
    if (!value) {
        return Result<amf3::Value>::failure(
            QStringLiteral("the value of \"%1\" does not decode: %2").arg(key, value.error()));
    }
    return value;
}

} // namespace platform::store
