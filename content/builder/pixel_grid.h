// Pixel art as text: one character per pixel, and a colour key that maps
// each character to a palette index (or, in fonts, to a colour role).
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "content/builder/game_files.h"
#include "content/builder/source_file.h"

namespace mkgame {

struct ColourKey {
    std::array<int16_t, 256> value;   // -1: not in the key
    ColourKey() { value.fill(-1); }
};

// "key C N": character C stands for value N (0..255, 0 transparent).
// Returns false when the line is not a key line.
bool ReadKeyLine(const SourceFile& file, size_t lineIndex, ColourKey& key);

// The `height` rows that start at lineIndex, each exactly `width`
// characters of the key, as pixel bytes row by row.
Bytes ReadGrid(const SourceFile& file, size_t lineIndex, int width, int height, const ColourKey& key);

}  // namespace mkgame
