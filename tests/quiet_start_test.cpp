// The game in a window on an X server of the test's own, where the sound
// card is missing or its device cannot be opened: one line says the game
// plays in silence, the trace has it, and no audio library adds its own.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tests/support/game_dir.h"
#include "tests/support/own_display.h"
#include "tests/support/run_program.h"

namespace {

TEST(QuietStart, WithoutASoundCardOneLineSaysTheGamePlaysInSilence) {
    testing_support::OwnDisplay display;
    if (display.name().empty()) GTEST_SKIP() << display.why();
    struct Case {
        const char* what;
        const char* driver;  // SDL_AUDIODRIVER
        const char* said;    // what the line gives as the reason
    } cases[] = {
        // ALSA asked for a card that is not there, as on a machine without one.
        {"no card", "alsa", "Couldn't open audio device"},
        {"no sound system at all", "none-such", "not available"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::GameDir dir;
        testing_support::CopyBuiltGame(dir);
        dir.Write("script.txt", "1500 stop\n");
        testing_support::ChildRun run;
        run.args = {"env",
                    "-u",
                    "WAYLAND_DISPLAY",
                    "DISPLAY=" + display.name(),
                    "SDL_VIDEODRIVER=x11",
                    // SDL's own pixels, never Mesa's software OpenGL.
                    "SDL_FRAMEBUFFER_ACCELERATION=0",
                    testing_support::WindowLeakOptions(dir.path()),
                    std::string("SDL_AUDIODRIVER=") + c.driver,
                    "AUDIODEV=hw:97",
                    "timeout",
                    "-s",
                    "KILL",
                    "30",
                    testing_support::GameBin() + "/main"};
        run.folder = "/usr/bin";
        run.workDir = dir.path();
        run.env = {{"MORVANE_VIDEO", "window"},
                   {"MORVANE_SCRIPT", dir.path() + "/script.txt"},
                   {"MORVANE_TRACE", dir.path() + "/trace.txt"}};
        run.captureErrors = true;
        const testing_support::ChildResult result = testing_support::RunChild(run);
        EXPECT_EQ(result.status, 0) << result.errors;
        std::istringstream lines(result.errors);
        std::string line, silent;
        int count = 0;
        while (std::getline(lines, line)) {
            ++count;
            if (line.find("playing in silence") != std::string::npos) silent = line;
        }
        EXPECT_EQ(count, 1) << "standard error:\n" << result.errors;
        EXPECT_EQ(silent.rfind("morvane: no sound card (", 0), 0u) << silent;
        EXPECT_NE(silent.find(c.said), std::string::npos) << silent;
        EXPECT_EQ(result.errors.find("ALSA lib"), std::string::npos) << result.errors;
        const std::string trace = dir.Exists("trace.txt") ? dir.Read("trace.txt") : "";
        EXPECT_NE(trace.find(" sound silent: "), std::string::npos) << trace;
    }
}

}  // namespace
