// Child programs and the session's entry point.
#pragma once
#include <string>
#include <vector>

#include "tudo/platform/spawn.h"

namespace tudo {

// The status RunProgram returns for a program that could not be started at
// all (its file is missing or cannot be run), as a shell reports it.
constexpr int kProgramCannotStart = platform::kCannotStartStatus;

// How a child program ended.
struct ChildEnd {
    int status = 0;  // its exit status; 128 + the signal when a signal ended it
    int signal = 0;  // the signal that ended it; 0 when it ended by itself
};

// Runs a game program found next to the running executable, from an argument
// vector (never through a shell), and waits for it. args[0] is the program's
// name ("roam", "savegame").
ChildEnd RunChildProgram(const std::vector<std::string>& args);
// The same, for callers that need only the status.
int RunProgram(const std::vector<std::string>& args);

// The end of a child in a player's words: "ended with error status 1",
// "was stopped by signal 15 (Terminated)", "could not be started".
std::string DescribeChildEnd(const ChildEnd& end);

// Every program's main: attaches to the session's machine (or makes one,
// locking the game folder: session.h), seeds the random generator, runs
// `body`, and turns a FatalError into a
// message, a trace line, a restored machine and exit status 1 (so does a
// failure of the platform below; in window mode a message box shows it
// too), and the end of the session into its status.
int RunGameProgram(const char* name, int argc, char** argv, int (*body)(int argc, char** argv));

// In window mode a message box tells the player `message` and waits for
// OK; headless, nothing (standard error and the trace tell it there).
void ShowErrorToPlayer(const std::string& message);

// One line for MORVANE_TRACE, stamped with the machine time.
void Trace(const std::string& event);

}  // namespace tudo
