// How the playthrough fights: the careful tactic of the battle simulator
// (tests/tools/battle_sim.cpp), played on the party as the state files
// hold it. At each command box: a hero with a healing spell and its MP
// heals a hero below half HP (the weakest; "Heal All" when two are low or
// it is the only heal); a hero with an attack spell and MP to spare
// (beyond a heal kept back) casts the strongest one the target does not
// shrug off on the weakest enemy, when it beats a blow; everyone else
// attacks the weakest enemy.
#pragma once
#include <string>
#include <vector>

#include "tests/support/driver.h"

namespace playthrough {

// A "battle command ..." trace line, read by testing_support::ReadBattleCommand.
using CommandBox = testing_support::BattleCommand;

struct BattleKnowledge {
    std::vector<long> cost = std::vector<long>(41, 0);      // by spell id
    std::vector<long> immune = std::vector<long>(30, 0);    // by species: the element shrugged off
    std::vector<long> defense = std::vector<long>(30, 0);   // by species
    std::vector<long> kinds = std::vector<long>(200, 0);    // by item
    // Of the battle at hand, by party slot and enemy position.
    std::vector<int> spells[6];
    bool sweeps[6] = {};
    int attack[6] = {}, intelligence[6] = {};
    int immuneAt[6] = {};
    double enemyDefense[6] = {};
};

// The spell costs, the species and the item kinds of content/.
BattleKnowledge ReadBattleKnowledge(const std::string& sourceDir);
// The party and the enemies of the battle that begins: the party of the
// game directory's current\, the boss's species (boss 1 or 2) or else the
// mean defence of the map's species.
void KnowBattle(BattleKnowledge& k, const std::string& gameDir, int boss);

// The keys that answer the command box, in order, 600 ms apart.
std::vector<int> CarefulKeys(const BattleKnowledge& k, const CommandBox& box);

}  // namespace playthrough
