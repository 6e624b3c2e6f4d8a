// The two things the item screen asks of the map the party stands on: the
// effect of a used item, and an empty chest in front to take a dropped one.
// The exploration program points them at its map events (in
// menu::state.mapActions) before it opens the item screen. They are set at
// run time rather than linked by name, so that the programs and tests
// without a map link the menu library as it is.
#pragma once
#include <cstdint>

namespace menu {

// Until a map is set, a used item does nothing and no chest takes anything.
void NoItemEffect(int16_t id, int16_t slot);
void NoChest(int16_t id, int16_t& stored);

struct MapActions {
    // The effect of a used item (already out of the backpack) on a slot;
    // the travel items end the program.
    void (*useItem)(int16_t id, int16_t slot) = NoItemEffect;
    // stored := 1 when the empty chest the leader faces took the item.
    void (*storeInChest)(int16_t id, int16_t& stored) = NoChest;
};

}  // namespace menu
