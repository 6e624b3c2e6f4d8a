// Casting outside battle: the caster's field spell list, the cost in magic
// points, a target where the spell needs one, and the effect.
#pragma once
#include <cstdint>

#include "menu/formats/hero_table.h"

namespace menu {

// Whether the spell asks for a target, and the rate its sound plays at
// (0: the spell has no effect and no sound).
bool SpellTakesTarget(int16_t id);
int32_t SpellSoundRate(int16_t id);

// The effect of field spell `id` cast by slot `caster` on slot `target`
// (ignored by the spells without a target). `cost` is the spell's cost.
void ApplyFieldSpell(int16_t id, int16_t caster, int16_t target, int16_t cost, HeroTable& table,
                     int16_t& encounterRange);

// The field spell screen of a member who is not down. It changes the table
// and the map's encounter range; the field menu writes the table later.
void CastFieldSpell(int16_t slot, HeroTable& table, int16_t& encounterRange);

}  // namespace menu
