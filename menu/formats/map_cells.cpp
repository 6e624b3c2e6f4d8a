/*
 * Two stateless grid helpers: y grows downwards, and a step is not clamped to the map's edges.
 */
#include "menu/formats/map_cells.h"

namespace menu {

bool IsWalkable(char cell) { return cell == ' ' || (cell >= 'i' && cell <= 'o') || cell == '.'; }

void CellAhead(int16_t direction, int16_t& x, int16_t& y) {
    if (direction == 1) --y;
    if (direction == 2) ++y;
    if (direction == 3) --x;
    if (direction == 4) ++x;
}

}  // namespace menu
