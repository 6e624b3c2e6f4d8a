// The backpack of one party member with its actions: use, give, drop, equip,
// and the way to the weapons list. Backpack files are written as soon as an
// action is done; the equipment changes the table, which the field menu
// writes when it closes.
#pragma once
#include <cstdint>

#include "menu/formats/hero_table.h"

namespace menu {

void ItemScreen(int16_t slot, HeroTable& table);

}  // namespace menu
