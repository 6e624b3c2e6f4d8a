#include "roam/play_trace.h"

#include <string>

#include "menu/formats/field_reader.h"
#include "roam/roam_state.h"
#include "tudo/programs.h"

namespace roam {

// Called at every retrace while the party stands: the line is only made
// when the place or the facing differs from the one last traced.
void TraceStandingStill() {
    auto& last = state.standingTraced;
    const auto& here = state.mainState;
    if (last.traced && last.x == here.posX && last.y == here.posY && last.facing == state.facing &&
        last.map == here.mapName)
        return;
    last = {true, here.mapName, here.posX, here.posY, state.facing};
    tudo::Trace("roam at " + menu::StripTrailingBlanks(here.mapName) + " " + std::to_string(here.posX) + " " +
                std::to_string(here.posY) + " " + std::to_string(state.facing));
}

void ForgetStanding() { state.standingTraced.traced = false; }

void TraceMessage(int16_t message) { tudo::Trace("roam message " + std::to_string(message)); }

void TraceChest(int16_t chest) { tudo::Trace("roam chest " + std::to_string(chest)); }

}  // namespace roam
