// main: the program the player starts. It checks the machine, sets up the
// screen, shows the credits and the title, and runs the game the player
// starts or loads through the dispatcher, until the player leaves the menu.
#include "launcher/credits.h"
#include "launcher/start_up.h"
#include "launcher/title_menu.h"
#include "menu/widget_state.h"
#include "tudo/programs.h"

namespace launcher {

int LauncherMain(int, char**) {
    menu::state.launcherWidgets = true;
    if (!CheckFreeMemory()) return 1;
    SetUpScreen();
    ShowCredits();
    RunTitle();
    return 0;
}

}  // namespace launcher

int main(int argc, char** argv) { return tudo::RunGameProgram("main", argc, argv, launcher::LauncherMain); }
