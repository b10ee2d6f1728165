#include "util/process/RandomNumbers.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Wide enough for the count of the widest 64-bit range and its product with RAND_MAX.
using Wide = __int128;

constexpr Wide kRandomScale = 2147483647;

} // namespace

void seedRandom()
{
    std::srand(1);
}

int64_t randomInRange(int64_t low, int64_t high)
{
    const Wide r = std::rand();
    const Wide count = Wide(high) - low + 1;
    if (count < 2)
        return low;
    const Wide value = low + r * count / kRandomScale;
    return static_cast<int64_t>(std::clamp<Wide>(value, low, high));
}
