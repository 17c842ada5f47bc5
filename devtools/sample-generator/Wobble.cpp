/*
 * Advances a 32-bit xorshift state and scales the result: remainder 0 gives -1, 20000 gives 1.
 */
#include "devtools/sample-generator/Wobble.h"

namespace devtools {

double Wobble::next()
{
    m_state ^= m_state << 13;
    m_state ^= m_state >> 17;
    m_state ^= m_state << 5;
    return double(m_state % 20001u) / 10000.0 - 1.0;
}

} // namespace devtools
