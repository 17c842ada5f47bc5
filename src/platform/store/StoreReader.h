#pragma once

#include "platform/amf3/Value.h"
#include "platform/core/Result.h"

#include <QString>

namespace platform::store {

// Reads values of a PersistentStore's database file on a connection of its own, so that work
// away from the event loop (a worker thread) can read large stored values while the store goes
// on being used: it sees what the store has saved, never what is still pending. Make, use and
// drop it on one thread.
class StoreReader final {
    Q_DISABLE_COPY_MOVE(StoreReader)

public:
    explicit StoreReader(const QString& filePath);
    ~StoreReader();

    // The value saved under key; undefined when there is none. A value that does not decode,
    // or a file that cannot be read, is an error.
    core::Result<amf3::Value> read(const QString& key);

private:
    QString m_filePath;
    QString m_connectionName;
    bool m_opened = false;
};

} // namespace platform::store
