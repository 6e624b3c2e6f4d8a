// Text on the graphics screen, from the game's bitmap fonts. Accents are
// stored in front of their letter ("Voc^e", "N~ao", "espa,co") and share the
// letter's cell.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "menu/formats/glyphs.h"

namespace menu {

// Draws text with its first glyph's top-left pixel at (x + 1, y + 1); each
// cell is the glyph width plus `spacing`. Pixel values 1, 2 and 3 of the
// font take colour1..colour3, 0 is transparent, any other value is drawn as
// it is. Pixels beyond the screen's edges are dropped.
void DrawText(int16_t x, int16_t y, int16_t spacing, int16_t colour1, int16_t colour2, int16_t colour3,
              const std::string& text, const std::string& fontFile);

// One glyph with its top-left pixel at (penX + 1, y + 1), from a font buffer
// as loaded from its file.
void DrawGlyph(int16_t penX, int16_t y, int16_t colour1, int16_t colour2, int16_t colour3, int16_t glyph,
               const std::vector<uint16_t>& font);

}  // namespace menu
