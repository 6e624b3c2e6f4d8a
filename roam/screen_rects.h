// Filled and outlined rectangles straight on the screen, corners inclusive.
#pragma once
#include <cstdint>

namespace roam {

void FillScreenRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour);
void OutlineScreenRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour);

}  // namespace roam
