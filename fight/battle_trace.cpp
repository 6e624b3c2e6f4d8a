/*
 * Builds the battle's trace lines and hands each to tudo::Trace. Only the command line reads the
 * battle state, and nothing here changes it.
 */
#include "fight/battle_trace.h"

#include <string>

#include "fight/battle.h"
#include "tudo/programs.h"

namespace fight {

void TraceCommandBox(int16_t hero) {
    std::string line = "battle command " + std::to_string(hero) + " heroes";
    for (int16_t h = 1; h <= 5; ++h) {
        const menu::HeroRecord& r = state.heroStats.slot[h];
        // Any state but 0 counts as present, so a knocked-out hero (-1) still shows his real
        // maxima, while whatever record an empty slot holds is hidden behind zeros.
        const bool here = state.heroState[h] != 0;
        line += " " + std::to_string(here ? r.hp : 0) + "/" + std::to_string(here ? r.hpMax : 0) + "/" +
                std::to_string(here ? r.mp : 0) + "/" + std::to_string(here ? r.mpMax : 0);
    }
    line += " enemies";
    for (int16_t e = 1; e <= 5; ++e) line += " " + std::to_string(state.enemyState[e] == kFighting ? state.enemyStats[e].hp : 0);
    tudo::Trace(line);
}

void TraceFightOrFlee() { tudo::Trace("battle choice"); }

void TraceLevelUp(int16_t hero) { tudo::Trace("battle levelup " + std::to_string(hero)); }

void TraceBattleEnd(const char* outcome) { tudo::Trace(std::string("battle end ") + outcome); }

}  // namespace fight
