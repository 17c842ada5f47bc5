#pragma once

#include <chrono>

namespace platform::net {

// The deadline a request or an image load starts with: the whole exchange, from sending to
// the last byte. Tests of replies that never end shorten it.
struct ReplyDeadline final {
    static constexpr std::chrono::milliseconds DEFAULT{30000};

    static std::chrono::milliseconds current() { return s_current; }
    static void set(std::chrono::milliseconds deadline) { s_current = deadline; }

private:
    static inline std::chrono::milliseconds s_current = DEFAULT;
};

} // namespace platform::net
