// From the program's start to the first turn: the enemy group, the monster
// records, the pictures, the party and the battle screen.
#pragma once
#include <cstdint>
#include <string>

#include "fight/battle.h"
#include "menu/formats/map_data.h"

namespace fight {

// Enemies for a party of n: one more than the party at most, five at most.
int16_t EnemyCount(int16_t partySize);
// Fills positions from the middle: 3, then 2, 4, 1 and 5.
void PlaceEnemies(int16_t count);

// Values 233..236 of the map's data file (menu::MapFileBase + ".dat"): the
// three species that live on the map and the background. The values before
// them are read as exploration reads them.
menu::MapMonsters ReadMapMonsters(const std::string& mapName);

// Record `species` (from 1) of "data\edata.dat".
MonsterRecord ReadMonsterRecord(int16_t species);

// Steps of the set-up that pick the group: the number and places of the
// enemies, their species (or the boss table's) and their records. Returns
// the background number and leaves the music of the battle loaded.
int16_t ChooseEnemyGroup();

// "gif\fundo" + n + ".scr", or "gif\fundo1.scr" when there is none.
std::string BackgroundFile(int16_t number);

// Frames 1..5 of the two species of speciesNo, "gif\e" + species + ".en" + frame.
void LoadEnemyPictures();

// The plain attack of a hero from the kinds of the items in the two hands.
int16_t AttackPatternOf(int16_t kind1, int16_t kind2);
// Loads the party, the states (a hero at 0 HP starts knocked out) and the
// attack patterns.
void SetUpHeroes();

int16_t SpeedDelayOf(int16_t speed);

// The whole set-up up to the fade-in of the battle screen.
void StartBattle();

}  // namespace fight
