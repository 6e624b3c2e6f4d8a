// The roll behind every hit and damage of a battle, also used by the map
// events: somewhere between half of x (rounded up) and x itself.
#pragma once
#include <cstdint>

namespace menu {

// (floor(r * x) + x + 1) / 2 with r uniform in [0, 1), dropping the
// fraction; 0 for 0.
int16_t HalfToFull(int16_t x);

}  // namespace menu
