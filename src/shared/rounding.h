#pragma once
// Rounding to whole numbers with halves going to the even neighbour (2.5 -> 2, 3.5 -> 4,
// 1051.5 -> 1052, -0.5 -> 0), as the pixel sizes of rendered pictures and the own shapes'
// geometry use it. Values beyond the range of int give the nearest end of the range.
#include <climits>
#include <cmath>

namespace shared {

inline int roundHalfEven(double value)
{
    if (!(value < double(INT_MAX)))
        return value != value ? 0 : INT_MAX; // NaN gives 0
    if (!(value > double(INT_MIN)))
        return INT_MIN;
    const double down = std::floor(value);
    const double rest = value - down;
    if (rest > 0.5 || (rest == 0.5 && std::fmod(down, 2.0) != 0.0))
        return int(down + 1);
    return int(down);
}

} // namespace shared
