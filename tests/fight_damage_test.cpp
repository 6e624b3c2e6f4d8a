/*
 * Tests the battle's damage arithmetic, its attack patterns with their sounds, and the spells cast
 * in battle. The formula tests reseed the random generator for each pass and check bounds, without
 * a game directory. Tests that run an attack or a cast build a BattleGame, fill the global
 * fight::state through SetUpTables and then overwrite the entries the case is about; the order
 * matters because SetUpTables resets those entries. Results are read back from that state, from
 * the return value, or from the sample trace that SamplesDuring collects.
 */
#include <gtest/gtest.h>

#include "fight/battle.h"
#include "fight/damage.h"
#include "fight/effects.h"
#include "fight/spells.h"
#include "tests/fight_fixtures.h"
#include "tudo/random.h"
#include "tudo/sound.h"

namespace {

using fight_fixtures::BattleGame;
using fight_fixtures::Keys;

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    // Moving on by one after a hit keeps the search from finding the same place for ever. Hits
    // that overlap count separately, so "aa" occurs twice in "aaa".
    for (size_t at = 0; (at = text.find(what, at)) != std::string::npos; ++at) ++n;
    return n;
}

// The trace of the samples played while `body` runs.
template <typename F>
std::string SamplesDuring(BattleGame& game, F body) {
    const std::string trace = game.dir.path() + "/trace.txt";
    // Both variables are set ahead of InitSound, so that the trace and the sound card settings are
    // in place when sound starts. They are removed afterwards so that later tests do not inherit
    // them.
    setenv("MORVANE_TRACE", trace.c_str(), 1);
    setenv("BLASTER", "A220 I5 D1", 1);
    tudo::InitSound();
    body();
    tudo::SoundEffectsOff();
    unsetenv("BLASTER");
    unsetenv("MORVANE_TRACE");
    return game.dir.Exists("trace.txt") ? game.dir.Read("trace.txt") : "";
}

TEST(FightDamage, EveryBlowAndSpellDealsAtLeastOne) {
    menu::HeroRecord weak{.agility = 100, .attack = 0, .defense = 0};
    fight::MonsterRecord wall{.attack = 10, .defense = 50, .agility = 0, .magicPower = 10, .immuneElement = 1};
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        tudo::SeedRandom(seed);
        EXPECT_EQ(fight::HeroAttackDamage(weak, wall), 1);
        // a guarding, agile hero shrugs off blows and spells alike
        EXPECT_EQ(fight::EnemyAttackDamage(wall, weak, true), 1);
        EXPECT_EQ(fight::EnemySpellDamage(wall, weak, true), 1);
        menu::HeroRecord mage{.intelligence = 40};
        // The third argument is taken off the spell's strength and the fourth is its element. With
        // Int 40 the lowest strength is 40, so the ice spell below does at least 40 - 2 = 38,
        // while immunity to element 1 cuts this one to 1.
        EXPECT_EQ(fight::AttackSpellDamage(mage, wall, 3, 1), 1) << "fire on a fire-proof enemy";
        EXPECT_GE(fight::AttackSpellDamage(mage, wall, 2, 2), 38) << "ice on the same enemy";
        // agility 0 or 1 means no evasion, so dexterity 0 never misses
        EXPECT_GE(fight::HeroHitMargin(menu::HeroRecord{}, fight::MonsterRecord{.agility = 1}), 0);
    }
    // Shows that the guard matters to the 1 above: with the same hero and enemy but no guarding,
    // at least one of 50 seeds must do more.
    int unguarded = 0;
    for (uint32_t seed = 1; seed <= 50; ++seed) {
        tudo::SeedRandom(seed);
        unguarded = std::max<int>(unguarded, fight::EnemyAttackDamage(wall, weak, false));
    }
    EXPECT_GT(unguarded, 1);
}

TEST(FightDamage, TheSweepOfPatternMinusTwoPlaysTwiceButHitsOnce) {
    BattleGame game;
    fight_fixtures::SetUpTables({2, 3, 4}, 1);
    fight::state.heroStats.slot[1] = {.dexterity = 100, .attack = 21};
    fight::state.attackPattern[1] = -2;
    // SetUpTables gave each enemy 20 points, fewer than a blow of 21 can take, so they are raised
    // to measure the full loss.
    for (int p : {2, 3, 4}) fight::state.enemyStats[p].hp = 100;
    std::string samples = SamplesDuring(game, [] { fight::HeroAttack(1, 0); });
    EXPECT_EQ(Count(samples, "sample voc\\vush.voc 19000"), 6) << samples;
    for (int p : {2, 3, 4}) {
        // One blow with attack 21 takes 11 to 21. A second would bring the loss to at least 22 and
        // leave 78 or less, so the bound of 79 rules it out.
        EXPECT_GE(fight::state.enemyStats[p].hp, 100 - 21) << p;
        EXPECT_LE(fight::state.enemyStats[p].hp, 100 - 11) << p;
    }
}

TEST(FightDamage, PatternZeroStrikesWithoutASlash) {
    BattleGame game;
    fight_fixtures::SetUpTables({3}, 1);
    fight::state.heroStats.slot[1] = {.dexterity = 100, .attack = 10};
    fight::state.attackPattern[1] = 0;
    std::string samples = SamplesDuring(game, [] { fight::HeroAttack(1, 3); });
    EXPECT_LT(fight::state.enemyStats[3].hp, 20);
    for (const char* slash : {"zum.voc", "vush.voc", "pah.voc", "shh.voc"}) EXPECT_EQ(Count(samples, slash), 0) << slash;
}

TEST(FightDamage, EffectsPlayTheFramesUpToTheFirstMissingOne) {
    BattleGame game;
    EXPECT_EQ(fight::CountEffectFrames("nothing"), 0);
    // Frame 3 is left out on purpose: frame 4 exists but lies behind the gap, so the count is 2.
    for (int k : {1, 2, 4}) game.dir.Write("ani/tmix." + std::to_string(k), "x");
    EXPECT_EQ(fight::CountEffectFrames("tmix"), 2);
    EXPECT_GE(fight::CountEffectFrames("tfball"), 2) << "the built game's effects";
}

// The first line of the hero's battle list holds the spell under test.
struct SpellCase {
    int spell;
    Keys keys;
    int16_t mpAfter;
    // Paying and using up the turn are separate things: spell 99 costs 2 points and still returns
    // ChooseAgain.
    fight::CastResult result;
    int16_t hpAfter;   // hero 2, knocked out
    int16_t hp1After;  // hero 1, the caster, at 20 of 30
};

TEST(FightSpells, CostsTargetsAndEffects) {
    // Hero 1 casts, hero 2 is knocked out at column 2; hero 1 stands at column 3.
    // Every spell costs 2 but spell 1, which costs 4, and spell 98, which costs 30.
    Keys pickFirst;  // the first line, then hero 1
    pickFirst.Press(fight_fixtures::kEnter).Press(fight_fixtures::kEnter);
    Keys pickSecond;  // the first line, then the column to the left: hero 2
    pickSecond.Press(fight_fixtures::kEnter).Press(fight_fixtures::kLeft).Press(fight_fixtures::kEnter);
    Keys cancelTarget;
    cancelTarget.Press(fight_fixtures::kEnter).Press(fight_fixtures::kEsc);
    const SpellCase cases[] = {
        {1, pickSecond, 20 - 4, fight::CastResult::TurnOver, 0, 20},   // no healing for the fallen
        {31, pickSecond, 20 - 2, fight::CastResult::TurnOver, 1, 20},
        {33, pickSecond, 20 - 2, fight::CastResult::TurnOver, 15, 20},  // half of 30
        {2, pickFirst, 20 - 2, fight::CastResult::TurnOver, 0, 24},     // Int 5 heals exactly 4
        {32, pickFirst, 20 - 2, fight::CastResult::TurnOver, 1, 20},
        {34, pickFirst, 20 - 2, fight::CastResult::TurnOver, 30, 30},
        {17, cancelTarget, 20, fight::CastResult::ChooseAgain, 0, 20},  // refunded
        {98, pickFirst, 20, fight::CastResult::ChooseAgain, 0, 20},     // costs 30: message 8, nothing spent
        {0, pickFirst, 20, fight::CastResult::ChooseAgain, 0, 20},      // an empty line is free
        {99, pickFirst, 20 - 2, fight::CastResult::ChooseAgain, 0, 20},  // spent, and nothing happens
    };
    for (const SpellCase& c : cases) {
        BattleGame game;
        game.Party(2, {{1, 1, 0, 30, 30, 20, 20, 5, 5, 5, 10, 5, 0, 0, 0, 0},
                       {2, 1, 0, 0, 30, 0, 0, 5, 5, 5, 5, 5, 0, 0, 0, 0}});
        std::string spells;
        // Two lines per spell, a name and a cost, so a spell's place in the file is its number; id
        // 98 becomes "S98" and " 30 ".
        for (int id = 1; id <= 99; ++id) spells += "S" + std::to_string(id) + "\r\n" + (id == 1 ? " 4 " : id == 98 ? " 30 " : " 2 ") + "\r\n";
        game.dir.Write("data/magia.dt2", spells);
        game.dir.Write("current/pftech.1", fight_fixtures::Numbers({0, c.spell, 0, 0, 0, 0, 0, 0, 0}));
        fight_fixtures::StartScript(game.dir, c.keys);
        fight_fixtures::SetUpTables({3}, 2);
        // SetUpTables has just cleared the records and marked both heroes as fighting, so the
        // points and the knocked-out state have to be set after it.
        fight::state.heroStats.slot[1] = {.charId = 1, .hp = 20, .hpMax = 30, .mp = 20, .intelligence = 5};
        fight::state.heroStats.slot[2] = {.charId = 2, .hp = 0, .hpMax = 30};
        fight::state.heroState[2] = fight::kKnockedOut;
        EXPECT_EQ(fight::CastSpell(1), c.result) << c.spell;
        EXPECT_EQ(fight::state.heroStats.slot[1].mp, c.mpAfter) << c.spell;
        EXPECT_EQ(fight::state.heroStats.slot[2].hp, c.hpAfter) << c.spell;
        EXPECT_EQ(fight::state.heroStats.slot[1].hp, c.hp1After) << c.spell;
        EXPECT_EQ(fight::state.heroState[2], fight::kKnockedOut) << c.spell << ": raised HP leave the hero out";
    }
}

// Each attack spell has its element: an enemy that shrugs it off takes 1,
// the others their full share of 2 x Int (80 here) less the offset.
TEST(FightSpells, AttackSpellsStrikeByTheirElement) {
    struct Case {
        int spell, immune;
        int16_t lowest, highest;
    };
    // Int 40 gives a strength of 40 to 80, less an offset of the spell's own: 3 for spell 17, so
    // 37 to 77, and 5 for spell 22, so 35 to 75. Immune 0 matches none of the elements used here.
    const Case cases[] = {{17, 1, 1, 1},   {22, 1, 1, 1},   {18, 1, 38, 78}, {19, 1, 36, 76},
                          {18, 2, 1, 1},   {19, 3, 1, 1},   {17, 3, 37, 77}, {22, 0, 35, 75}};
    for (const Case& c : cases) {
        BattleGame game;
        game.dir.Write("current/pftech.1", fight_fixtures::Numbers({0, c.spell, 0, 0, 0, 0, 0, 0, 0}));
        fight_fixtures::StartScript(game.dir, Keys().Press(fight_fixtures::kEnter, 2));  // the spell, the enemy
        fight_fixtures::SetUpTables({3}, 1);
        fight::state.heroStats.slot[1] = {.charId = 1, .hp = 30, .hpMax = 30, .mp = 50, .intelligence = 40};
        // With 200 points the enemy survives the highest damage of 78, so the points lost equal
        // the damage dealt.
        fight::state.enemyStats[3] = {200, 5, 0, 0, 0, 0, int16_t(c.immune), 3, 4};
        EXPECT_EQ(fight::CastSpell(1), fight::CastResult::TurnOver) << c.spell;
        const int damage = 200 - fight::state.enemyStats[3].hp;
        EXPECT_GE(damage, c.lowest) << c.spell << " against " << c.immune;
        EXPECT_LE(damage, c.highest) << c.spell << " against " << c.immune;
        // The cost comes from the copied game data here, not from a list written by the test, so
        // only a drop is checked.
        EXPECT_LT(fight::state.heroStats.slot[1].mp, 50) << c.spell;
    }
}

TEST(FightSpells, HealingGivesFourFifthsOfIntelligenceAndMore) {
    for (uint32_t seed = 1; seed <= 100; ++seed) {
        tudo::SeedRandom(seed);
        // Four fifths of 25 is 20, and 0 to 4 come on top. For Int 5 the base is 4 with nothing to
        // add, which agrees with spell 2 healing exactly 4 in the cast test.
        int16_t heal = fight::HealAmount(25);
        EXPECT_GE(heal, 20);
        EXPECT_LE(heal, 24);
    }
}

}  // namespace
