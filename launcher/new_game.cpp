/*
 * Lays down a new game's files, then lets DispatchLoop choose programs from them.
 */
#include "launcher/new_game.h"

#include <cstdio>

#include "launcher/dispatch.h"
#include "launcher/launcher_state.h"
#include "menu/formats/mode_file.h"
#include "tudo/files.h"
#include "tudo/programs.h"
#include "tudo/video.h"

namespace launcher {

DispatchResult StartNewGame() {
    // A failed load is not returned; if it leaves no main state file, DispatchLoop answers NoGame.
    if (tudo::RunProgram({state.childPrograms.save, "L0"}) == tudo::kProgramCannotStart)
        std::fprintf(stderr, "main: cannot start %s\n", state.childPrograms.save.c_str());
    tudo::MakeFolder("current");
    menu::WriteModeWord(menu::kQuotedHistWord, 0);
    return DispatchLoop();
}

}  // namespace launcher
