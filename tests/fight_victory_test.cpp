/*
 * Checks what the end of a battle changes: experience shares, level-ups and bonus points, the
 * award of experience and gold, the boss's reward and a defeat. The arithmetic is tested by direct
 * calls. The award takes its totals from the enemies' records and its receivers from the heroes'
 * states in fight::state, and its results are read back from the party's files.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "fight/battle.h"
#include "fight/victory.h"
#include "menu/formats/state_files.h"
#include "tests/fight_fixtures.h"

namespace {

using fight_fixtures::BattleGame;
using fight_fixtures::Keys;

TEST(FightVictory, SharesRoundToTheNearestWithHalvesToEven) {
    struct Case {
        int32_t total;
        int16_t living;
        int32_t share;
    };
    // Halves go to the even neighbour: 2.5 to 2, 3.5 to 4, 4.5 to 4 and 5.5 to 6. A share is at
    // least 1, even when the total is 0, and the largest total passes through undivided without
    // overflow.
    for (Case c : {Case{10, 3, 3}, Case{5, 2, 2}, Case{7, 2, 4}, Case{9, 2, 4}, Case{11, 2, 6}, Case{0, 5, 1},
                   Case{1, 5, 1}, Case{2100000000, 1, 2100000000}})
        EXPECT_EQ(fight::ExperienceShare(c.total, c.living), c.share) << c.total << "/" << c.living;
}

TEST(FightVictory, LevelsAndBonusPoints) {
    struct Case {
        int16_t level;
        int32_t experience;
        bool levels;
    };
    // In these cases a level needs 20 experience points times its number: 20 at level 1, 40 at
    // level 2. From level 99 on, no amount is enough.
    for (Case c : {Case{1, 19, false}, Case{1, 20, true}, Case{1, 5000, true}, Case{2, 39, false}, Case{2, 40, true},
                   Case{99, 2100000000, false}, Case{100, 2100000000, false}})
        EXPECT_EQ(fight::ReadyToLevel(c.level, c.experience), c.levels) << c.level << " " << c.experience;
    // Indexed by the level, with entries 0 and 1 unused.
    const int16_t points[9] = {0, 0, 3, 3, 4, 4, 4, 4, 5};
    for (int16_t level = 2; level <= 8; ++level) EXPECT_EQ(fight::BonusPointsFor(level), points[level]) << level;
    EXPECT_EQ(fight::BonusPointsFor(40), 5);
    menu::HeroRecord hero{.hp = 10, .hpMax = 30, .mp = 1, .mpMax = 4, .strength = 5};
    fight::ApplyBonus(hero, 1);
    fight::ApplyBonus(hero, 3);
    EXPECT_EQ(hero.hp, 12) << "HP heals 2 as it raises the maximum";
    EXPECT_EQ(hero.hpMax, 32);
    EXPECT_EQ(hero.strength, 6);
    EXPECT_EQ(hero.mp, 1);
}

TEST(FightVictory, OnlyHeroesStillStandingGainAndEverythingIsCapped) {
    BattleGame game;
    // The money starts 10 below the limit of 2100000000, and the two enemies bring 6 + 6 = 12
    // gold, so the sum has to be cut off.
    game.Party(3, {}, 2099999990);
    game.dir.Write("current/pexp.dat", fight_fixtures::Numbers({100, 100, 2099999999, 7, 0}));
    fight_fixtures::SetUpTables({2, 3}, 3);
    fight::state.heroState[2] = fight::kKnockedOut;
    fight::state.heroState[3] = fight::kGuarding;
    fight::state.enemyStats[2] = {0, 0, 0, 0, 0, 0, 0, 10, 6};
    fight::state.enemyStats[3] = {0, 0, 0, 0, 0, 0, 0, 5, 6};
    EXPECT_EQ(fight::AwardExperienceAndGold(), 15);
    // two count as living (5 less the knocked-out and the two empty slots):
    // 15 / 2 = 7.5 goes to 8
    menu::PartyExperience after = menu::ReadExperience();
    // Hero 1 gains 8, the knocked-out hero 2 keeps 100, and the guarding hero 3 counts as standing
    // but stops at the limit. Slot 4 is empty, and its 7 points stay.
    const int32_t expected[6] = {0, 108, 100, 2100000000, 7, 0};
    for (int h = 1; h <= 5; ++h) EXPECT_EQ(after.points[h], expected[h]) << h;
    EXPECT_EQ(menu::ReadMoney(), 2100000000);
}

TEST(FightVictory, OnlyTheFirstBossLeavesAReward) {
    BattleGame game;
    // The screen is filled with one colour so that anything drawn for boss 2 would show as a
    // different pixel.
    std::memset(tudo::ScreenMemory(), 9, 64000);
    fight::BossReward(2);
    for (int i = 0; i < 64000; ++i) ASSERT_EQ(tudo::ScreenMemory()[i], 9);
}

TEST(FightVictory, ADefeatWritesQuitAndNothingElse) {
    BattleGame game;
    fight_fixtures::StartScript(game.dir, Keys().Press(fight_fixtures::kEnter, 2));
    fight_fixtures::SetUpTables({3}, 1);
    const std::string before[3] = {game.dir.Read("current/pdata.1"), game.dir.Read("current/pexp.dat"),
                                   game.dir.Read("current/main.dat")};
    // This hero is changed in memory only; the defeat must not carry him over into pdata.1.
    fight::state.heroStats.slot[1] = {.charId = 1, .level = 9, .hp = 0};
    EXPECT_THROW(fight::LoseBattle(), fight::ProgramEnd);
    EXPECT_EQ(game.dir.Read("current/stat.dat"), "quit\r\n");
    EXPECT_EQ(game.dir.Read("current/pdata.1"), before[0]);
    EXPECT_EQ(game.dir.Read("current/pexp.dat"), before[1]);
    EXPECT_EQ(game.dir.Read("current/main.dat"), before[2]);
}

}  // namespace
