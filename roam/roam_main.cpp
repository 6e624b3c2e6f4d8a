// roam: the party on the map, from the state files, until it leaves for a
// battle, a story scene, another run of roam or the title.
#include <cstdio>

#include "menu/formats/state_files.h"
#include "roam/main_loop.h"
#include "tudo/files.h"
#include "tudo/programs.h"

namespace {

int RoamMain(int, char**) {
    if (!tudo::FileExists(menu::kMainStateFile)) {
        std::printf("Type 'MORVAN' to play Morvane.\n\n");
        return 0;
    }
    try {
        roam::ProgramStart();
        for (;;) roam::MainLoopTurn();
    } catch (const roam::ProgramEnd&) {
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return tudo::RunGameProgram("roam", argc, argv, RoamMain); }
