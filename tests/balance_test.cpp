// The battle simulator on the built game: the first fights of a new game
// are won, and the simulator tells a lost battle from a won one.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/support/game_dir.h"
#include "tests/support/number_lines.h"
#include "tests/support/run_program.h"

namespace {

struct Tally {
    int won = -1, lost = -1, unfinished = -1, of = -1;
};

Tally Simulate(const std::vector<std::string>& args, const std::string& game = "", int boss = 0) {
    testing_support::ChildRun run{.args = {"battle_sim"}, .folder = testing_support::TestBin()};
    run.args.insert(run.args.end(), args.begin(), args.end());
    run.env = {{"BATTLE_SIM_QUIET", "1"}};
    if (boss != 0) run.env.push_back({"BATTLE_SIM_BOSS", std::to_string(boss)});
    run.captureOutput = true;
    run.captureErrors = true;
    // The child inherits the test's own environment first, so another game
    // folder is set there for the run.
    const std::string builtGame = std::getenv("MORVANE_GAME") ? std::getenv("MORVANE_GAME") : "";
    if (!game.empty()) setenv("MORVANE_GAME", game.c_str(), 1);
    const testing_support::ChildResult result = testing_support::RunChild(run);
    if (!game.empty()) setenv("MORVANE_GAME", builtGame.c_str(), 1);
    EXPECT_EQ(result.status, 0) << result.errors;
    Tally t;
    const size_t colon = result.output.find(": ");
    if (colon != std::string::npos)
        std::sscanf(result.output.c_str() + colon, ": %d won, %d lost, %d unfinished of %d", &t.won, &t.lost,
                    &t.unfinished, &t.of);
    return t;
}

// A fresh hero alone on the first map, fighting with Enter alone, wins
// nearly every battle (about 98 % over 200 seeds); 18 of the first 20
// seeds is the floor, so data that makes the first fights deadly fails.
TEST(Balance, TheFirstMapsBattlesAreWonByAFreshHero) {
    const Tally t = Simulate({"t1", "1", "1", "plain", "20"});
    EXPECT_EQ(t.of, 20);
    EXPECT_EQ(t.unfinished, 0);
    EXPECT_GE(t.won, 18) << t.lost << " of 20 first fights lost";
}

// The guardian of the mine against the party that meets it (levels 8, 8
// and 7): the careful tactic, played through the script driver, heals and
// casts where the plain one only strikes, and wins clearly more of the
// same 20 seeds (about 93 % against 51 % over 600). A driver whose keys
// land in the wrong menus, or a guardian tuned out of reach of care, fails.
TEST(Balance, CareBeatsTheFirstBossMoreOftenThanPlainBlows) {
    const Tally plain = Simulate({"mina", "8,8,7", "3", "plain", "20"}, "", 1);
    const Tally careful = Simulate({"mina", "8,8,7", "3", "careful", "20"}, "", 1);
    EXPECT_EQ(careful.of, 20);
    EXPECT_EQ(careful.unfinished, 0);
    EXPECT_GE(careful.won, 16);
    EXPECT_GE(careful.won, plain.won + 3) << "plain " << plain.won << ", careful " << careful.won;
    EXPECT_LE(plain.won, 15) << "plain blows alone should not beat the guardian this often";
}

// Monsters that nobody survives and that nobody can hurt: every battle is
// lost, none counted as won or left unfinished by the script's end.
TEST(Balance, TheSimulatorCountsALostBattleAsLost) {
    testing_support::GameDir dir;
    testing_support::CopyBuiltGame(dir);
    std::string deadly;
    for (int species = 1; species <= 24; ++species)
        deadly += testing_support::Numbers({900, 90, 90, 90, 0, 0, 0, 1, 1});
    dir.Write("data/edata.dat", deadly);
    const Tally t = Simulate({"t1", "1", "1", "plain", "3"}, dir.path());
    EXPECT_EQ(t.won, 0);
    EXPECT_EQ(t.lost, 3);
    EXPECT_EQ(t.unfinished, 0);
}

TEST(Balance, TheSimulatorRefusesAnUnknownMapTacticOrLevel) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"nowhere", "1", "1", "plain", "1"}, {"t1", "1", "1", "wild", "1"},
          {"t1", "1,0", "2", "plain", "1"}}) {
        testing_support::ChildRun run{.args = {"battle_sim"}, .folder = testing_support::TestBin()};
        run.args.insert(run.args.end(), args.begin(), args.end());
        run.captureErrors = true;
        const testing_support::ChildResult result = testing_support::RunChild(run);
        EXPECT_NE(result.status, 0) << args[0] << " " << args[3];
        const std::string named = args[0] == "nowhere" ? "nowhere" : args[3] == "wild" ? "wild" : "LEVEL";
        EXPECT_NE(result.errors.find(named), std::string::npos) << result.errors;
    }
}

}  // namespace
