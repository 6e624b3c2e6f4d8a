// The input scripts the soak plays each program with. Every script ends
// with a stop line, so that no run can wait for a key for ever.
#pragma once
#include <random>
#include <string>

namespace soak {

// A random walk of `steps` short arrow presses, one a step; every few
// steps Enter then Escape, which close a message a step or a look opened
// (or open the field menu and close it again), and now and then Delete, to
// look at the cell ahead: signs, people and chests.
std::string WalkScript(std::mt19937& random, int steps);

// Enter once a second: Fight in the fight-or-flee box, Attack, the first
// enemy, past every message, HP at a level-up. A boss battle gets longer.
std::string BattleScript(int heroes, bool boss);

// Enter and Escape in turn: every page confirmed, every question and shop
// answered or left.
std::string SceneScript();

}  // namespace soak
