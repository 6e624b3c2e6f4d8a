// The processes of one driven session, found by what they all carry: the
// driver's folder in MORVANE_DRIVER, which every program of the session
// inherits. A session that left a program behind shows it here.
#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

#include "tests/support/driver.h"
#include "tests/support/game_dir.h"

namespace testing_support {

struct SessionProcess {
    pid_t pid = 0;
    std::string name;  // argv[0] without its folder
};

// Every live process (not a zombie) whose MORVANE_DRIVER is `driverFolder`.
std::vector<SessionProcess> SessionProcesses(const std::string& driverFolder);
// The one named `name`; 0 if there is none.
pid_t SessionProcessNamed(const std::string& driverFolder, const std::string& name);

// Drives the real launcher from its title into a new game, one ask at a
// time: Next(turn) answers each ask and says whether a program the launcher
// started is running at it (then `child` names it, and the turn is left to
// the caller). The run's script starts with kFirstAsks.
struct NewGameUntilChild {
    static constexpr const char* kFirstAsks = "1000 ask\n";
    bool Next(DriverTurn& turn);
    std::string child;
    bool sawTitle = false;
    std::vector<std::string> running;  // programs started and not yet ended
};

// The real launcher played in `dir`, the driver's folder "drive" in it, the
// script starting with kFirstAsks: the run NewGameUntilChild drives.
DriverRun LauncherSession(const GameDir& dir);

}  // namespace testing_support
