/*
 * Checks the field spells at two depths. Two tests hand a hero table and an encounter range
 * straight to ApplyFieldSpell, which changes both in place, and compare the outcome with fixed
 * numbers. The third goes through CastFieldSpell: a spell list is written to disk and a key script
 * started, and only then does the call let the keys choose, pay and cast, with the sounds read
 * back from the trace. Party builds the heroes for all of them, and every round or case starts
 * from a fresh table.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "menu/field_spells.h"
#include "menu/formats/state_files.h"
#include "tests/party_fixtures.h"
#include "tests/ui_fixtures.h"

namespace {

using namespace party_fixtures;
using ui_fixtures::Script;

struct Hp {
    int16_t hp, hpMax, mp, mpMax;
};

// Fills slots from 1 upwards in the order given, with charId equal to the slot number. Slot 0 is
// left alone; as a target, 0 stands for the whole party. One intelligence serves every member, and
// the default of 12 is what most expected amounts below rest on.
menu::HeroTable Party(std::initializer_list<Hp> members, int16_t intelligence = 12) {
    menu::HeroTable table;
    int16_t s = 1;
    for (const Hp& m : members) {
        table.slot[s] = {.charId = s, .hp = m.hp, .hpMax = m.hpMax, .mp = m.mp, .mpMax = m.mpMax,
                         .intelligence = intelligence};
        ++s;
    }
    return table;
}

// Int 12 heals 12 - 2 plus 0 or 1: both amounts turn up, nothing else does,
// and the maximum holds.
TEST(FieldSpells, HealingStaysWithinItsRangeAndTheMaximum) {
    std::set<int> healed;
    // The amount is random, so one round could not show both outcomes. If the two are equally
    // likely, 60 rounds miss one of them about once in 2^59 runs.
    for (int round = 0; round < 60; ++round) {
        int16_t range = 0;
        menu::HeroTable table = Party({{5, 30, 9, 9}, {25, 30, 0, 0}, {0, 30, 0, 0}});
        menu::ApplyFieldSpell(1, 1, 1, 4, table, range);
        // Read before the second spell, whose target 0 takes in slot 1 as well and would add its
        // own healing to the difference.
        healed.insert(table.slot[1].hp - 5);
        menu::ApplyFieldSpell(2, 1, 0, 12, table, range);
        EXPECT_EQ(table.slot[2].hp, 30) << "capped";
        EXPECT_EQ(table.slot[3].hp, 0) << "the fallen are not healed";
    }
    EXPECT_EQ(healed, (std::set<int>{10, 11}));
}

// One row holds the table before the cast, the call's arguments and what must hold afterwards. The
// check looks only at the table; the range is compared in the loop for every row, so a spell that
// should leave it alone is held to that too.
struct SpellCase {
    const char* what;
    int16_t id, caster, target, cost, rangeBefore;
    menu::HeroTable before;
    std::function<void(const menu::HeroTable&)> check;
    int16_t rangeAfter;
};

TEST(FieldSpells, EffectsOfTheFieldList) {
    auto hp = [](const menu::HeroTable& t, int s) { return t.slot[s].hp; };
    const SpellCase cases[] = {
        {"26 lifts above the maximum", 26, 1, 2, 8, 0, Party({{10, 10, 9, 9}, {28, 30, 0, 0}}),
         [&](const menu::HeroTable& t) { EXPECT_EQ(hp(t, 2), 40); }, 0},
        {"26 leaves the fallen down", 26, 1, 2, 8, 0, Party({{10, 10, 9, 9}, {0, 30, 0, 0}}),
         [&](const menu::HeroTable& t) { EXPECT_EQ(hp(t, 2), 0); }, 0},
        {"29 on oneself leaves the caster at 0", 29, 1, 1, 1, 0, Party({{10, 30, 9, 9}}),
         [&](const menu::HeroTable& t) { EXPECT_EQ(hp(t, 1), 0); }, 0},
        {"29 raises a fallen target, capped", 29, 1, 2, 1, 0, Party({{25, 30, 9, 9}, {0, 20, 0, 0}}),
         [&](const menu::HeroTable& t) { EXPECT_EQ(hp(t, 2), 20); EXPECT_EQ(hp(t, 1), 0); }, 0},
        // The caster in slot 2: slot 1 gets 50 \ 5 = 10, the caster 60, and
        // slot 3 a fifth of 60.
        {"30 takes the caster's points afresh for every slot", 30, 2, 0, 1, 0,
         Party({{0, 99, 0, 0}, {50, 99, 9, 9}, {1, 99, 0, 0}}),
         [&](const menu::HeroTable& t) { EXPECT_EQ(hp(t, 1), 10); EXPECT_EQ(hp(t, 2), 0); EXPECT_EQ(hp(t, 3), 13); }, 0},
        {"13 widens the range", 13, 1, 0, 6, 20, Party({{9, 9, 9, 9}}), [](const menu::HeroTable&) {}, 32},
        {"25 with range 3 and Int 20 stops at 1", 25, 1, 0, 3, 3, Party({{9, 9, 9, 9}}, 20),
         [](const menu::HeroTable&) {}, 1},
        {"25 leaves a map without battles alone", 25, 1, 0, 3, 0, Party({{9, 9, 9, 9}}),
         [](const menu::HeroTable&) {}, 0},
        {"13 leaves a map without battles alone", 13, 1, 0, 6, 0, Party({{9, 9, 9, 9}}),
         [](const menu::HeroTable&) {}, 0},
        {"27 gives cost - 1, capped", 27, 1, 2, 10, 0, Party({{9, 9, 0, 9}, {9, 9, 3, 20}, {9, 9, 18, 20}}),
         [](const menu::HeroTable& t) { EXPECT_EQ(t.slot[2].mp, 12); }, 0},
        {"28 gives cost \\ 5 - 1 to every slot, capped", 28, 1, 0, 20, 0,
         Party({{9, 9, 0, 9}, {9, 9, 3, 20}, {9, 9, 18, 20}}),
         [](const menu::HeroTable& t) { EXPECT_EQ(t.slot[1].mp, 3); EXPECT_EQ(t.slot[2].mp, 6); EXPECT_EQ(t.slot[3].mp, 20); }, 0},
        {"31 raises one fallen to 1", 31, 1, 2, 8, 0, Party({{9, 9, 9, 9}, {0, 30, 0, 0}}),
         [&](const menu::HeroTable& t) { EXPECT_EQ(hp(t, 2), 1); }, 0},
        {"31 leaves a standing target", 31, 1, 2, 8, 0, Party({{9, 9, 9, 9}, {7, 30, 0, 0}}),
         [&](const menu::HeroTable& t) { EXPECT_EQ(hp(t, 2), 7); }, 0},
        {"32 raises every fallen slot to 1", 32, 1, 0, 24, 0, Party({{9, 9, 9, 9}, {0, 30, 0, 0}, {5, 30, 0, 0}}),
         [&](const menu::HeroTable& t) { EXPECT_EQ(hp(t, 2), 1); EXPECT_EQ(hp(t, 3), 5); EXPECT_EQ(hp(t, 4), 1); }, 0},
        {"33 raises to half the maximum", 33, 1, 2, 16, 0, Party({{9, 9, 9, 9}, {0, 31, 0, 0}}),
         [&](const menu::HeroTable& t) { EXPECT_EQ(hp(t, 2), 15); }, 0},
        {"33 gives at least 1", 33, 1, 2, 16, 0, Party({{9, 9, 9, 9}, {0, 1, 0, 0}}),
         [&](const menu::HeroTable& t) { EXPECT_EQ(hp(t, 2), 1); }, 0},
        {"33 leaves a standing target", 33, 1, 2, 16, 0, Party({{9, 9, 9, 9}, {3, 30, 0, 0}}),
         [&](const menu::HeroTable& t) { EXPECT_EQ(hp(t, 2), 3); }, 0},
        {"34 restores everyone, the fallen too", 34, 1, 0, 40, 0, Party({{9, 40, 9, 9}, {0, 30, 0, 0}, {50, 30, 0, 0}}),
         [&](const menu::HeroTable& t) { EXPECT_EQ(hp(t, 1), 40); EXPECT_EQ(hp(t, 2), 30); EXPECT_EQ(hp(t, 3), 30); }, 0},
    };
    for (const SpellCase& c : cases) {
        SCOPED_TRACE(c.what);
        menu::HeroTable table = c.before;
        int16_t range = c.rangeBefore;
        menu::ApplyFieldSpell(c.id, c.caster, c.target, c.cost, table, range);
        c.check(table);
        EXPECT_EQ(range, c.rangeAfter);
    }
}

// The last two fields default to the starting values, so only rows with a fallen target or a
// changed range need to spell them out.
struct CastCase {
    const char* what;
    int16_t place, mp;
    std::function<void(Script&)> input;
    int16_t mpAfter, hp2After;
    int message;          // 8 when refused
    const char* sample;   // the heal sound with its rate, or "" for none
    int16_t hp2 = 20;
    int16_t rangeAfter = 20;
};

// Slot 1 (Int 12) has spell 5 (cost 5) in place 1, spell 1 (cost 1) in
// place 2, spell 26 (cost 26) in place 3 and spell 13 (cost 13) in place 4;
// slot 2 (20 of 30 HP) is the target. A heal of 10 or 11 from 20 always
// ends at the maximum. The encounter range starts at 20.
TEST(CastFieldSpell, PaysChoosesAndRefunds) {
    // Each Down moves one place on, so two presses reach spell 26 in place 3. With 26 points it
    // leaves 0 and lifts the target by 12, from 20 to 32, past the maximum of 30. With 25 points
    // it is refused and nothing is spent.
    const CastCase cases[] = {
        {"a cost equal to the magic points is allowed", 1, 5, [](Script& s) { s.Press(kEnter); }, 0, 20, 0, ""},
        {"a cost above the magic points shows message 8", 3, 25, [](Script& s) { s.Press(kDown).Press(kDown).Press(kEnter).Press(kEnter); },
         25, 20, 8, ""},
        {"heal on the second member", 2, 5, [](Script& s) { s.Press(kDown).Press(kEnter).Press(kDown).Press(kEnter); }, 4, 30, 0,
         "heal.voc 11000"},
        {"a cancelled target gives the cost back", 2, 5,
         [](Script& s) { s.Press(kDown).Press(kEnter).Press(kEsc); }, 5, 20, 0, ""},
        {"26 plays at 15000", 3, 26,
         [](Script& s) { s.Press(kDown).Press(kDown).Press(kEnter).Press(kDown).Press(kEnter); }, 0, 32, 0, "heal.voc 15000"},
        {"an empty place ends the screen", 0, 5,
         [](Script& s) { s.Press(kDown).Press(kDown).Press(kDown).Press(kDown).Press(kEnter); }, 5, 20, 0, ""},
        {"13 asks for no target and plays at 18000", 4, 13,
         [](Script& s) { s.Press(kDown).Press(kDown).Press(kDown).Press(kEnter); }, 0, 20, 0, "heal.voc 18000", 20, 32},
        {"heal on a member who is down is paid and sounds, but heals nothing", 2, 5,
         [](Script& s) { s.Press(kDown).Press(kEnter).Press(kDown).Press(kEnter); }, 4, 0, 0, "heal.voc 11000", 0},
    };
    for (const CastCase& c : cases) {
        PartyGame game;
        game.WriteParty(2);
        game.ExpectMessage(c.message);
        menu::SpellList list;
        list.place[1] = 5;
        list.place[2] = 1;
        list.place[3] = 26;
        list.place[4] = 13;
        // CastFieldSpell is given only the caster's number, so the list has to be on disk before
        // the call.
        menu::WriteSpellList(menu::FieldSpellFile(1), list);
        menu::HeroTable table = Party({{10, 30, c.mp, 40}, {c.hp2, 30, 0, 0}});
        Script script;
        c.input(script);
        script.Press(kEsc);
        game.Run(script);
        // Starts above 0 because spell 13 leaves a range of 0 alone, and its widening from 20 to
        // 32 would not show.
        int16_t range = 20;
        menu::CastFieldSpell(1, table, range);
        EXPECT_EQ(range, c.rangeAfter) << c.what;
        EXPECT_EQ(table.slot[1].mp, c.mpAfter) << c.what;
        EXPECT_EQ(table.slot[2].hp, c.hp2After) << c.what;
        EXPECT_EQ(game.SamplesOf("heal.voc"), *c.sample ? 1 : 0) << c.what;
        if (*c.sample) {
            EXPECT_NE(game.Trace().find(c.sample), std::string::npos) << c.what;
        }
        // The click goes with the message: a refused spell clicks once, while a cancelled target
        // or an empty place does not.
        EXPECT_EQ(game.SamplesOf("click.voc"), c.message ? 1 : 0) << c.what;
    }
}

}  // namespace
