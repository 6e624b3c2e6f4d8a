// The cells of a map's grid, one character each: which the party may walk
// on, and the cell next to one.
#pragma once
#include <cstdint>

namespace menu {

// Plain ground (' '), the ground tiles 'i'..'o' and '.', which draws
// nothing. The exploration program walks by this rule and the builder lands
// every exit by it.
bool IsWalkable(char cell);

// Moves (x, y) one cell towards direction 1 up, 2 down, 3 left or 4 right;
// any other direction leaves it.
void CellAhead(int16_t direction, int16_t& x, int16_t& y);

}  // namespace menu
