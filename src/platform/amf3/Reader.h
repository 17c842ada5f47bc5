#pragma once

#include "platform/amf3/Limits.h"
#include "platform/amf3/Value.h"
#include "platform/core/Result.h"

#include <QByteArrayView>

#include <memory>

namespace platform::amf3 {

class ClassAliases;

// Decodes AMF3 values from a byte buffer. The string, object and traits reference tables
// live as long as the Reader, so consecutive read() calls share them as one stream does.
// Bad input (truncation, bad references, lengths past the input, too deep nesting, cyclic
// references, externalizable objects and markers the app never uses: XML, vectors,
// dictionaries) gives an error Result; nothing is allocated beyond what the input can fill.
// The buffer must outlive the Reader.
class Reader final {
public:
    struct Options {
        Limits limits;
        const ClassAliases* aliases = nullptr; // nullptr: ClassAliases::shared()
    };

    explicit Reader(QByteArrayView data);
    Reader(QByteArrayView data, Options options);
    ~Reader();
    Q_DISABLE_COPY_MOVE(Reader)

    // Reads the next value. After an error the Reader stays failed.
    core::Result<Value> read();

    qsizetype position() const;
    bool atEnd() const;

    // Decodes the one value that starts at the first byte; bytes after it are ignored.
    static core::Result<Value> decode(QByteArrayView data);
    static core::Result<Value> decode(QByteArrayView data, Options options);

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace platform::amf3
