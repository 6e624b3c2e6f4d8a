// A program that fails under the dispatcher: the real launcher, with
// stand-ins in place of the programs it runs, stops at the first failure
// instead of starting the program again, says which program failed and how,
// and leaves the player's game as the failed program found it.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "launcher/dispatch.h"
#include "launcher/testing.h"
#include "tests/support/game_dir.h"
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

// The launcher finds its programs next to itself, so it runs from a folder
// of its own, with the stand-ins under the names of the game's programs.
struct LauncherWithStandIns {
    fs::path folder;
    LauncherWithStandIns(const GameDir& dir) : folder(fs::path(dir.path()) / "bin") {
        fs::create_directories(folder);
        fs::copy_file(fs::path(testing_support::GameBin()) / "main", folder / "main");
        for (const char* role : {"roam", "fight", "history", "savegame"})
            fs::copy_file(fs::path(testing_support::TestBin()) / (std::string("standin_") + role), folder / role);
    }
};

TEST(LauncherProgram, AProgramThatFailsAtStartEndsTheGameAndKeepsItsFiles) {
    struct Case {
        const char* what;
        std::string plan;  // savegame L0, then history, then the program that fails
        const char* failing;
        const char* how;  // what the launcher says of its end
    };
    const Case cases[] = {
        {"exploration stops with a fatal error", "0|\"hist\"\n0|camp\n0|<fail>\n", "roam", "error status 1"},
        {"battle ended by a signal", "0|\"hist\"\n0|\"combat\"\n0|<signal>\n", "fight", "signal 15"},
        {"story stops with a fatal error", "0|\"hist\"\n0|<fail>\n", "history", "error status 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameDir dir;
        LauncherWithStandIns launcher(dir);
        dir.Write("options.dat", " 0 \r\n 1 \r\n 1 \r\n 0 \r\n 0 \r\n");
        dir.Write("standin.plan", c.plan);
        // A game in play, and two saved ones.
        dir.Write("current/main.dat", "Ryahn  \r\n 100 \r\n 0 \r\n 1 \r\n 50 \r\n 50 \r\nvila    \r\n 1 \r\n");
        dir.Write("current/pdata.1", " 1 \r\n 3 \r\n");
        dir.Write("current/chest.dat", " 0 \r\n-50 \r\n");
        dir.Write("savegame/1.ide", "Ryahn  level 3\r\n");
        dir.Write("savegame/1.sav", std::string("\x01\x02\x00\x03", 4));
        dir.Write("savegame/0.sav", "starting state");

        const testing_support::ChildResult result = testing_support::RunChild(
            {.args = {"main"}, .folder = launcher.folder.string(), .env = {{"MORVANE_TRACE", "trace.txt"}},
             .workDir = dir.path(), .captureErrors = true});

        EXPECT_NE(result.status, 0);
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

// The game's files as the program that failed found them: nothing of
// current\ or savegame\ is deleted or rewritten after it.
TEST(LauncherProgram, NothingOfThePlayersGameIsTouchedAfterAFailure) {
    GameDir dir;
    LauncherWithStandIns launcher(dir);
    dir.Write("options.dat", " 0 \r\n 1 \r\n 1 \r\n 0 \r\n 0 \r\n");
    dir.Write("standin.plan", "0|\"hist\"\n0|camp\n0|<fail>\n");
    dir.Write("current/main.dat", "Ryahn  \r\n 100 \r\n 0 \r\n 1 \r\n 50 \r\n 50 \r\nvila    \r\n 1 \r\n");
    dir.Write("current/pitem.1", " 2 \r\n 7 \r\n 9 \r\n");
    dir.Write("savegame/1.ide", "Ryahn  level 3\r\n");
    dir.Write("savegame/1.sav", std::string("\x01\x02\x00\x03", 4));
    dir.Write("savegame/0.sav", "starting state");
    // What the failing program finds: the files above, and "camp" from the
    // story stand-in before it.
    std::map<std::string, std::string> expected = GameFiles(dir);
    expected["current/stat.dat"] = "camp\r\n";

    EXPECT_EQ(testing_support::RunChild(
                  {.args = {"main"}, .folder = launcher.folder.string(), .workDir = dir.path(), .captureErrors = true})
                  .status,
              1);
    EXPECT_EQ(GameFiles(dir), expected);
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
