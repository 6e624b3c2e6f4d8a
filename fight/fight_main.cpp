// fight: one battle against the group the map or the story calls for, from
// set-up to victory, defeat or flight.
#include <cstdio>

#include "fight/battle.h"
#include "fight/setup.h"
#include "fight/turns.h"
#include "menu/formats/state_files.h"
#include "tudo/files.h"
#include "tudo/programs.h"
#include "tudo/video.h"

namespace {

int FightMain(int, char**) {
    if (!tudo::FileExists(menu::kMainStateFile)) {
        tudo::ClearScreen();
        std::printf("Type 'MORVAN' to play Morvane.\n\n");
        return 0;
    }
    try {
        fight::StartBattle();
        // A battle can be fled before anyone acts.
        fight::TryFlee();
        fight::RunTurnCycle();
    } catch (const fight::ProgramEnd&) {
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return tudo::RunGameProgram("fight", argc, argv, FightMain); }
