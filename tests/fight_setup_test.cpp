/*
 * Checks what a battle holds before its first turn: which positions get enemies and whose records
 * they carry, the background, the heroes' states and attack patterns, and where pictures land on
 * the field. The tests of whole steps write a small game folder through BattleGame, call a set-up
 * function and read what it left in the global fight::state; the drawing test reads the screen
 * memory. That state outlives a test, so what one case leaves behind is still there for the next.
 * Random results are judged over many seeds, by the smallest and largest values seen.
 */
#include <gtest/gtest.h>

#include <set>

#include "fight/battle.h"
#include "fight/field.h"
#include "fight/setup.h"
#include "menu/half_to_full.h"
#include "tests/fight_fixtures.h"
#include "tudo/random.h"

namespace {

using fight_fixtures::BattleGame;
using fight_fixtures::Record;

// Collects the positions, 1 to 5, whose state is exactly kFighting, so a defeated or empty
// position is left out. A set lets the tests compare positions without regard to order.
std::set<int> Fighting() {
    std::set<int> at;
    for (int i = 1; i <= 5; ++i)
        if (fight::state.enemyState[i] == fight::kFighting) at.insert(i);
    return at;
}

TEST(FightSetUp, HalfToFullStaysBetweenHalfAndWhole) {
    EXPECT_EQ(menu::HalfToFull(0), 0);
    for (int16_t x : {1, 2, 5, 17, 300}) {
        std::set<int> seen;
        for (uint32_t seed = 1; seed <= 400; ++seed) {
            tudo::SeedRandom(seed);
            int16_t v = menu::HalfToFull(x);
            // The lower bound is half rounded up: for 5 it is (5 + 1) / 2 = 3, so 3 to 5 pass, and
            // for 1 both bounds are 1.
            EXPECT_GE(v, (x + 1) / 2) << x;
            EXPECT_LE(v, x) << x;
            seen.insert(v);
        }
        // A range that stopped one short would pass both bounds above and fail only here.
        EXPECT_EQ(*seen.rbegin(), x) << "the whole value is reached";
    }
}

TEST(FightSetUp, EnemiesFillFromTheMiddleAndNeverOutnumberThePartyByTwo) {
    // Indexed by the number of enemies, with entry 0 as padding. The middle position 3 fills
    // first, then 2, 4, 1 and 5.
    const std::set<int> filled[6] = {{}, {3}, {2, 3}, {2, 3, 4}, {1, 2, 3, 4}, {1, 2, 3, 4, 5}};
    for (int16_t k = 1; k <= 5; ++k) {
        fight::PlaceEnemies(k);
        EXPECT_EQ(Fighting(), filled[k]) << k;
    }
    struct Case {
        int16_t party, low, high;
    };
    // A party of n meets from one to n + 1 enemies, but there are only five positions: a party of
    // 1 meets up to 2, a party of 4 up to 5, and a party of 5 still 5.
    for (Case c : {Case{1, 1, 2}, Case{4, 1, 5}, Case{5, 1, 5}}) {
        std::set<int> seen;
        for (uint32_t seed = 1; seed <= 300; ++seed) {
            tudo::SeedRandom(seed);
            seen.insert(fight::EnemyCount(c.party));
        }
        // Both ends of the range have to turn up among the 300 seeds; the set is sorted, so its
        // first and last values are the extremes.
        EXPECT_EQ(*seen.begin(), c.low) << c.party;
        EXPECT_EQ(*seen.rbegin(), c.high) << c.party;
    }
}

// Record n of the fixture file has HP 100 + n, so each position shows
// which species it was filled from.
TEST(FightSetUp, TheGroupComesFromTheMapOrTheBossTable) {
    struct Case {
        std::string stat;
        std::set<int> fighting;  // empty: the random group
        int species1, species2, background;
    };
    // Boss 7 expects the same group as boss 1. Only the last row takes its species and background
    // from the map written below.
    const Case cases[] = {
        {"boss\r\n1\r\n", {3}, 19, 1, 13},
        {"boss\r\n7\r\n", {3}, 19, 1, 13},
        {"boss\r\n2\r\n", {2, 3, 4}, 23, 24, 16},
        {"\"combat\"\r\n", {}, 5, 5, 9},
    };
    for (const Case& c : cases) {
        BattleGame game;
        std::vector<Record> records;
        // 24 records are enough for the highest species used, 24 in the group of boss 2. The last
        // value, 9, is the gold checked at the end.
        for (long n = 1; n <= 24; ++n) records.push_back({100 + n, 2, 3, 4, 5, 6, 7, 8, 9});
        game.Species(records);
        // All three species are 5, so the random choice among them cannot change the expected
        // records.
        game.Map(5, 5, 5, 9);
        game.Party(3, {});
        game.Mode(c.stat);
        int16_t background = fight::ChooseEnemyGroup();
        EXPECT_EQ(background, c.background) << c.stat;
        EXPECT_EQ(fight::state.speciesNo[1], c.species1) << c.stat;
        EXPECT_EQ(fight::state.speciesNo[2], c.species2) << c.stat;
        // The size of a random group depends on the draw, so its positions are not compared; the
        // loop below still checks whichever were filled.
        if (!c.fighting.empty()) {
            EXPECT_EQ(Fighting(), c.fighting) << c.stat;
        }
        for (int i = 1; i <= 5; ++i) {
            // Odd positions hold the first species and even ones the second: for boss 2, positions
            // 2, 3 and 4 have HP 124, 123 and 124.
            int species = i % 2 ? c.species1 : c.species2;
            // A position without an enemy must have its record zeroed, or the HP and gold of the
            // case before would show here.
            EXPECT_EQ(fight::state.enemyStats[i].hp, fight::state.enemyState[i] ? 100 + species : 0) << c.stat << " " << i;
            EXPECT_EQ(fight::state.enemyStats[i].goldValue, fight::state.enemyState[i] ? 9 : 0) << c.stat << " " << i;
        }
    }
}

TEST(FightSetUp, ASpeciesOfZeroAndAMissingBackgroundFallBackToOne) {
    BattleGame game;
    game.Species({{11, 1, 1, 1, 1, 0, 0, 1, 1}});
    game.Map(0, 0, 0, 77);
    // The number comes back as the map has it, 77. The fallback to background 1 happens in
    // BackgroundFile, and only while the picture file of that number does not exist.
    EXPECT_EQ(fight::ChooseEnemyGroup(), 77);
    EXPECT_EQ(fight::state.speciesNo[1], 1);
    EXPECT_EQ(fight::state.speciesNo[2], 1);
    EXPECT_EQ(fight::state.bossNo, 0);
    EXPECT_EQ(fight::BackgroundFile(77), "gif\\fundo1.scr");
    game.dir.Write("gif/fundo77.scr", "x");
    EXPECT_EQ(fight::BackgroundFile(77), "gif\\fundo77.scr");
}

TEST(FightSetUp, AttackPatternsFromTheKindsInBothHands) {
    struct Case {
        int16_t kind1, kind2, pattern;
    };
    // Swapping the hands changes nothing: 5 with 0 gives 1 either way round, and 3 with 0 gives
    // -1. Kinds -1, 6 and 9 beside a 0 give 3, the same as two bare hands, and two different
    // weapon kinds, as in 5 with 3, give 0.
    const Case cases[] = {{0, 0, 3},  {5, 0, 1},  {5, 5, 2},   {5, 3, 0},  {3, 3, -2}, {2, 2, -4}, {3, 0, -1},
                          {2, 0, -3}, {1, 0, 4},  {4, 0, 4},   {-1, 0, 3}, {6, 0, 3},  {9, 0, 3},  {0, 5, 1},
                          {0, 3, -1}, {0, 2, -3}, {1, 5, 0}};
    for (const Case& c : cases) EXPECT_EQ(fight::AttackPatternOf(c.kind1, c.kind2), c.pattern) << c.kind1 << "," << c.kind2;
}

TEST(FightSetUp, AHeroAtZeroHpStartsKnockedOutAndEmptySlotsStayEmpty) {
    BattleGame game;
    game.Party(3, {{1, 1, 0, 30, 30, 0, 0, 5, 5, 5, 5, 0, 0, 0, 0, 0},
                   {2, 1, 0, 0, 30, 0, 0, 5, 5, 5, 5, 0, 0, 0, 0, 0},
                   {3, 1, 0, 9, 30, 0, 0, 5, 5, 5, 5, 0, 0, 0, 0, 0}});
    fight::SetUpHeroes();
    // Slot 2 has no HP left and starts at -1; slot 3, hurt at 9 of 30, still starts at 1. Slots 4
    // and 5 lie beyond the party of three and stay 0.
    const int16_t expected[6] = {0, 1, -1, 1, 0, 0};
    for (int s = 1; s <= 5; ++s) EXPECT_EQ(fight::state.heroState[s], expected[s]) << s;
    EXPECT_EQ(fight::state.attackPattern[1], 3) << "bare hands punch";
    // The delay drops by 2 for each point of speed and stops at 0: speed 4 gives 8 - 2 * 4 = 0,
    // and speed 5 gives 0 again, not -2.
    const int16_t delays[6] = {8, 6, 4, 2, 0, 0};
    for (int16_t speed = 0; speed <= 5; ++speed) EXPECT_EQ(fight::SpeedDelayOf(speed), delays[speed]);
}

// The menu boxes outline the chosen icon and erase the others' outlines in
// the fill colour: an icon that reaches an outline loses its edge there.
TEST(FightSetUp, TheMenuIconsFitInsideTheirOutlines) {
    BattleGame game;
    struct Case {
        int icon, left, right;  // the icon's x and the outline around it, in one box
    };
    for (Case c : {Case{1, 10, 28}, Case{2, 34, 51}, Case{5, 10, 28}, Case{6, 34, 51}, Case{7, 58, 75}}) {
        tudo::Picture icon(205);
        tudo::LoadImage("gif\\cbtpics1.p" + std::to_string(c.icon), icon);
        // The icon's last column must lie before the outline: icon 1 starts at 10 and may be 18
        // wide, as 10 + 18 - 1 = 27 is below 28. In the same way the rows from 125 leave room for
        // a height of 26.
        EXPECT_LT(c.left + icon.width() - 1, c.right) << "icon " << c.icon;
        EXPECT_LT(125 + icon.height() - 1, 151) << "icon " << c.icon;
    }
}

// A picture whose left column is colour 200 and the rest 201: mirroring
// and clipping show in where the 200 column lands.
TEST(FightSetUp, RightHandPositionsAreMirroredAndPositionFiveIsClipped) {
    BattleGame game;
    fight_fixtures::SetUpTables({1, 2, 3, 4, 5}, 1);
    for (int s = 1; s <= 2; ++s)
        for (int f = 1; f <= 5; ++f) {
            tudo::Picture& p = fight::state.enemyPic[s][f];
            p.SetSize(64, 75);
            // Frame 5 is filled with 150 instead of 201, so that a defeated enemy's frame can be
            // told from the others.
            for (int y = 0; y < 75; ++y)
                for (int x = 0; x < 64; ++x) p.pixels()[y * 64 + x] = uint8_t(x == 0 ? 200 : f == 5 ? 150 : 201);
        }
    fight::state.enemyState[2] = fight::kDefeated;
    const int16_t poses[6] = {1, 1, 1, 0, 1, 1};
    fight::DrawEnemies(poses);
    fight::ShowField();
    // Reads one pixel of row 100. Positions start 65 columns apart, at 0, 65, 130, 195 and 260.
    auto at = [](int x) { return tudo::ScreenMemory()[100 * 320 + x]; };
    EXPECT_EQ(at(0), 200);
    EXPECT_EQ(at(65), 200) << "a defeated enemy shows its fifth frame";
    EXPECT_EQ(at(66), 150);
    EXPECT_EQ(at(130), 1) << "pose 0 is the silhouette";
    EXPECT_EQ(at(195 + 63), 200) << "position 4 is mirrored";
    EXPECT_EQ(at(195), 201);
    EXPECT_EQ(at(260), 201) << "position 5 starts at 260, mirrored";
    // Position 5 would span columns 260 to 323, and mirroring puts its 200 column at 323, beyond
    // the last screen column, 319.
    EXPECT_EQ(at(319), 201) << "and its left column falls off the screen";
}

}  // namespace
