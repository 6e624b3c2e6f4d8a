// Hits, damage and the animations of the plain attacks of both sides.
#pragma once
#include <cstdint>

#include "fight/battle.h"

namespace fight {

// Below 0 the blow misses.
int16_t HitMargin(int16_t accuracy, int16_t evasion);
int16_t HeroHitMargin(const menu::HeroRecord& hero, const MonsterRecord& enemy);
int16_t EnemyHitMargin(const MonsterRecord& enemy, const menu::HeroRecord& hero);

// Every damage is at least 1. A guarding hero's agility takes a second
// share off an enemy's blow or spell.
int16_t HeroAttackDamage(const menu::HeroRecord& hero, const MonsterRecord& enemy);
int16_t EnemyAttackDamage(const MonsterRecord& enemy, const menu::HeroRecord& hero, bool guarding);
int16_t EnemySpellDamage(const MonsterRecord& enemy, const menu::HeroRecord& hero, bool guarding);
// An enemy that shrugs the spell's element off takes exactly 1.
int16_t AttackSpellDamage(const menu::HeroRecord& hero, const MonsterRecord& enemy, int16_t offset, int16_t element);

// A pause of n: the battle speed's share of ticks plus n.
void Pause(int16_t n);
void ShowNumber(int32_t value, int16_t x, int16_t y, int16_t colour1, int16_t colour2, int16_t colour3);

void SlashAnimation(int16_t target, int16_t shape, bool hit);
// The plain attack of hero `hero`; `target` is ignored by the patterns that
// strike every enemy (-1, -2).
void HeroAttack(int16_t hero, int16_t target);
void EnemyAttack(int16_t enemy, int16_t hero);
void EnemySpell(int16_t enemy, int16_t hero);

}  // namespace fight
