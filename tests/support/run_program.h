// Runs one of the game's programs, or one of the tests' helper programs, as
// a child and waits for it. The child always starts a session of its own,
// headless unless the run names MORVANE_VIDEO: it never attaches to the
// test's machine, and of the variables that steer a session it sees only
// those the run names.
#pragma once
#include <sys/resource.h>

#include <string>
#include <utility>
#include <vector>

namespace testing_support {

struct ChildRun {
    std::vector<std::string> args{};  // args[0] is the program's name in `folder`
    std::string folder{};             // GameBin() or TestBin()
    // MORVANE_SCRIPT, MORVANE_TRACE, MORVANE_SEED and BLASTER are unset
    // unless given here.
    std::vector<std::pair<std::string, std::string>> env{};
    std::string workDir{};  // empty: the test's current directory
    // Above 0, no file may grow past this many bytes: with killAtLimit the
    // child is killed there, as by a power cut; without, the write fails as
    // on a full disk.
    rlim_t fileLimit = 0;
    bool killAtLimit = false;
    bool captureErrors = false;  // collect what the child writes to stderr
    bool captureOutput = false;  // collect what the child writes to stdout
};

struct ChildResult {
    int status = -1;     // exit status, or 128 + signal
    std::string errors;  // stderr, when captured
    std::string output;  // stdout, when captured
};

// A child that cannot be started is a test failure naming the program.
ChildResult RunChild(const ChildRun& run);

std::string GameBin();  // the game's programs: MORVANE_BIN
std::string TestBin();  // the tests' helper programs: MORVANE_TEST_BIN

}  // namespace testing_support
