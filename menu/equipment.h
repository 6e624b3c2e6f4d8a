// Who may wear what, and where: the equipment rules, putting an item on and
// the weapons list that takes items off.
#pragma once
#include <cstdint>

#include "menu/formats/hero_table.h"

namespace menu {

// Where a character wears an item of an equipment kind.
constexpr int16_t kCannotWear = 0;
constexpr int16_t kOneHand = 1;
constexpr int16_t kWorn = 2;
constexpr int16_t kTwoHands = -1;

int16_t EquipSlotClass(int16_t kind, int16_t charId);

// Puts the item on and adds its bonuses. Returns 0 when it was placed, else
// the message to show: 6 (this hero cannot wear it) or 7 (no free place).
int16_t EquipItem(HeroRecord& hero, int16_t id);

// The three equipment fields of a slot; a chosen item goes back into the
// backpack (file written at once), unless the backpack is full (message 3).
void WeaponsList(int16_t slot, HeroTable& table);

}  // namespace menu
