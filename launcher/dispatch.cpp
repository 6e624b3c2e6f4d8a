#include "launcher/dispatch.h"

#include <cstdio>

#include "launcher/launcher_state.h"
#include "menu/formats/mode_file.h"
#include "menu/formats/state_files.h"
#include "tudo/files.h"
#include "tudo/journal.h"
#include "tudo/keyboard.h"

namespace launcher {

namespace {

// What the player knows each program as.
struct Program {
    std::string name;
    const char* what;
};

// Told on standard error; the program's own message, if any, is just above.
DispatchResult ChildFailure(const Program& program, const tudo::ChildEnd& child) {
    const bool missing = child.signal == 0 && child.status == tudo::kProgramCannotStart;
    std::fprintf(stderr, "main: the %s (%s) %s. The game stops here; current\\ and savegame\\ are left as they were.\n",
                 program.what, program.name.c_str(), tudo::DescribeChildEnd(child).c_str());
    tudo::Trace("dispatch stops: " + program.name + " " + tudo::DescribeChildEnd(child));
    return {missing ? DispatchEnd::ChildMissing : DispatchEnd::ChildFailed, program.name, child};
}

}  // namespace

DispatchResult DispatchLoop() {
    for (;;) {
        // Keys typed at a child that ended must not reach the next one.
        tudo::RemoveKeyboard();
        tudo::DrainTypedKeys();
        // A child stopped on its way out leaves its change to be finished.
        tudo::FinishInterruptedChange();
        if (!tudo::FileExists(menu::kMainStateFile) || !tudo::FileExists(menu::kModeFile))
            return {DispatchEnd::NoGame, "", {}};
        std::string modeWord = menu::ReadModeWord();
        // Exact comparisons: "camp" explores, and so does every word not in
        // the table ("Camp", an empty file).
        Program program{state.childPrograms.explore, "exploration program"};
        if (modeWord == menu::kCombatWord || modeWord == menu::kBossWord) {
            program = {state.childPrograms.battle, "battle program"};
        } else if (modeWord == menu::kQuitWord) {
            tudo::DeleteFile(menu::kModeFile);
            return {DispatchEnd::Quit, "", {}};
        } else if (modeWord == menu::kHistWord) {
            program = {state.childPrograms.story, "story program"};
        }
        // A program that failed, or one that is not there, leaves the word as
        // it was and would be asked for again without end.
        const tudo::ChildEnd child = tudo::RunChildProgram({program.name});
        if (child.status != 0 || child.signal != 0) return ChildFailure(program, child);
    }
}

bool RunForTitle(const std::vector<std::string>& args, const char* what, DispatchResult& failure) {
    const tudo::ChildEnd child = tudo::RunChildProgram(args);
    if (child.status == 0 && child.signal == 0) return true;
    failure = ChildFailure({args.front(), what}, child);
    return false;
}

}  // namespace launcher
