// Filled and outlined rectangles for the party screens, which draw their
// panels from plain boxes rather than from the window frame.
#pragma once
#include <cstdint>
#include <string>

namespace menu {

// Corners inclusive; the parts beyond the screen are dropped.
void FillBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour);
void OutlineBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour);

// A points label: "HP=" and 25 give "HP= 25", "HP=" and -3 give "HP=-3".
std::string LabelledNumber(const std::string& label, int32_t value);

}  // namespace menu
