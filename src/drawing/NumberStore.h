#pragma once

#include <cstdint>

namespace drawing {

// How a real lands in the integer fields of the recording records: truncated toward zero,
// then wrapped modulo 2^32 (NaN and the infinities give 0). Recordings and clamped
// coordinates go through these, so a stored value never depends on undefined conversions.
std::uint32_t toUnsigned32(double value);
std::int32_t toInteger32(double value);

} // namespace drawing
