#include <cstdio>
#include <cstdlib>
#include <string>

#include "tudo/fatal.h"
#include "tudo/files.h"
#include "tudo/journal.h"
#include "tudo/keyboard.h"
#include "tudo/platform/error_box.h"
#include "tudo/platform/failure.h"
#include "tudo/platform/host_clock.h"
#include "tudo/platform/host_folders.h"
#include "tudo/platform/machine.h"
#include "tudo/platform/session.h"
#include "tudo/programs.h"
#include "tudo/random.h"
#include "tudo/video.h"

namespace tudo {
namespace {

void SeedFromEnvironmentOrClock() {
    const char* seed = std::getenv("MORVANE_SEED");
    if (seed && *seed) {
        SeedRandom(uint32_t(std::strtoul(seed, nullptr, 10)));
        return;
    }
    platform::WallClock now = platform::HostWallClock();
    SeedRandom(uint32_t(now.seconds * 1000003u ^ now.nanoseconds));
}

// What every way out of a program leaves behind: no keyboard handler and,
// after a failure, a blank screen with the default colours.
void PutMachineBack(bool afterFailure) {
    try {
        RemoveKeyboard();
        if (afterFailure) {
            ClearScreen();
            RestoreDefaultPalette();
        }
    } catch (...) {
    }
}

// A damaged file and a failure of the platform end a program alike; in
// window mode the player is shown it once the window is closed.
std::string shownAtEnd;

// An installed game's message says where its two folders are, so that the
// file it names can be found.
std::string WithGameFolders(const std::string& message) {
    const std::string& data = platform::DataFolder();
    if (data.empty() || message.find(data) != std::string::npos) return message;
    const std::string mine = platform::WorkingFolder();
    if (message.find(mine) != std::string::npos) return message;
    return message + " (the game's data is in " + data + ", the player's files in " + mine + ")";
}

int Failed(const char* name, const char* what) {
    const std::string text = WithGameFolders(what);
    const char* message = text.c_str();
    std::fprintf(stderr, "%s: %s\n", name, message);
    shownAtEnd = std::string(name) + ": " + message;
    try {
        Trace(std::string("fatal ") + message);
    } catch (...) {
    }
    PutMachineBack(true);
    return 1;
}

}  // namespace

int RunGameProgram(const char* name, int argc, char** argv, int (*body)(int, char**)) {
    int status;
    try {
        // A size limit fails a write instead of ending the program; and
        // once the program has the game directory, what a program killed
        // in the middle of a replace left there goes.
        IgnoreFileSizeSignal();
        platform::StartMachine();
        RemoveLeftoverTemporaryFiles();
        // A change to current\ that a stopped program left half done.
        FinishInterruptedChange();
        SeedFromEnvironmentOrClock();
        status = body(argc, argv);
        // A way out that ended without putting its change in place.
        CommitChange();
        PutMachineBack(false);
    } catch (const FatalError& e) {
        status = Failed(name, e.what());
    } catch (const platform::Failure& e) {
        status = Failed(name, e.what());
    } catch (const SessionEnd& end) {
        PutMachineBack(false);
        status = end.status;
    }
    try {
        platform::StopMachine();
        if (!shownAtEnd.empty()) platform::ShowErrorBox(shownAtEnd);
    } catch (...) {
    }
    return status;
}

}  // namespace tudo
