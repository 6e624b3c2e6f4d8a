#include "roam/encounters.h"

#include "roam/roam_state.h"
#include "tudo/random.h"

namespace roam {

// The chance of a battle is 1 in encounterRange and rises while the party
// keeps walking.
int16_t RollEncounter() {
    if (state.encounterRange == 0 || state.lastStepDir == 0) return 0;
    int16_t roll = tudo::RandomInt(state.encounterRange);
    if (state.encounterRange > 10) state.encounterRange -= 3;
    return roll;
}

}  // namespace roam
