// The script driver over the real battle program: a driven battle that
// answers the battle's trace lines, the recording replayed without the
// driver, a driver that goes away, and an event the driver puts before
// its ask.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "tests/fight_fixtures.h"
#include "tests/support/driver.h"
#include "tests/support/run_program.h"

namespace {

namespace fs = std::filesystem;
using fight_fixtures::BattleGame;
using testing_support::DriverResult;
using testing_support::DriverRun;
using testing_support::DriverTurn;
using testing_support::kEnter;

std::string ReadFile(const fs::path& p) {
    // Binary mode keeps line ends as they are, so two runs can be compared byte for byte. A file
    // that cannot be opened reads as empty text.
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::map<std::string, std::string> StateFiles(const fs::path& current) {
    // Keyed by name, so the order in which the directory is listed does not affect a comparison,
    // and an added or lost file shows as a difference.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(current)) files[entry.path().filename().string()] = ReadFile(entry.path());
    return files;
}

struct DrivenBattle : ::testing::Test {
    BattleGame game;

    // Replaces the party the BattleGame constructor wrote. An enemy species with 8 hit points
    // against two heroes with 40 lets plain attacks win the battle.
    void SetUp() override {
        game.Species({{8, 3, 0, 2, 0, 0, 0, 3, 4}});
        game.Party(2, {{1, 1, 0, 40, 40, 10, 10, 8, 6, 6, 5, 9, 1, 0, 0, 0}, {2, 1, 0, 40, 40, 10, 10, 8, 6, 6, 5, 9, 1, 0, 0, 0}});
    }

    DriverRun Run(unsigned seed) const {
        DriverRun run;
        run.program = testing_support::GameBin() + "/fight";
        run.args = {"fight"};
        run.workDir = game.dir.path();
        run.folder = game.dir.path() + "/drive";
        run.script = "300 ask\n";
        run.seed = seed;
        return run;
    }
};

// Answers the fight-or-flee box with Fight and each command box with an
// attack on the first enemy, only once their trace lines say they are
// open; after the battle's end it confirms every window.
struct Reactor {
    int commands = 0, choices = 0;
    bool ended = false;
    std::string outcome;

    void operator()(DriverTurn& turn) {
        // The time of the next key, which only moves forward. An ask at 1000 with one command line
        // gives presses at 1050 and 1450, and the next ask at 2050.
        long t = turn.askMs + 50;
        for (const auto& line : turn.lines) {
            if (line.text == "battle choice") {
                ++choices;
                turn.Press(kEnter, t, 200);
                t += 400;
            } else if (line.text.rfind("battle command ", 0) == 0) {
                ++commands;
                turn.Press(kEnter, t, 200).Press(kEnter, t + 400, 200);
                t += 800;
            } else if (line.text.rfind("battle end ", 0) == 0) {
                ended = true;
                // 11 is the length of "battle end "; what follows is the outcome.
                outcome = line.text.substr(11);
            }
        }
        // The flag stays set between turns, so each later turn presses Enter once more until the
        // program exits.
        if (ended) {
            turn.Press(kEnter, t, 200);
            t += 500;
        }
        // Ten minutes of script time is the limit, so that a battle without an end does not keep
        // the driver going.
        if (turn.askMs > 600000) turn.Stop(t);
        turn.Ask(t + 200);
    }
};

TEST_F(DrivenBattle, ReactsToTheTraceAndItsRecordingReplaysTheSameSession) {
    const fs::path current = fs::path(game.dir.path()) / "current";
    const auto before = StateFiles(current);
    const DriverRun run = Run(7);
    Reactor reactor;
    // std::ref makes the turns count in this reactor and not in a copy, since its fields are read
    // below.
    const DriverResult driven = testing_support::Drive(run, std::ref(reactor));
    ASSERT_EQ(driven.status, 0) << driven.why << driven.errors;
    EXPECT_EQ(reactor.choices, 1);
    EXPECT_GE(reactor.commands, 1);
    EXPECT_EQ(reactor.outcome, "won");
    EXPECT_EQ(ReadFile(current / "stat.dat").rfind("camp", 0), 0u);
    const std::string drivenTrace = ReadFile(testing_support::TracePath(run));
    const auto drivenState = StateFiles(current);
    EXPECT_NE(drivenState, before);

    // Every command box of the trace was answered, and nothing else was.
    std::istringstream lines(drivenTrace);
    int commandLines = 0;
    for (std::string line; std::getline(lines, line);) commandLines += line.find(" battle command ") != std::string::npos;
    EXPECT_EQ(commandLines, reactor.commands);

    // The same seed and the recording alone, from the same state files.
    for (const auto& [name, bytes] : before) game.dir.Write("current/" + name, bytes);
    const std::string replayTrace = game.dir.path() + "/replay.trace";
    testing_support::ChildRun replay;
    replay.args = {"fight"};
    replay.folder = testing_support::GameBin();
    // The seed must equal the 7 passed to Run, or the battle's random rolls could differ from the
    // recorded ones.
    replay.env = {{"MORVANE_SCRIPT", testing_support::ScriptPath(run)}, {"MORVANE_TRACE", replayTrace}, {"MORVANE_SEED", "7"}};
    replay.captureErrors = true;
    const auto replayed = testing_support::RunChild(replay);
    ASSERT_EQ(replayed.status, 0) << replayed.errors;
    EXPECT_EQ(ReadFile(replayTrace), drivenTrace);
    EXPECT_EQ(StateFiles(current), drivenState);
}

TEST_F(DrivenBattle, ADriverThatGoesAwayEndsTheGameWithAClearMessage) {
    DriverRun run = Run(3);
    int asks = 0;
    const DriverResult r = testing_support::Drive(run, [&](DriverTurn& turn) {
        if (++asks == 3) {
            // Two asks are answered; at the third the driver leaves without asking again.
            turn.leave = true;
            return;
        }
        turn.Ask(turn.askMs + 200);
    });
    EXPECT_EQ(asks, 3);
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.errors.find("the script driver went away"), std::string::npos) << r.errors;
}

TEST_F(DrivenBattle, AnEventBeforeItsAskIsRefusedNamingTheScriptLine) {
    DriverRun run = Run(3);
    const DriverResult r = testing_support::Drive(run, [&](DriverTurn& turn) {
        // The first ask is at 300 ms, so this press is placed at 200, a time the program has
        // already passed.
        turn.Press(kEnter, turn.askMs - 100, 200);
        turn.Ask(turn.askMs + 500);
    });
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.errors.find("script.txt line 2"), std::string::npos) << r.errors;
    EXPECT_NE(r.errors.find("before the ask at 300 ms"), std::string::npos) << r.errors;
}

}  // namespace
