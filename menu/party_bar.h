// The party bar: five columns along the bottom of the screen with each
// member's name, hit points and magic points. The leader stands in the
// middle column and the party grows outwards, left then right.
#pragma once
#include <cstdint>

#include "menu/formats/hero_table.h"

namespace menu {

// Column 1..5 (from the left) of party slot 1..5, and the slot of a column.
int16_t HeroColumn(int16_t slot);
int16_t ColumnHero(int16_t column);

// Each reads the party size afresh; only the columns of the party are drawn.
// Callers draw frames, names, points in that order; names and points alone
// refresh the columns after a change.
void DrawPartyFrames();
void DrawPartyNames(const HeroTable& table);
void DrawPartyPoints(const HeroTable& table);

}  // namespace menu
