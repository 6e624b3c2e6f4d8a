// The two ends of a battle that the turn cycle finds: victory, with its
// experience, gold and level-ups, and defeat, which ends the adventure.
#pragma once
#include <cstdint>

#include "menu/formats/hero_table.h"

namespace fight {

// The heroes still standing, counting from five down; at least 1.
int16_t LivingHeroes();
// total / living to the nearest whole number, halves to the even one; at
// least 1.
int32_t ExperienceShare(int32_t total, int16_t living);
// The bonus points for reaching `level`.
int16_t BonusPointsFor(int16_t level);
// One bonus point spent on choice 1..6 (HP, MP, strength, agility,
// dexterity, intelligence).
void ApplyBonus(menu::HeroRecord& hero, int16_t choice);
// Whether the hero has earned the next level: one level per victory at
// most, none past 100.
bool ReadyToLevel(int16_t level, int32_t experience);

// Shares the experience into heroExp (read from and written to the file)
// and the gold into the purse; returns the battle's total experience.
int32_t AwardExperienceAndGold();

void LevelUpAll();
void BossReward(int16_t boss);

[[noreturn]] void WinBattle();
[[noreturn]] void LoseBattle();

}  // namespace fight
