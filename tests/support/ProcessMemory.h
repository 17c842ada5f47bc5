#pragma once

// The memory this process holds, as Linux reports it, header-only: for tests that show that
// some work stays within a bound.
//
//     testsupport::ProcessMemory::resetPeak();
//     ... work ...
//     QVERIFY(testsupport::ProcessMemory::peakResidentBytes() - before < 64 << 20);

#include <QByteArray>
#include <QFile>
#include <QList>

namespace testsupport {

struct ProcessMemory final {
    // Resident set now.
    static qint64 residentBytes() { return statusField("VmRSS:"); }
    // The highest resident set since the process started or since resetPeak().
    static qint64 peakResidentBytes() { return statusField("VmHWM:"); }
    // Starts a new peak from the resident set of now.
    static void resetPeak()
    {
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        if (clear.open(QIODevice::WriteOnly))
            clear.write("5");
    }

private:
    static qint64 statusField(const QByteArray& name)
    {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return -1;
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith(name)) {
                const QList<QByteArray> parts = line.mid(name.size()).simplified().split(' ');
                return parts.value(0).toLongLong() * 1024; // kB
            }
        }
        return -1;
    }
};

} // namespace testsupport
