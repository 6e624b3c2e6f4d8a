// One random generator per program, seeded from the clock or MORVANE_SEED.
#pragma once
#include <cstdint>

namespace tudo {

void SeedRandom(uint32_t seed);
// Uniform in [0, 1).
double RandomReal();
// floor(r * n) + 1: a whole number in 1..n.
int16_t RandomInt(int16_t n);

}  // namespace tudo
