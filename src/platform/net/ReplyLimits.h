#pragma once

#include <QtGlobal>

namespace platform::net {

// The most a reply of each kind may hold; a longer one is refused (as soon as its length is
// announced, else when that many bytes have arrived), so that a hostile or broken server
// cannot fill the memory. Each is far above what the site's real replies hold.
struct ReplyLimits final {
    // Catalogue and service replies (JSON text).
    static constexpr qint64 TEXT = 8LL * 1024 * 1024;
    // Recordings, whose largest real ones reach some tens of megabytes.
    static constexpr qint64 RECORDING = 64LL * 1024 * 1024;
    // Thumbnails and brush images.
    static constexpr qint64 IMAGE = 8LL * 1024 * 1024;
};

} // namespace platform::net
