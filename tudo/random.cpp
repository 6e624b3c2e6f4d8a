#include "tudo/random.h"

#include <random>

namespace tudo {
namespace {
std::mt19937 generator(1);
}

void SeedRandom(uint32_t seed) { generator.seed(seed); }

double RandomReal() {
    // 53 random bits, the full precision of a double.
    uint64_t high = generator() >> 5, low = generator() >> 6;
    return double(high * 67108864 + low) / 9007199254740992.0;
}

int16_t RandomInt(int16_t n) { return int16_t(int32_t(RandomReal() * n) + 1); }

}  // namespace tudo
