/*
 * Default actions that let the item screen call both pointers without a null test.
 */
#include "menu/map_actions.h"

namespace menu {

void NoItemEffect(int16_t, int16_t) {}

void NoChest(int16_t, int16_t& stored) { stored = 0; }

}  // namespace menu
