/*
 * Runs a program's body between starting and stopping the machine, and turns its end into an exit
 * status: the body's result, 1 after a FatalError, or the status a SessionEnd carries.
 */
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "tudo/fatal.h"
#include "tudo/keyboard.h"
#include "tudo/platform/machine.h"
#include "tudo/programs.h"
#include "tudo/random.h"
#include "tudo/video.h"

namespace tudo {
namespace {

void SeedFromEnvironmentOrClock() {
    const char* seed = std::getenv("MORVANE_SEED");
    // An empty MORVANE_SEED counts as unset, and text without a leading number seeds 0.
    if (seed && *seed) {
        SeedRandom(uint32_t(std::strtoul(seed, nullptr, 10)));
        return;
    }
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    SeedRandom(uint32_t(ts.tv_sec * 1000003u ^ ts.tv_nsec));
}

// What every way out of a program leaves behind: no keyboard handler and,
// after a failure, a blank screen with the default colours.
void PutMachineBack(bool afterFailure) {
    // An exception let out of here would leave RunGameProgram from inside its handlers, skipping
    // StopMachine and losing the status.
    try {
        RemoveKeyboard();
        if (afterFailure) {
            ClearScreen();
            RestoreDefaultPalette();
        }
    } catch (...) {
    }
}

}  // namespace

int RunGameProgram(const char* name, int argc, char** argv, int (*body)(int, char**)) {
    int status;
    try {
        platform::StartMachine(name);
        // Seeded only after the machine starts, since making the machine for a recorded session
        // can set MORVANE_SEED.
        SeedFromEnvironmentOrClock();
        status = body(argc, argv);
        PutMachineBack(false);
    } catch (const FatalError& e) {
        std::fprintf(stderr, "%s: %s\n", name, e.what());
        try {
            Trace(std::string("fatal ") + e.what());
        } catch (...) {
        }
        PutMachineBack(true);
        status = 1;
    } catch (const SessionEnd& end) {
        PutMachineBack(false);
        status = end.status;
    }
    try {
        platform::StopMachine();
    } catch (...) {
    }
    return status;
}

}  // namespace tudo
