#pragma once

#include <cstdint>

namespace drawing {

// Beyond ±2^62 (and for NaN and the infinities): the slow part of toUnsigned32.
std::uint32_t toUnsigned32Wide(double value);

// How a real lands in the integer fields of the recording records: truncated toward zero,
// then wrapped modulo 2^32 (NaN and the infinities give 0). Recordings and clamped
// coordinates go through these, so a stored value never depends on undefined conversions.
// Every point passes here: a real within ±2^62 truncates exactly to a 64-bit integer, whose
// low 32 bits are the wrapped value, so that case needs no call.
inline std::uint32_t toUnsigned32(double value)
{
    constexpr double kLimit = 4611686018427387904.0; // 2^62
    if (value > -kLimit && value < kLimit) {
        return static_cast<std::uint32_t>(static_cast<std::int64_t>(value));
    }
    return toUnsigned32Wide(value);
}

inline std::int32_t toInteger32(double value)
{
    return static_cast<std::int32_t>(toUnsigned32(value));
}

} // namespace drawing
