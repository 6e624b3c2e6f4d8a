// The window frame every widget draws, and the two windows that only draw.
#pragma once
#include <cstdint>
#include <string>

namespace menu {

constexpr uint8_t kOuterOutline = 155;
constexpr uint8_t kInnerOutline = 3;
constexpr uint8_t kWindowFill = 4;

// Entries in "fonte2.fnt", spacing 1.
constexpr int16_t kEntryColours[3] = {3, 2, 1};
constexpr int16_t kHighlightColours[3] = {7, 6, 5};

// An outline in colour 155, one in colour 3 inside it, and the fill in
// colour 4 inside that, from the outer corners (x1, y1)-(x2, y2).
void DrawFrame(int16_t x1, int16_t y1, int16_t x2, int16_t y2);

// One menu entry in the normal or the highlight colours.
void DrawEntry(int16_t x, int16_t y, const std::string& text, bool highlighted);

// A one-line label window.
void LabelBox(int16_t x, int16_t y, const std::string& text);

// A panel of `count` lines high; all nine lines are drawn, so callers pass
// empty texts for the lines they leave blank.
void TextPanel(int16_t count, int16_t x, int16_t y, const std::string& line1, const std::string& line2,
               const std::string& line3, const std::string& line4, const std::string& line5,
               const std::string& line6, const std::string& line7, const std::string& line8,
               const std::string& line9);

}  // namespace menu
