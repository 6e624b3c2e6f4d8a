#include "roam/play_trace.h"

#include <string>

#include "menu/formats/field_reader.h"
#include "roam/roam_state.h"
#include "tudo/programs.h"

namespace roam {

void TraceStandingStill() {
    const std::string line = "roam at " + menu::StripTrailingBlanks(state.mainState.mapName) + " " +
                             std::to_string(state.mainState.posX) + " " + std::to_string(state.mainState.posY) + " " +
                             std::to_string(state.facing);
    if (line == state.standingTraced) return;
    state.standingTraced = line;
    tudo::Trace(line);
}

void ForgetStanding() { state.standingTraced.clear(); }

void TraceMessage(int16_t message) { tudo::Trace("roam message " + std::to_string(message)); }

void TraceChest(int16_t chest) { tudo::Trace("roam chest " + std::to_string(chest)); }

}  // namespace roam
