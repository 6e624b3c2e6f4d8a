// The X server ends under the game (the desktop session logs out): the game
// ends at once with status 1 and one line saying why, instead of hanging
// with its folder held.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "tests/support/game_dir.h"
#include "tests/support/own_display.h"
#include "tests/support/run_program.h"

namespace {

TEST(WindowDisplayLost, TheGameEndsSayingSoWhenTheXServerGoes) {
    testing_support::OwnDisplay display;
    if (display.name().empty()) GTEST_SKIP() << display.why();
    testing_support::GameDir dir;
    testing_support::CopyBuiltGame(dir);
    const std::string trace = dir.path() + "/trace.txt";
    testing_support::ChildResult result;
    std::thread session([&] {
        testing_support::ChildRun run;
        run.args = {"env", "-u", "WAYLAND_DISPLAY", "DISPLAY=" + display.name(), "SDL_VIDEODRIVER=x11",
                    "SDL_FRAMEBUFFER_ACCELERATION=0", testing_support::WindowLeakOptions(dir.path()),
                    "SDL_AUDIODRIVER=dummy", "timeout", "-s", "KILL", "60", testing_support::GameBin() + "/main"};
        run.folder = "/usr/bin";
        run.workDir = dir.path();
        run.env = {{"MORVANE_VIDEO", "window"}, {"MORVANE_TRACE", trace}};
        run.captureErrors = true;
        result = testing_support::RunChild(run);
    });
    // The window is up once it has said how it waits.
    const bool shown = testing_support::Eventually([&] {
        const std::string told = dir.Exists("trace.txt") ? dir.Read("trace.txt") : "";
        return told.find(" window wait") != std::string::npos;
    });
    display.Stop();
    session.join();
    ASSERT_TRUE(shown) << result.errors;
    EXPECT_EQ(result.status, 1) << result.errors;
    EXPECT_NE(result.errors.find("morvane: the connection to the display was lost; the game ends\n"),
              std::string::npos)
        << result.errors;
}

}  // namespace
