#pragma once

#include <cstdint>

namespace devtools {

// Small deterministic generator (xorshift32), so regenerated samples match byte for byte.
class Wobble final {
public:
    explicit Wobble(std::uint32_t seed) : m_state(seed ? seed : 0x9e3779b9u) {}
    // A number from -1 to 1, in steps of 1/10000.
    double next();

private:
    std::uint32_t m_state;
};

} // namespace devtools
