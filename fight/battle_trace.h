// The battle's lines in the session's trace, for a tool that plays the
// battle and reacts to it (the script driver of the tests):
//   battle choice            (the fight-or-flee box opens)
//   battle command SLOT heroes HP/MAXHP/MP/MAXMP x5 enemies HP x5
//   battle levelup SLOT
//   battle end won|lost|fled
// An empty slot shows 0/0/0/0; an enemy down or absent shows HP 0.
#pragma once
#include <cstdint>

namespace fight {

void TraceFightOrFlee();
// The command box is opening for `hero`.
void TraceCommandBox(int16_t hero);
void TraceLevelUp(int16_t hero);
void TraceBattleEnd(const char* outcome);

}  // namespace fight
