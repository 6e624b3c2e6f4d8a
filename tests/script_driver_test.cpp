// The script driver across the programs of one session: what the driver
// adds while a child asks reaches the parent once the child has ended.
#include <gtest/gtest.h>

#include "tests/support/driver.h"
#include "tests/support/game_dir.h"
#include "tests/support/run_program.h"

namespace {

using testing_support::DriverTurn;

TEST(ScriptDriver, EventsAddedAtAChildsAskReachTheParentAfterIt) {
    testing_support::GameDir dir;
    testing_support::DriverRun run;
    run.program = testing_support::TestBin() + "/machine_parent";
    run.args = {"machine_parent", "poll"};
    run.workDir = dir.path();
    run.folder = dir.path() + "/drive";
    // The parent's first retrace wait ends at 0 ms, the child's at 14 ms:
    // the ask at 5 ms falls inside the child.
    run.script = "5 ask\n";
    long childStart = -1, childEnd = -1, askMs = -1;
    const auto r = testing_support::Drive(run, [&](DriverTurn& turn) {
        askMs = turn.askMs;
        for (const auto& line : turn.lines)
            if (line.text == "run machine_child poll") childStart = line.ms;
        turn.Press(1, turn.askMs + 500, 200);  // Esc, which only the parent waits for
    });
    for (const auto& line : r.rest)
        if (line.text.rfind("end machine_child", 0) == 0) childEnd = line.ms;
    std::string rest;
    for (const auto& line : r.rest) rest += std::to_string(line.ms) + " " + line.text + "\n";
    ASSERT_EQ(askMs, 5) << r.errors;
    EXPECT_GE(askMs, childStart);
    EXPECT_GT(childEnd, askMs) << rest;
    EXPECT_LT(childEnd, askMs + 500);
    // The child's status, returned by a parent that saw the Esc; a parent
    // blind to it would run past its script and end with status 2.
    EXPECT_EQ(r.status, 7) << r.errors;
}

}  // namespace
