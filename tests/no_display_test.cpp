// The real launcher started in window mode where no display answers: it
// says so, says how to run without one, and ends; it never waits unseen.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "tests/support/game_dir.h"
#include "tests/support/run_program.h"

namespace {

TEST(NoDisplay, TheLauncherSaysSoAndEndsWithAFailure) {
    // A machine whose console has a display device of its own opens it.
    if (access("/dev/dri/card0", R_OK | W_OK) == 0) GTEST_SKIP() << "a display device is at hand";
    testing_support::GameDir dir;
    testing_support::ChildRun run;
    // The timeout stands for a player who gives up: status 124 if it hangs.
    run.args = {"env",  "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "SDL_VIDEODRIVER", "timeout", "-s", "KILL",
                "20", testing_support::GameBin() + "/main"};
    run.folder = "/usr/bin";
    run.workDir = dir.path();
    run.env = {{"MORVANE_VIDEO", "window"}};
    run.captureErrors = true;
    testing_support::ChildResult result = testing_support::RunChild(run);
    EXPECT_EQ(result.status, 1) << result.errors;
    EXPECT_NE(result.errors.find("main: no display found (DISPLAY and WAYLAND_DISPLAY are not set)"), std::string::npos)
        << result.errors;
    EXPECT_NE(result.errors.find("MORVANE_VIDEO=headless"), std::string::npos) << result.errors;
}

}  // namespace
