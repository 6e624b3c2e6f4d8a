// What happens on a map besides walking: looking at the cell in front,
// standing on a trigger or an exit, and the two things the item menu asks
// of the map (an item's effect, an item put into an empty chest).
#pragma once
#include <cstdint>

namespace roam {

// A sign, a person or a chest at (x, y); anything else shows message 1.
void LookAt(int16_t x, int16_t y);

// The message person p says at the story stage; 0 for a person outside 0..12.
int16_t PersonMessage(int16_t p, int16_t stage);
void PersonTalk(int16_t p);

// Story triggers, then exits, of the leader's cell. An exit gives its
// landing cell in landX, landY.
void WalkOnTriggers(int16_t& landX, int16_t& landY);

// The effect of an item the player used on party slot `slot`: healing, or
// travel, which saves and ends the program.
void FieldItemEffect(int16_t code, int16_t slot);

// Puts the item into the empty chest the leader faces; stored is 1 when it did.
void StoreInChest(int16_t item, int16_t& stored);

}  // namespace roam
