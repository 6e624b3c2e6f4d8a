// A session of the game's programs that stops at the "ask" lines of its
// input script: the launcher runs headless in a game directory with a
// script, a seed and a trace, and at every ask the caller is shown the
// trace lines written since the ask before and may add lines to the script
// (events at or after the ask's time) before the session goes on. Without
// `driven` the script's asks do nothing and the session simply runs.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace playthrough {

struct AskingRun {
    std::string program;  // the launcher
    std::string workDir;  // the game directory it runs in
    std::string script;   // MORVANE_SCRIPT, an absolute path
    std::string trace;    // MORVANE_TRACE, an absolute path
    std::string seed;     // MORVANE_SEED
    bool driven = true;   // MORVANE_DRIVER: stop at the asks
};

// A trace line: its machine time and its event.
struct TraceLine {
    uint64_t ms = 0;
    std::string event;
};

// Called at each ask with its time and the new trace lines; returns the
// text to append to the script (complete lines, maybe none).
using AskHandler = std::function<std::string(uint64_t askMs, const std::vector<TraceLine>& fresh)>;

// Runs the session to its end and returns the launcher's exit status;
// `after` gets the trace lines written after the last ask.
int RunAsking(const AskingRun& run, const AskHandler& handler, std::vector<TraceLine>* after = nullptr);

}  // namespace playthrough
