/*
 * Runs the status screen in a scratch game directory with scripted keys and judges it by what it
 * draws. Language, state files and hero table are prepared first, then Run starts the script and
 * the sound card, and only then is StatusScreen called, so the queued keys carry it to its return.
 * What is still on the screen afterwards is read as text from screen memory; what a later page
 * covers is read from a shot taken on the way.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu/formats/state_files.h"
#include "menu/status_screen.h"
#include "tests/party_fixtures.h"
#include "tests/support/png_reader.h"
#include "tests/ui_fixtures.h"

namespace {

using namespace party_fixtures;
using ui_fixtures::Script;

std::string TextAt(int x, int y) { return ui_fixtures::ReadLine(x, y, 7); }

TEST(StatusScreen, ExperienceToTheNextLevelDoubles) {
    struct Case {
        int16_t level;
        int32_t experience, needed;
    };
    // Level 1 needs 20 points and each level doubles that: level 3 needs 20 * 4 = 80, so 50 points
    // leave 30 and 90 leave -10, which is not clamped to 0. Level 20 needs 10485760, far beyond 16
    // bits.
    const Case cases[] = {{1, 0, 20}, {2, 39, 1}, {3, 50, 30}, {3, 90, -10}, {10, 0, 10240}, {20, 7, 10485753}};
    for (const Case& c : cases)
        EXPECT_EQ(menu::ExperienceToNextLevel(c.level, c.experience), c.needed) << "level " << c.level;
}

// The second page covers the equipment; the points, attributes and
// experience on the left stay to be read.
TEST(StatusScreen, ShowsPointsAndExperienceInBothLanguages) {
    struct Case {
        int language;
        const char* level;
        const char* strength;
        const char* next;
        const char* spells;
    };
    const Case cases[] = {{0, "Level 3", "Str= 8", "Next= 30", "Spells"}, {1, "Nivel 3", "For= 8", "Prox= 30", "Magias"}};
    for (const Case& c : cases) {
        PartyGame game;
        game.SetLanguage(c.language);
        game.WriteParty(2);
        menu::PartyExperience experience;
        experience.points[2] = 50;
        menu::WriteExperience(experience);
        menu::SpellList field;
        field.place[1] = 13;
        menu::WriteSpellList(menu::FieldSpellFile(2), field);
        menu::HeroTable table;
        table.slot[2] = {.charId = 2, .level = 3, .hp = -3, .hpMax = 30, .mp = 0, .mpMax = 12, .strength = 8,
                         .hand1 = kSword, .hand2 = -1};
        Script script;
        // The first Enter turns the page, with its beep, and the second leaves the screen.
        script.Press(kEnter).Press(kEnter);
        game.Run(script);
        menu::StatusScreen(2, table);
        EXPECT_EQ(TextAt(73, 26), c.level);
        EXPECT_EQ(TextAt(73, 36), "HP=-3 / 30") << "a negative number follows its label directly";
        EXPECT_EQ(TextAt(73, 46), "MP= 0 / 12");
        EXPECT_EQ(TextAt(12, 63), c.strength);
        EXPECT_EQ(TextAt(12, 131), "Exp= 50");
        EXPECT_EQ(TextAt(12, 141), c.next);
        EXPECT_EQ(TextAt(177, 50), c.spells);
        // Only the name is compared; substr drops whatever follows it on the line.
        EXPECT_EQ(TextAt(114, 77).substr(0, 7), "Spell13");
        EXPECT_EQ(TextAt(212, 77), "-") << "an empty battle list";
        EXPECT_EQ(tudo::ScreenMemory()[11 * 320 + 10], 90) << "the portrait";
        EXPECT_EQ(game.SamplesOf("beep.voc"), 1) << "the page turn";
    }
}

// A line of a shot, as TextAt reads the screen.
std::string TextInShot(const testing_support::IndexedImage& shot, int x, int y) {
    return ui_fixtures::ReadLine(x, y, 7, shot.pixels.data());
}

// The first page, before the spell lists cover it: a two-handed weapon
// fills both icon places, an empty worn place shows "-" and picture 0.
TEST(StatusScreen, TheFirstPageShowsTheEquipmentAndTheBlockedHand) {
    for (int language : {0, 1}) {
        PartyGame game;
        game.SetLanguage(language);
        menu::HeroTable table;
        table.slot[1] = {.charId = 1, .level = 1, .hp = 5, .hpMax = 5, .hand1 = kSword, .hand2 = -1, .wear = 0};
        Script script;
        // The shot is queued ahead of the first Enter; once StatusScreen returns, the lists of the
        // second page cover the names checked here.
        script.Shot(900, "first.png");
        script.Press(kEnter).Press(kEnter);
        game.Run(script);
        menu::StatusScreen(1, table);
        testing_support::IndexedImage shot = testing_support::ReadIndexedPng(game.dir.path() + "/first.png");
        EXPECT_EQ(TextInShot(shot, 135, 77), "Sword") << language;
        EXPECT_EQ(TextInShot(shot, 135, 87), language ? "/2 m~aos" : "/2 hand") << language;
        EXPECT_EQ(TextInShot(shot, 135, 97), "-") << language;
        EXPECT_EQ(TextInShot(shot, 135, 63), language ? "Armas" : "Weapons") << language;
        // The pictures of the fixture are filled with 100 + id.
        EXPECT_EQ(shot.At(114, 77), 100 + kSword) << "hand1";
        // Picture -1 is filled with 100 - 1 = 99. The two points are opposite corners of the 16 x
        // 10 icon: 114 + 15 = 129 and 87 + 9 = 96.
        EXPECT_EQ(shot.At(114, 87), 99) << "the blocked hand, i-1";
        EXPECT_EQ(shot.At(129, 96), 99) << "the blocked hand, i-1";
        EXPECT_EQ(shot.At(114, 97), 100) << "nothing worn, i0";
    }
}

}  // namespace
