// main: the program the player starts. It checks the machine, sets up the
// screen and becomes the dispatcher of the game's programs.
#include "launcher/new_game.h"
#include "launcher/start_up.h"
#include "menu/widget_state.h"
#include "tudo/programs.h"

namespace launcher {

int LauncherMain(int, char**) {
    menu::state.launcherWidgets = true;
    if (!CheckFreeMemory()) return 1;
    SetUpScreen();
    // A program that failed has said so; the launcher ends with an error
    // too, leaving the game's files for the player to look at or play on.
    return PlayWithoutTitle().Failed() ? 1 : 0;
}

}  // namespace launcher

int main(int argc, char** argv) { return tudo::RunGameProgram("main", argc, argv, launcher::LauncherMain); }
