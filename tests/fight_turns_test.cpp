/*
 * Checks the turns of a battle one piece at a time: the order in which the ten actors are drawn,
 * what enemies and heroes do with a turn, a failed flight, the target pickers and the end of a
 * cycle. Tests that need input start a key script before calling the function that reads it.
 * SetUpTables fills fight::state, so a test writes its own HP, states or boss number after that
 * call. A battle that ends throws ProgramEnd, and its files are read afterwards.
 */
#include <gtest/gtest.h>

#include <set>

#include "fight/battle.h"
#include "fight/commands.h"
#include "fight/turns.h"
#include "tests/fight_fixtures.h"
#include "tudo/random.h"

namespace {

using fight_fixtures::BattleGame;
using fight_fixtures::Keys;

TEST(FightTurns, EveryActorActsOnceInEachCycle) {
    // The marks are shared state, so they are cleared here for the first cycle to start whole,
    // whatever ran before.
    for (int a = 0; a <= 10; ++a) fight::state.actedThisCycle[a] = 0;
    tudo::SeedRandom(5);
    std::vector<int> first;
    for (int cycle = 0; cycle < 6; ++cycle) {
        std::set<int> drawn;
        std::vector<int> order;
        // Ten different actors in ten draws mean that none acted twice. Nothing here clears the
        // marks between cycles, so NextActor has to begin the new cycle itself.
        for (int k = 0; k < 10; ++k) {
            int a = fight::NextActor();
            drawn.insert(a);
            order.push_back(a);
        }
        EXPECT_EQ(drawn.size(), 10u) << cycle;
        if (cycle == 0) {
            first = order;
        } else if (cycle == 5) {
            EXPECT_NE(order, first) << "a fresh order each cycle";
        }
    }
}

TEST(FightTurns, EnemiesStrikeOnlyHeroesStillStandingAndGuardsHold) {
    BattleGame game;
    fight_fixtures::SetUpTables({1, 3}, 5);
    // Slots 1 and 4 are knocked out, 3 is empty, 2 is fighting and 5 is guarding, which leaves 2
    // and 5 as the only targets allowed. Entry 0 is padding.
    const int16_t states[6] = {0, -1, 1, 0, -1, 3};
    for (int h = 1; h <= 5; ++h) {
        fight::state.heroState[h] = states[h];
        // The large HP keeps both targets standing through eight enemy turns, so their states do
        // not change because of a knock-out.
        fight::state.heroStats.slot[h] = {.charId = int16_t(h), .hp = int16_t(states[h] > 0 ? 5000 : 0), .hpMax = 5000};
    }
    for (int p : {1, 3}) fight::state.enemyStats[p] = {50, 30, 0, 40, 30, 1, 0, 1, 1};
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        tudo::SeedRandom(seed);
        int16_t t = fight::EnemyTarget();
        EXPECT_TRUE(t == 2 || t == 5) << t;
    }
    // The enemies at 3 and 1 take turns, four each. The two targets start with 10000 HP between
    // them, so any smaller sum below proves that a blow landed.
    for (int turn = 0; turn < 8; ++turn) fight::EnemyTurn(turn % 2 ? 1 : 3);
    EXPECT_EQ(fight::state.heroState[5], fight::kGuarding) << "a guard lasts through the enemies' turns";
    EXPECT_LT(fight::state.heroStats.slot[2].hp + fight::state.heroStats.slot[5].hp, 10000) << "the enemies did strike";
    EXPECT_EQ(fight::state.heroStats.slot[1].hp, 0);
    EXPECT_EQ(fight::state.heroStats.slot[4].hp, 0);
}

TEST(FightTurns, AGuardEndsWhenTheHeroActsAgain) {
    BattleGame game;
    fight_fixtures::StartScript(game.dir, Keys().Press(fight_fixtures::kEnter, 2));  // attack, the first enemy
    fight_fixtures::SetUpTables({3}, 1);
    fight::state.heroStats.slot[1] = {.charId = 1, .hp = 30, .hpMax = 30, .dexterity = 50, .attack = 8};
    // The guard is set by hand as if chosen on an earlier turn; the hero then attacks, and the
    // turn must leave him merely fighting.
    fight::state.heroState[1] = fight::kGuarding;
    fight::HeroTurn(1);
    EXPECT_EQ(fight::state.heroState[1], fight::kFighting);
    EXPECT_LT(fight::state.enemyStats[3].hp, 20);
}

// Cancelling the box flees; with a boss it always fails, message 10 is
// confirmed, and only the enemies are left to act in this cycle.
TEST(FightTurns, AFailedFlightGivesTheEnemiesTheRestOfTheCycle) {
    for (int16_t boss : {1, 2, 9}) {
        BattleGame game;
        fight_fixtures::StartScript(game.dir, Keys().Press(fight_fixtures::kEsc).Press(fight_fixtures::kEnter));
        fight_fixtures::SetUpTables({3}, 2);
        fight::state.bossNo = boss;
        // Actor 7 has already acted, so of the enemies, actors 6 to 10, four are left. A hero
        // among the next four draws would mean that the failed flight had not used up the party's
        // turns.
        fight::state.actedThisCycle[7] = 1;
        EXPECT_EQ(fight::TryFlee(), fight::FlightResult::Failed) << boss;
        std::set<int> rest;
        for (int k = 0; k < 4; ++k) rest.insert(fight::NextActor());
        EXPECT_EQ(rest, (std::set<int>{6, 8, 9, 10})) << boss;
        // "camp" is the word a successful flight leaves. The file may not exist at all, so that is
        // asked before reading it.
        EXPECT_FALSE(game.dir.Exists("current/stat.dat") && game.dir.Read("current/stat.dat") == "camp\r\n");
    }
}

// The enemy cursor skips to the next fighting enemy and wraps round; the
// hero cursor walks the columns (4, 2, 1, 3, 5 from the left) without
// wrapping and will not settle on an empty slot, only on a filled one,
// knocked out or not.
TEST(FightTurns, PickersMoveOverTheirTargets) {
    using fight_fixtures::kEnter, fight_fixtures::kEsc, fight_fixtures::kLeft, fight_fixtures::kRight;
    struct Case {
        bool hero;
        Keys keys;
        int16_t picked;
    };
    // With enemies at 1, 3 and 4, Right three times goes 1, 3, 4 and back to 1. Only hero slots 1
    // and 2 are filled: Right goes from 1 to the empty 3, where Enter is refused, and two Lefts
    // lead over 1 to 2. Four Lefts stop at 4, the left end; Enter is refused there too, and Escape
    // returns 0.
    const Case cases[] = {
        {false, Keys().Press(kEnter), 1},
        {false, Keys().Press(kLeft).Press(kEnter), 4},
        {false, Keys().Press(kRight).Press(kEnter), 3},
        {false, Keys().Press(kRight, 3).Press(kEnter), 1},
        {false, Keys().Press(kRight).Press(kEsc), 0},
        {true, Keys().Press(kEnter), 1},
        {true, Keys().Press(kRight).Press(kEnter).Press(kLeft, 2).Press(kEnter), 2},
        {true, Keys().Press(kLeft, 4).Press(kEnter).Press(kEsc), 0},
    };
    for (const Case& c : cases) {
        BattleGame game;
        fight_fixtures::StartScript(game.dir, c.keys);
        fight_fixtures::SetUpTables({1, 3, 4}, 2);
        fight::state.heroState[2] = fight::kKnockedOut;
        EXPECT_EQ(c.hero ? fight::PickHero() : fight::PickEnemy(), c.picked) << c.keys.events.text;
    }
}

TEST(FightTurns, AllEnemiesDownWinsBeforeAnyHeroCounts) {
    BattleGame game;
    fight_fixtures::StartScript(game.dir, Keys().Press(fight_fixtures::kEnter, 3));
    fight_fixtures::SetUpTables({3}, 1);
    // Both sides have HP below zero but are not yet marked as down. The cycle has to mark both and
    // test for victory before defeat, or this battle would end as a lost one.
    fight::state.heroStats.slot[1] = {.charId = 1, .level = 5, .hp = -4, .hpMax = 30};
    fight::state.enemyStats[3].hp = -2;
    EXPECT_THROW(fight::RunTurnCycle(), fight::ProgramEnd);
    EXPECT_EQ(game.dir.Read("current/stat.dat"), "camp\r\n") << "a mutual knock-out is a victory";
    EXPECT_EQ(fight::state.heroState[1], fight::kKnockedOut);
    EXPECT_EQ(fight::state.enemyState[3], fight::kDefeated);
}

}  // namespace
