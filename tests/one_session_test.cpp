// One session per game folder: while a launcher plays in a folder, a second
// copy of the game started there, or one of the game's programs started by
// hand, is told that the game is already running there and ends before it
// touches a file; the programs the launcher starts itself play on. Another
// folder is another session, and the folder is free again once the session
// has ended, however it ended.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/driver.h"
#include "tests/support/game_dir.h"
#include "tests/support/lines.h"
#include "tests/support/run_program.h"
#include "tests/support/session_processes.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ChildResult;
using testing_support::DriverTurn;
using testing_support::ReadAll;

// Every file under the folder, by path, with a digest of its bytes; the
// driver's folder and the script of the program started by hand left out.
std::map<std::string, size_t> Files(const fs::path& folder) {
    std::map<std::string, size_t> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string path = fs::relative(entry.path(), folder).string();
        if (entry.is_regular_file() && path.rfind("drive", 0) != 0 && path != "by_hand.txt")
            files[path] = std::hash<std::string>{}(ReadAll(entry.path()));
    }
    return files;
}

// A program started by hand in `folder`, headless, with a script that ends
// it soon if it is let in, and a trace of its own.
ChildResult StartByHand(const std::string& program, const std::string& folder, const std::string& trace,
                        const std::string& lockVariable = "") {
    std::ofstream(fs::path(folder) / "by_hand.txt") << "5000 stop\n";
    std::vector<std::pair<std::string, std::string>> env{{"MORVANE_SCRIPT", "by_hand.txt"}, {"MORVANE_TRACE", trace}};
    if (!lockVariable.empty()) env.push_back({"MORVANE_FOLDER_LOCK", lockVariable});
    return testing_support::RunChild({.args = {program},
                                      .folder = testing_support::GameBin(),
                                      .env = env,
                                      .workDir = folder,
                                      .captureErrors = true});
}

void ExpectRefused(const ChildResult& r, const std::string& program, const std::string& folder,
                   const std::string& trace) {
    EXPECT_NE(r.status, 0) << r.errors;
    EXPECT_NE(r.errors.find(program + ": the game is already running in " + fs::canonical(folder).string()),
              std::string::npos)
        << r.errors;
    EXPECT_NE(ReadAll(trace).find(" fatal the game is already running in "), std::string::npos) << ReadAll(trace);
    EXPECT_EQ(ReadAll(trace).find(" run "), std::string::npos) << ReadAll(trace);
}

TEST(OneSession, ASecondCopyOnTheSameFolderIsRefusedWhileTheFirstPlays) {
    testing_support::GameDir dir;
    testing_support::CopyBuiltGame(dir);
    testing_support::GameDir other;
    testing_support::CopyBuiltGame(other);
    const testing_support::DriverRun run = testing_support::LauncherSession(dir);
    const std::string trace2 = other.path() + "/second.txt";

    testing_support::NewGameUntilChild game;
    bool atTitle = false, inChild = false;
    const auto r = testing_support::Drive(run, [&](DriverTurn& turn) {
        if (inChild || turn.askMs > 600000) return;
        if (!atTitle && !turn.lines.empty() && turn.lines.back().text == "title wait") {
            atTitle = true;
            SCOPED_TRACE("a second launcher while the first waits at its title");
            const std::map<std::string, size_t> before = Files(dir.path());
            ExpectRefused(StartByHand("main", dir.path(), trace2), "main", dir.path(), trace2);
            fs::remove(trace2);
            EXPECT_EQ(Files(dir.path()), before);
        }
        if (!game.Next(turn)) return;
        inChild = true;
        {
            SCOPED_TRACE("exploration started by hand while the launcher's program plays");
            ExpectRefused(StartByHand("roam", dir.path(), trace2), "roam", dir.path(), trace2);
            fs::remove(trace2);
        }
        {
            SCOPED_TRACE("the save utility started by hand while the launcher's program plays");
            const std::map<std::string, size_t> before = Files(dir.path());
            const ChildResult r = testing_support::RunChild({.args = {"savegame", "S4"},
                                                             .folder = testing_support::GameBin(),
                                                             .workDir = dir.path(),
                                                             .captureErrors = true});
            EXPECT_NE(r.status, 0) << r.errors;
            EXPECT_NE(r.errors.find("savegame: the game is already running in " + fs::canonical(dir.path()).string()),
                      std::string::npos)
                << r.errors;
            EXPECT_EQ(Files(dir.path()), before);
        }
        for (const char* copied : {"0", "2", "999"}) {
            SCOPED_TRACE(std::string("the session's lock variable copied by hand as ") + copied);
            ExpectRefused(StartByHand("fight", dir.path(), trace2, copied), "fight", dir.path(), trace2);
            fs::remove(trace2);
        }
        {
            SCOPED_TRACE("a launcher on another folder");
            const ChildResult elsewhere = StartByHand("main", other.path(), trace2);
            EXPECT_EQ(elsewhere.status, 0) << elsewhere.errors;
            EXPECT_EQ(elsewhere.errors.find("already running"), std::string::npos) << elsewhere.errors;
        }
        turn.Stop(turn.askMs + 10);
    });
    ASSERT_TRUE(atTitle) << r.errors;
    ASSERT_TRUE(inChild) << r.errors;
    // The launcher's own program was let in.
    EXPECT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(r.errors.find("already running"), std::string::npos) << r.errors;
    EXPECT_EQ(ReadAll(testing_support::TracePath(run)).find("already running"), std::string::npos);
}

TEST(OneSession, TheFolderIsFreeOnceTheSessionHasEndedHoweverItEnded) {
    for (const bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "the launcher killed while its program plays" : "the session stopped by its script");
        testing_support::GameDir dir;
        testing_support::CopyBuiltGame(dir);
        const testing_support::DriverRun run = testing_support::LauncherSession(dir);
        testing_support::NewGameUntilChild game;
        bool acted = false;
        const auto r = testing_support::Drive(run, [&](DriverTurn& turn) {
            if (acted || turn.askMs > 600000 || !game.Next(turn)) return;
            acted = true;
            if (killed)
                kill(testing_support::SessionProcessNamed(run.folder, "main"), SIGKILL);
            else
                turn.Stop(turn.askMs + 10);
        });
        ASSERT_TRUE(acted) << r.errors;
        EXPECT_EQ(r.status, killed ? 128 + SIGKILL : 0) << r.errors;
        // The child dies with its launcher; until it has, it holds the folder.
        for (int wait = 0; wait < 200 && !testing_support::SessionProcesses(run.folder).empty(); ++wait) usleep(10000);
        const std::string trace = dir.path() + "/next.txt";
        const ChildResult next = StartByHand("main", dir.path(), trace);
        EXPECT_EQ(next.status, 0) << next.errors;
        EXPECT_EQ(next.errors.find("already running"), std::string::npos) << next.errors;
    }
}

}  // namespace
