// The dispatcher against stand-in children that log what they were started
// as and leave the next mode word from a plan.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/game_dir.h"
#include "tudo/keyboard.h"
#include "tudo/programs.h"

#include "launcher/dispatch.h"
#include "launcher/new_game.h"
#include "launcher/start_up.h"
#include "launcher/testing.h"

namespace {

using launcher::DispatchEnd;
using launcher::DispatchLoop;
using testing_support::GameDir;
using testing_support::StandInLog;

struct StandIns {
    StandIns() { launcher::state.childPrograms = {"standin_roam", "standin_fight", "standin_history", "standin_savegame"}; }
    ~StandIns() { launcher::state = launcher::LauncherState{}; }
};

struct Scenario {
    const char* what;
    std::string statBytes;  // "" with noStat: no stat.dat at all
    bool noStat;
    bool withMain;
    std::string plan;
    std::vector<std::string> expectedRuns;
    DispatchEnd expectedEnd;
    bool statLeft;
};

TEST(DispatchLoop, RunsTheProgramTheModeWordNames) {
    const std::vector<Scenario> scenarios = {
        {"bare combat", "combat\r\n", false, true, "", {"fight"}, DispatchEnd::Quit, false},
        {"quoted combat", "\"combat\"\r\n", false, true, "", {"fight"}, DispatchEnd::Quit, false},
        {"boss", "boss\r\n2\r\n", false, true, "", {"fight"}, DispatchEnd::Quit, false},
        {"camp", "camp\r\n", false, true, "", {"roam"}, DispatchEnd::Quit, false},
        {"other case", "Camp\r\n", false, true, "", {"roam"}, DispatchEnd::Quit, false},
        {"unknown word", "wander\r\n", false, true, "", {"roam"}, DispatchEnd::Quit, false},
        {"empty stat.dat", "", false, true, "", {"roam"}, DispatchEnd::Quit, false},
        {"quoted hist", "\"hist\"\r\n0\r\n", false, true, "", {"history"}, DispatchEnd::Quit, false},
        {"quit at once", "quit\r\n", false, true, "", {}, DispatchEnd::Quit, false},
        {"quoted quit", "\"quit\"\r\n", false, true, "", {}, DispatchEnd::Quit, false},
        {"no main.dat", "camp\r\n", false, false, "", {}, DispatchEnd::NoGame, true},
        {"no stat.dat", "", true, true, "", {}, DispatchEnd::NoGame, false},
        {"a whole evening", "\"hist\"\r\n0\r\n", false, true,
         "0|\"combat\"\n0|camp\n0|<empty>\n0|hist\n0|<no main>\n",
         {"history", "fight", "roam", "roam", "history"}, DispatchEnd::NoGame, true},
    };
    for (const Scenario& s : scenarios) {
        SCOPED_TRACE(s.what);
        GameDir dir;
        StandIns standIns;
        if (s.withMain) dir.Write("current/main.dat", "Ryahn  \r\n");
        if (!s.noStat) dir.Write("current/stat.dat", s.statBytes);
        dir.Write("standin.plan", s.plan);
        EXPECT_EQ(DispatchLoop().end, s.expectedEnd);
        EXPECT_EQ(StandInLog(dir), s.expectedRuns);
        EXPECT_EQ(dir.Exists("current/stat.dat"), s.statLeft);
        EXPECT_EQ(dir.Exists("current/main.dat"), s.withMain && s.plan.find("<no main>") == std::string::npos);
    }
}

TEST(DispatchLoop, AProgramThatCannotStartEndsTheLoopInsteadOfRepeating) {
    GameDir dir;
    StandIns standIns;
    launcher::state.childPrograms.battle = "standin_missing";
    dir.Write("current/main.dat", "Ryahn  \r\n");
    dir.Write("current/stat.dat", "\"combat\"\r\n");
    EXPECT_EQ(DispatchLoop().end, DispatchEnd::ChildMissing);
    EXPECT_TRUE(StandInLog(dir).empty());
    EXPECT_EQ(dir.Read("current/stat.dat"), "\"combat\"\r\n");
}

TEST(DispatchLoop, KeysTypedWhileAChildRanAreDiscarded) {
    GameDir dir;
    StandIns standIns;
    // Each stand-in waits 20 ticks (about 1.1 s); a key is typed in the
    // middle of each wait.
    dir.Write("keys.script", "500 key 30 down\n550 key 30 up\n1700 key 31 down\n1750 key 31 up\n");
    setenv("MORVANE_SCRIPT", (dir.path() + "/keys.script").c_str(), 1);
    dir.Write("current/main.dat", "Ryahn  \r\n");
    dir.Write("current/stat.dat", "camp\r\n");
    dir.Write("standin.plan", "20|camp\n20|quit\n");

    // Run straight from here, the key typed at the child waits in the buffer.
    tudo::RunProgram({"standin_roam"});
    EXPECT_TRUE(tudo::KeyPressed());

    EXPECT_EQ(DispatchLoop().end, DispatchEnd::Quit);
    EXPECT_EQ(StandInLog(dir), (std::vector<std::string>{"roam", "roam"}));
    EXPECT_FALSE(tudo::KeyPressed());
    unsetenv("MORVANE_SCRIPT");
}

TEST(StartNewGame, WritesStorySceneZeroOnceTheStartingStateIsLoaded) {
    GameDir dir;
    StandIns standIns;
    dir.Write("current/main.dat", "Ryahn  \r\n");
    // The stand-in for the load leaves "quit", as a slot saved at the end of
    // a game might; the new game must still begin with story scene 0.
    dir.Write("standin.plan", "0|quit\n0|quit\n");
    launcher::StartNewGame();
    EXPECT_EQ(StandInLog(dir), (std::vector<std::string>{"savegame L0", "history"}));
}

// The host always has more than the 640 K of the DOS machine free, so the
// figure is the capped 655360 bytes plus the size of main.exe, over 1014.
TEST(StartUp, PrintsTheBannerAndTheMemoryFigureInThePlayersLanguage) {
    struct Case {
        int language;
        int exeSize;  // -1: no main.exe
        const char* printed;
    } cases[] = {
        {0, -1, "\nMorvane version 0.3\n\n\nFree conventional memory = 645K.\n\n"},
        // 665500 / 1014 is 656; a divisor of 1024 would give 649.
        {2, 10140, "\nMorvane version 0.3\n\n\nMem\xC3\xB3ria convencional livre = 655K.\n\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.printed);
        GameDir dir;
        dir.Write("options.dat", " " + std::to_string(c.language) + " \r\n 1 \r\n 1 \r\n 0 \r\n 0 \r\n");
        if (c.exeSize >= 0) dir.Write("main.exe", std::string(size_t(c.exeSize), 'x'));
        testing::internal::CaptureStdout();
        bool enough = launcher::CheckFreeMemory();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed);
        EXPECT_TRUE(enough);
        EXPECT_EQ(dir.Exists("main.exe"), c.exeSize >= 0) << "looking must not create main.exe";
    }
}

}  // namespace
