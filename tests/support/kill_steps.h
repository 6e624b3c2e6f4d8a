// Kill tests of a program's way out: the program is stopped dead (SIGKILL)
// after its first, second, ... file operation of its change to current\,
// each time from the same files, until it gets through; after each stop the
// next program's start, itself stopped at every step of carrying out a
// journal left behind (or of any clean-up at all), must leave current\ all
// as before the change or all as after it.
#pragma once
#include <functional>
#include <map>
#include <string>

#include "tests/support/game_dir.h"
#include "tests/support/run_program.h"

namespace testing_support {

// Every entry of current\ by name, dot names too, with its bytes.
using FolderFiles = std::map<std::string, std::string>;
FolderFiles CurrentFiles(const GameDir& dir);
// Makes current\ hold exactly these files.
void SetCurrentFiles(const GameDir& dir, const FolderFiles& files);

// The status of a run killed by SIGKILL.
constexpr int kKilledStatus = 128 + 9;

// The two hooks that stop a program dead at its k-th step: after each
// file operation of the game's (a file written, renamed, deleted, or taken
// into a change in memory), or before each system call of the host's file
// writing (each open, write, sync, close, rename and removal).
constexpr const char* kOperationHook = "MORVANE_KILL_AT_STEP";
constexpr const char* kSystemCallHook = "MORVANE_KILL_AT_FILE_STEP";

struct KillTally {
    int kills = 0;          // the program's runs stopped on their way out
    int startKills = 0;     // the next program's starts stopped in their clean-up
    int allOld = 0;         // kills after which current\ was as before
    int allNew = 0;         // kills after which it was as after
    int mixed = 0;          // kills after which it was neither: each a failure
    int steps = 0;          // the file operations of the way out
};

// `run` stopped at its step-th step by the hook; step 0 runs it whole.
ChildResult RunKilledAt(ChildRun run, int step, const char* hook = kOperationHook);

// The loop above, for a program whose whole run turns `before` into
// `after`. `afterOld` is called after each kill that left current\ as
// before, with current\ so, to go on as the game would. With everyCleanUp
// the next start is stopped also while it deletes staged files that no
// journal names.
KillTally KillAtEveryStep(const GameDir& dir, const ChildRun& run, const FolderFiles& before,
                          const FolderFiles& after, const std::function<void()>& afterOld = {},
                          bool everyCleanUp = false, const char* hook = kOperationHook);

// The figures of a tally in one line, for the test's output.
std::string DescribeTally(const KillTally& tally);

}  // namespace testing_support
