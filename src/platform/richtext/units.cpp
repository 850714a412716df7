/*
 * Integer helpers: centimetres to twips, and a scaled division rounded on magnitudes.
 */
#include "platform/richtext/units.h"

#include <cmath>
#include <cstdlib>

namespace platform {

int cmToTwips(double cm) { return int(std::lround(cm * 566.929)); }

int mulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    // The 64-bit product cannot overflow; 7*1/2 leaves remainder 1, and 2*1 >= 2 rounds 3 up to 4.
    const long long product = (long long)a * b;
    long long q = std::llabs(product) / std::llabs((long long)c);
    const long long r = std::llabs(product) % std::llabs((long long)c);
    if (2 * r >= std::llabs((long long)c))
        ++q;
    return int(((product < 0) != (c < 0)) ? -q : q);
}

} // namespace platform
