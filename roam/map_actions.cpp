// The item screen's two requests of the map, answered by the map events.
#include "menu/map_actions.h"

#include "roam/events.h"

namespace menu {

void UseItemOnMap(int16_t id, int16_t slot) { roam::FieldItemEffect(id, slot); }

int16_t OfferToChest(int16_t id) {
    int16_t stored = 0;
    roam::StoreInChest(id, stored);
    return stored;
}

}  // namespace menu
