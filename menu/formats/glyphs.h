// The glyph table the fonts share: which cell of a font draws a character.
#pragma once
#include <cstdint>

namespace menu {

constexpr const char* kMessageFont = "fonte.fnt";
constexpr const char* kMenuFont = "fonte2.fnt";
constexpr int16_t kGlyphCount = 82;

// The glyph of a character, or -1 for a character that leaves an empty cell:
// capitals, small letters, digits, then the punctuation and accent signs.
int16_t GlyphNumber(char c);

}  // namespace menu
