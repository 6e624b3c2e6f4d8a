// The heroes' spells in battle.
#pragma once
#include <cstdint>

namespace fight {

// What became of a cast: the turn is over, or the hero chooses again.
enum class CastResult { TurnOver, ChooseAgain };

// Restores (Int - Int / 5) plus up to Int / 5 - 1 more.
int16_t HealAmount(int16_t intelligence);

// The spell menu of `hero`, the cost, the target and the effect.
CastResult CastSpell(int16_t hero);
// Spell `spell`, already paid for, cast by `hero`. A cancelled target
// refunds `cost`.
CastResult ApplySpell(int16_t hero, int16_t spell, int16_t cost);

}  // namespace fight
