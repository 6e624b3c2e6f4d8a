// Child processes: started from an argument vector (never through a shell)
// and waited for.
#pragma once
#include <cstdint>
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
// for it, asleep until it ends or `wakeFd` (-1 for none) becomes readable.
// `msUntilStop` says how much longer the child may run: -1 for as long as
// it likes (then `wakeFd` is watched for a change of mind), 0 to be killed
// now; it is asked when the wait starts, on each wake and when the time it
// gave has passed. A child never outlives the process that started it.
// False, with the reason, when no process could be made.
bool RunHostProgram(const std::string& path, const std::vector<std::string>& args, int wakeFd,
                    int64_t (*msUntilStop)(), ChildExit& end, std::string& why);

// The system's name of a signal ("Terminated"); empty when it has none.
std::string SignalName(int signal);

}  // namespace tudo::platform
