// A full-screen picture as the launcher shows it: 320 x 200 colour indexes
// and the 256 colours they stand for.
#pragma once
#include <array>
#include <cstdint>

#include "content/builder/game_files.h"

namespace mkgame {

constexpr int kScreenWidth = 320, kScreenHeight = 200;

// 8-bit red, green, blue for each index, as GIF and FLC files hold them;
// the game's player divides each by 4 for the DAC.
using ColourBytes = std::array<uint8_t, 768>;

struct IndexedPicture {
    Bytes pixels = Bytes(size_t(kScreenWidth) * kScreenHeight, 0);  // row by row
    ColourBytes colours{};
};

}  // namespace mkgame
