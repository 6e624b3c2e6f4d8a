// The real fight program stopped dead at every step of its way out: after
// the next program's start the state files are all as before the battle
// (still "combat", the old experience and money, so it is fought again and
// its rewards are counted once) or all as after it, never a mix.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>

#include "tests/fight_fixtures.h"
#include "tests/support/kill_steps.h"
#include "tests/support/run_program.h"

namespace {

using fight_fixtures::BattleGame;
using fight_fixtures::Keys;
using testing_support::FolderFiles;

struct WayOut {
    const char* name;
    std::vector<long> hero;
    long experience;
    fight_fixtures::Record species;
    int key;
    const char* word;  // stat.dat after the battle
};

// A hero one victory short of level 2, so that the gold and experience are
// written long before the level-up screen and the mode word; one who runs
// away; one who falls.
const WayOut kWaysOut[] = {
    {"won with a level-up", {1, 1, 0, 900, 900, 0, 0, 60, 10, 90, 5, 60, 0, 0, 0, 0}, 15, {5, 3, 0, 0, 0, 0, 0, 7, 11},
     fight_fixtures::kEnter, "camp\r\n"},
    {"fled", {1, 1, 0, 30, 30, 0, 0, 5, 5, 5, 5, 5, 0, 0, 0, 0}, 3, {500, 1, 0, 0, 0, 0, 0, 7, 11},
     fight_fixtures::kEsc, "camp\r\n"},
    {"lost", {1, 1, 0, 3, 30, 0, 0, 5, 0, 5, 5, 5, 0, 0, 0, 0}, 0, {900, 60, 50, 90, 0, 0, 0, 7, 11},
     fight_fixtures::kEnter, "quit\r\n"},
};

TEST(FightWayOutKill, EveryStepOfTheWayOutLeavesTheBattleAllFoughtOrNotAtAll) {
    int kills = 0, mixed = 0;
    for (const WayOut& way : kWaysOut) {
        SCOPED_TRACE(way.name);
        BattleGame game;
        game.Party(1, {way.hero}, 100);
        game.dir.Write("current/pexp.dat", testing_support::Numbers({way.experience, 0, 0, 0, 0}));
        game.Species({way.species});
        game.dir.Write("script.txt", Keys().Press(way.key, 40).Finish());
        const testing_support::ChildRun fight{.args = {"fight"},
                                              .folder = testing_support::GameBin(),
                                              .env = {{"MORVANE_SCRIPT", "script.txt"}, {"MORVANE_SEED", "11"}}};
        const FolderFiles before = testing_support::CurrentFiles(game.dir);
        ASSERT_EQ(testing_support::RunChild(fight).status, 0);
        const FolderFiles after = testing_support::CurrentFiles(game.dir);
        ASSERT_EQ(after.at("stat.dat"), way.word);
        if (way.experience == 15) {
            ASSERT_NE(after.at("pexp.dat"), before.at("pexp.dat"));
            ASSERT_NE(after.at("main.dat"), before.at("main.dat"));
            ASSERT_NE(after.at("pdata.1"), before.at("pdata.1")) << "the level-up";
        }
        // As the launcher would go on: the battle again, and its rewards
        // once.
        int foughtAgain = 0;
        const testing_support::KillTally tally =
            testing_support::KillAtEveryStep(game.dir, fight, before, after, [&] {
                EXPECT_EQ(testing_support::RunChild(fight).status, 0);
                EXPECT_EQ(testing_support::CurrentFiles(game.dir), after);
                ++foughtAgain;
            });
        std::printf("fight %s: %s\n", way.name, testing_support::DescribeTally(tally).c_str());
        EXPECT_EQ(foughtAgain, tally.allOld);
        EXPECT_GT(tally.allNew, 0);
        kills += tally.kills;
        mixed += tally.mixed;
        if (way.experience != 15) continue;
        // The same stopped at every system call of the host's writing
        // instead: inside each replace too, between its open, write, sync
        // and rename.
        const testing_support::KillTally calls = testing_support::KillAtEveryStep(
            game.dir, fight, before, after, {}, false, testing_support::kSystemCallHook);
        std::printf("fight %s, at each system call: %s\n", way.name, testing_support::DescribeTally(calls).c_str());
        EXPECT_GT(calls.steps, tally.steps);
        EXPECT_GT(calls.allNew, 0);
        kills += calls.kills;
        mixed += calls.mixed;
    }
    std::printf("fight: %d kills on the way out survived, %d mixed\n", kills, mixed);
    EXPECT_EQ(mixed, 0);
}

// Battles of a party of two against a species of the first village, each
// with a seed of its own and killed at a step of its way out drawn from the
// same seed. MORVANE_KILL_BATTLES sets how many (tools/kill-way-out runs
// thousands); the suite fights a few.
TEST(FightWayOutKill, BattlesKilledAtARandomStepOfTheirWayOutAreFoughtAgainOrKept) {
    const char* given = std::getenv("MORVANE_KILL_BATTLES");
    const int battles = given && *given ? std::atoi(given) : 8;
    // A win writes eight files: pexp.dat, main.dat, stat.dat and pdata.1
    // to 5, each held, staged and renamed, and the journal made and
    // deleted.
    constexpr int kWinSteps = 8 * 3 + 2;
    int killed = 0, allOld = 0, allNew = 0, mixed = 0, lost = 0;
    for (int seed = 1; seed <= battles; ++seed) {
        BattleGame game;
        game.Party(2, {{1, 1, 0, 60, 60, 0, 0, 9, 6, 8, 5, 9, 0, 0, 0, 0}, {3, 1, 0, 50, 50, 0, 0, 8, 7, 8, 6, 8, 0, 0, 0, 0}},
                   100 + seed);
        game.dir.Write("current/pexp.dat", testing_support::Numbers({15, 19, 0, 0, 0}));
        game.Species({{8, 4, 1, 5, 0, 0, 0, 3, 2}});
        game.dir.Write("script.txt", Keys().Press(fight_fixtures::kEnter, 60).Finish());
        const testing_support::ChildRun fight{
            .args = {"fight"},
            .folder = testing_support::GameBin(),
            .env = {{"MORVANE_SCRIPT", "script.txt"}, {"MORVANE_SEED", std::to_string(seed)}}};
        const FolderFiles before = testing_support::CurrentFiles(game.dir);
        ASSERT_EQ(testing_support::RunChild(fight).status, 0) << "seed " << seed;
        const FolderFiles after = testing_support::CurrentFiles(game.dir);
        if (after.at("stat.dat") != "camp\r\n") {
            ++lost;  // a lost battle writes one file: nothing to mix
            continue;
        }
        std::mt19937 draw{uint32_t(seed)};
        const int step = 1 + int(draw() % kWinSteps);
        testing_support::SetCurrentFiles(game.dir, before);
        EXPECT_EQ(testing_support::RunKilledAt(fight, step).status, testing_support::kKilledStatus)
            << "seed " << seed << ", step " << step;
        ++killed;
        EXPECT_EQ(testing_support::RunChild({.args = {"change_writer", "start"}, .folder = testing_support::TestBin()})
                      .status,
                  0);
        const FolderFiles now = testing_support::CurrentFiles(game.dir);
        if (now == before) {
            ++allOld;
            EXPECT_EQ(testing_support::RunChild(fight).status, 0);
            EXPECT_EQ(testing_support::CurrentFiles(game.dir), after) << "seed " << seed << ": fought again";
        } else if (now == after) {
            ++allNew;
        } else {
            ++mixed;
            ADD_FAILURE() << "seed " << seed << ", killed at step " << step << ": neither as before nor as after";
        }
    }
    std::printf("fight: %d battles killed on their way out at a random step: %d all old, %d all new, %d mixed; "
                "%d lost\n",
                killed, allOld, allNew, mixed, lost);
    EXPECT_EQ(mixed, 0);
    EXPECT_GT(killed, 0);
}

}  // namespace
