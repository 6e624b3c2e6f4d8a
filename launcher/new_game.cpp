#include "launcher/new_game.h"

#include <cstdio>

#include "launcher/dispatch.h"
#include "menu/mode_file.h"
#include "tudo/files.h"
#include "tudo/programs.h"
#include "tudo/video.h"

namespace launcher {

void StartNewGame() {
    if (tudo::RunProgram({childPrograms.save, "L0"}) == tudo::kProgramCannotStart)
        std::fprintf(stderr, "main: cannot start %s\n", childPrograms.save.c_str());
    tudo::MakeFolder("current");
    menu::WriteModeWord("\"hist\"", 0);
    DispatchLoop();
}

void PlayWithoutTitle() {
    StartNewGame();
    tudo::FadeToBlack();
    tudo::ClearScreen();
    tudo::RestoreDefaultPalette();
}

}  // namespace launcher
