// The two things the item screen asks of the map the party stands on. The
// exploration program defines them from its map events; a program without a
// map never opens the item screen.
#pragma once
#include <cstdint>

namespace menu {

// The effect of a used item (already taken out of the backpack) on party
// slot `slot`: healing, or one of the travel items, which end the program.
void UseItemOnMap(int16_t id, int16_t slot);

// Puts the item into the empty chest the leader faces: 1 when a chest took
// it, 0 when there is none.
int16_t OfferToChest(int16_t id);

}  // namespace menu
