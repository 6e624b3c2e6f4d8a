// A program that fails under the dispatcher: the real launcher, from its
// title and with stand-ins in place of the programs it runs, stops at the
// first failure instead of starting the program again, says which program
// failed and how, on standard error and on screen, and goes back to the
// title with every save slot as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "launcher/dispatch.h"
#include "launcher/testing.h"
#include "tests/support/game_dir.h"
#include "tests/support/png_reader.h"
#include "tests/support/script.h"
#include "tests/support/run_program.h"

namespace {

namespace fs = std::filesystem;
using testing_support::GameDir;

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Every file of the folders that hold the player's game, by path.
std::map<std::string, std::string> GameFiles(const GameDir& dir) {
    std::map<std::string, std::string> files;
    for (const char* folder : {"current", "savegame"})
        for (const auto& entry : fs::recursive_directory_iterator(fs::path(dir.path()) / folder))
            if (entry.is_regular_file()) {
                const std::string relative = fs::relative(entry.path(), dir.path()).string();
                files[relative] = dir.Read(relative);
            }
    return files;
}

// Start from the title's menu; the failure is told in the message window,
// which a key closes; back at the title the menu is cancelled. A shot of
// the screen while the message shows goes to "told.png".
std::string StartThenLeave() {
    testing_support::Script script;
    script.Press(testing_support::kEnter, 30000, 300).Press(testing_support::kDown, 31000, 300);
    script.Press(testing_support::kEnter, 32000, 300);
    script.Shot(35000, "told.png").Press(testing_support::kEnter, 36000, 300);
    script.Press(testing_support::kEnter, 60000, 300).Press(testing_support::kEsc, 61000, 300);
    return script.Stop(90000).text;
}

TEST(LauncherProgram, AProgramThatFailsAtStartEndsTheGameAndKeepsItsFiles) {
    struct Case {
        const char* what;
        std::string plan;  // savegame L0, then history, then the program that fails
        const char* failing;
        const char* how;  // what the launcher says of its end
    };
    const Case cases[] = {
        {"exploration stops with a fatal error", "0|<load>\n0|camp\n0|<fail>\n", "roam", "error status 1"},
        {"battle ended by a signal", "0|<load>\n0|\"combat\"\n0|<signal>\n", "fight", "signal 15"},
        {"story stops with a fatal error", "0|<load>\n0|<fail>\n", "history", "error status 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameDir dir;
        testing_support::CopyBuiltGame(dir);
        const std::string launcher = testing_support::LauncherWithStandIns(dir);
        dir.Write("options.dat", " 0 \r\n 1 \r\n 1 \r\n 0 \r\n 0 \r\n");
        dir.Write("standin.plan", c.plan);
        dir.Write("script.txt", StartThenLeave());
        dir.Write("savegame/1.ide", "Ryahn  level 3\r\n");
        dir.Write("savegame/1.sav", std::string("\x01\x02\x00\x03", 4));
        dir.Write("savegame/0.sav", "starting state");

        const testing_support::ChildResult result = testing_support::RunChild(
            {.args = {"main"},
             .folder = launcher,
             .env = {{"MORVANE_TRACE", "trace.txt"}, {"MORVANE_SCRIPT", "script.txt"}},
             .workDir = dir.path(),
             .captureErrors = true});

        // Back at the title, the player leaves the menu: the launcher ends well.
        EXPECT_EQ(result.status, 0) << result.errors;
        // Started once, not again: the stand-ins log each run.
        const std::vector<std::string> runs = Lines(dir.Read("standin.log"));
        ASSERT_FALSE(runs.empty());
        EXPECT_EQ(runs.front(), "savegame L0");
        EXPECT_EQ(runs.back(), c.failing);
        EXPECT_EQ(Count(dir.Read("standin.log"), std::string(c.failing) + "\n"), 1u);
        EXPECT_EQ(Count(dir.Read("trace.txt"), std::string(" run ") + c.failing + "\n"), 1u);
        // Its own message, then the launcher's line naming it and how it ended.
        const size_t launcherLine = result.errors.find("main: ");
        ASSERT_NE(launcherLine, std::string::npos) << result.errors;
        const std::string said = result.errors.substr(launcherLine);
        EXPECT_NE(said.find(std::string("(") + c.failing + ")"), std::string::npos) << said;
        EXPECT_NE(said.find(c.how), std::string::npos) << said;
        if (std::string(c.how).find("status") != std::string::npos) {
            const std::string own = std::string(c.failing) + ": the stand-in for " + c.failing + " fails at start";
            EXPECT_LT(result.errors.find(own), launcherLine) << result.errors;
        }
    }
}

// The player sees the failure in the message window; the save slots are as
// they were, and the title empties current\ as it always does.
TEST(LauncherProgram, AFailureIsToldOnScreenAndTheSavedGamesAreKept) {
    GameDir dir;
    testing_support::CopyBuiltGame(dir);
    const std::string launcher = testing_support::LauncherWithStandIns(dir);
    dir.Write("options.dat", " 0 \r\n 1 \r\n 1 \r\n 0 \r\n 0 \r\n");
    dir.Write("standin.plan", "0|<load>\n0|camp\n0|<fail>\n");
    dir.Write("script.txt", StartThenLeave());
    dir.Write("savegame/1.ide", "Ryahn  level 3\r\n");
    dir.Write("savegame/1.sav", std::string("\x01\x02\x00\x03", 4));
    dir.Write("savegame/0.sav", "starting state");
    const std::map<std::string, std::string> slots = GameFiles(dir);

    const testing_support::ChildResult result = testing_support::RunChild(
        {.args = {"main"}, .folder = launcher, .env = {{"MORVANE_SCRIPT", "script.txt"}},
         .workDir = dir.path(), .captureErrors = true});
    EXPECT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(GameFiles(dir), slots);
    // The message window's frame: its outline in colour 155, its fill in 4.
    const testing_support::IndexedImage told = testing_support::ReadIndexedPng(dir.path() + "/told.png");
    EXPECT_EQ(told.At(3, 150), 155);
    EXPECT_EQ(told.At(160, 160), 4);
}

// The dispatcher hands its caller the program that failed and how.
TEST(DispatchLoop, ReportsTheProgramThatFailedAndItsStatus) {
    struct Case {
        const char* content;
        launcher::DispatchEnd end;
        int status, signal;
    };
    const Case cases[] = {
        {"<fail>", launcher::DispatchEnd::ChildFailed, 1, 0},
        {"<signal>", launcher::DispatchEnd::ChildFailed, 128 + 15, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        GameDir dir;
        launcher::state.childPrograms = {"standin_roam", "standin_fight", "standin_history", "standin_savegame"};
        dir.Write("current/main.dat", "Ryahn  \r\n");
        dir.Write("current/stat.dat", "camp\r\n");
        dir.Write("standin.plan", std::string("0|") + c.content + "\n");
        testing::internal::CaptureStderr();
        const launcher::DispatchResult result = launcher::DispatchLoop();
        const std::string told = testing::internal::GetCapturedStderr();
        launcher::state = launcher::LauncherState{};
        EXPECT_EQ(result.end, c.end);
        EXPECT_TRUE(result.Failed());
        EXPECT_EQ(result.program, "standin_roam");
        EXPECT_EQ(result.child.status, c.status);
        EXPECT_EQ(result.child.signal, c.signal);
        EXPECT_EQ(Lines(dir.Read("standin.log")), std::vector<std::string>{"roam"});
        EXPECT_EQ(dir.Read("current/stat.dat"), "camp\r\n");
        EXPECT_NE(told.find("exploration program (standin_roam)"), std::string::npos) << told;
    }
}

}  // namespace
