// The backpacks stay packed: the items fill places 1..count, a new item goes
// to place count + 1, and one taken out closes the gap behind it.
#pragma once
#include <cstdint>

#include "menu/formats/state_files.h"

namespace menu {

constexpr int16_t kBackpackPlaces = 8;

// Takes place `place` (1..count) out of the list; the items behind it move
// one place forward.
void TakeOutItem(ItemList& bag, int16_t place);
// Puts `id` at place count + 1; the caller has made sure the list is not full.
void PutInItem(ItemList& bag, int16_t id);

// The same on the backpack file of a party slot, written at once.
void TakeFromBackpack(int16_t slot, int16_t place);
void AddToBackpack(int16_t slot, int16_t id);

}  // namespace menu
