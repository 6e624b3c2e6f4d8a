// The status screen of one party member: portrait, points, attributes,
// equipment and experience on the first page, the two spell lists on the
// second.
#pragma once
#include <cstdint>

#include "menu/formats/hero_table.h"

namespace menu {

// The experience still needed for the level after `level`: 10 x 2^level
// less the experience, worked out in single precision as the battle's
// level-up does.
int32_t ExperienceToNextLevel(int16_t level, int32_t experience);

// Draws over the caller's screen and returns once the second page is
// confirmed; changes nothing.
void StatusScreen(int16_t slot, const HeroTable& table);

}  // namespace menu
