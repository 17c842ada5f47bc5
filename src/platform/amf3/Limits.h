#pragma once

#include <QtGlobal>

namespace platform::amf3 {

// Bounds a Reader enforces on untrusted input, on top of checking every length and count
// against the bytes that remain. Exceeding any of them is a decode error.
struct Limits {
    int maxDepth = 128;                          // nested arrays/objects
    qsizetype maxStringBytes = 64 * 1024 * 1024; // one string, member or class name
    qsizetype maxByteArrayBytes = 256 * 1024 * 1024;
    qsizetype maxElements = 16 * 1024 * 1024;     // entries of one array or members of one object
    qsizetype maxTableEntries = 16 * 1024 * 1024; // each of the string/object/traits tables
    // Values in the decoded tree, counting what references repeat: bounds the work of
    // anyone who walks the result, however the input nests its references.
    qint64 maxNodes = 16 * 1024 * 1024;
};

} // namespace platform::amf3
