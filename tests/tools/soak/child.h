// One of the game's programs run for the soak and waited for with wait4,
// so that its own peak memory comes back with its end. The children are
// started by soak_spawner, a small program the soak starts first, so that
// the soak's own memory never counts into theirs.
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace soak {

struct ChildRun {
    std::string program;            // the program's path
    std::vector<std::string> args;  // args[0] is its name
    std::string workDir;            // the game directory it plays in
    // MORVANE_SCRIPT, MORVANE_TRACE, MORVANE_SEED and the like; every other
    // variable that steers a session is unset, and the video is headless.
    std::vector<std::pair<std::string, std::string>> env;
    std::string output;             // standard output and error go here
    int timeoutSeconds = 120;       // then it is killed and counts as hung
};

struct ChildEnd {
    int status = -1;      // exit status; -1 when it never ran or was killed
    int signal = 0;       // the signal that ended it, 0 for none
    bool hung = false;    // killed by the soak after timeoutSeconds
    long peakKb = 0;      // its peak resident memory (ru_maxrss)
    double seconds = 0;   // wall time
};

// Starts the spawner at `path`; false when it cannot be started.
bool StartSpawner(const std::string& path);
// Runs the child through the spawner and waits for it.
ChildEnd RunChild(const ChildRun& run);
// Ends the spawner.
void StopSpawner();

}  // namespace soak
