// The turn cycle: every actor once in a fresh random order, the checks for
// the end of the battle between turns, and the two kinds of turn.
#pragma once
#include <cstdint>

namespace fight {

// Negative HP becomes 0, and a side member at 0 is down.
void ClampStates();
// Every enemy position at HP 0, empty ones included.
bool AllEnemiesDown();
bool NoHeroStanding();
// Draws the next actor of the cycle (1..10), starting a new cycle when all
// have had their turn, and marks it.
int16_t NextActor();

enum class FlightResult { FightOn, Failed };
// The fight-or-flee box and the flight rule. A successful flight ends the
// program; a failed one uses up the heroes' turns of this cycle.
FlightResult TryFlee();

void HeroTurn(int16_t hero);
void EnemyTurn(int16_t enemy);
// A hero the enemy may strike: fighting or guarding.
int16_t EnemyTarget();

// Never returns: the battle ends in victory, defeat or flight.
[[noreturn]] void RunTurnCycle();

}  // namespace fight
