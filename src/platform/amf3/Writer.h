#pragma once

#include "platform/amf3/Value.h"
#include "platform/core/Result.h"

#include <QByteArray>

#include <memory>

namespace platform::amf3 {

class ClassAliases;

// Encodes values as AMF3. Repeated strings and traits are written as references, and so is
// every array, object or ByteArray shared by several places of the tree (as decoded trees
// share what their input referenced). Tables live as long as the Writer.
// Integers outside the 29-bit range are written as doubles; typed objects are written under
// the alias their class name is registered with.
class Writer final {
public:
    struct Options {
        const ClassAliases* aliases = nullptr; // nullptr: ClassAliases::shared()
    };

    Writer();
    explicit Writer(Options options);
    ~Writer();
    Q_DISABLE_COPY_MOVE(Writer)

    // Appends one value. Fails only on what AMF3 cannot hold (a string, ByteArray or
    // count of 2^28 or more); the output then ends where the failing value began and the
    // Writer stays failed, as its tables no longer match the output.
    core::Result<void> write(const Value& value);

    const QByteArray& data() const;
    QByteArray takeData();

    static core::Result<QByteArray> encode(const Value& value);
    static core::Result<QByteArray> encode(const Value& value, Options options);

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace platform::amf3
