// The slash shapes, drawn straight onto the screen over the field.
#pragma once
#include <cstdint>
#include <string>

namespace fight {

// Both ends included; pixels beyond the screen are dropped.
void DrawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour);
// Pen commands from (x, y): "c5" sets the colour, "u5", "d10", "l5", "r10"
// draw that many pixels up, down, left or right.
void DrawPenCommands(int16_t x, int16_t y, const std::string& commands);

void PlaySlashSound(int16_t shape);
// Shape 1..6 on enemy position `target`; any other shape is the plus sign
// of a punch.
void DrawSlashShape(int16_t target, int16_t shape);

}  // namespace fight
