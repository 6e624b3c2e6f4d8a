#include "launcher/dispatch.h"

#include <cstdio>

#include "menu/mode_file.h"
#include "menu/state_files.h"
#include "tudo/files.h"
#include "tudo/keyboard.h"
#include "tudo/programs.h"

namespace launcher {

ChildPrograms childPrograms;

DispatchEnd DispatchLoop() {
    for (;;) {
        // Keys typed at a child that ended must not reach the next one.
        tudo::RemoveKeyboard();
        tudo::DrainTypedKeys();
        if (!tudo::FileExists(menu::kMainStateFile) || !tudo::FileExists(menu::kModeFile)) return DispatchEnd::NoGame;
        std::string modeWord = menu::ReadModeWord();
        // Exact comparisons: "Camp" is an unknown word and explores like any
        // other, as does an empty file.
        std::string program;
        if (modeWord == "camp") {
            program = childPrograms.explore;
        } else if (modeWord == "combat" || modeWord == "boss") {
            program = childPrograms.battle;
        } else if (modeWord == "quit") {
            tudo::DeleteFile(menu::kModeFile);
            return DispatchEnd::Quit;
        } else if (modeWord == "hist") {
            program = childPrograms.story;
        } else {
            program = childPrograms.explore;
        }
        // A program that is not there would leave the word as it was and be
        // asked for again without end.
        if (tudo::RunProgram({program}) == tudo::kProgramCannotStart) {
            std::fprintf(stderr, "main: cannot start %s; back to the title\n", program.c_str());
            tudo::Trace("cannot start " + program);
            return DispatchEnd::ChildMissing;
        }
    }
}

}  // namespace launcher
