// Child processes: started from an argument vector (never through a shell)
// and waited for.
#pragma once
#include <string>
#include <vector>

namespace tudo::platform {

// The status of a child whose program could not be started at all (its
// file is missing or cannot be run), as a shell reports it.
constexpr int kCannotStartStatus = 127;

struct ChildExit {
    int status = kCannotStartStatus;  // 128 + the signal when a signal ended it
    int signal = 0;                   // 0 when it ended by itself
};

// The folder of the running executable; false when the system cannot say.
bool ExecutableFolder(std::string& folder);

// Runs the program at `path` with `args` (args[0] is its name) and waits
// for it. `stopNow` is asked every 10 ms while it runs; once it answers
// true the child is killed. A child never outlives the process that started
// it. False, with the reason, when no process could be made.
bool RunHostProgram(const std::string& path, const std::vector<std::string>& args, bool (*stopNow)(),
                    ChildExit& end, std::string& why);

// The system's name of a signal ("Terminated"); empty when it has none.
std::string SignalName(int signal);

}  // namespace tudo::platform
