/*
 * Scales a random draw: for x = 7 the floored part is 0..6, so the result is 4..7.
 */
#include "menu/half_to_full.h"

#include <cmath>

#include "tudo/random.h"

namespace menu {

int16_t HalfToFull(int16_t x) {
    int32_t part = int32_t(std::floor(tudo::RandomReal() * x));
    return int16_t((part + x + 1) / 2);
}

}  // namespace menu
