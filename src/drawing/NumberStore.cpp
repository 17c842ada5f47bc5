#include "drawing/NumberStore.h"

#include <cmath>

namespace drawing {

std::uint32_t toUnsigned32Wide(double value)
{
    if (!std::isfinite(value)) {
        return 0;
    }
    // Past 2^62 every double is a whole number. fmod keeps the sign of its first argument;
    // bring the remainder into 0 … 2^32.
    constexpr double kModulus = 4294967296.0;
    double wrapped = std::fmod(std::trunc(value), kModulus);
    if (wrapped < 0) {
        wrapped += kModulus;
    }
    return static_cast<std::uint32_t>(wrapped);
}

} // namespace drawing
