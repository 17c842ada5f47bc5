#include "drawing/NumberStore.h"

#include <cmath>

namespace drawing {

std::uint32_t toUnsigned32(double value)
{
    if (!std::isfinite(value)) {
        return 0;
    }
    const double truncated = std::trunc(value);
    // fmod keeps the sign of its first argument; bring the remainder into 0 … 2^32.
    constexpr double kModulus = 4294967296.0;
    double wrapped = std::fmod(truncated, kModulus);
    if (wrapped < 0) {
        wrapped += kModulus;
    }
    return static_cast<std::uint32_t>(wrapped);
}

std::int32_t toInteger32(double value)
{
    return static_cast<std::int32_t>(toUnsigned32(value));
}

} // namespace drawing
