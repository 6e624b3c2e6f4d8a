// The field menu driven by keys: what it writes, and when it closes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "menu/formats/hero_table.h"
#include "menu/formats/state_files.h"
#include "roam/field_menu.h"
#include "roam/roam_state.h"
#include "tests/party_fixtures.h"
#include "tests/support/png_reader.h"
#include "tests/ui_fixtures.h"
#include "tudo/journal.h"
#include "tudo/picture.h"

namespace {

using namespace party_fixtures;
using ui_fixtures::Script;

void Choose(Script& s, int entry) {
    for (int i = 1; i < entry; ++i) s.Press(kDown);
    s.Press(kEnter);
}

// Two heroes on the map: Ryahn (slot 1) and character 3 (slot 2), each with
// a backpack and experience of their own, so a swap shows in every file.
struct MenuGame : PartyGame {
    MenuGame() {
        WriteParty(2);
        dir.Write("current/stat.dat", "camp\r\n");
        SetBag(1, {kPotion});
        SetBag(2, {kShield, kCape});
        menu::PartyExperience experience;
        experience.points[1] = 11;
        experience.points[2] = 22;
        menu::WriteExperience(experience);
        roam::state = roam::RoamState{};
        roam::state.mainState = menu::ReadMainState();
        roam::state.viewBuffer = tudo::Picture(tudo::Picture::WordsFor(roam::kViewWidth, roam::kViewHeight));
        roam::state.viewBuffer.SetSize(roam::kViewWidth, roam::kViewHeight);
        roam::state.heroTable = {};
        roam::state.heroTable.slot[1] = {.charId = 1, .level = 2, .hp = 17, .hpMax = 30, .mp = 6, .mpMax = 6};
        roam::state.heroTable.slot[2] = {.charId = 3, .level = 1, .hp = 9, .hpMax = 20, .mp = 0, .mpMax = 0};
    }
    // The table on disk: charId and hp of slots 1 and 2, or nothing when
    // the menu never wrote it.
    std::vector<int16_t> SavedParty() const {
        if (!dir.Exists("current/pdata.1")) return {};
        menu::HeroTable saved;
        menu::LoadHeroTable(saved);
        return {saved.slot[1].charId, saved.slot[1].hp, saved.slot[2].charId, saved.slot[2].hp};
    }
};

struct MenuCase {
    const char* what;
    std::function<void(Script&)> input;
    std::vector<int16_t> savedParty;  // empty: the party files are not written
    int16_t exitReason;
    std::string modeWord;
    std::vector<int16_t> bag1;  // the count, then the places
    int32_t experience1;
};

// Every case ends with the menu closed; a menu still waiting for keys when
// the script runs out stops the test.
TEST(FieldMenu, WritesWhatEachWayOutNeeds) {
    const std::vector<int16_t> asBefore = {1, 17, 3, 9}, swapped = {3, 9, 1, 17};
    const std::vector<int16_t> bag1 = {1, kPotion, 0, 0, 0, 0, 0, 0, 0};
    const std::vector<int16_t> bag2 = {2, kShield, kCape, 0, 0, 0, 0, 0, 0};
    const MenuCase cases[] = {
        {"cancelling the top menu writes the party", [](Script& s) { s.Press(kEsc); }, asBefore, 0, "camp", bag1, 11},
        {"Order with the same member twice keeps the menu open and changes nothing",
         [](Script& s) { Choose(s, 4); Choose(s, 1); Choose(s, 1); Choose(s, 1); s.Press(kEsc); }, asBefore, 0,
         "camp", bag1, 11},
        {"Order cancelled at the second member", [](Script& s) { Choose(s, 4); Choose(s, 1); Choose(s, 2); s.Press(kEsc); s.Press(kEsc); },
         asBefore, 0, "camp", bag1, 11},
        {"Order swapping 1 and 2 saves and ends roam", [](Script& s) { Choose(s, 4); Choose(s, 1); Choose(s, 1); Choose(s, 2); },
         swapped, roam::kLeave, "camp", bag2, 22},
        {"the Group menu cancelled goes back to the top", [](Script& s) { Choose(s, 4); s.Press(kEsc); s.Press(kEsc); },
         asBefore, 0, "camp", bag1, 11},
        {"Quit answered no returns to the map without writing the party",
         [](Script& s) { Choose(s, 5); Choose(s, 2); Choose(s, 2); }, {}, 0, "camp", bag1, 11},
        {"Quit cancelled at the question returns to the map", [](Script& s) { Choose(s, 5); Choose(s, 2); s.Press(kEsc); },
         {}, 0, "camp", bag1, 11},
        {"Quit answered yes leaves \"quit\" and loses the party", [](Script& s) { Choose(s, 5); Choose(s, 2); Choose(s, 1); },
         {}, roam::kLeave, "quit", bag1, 11},
        {"the System menu cancelled goes back to the top", [](Script& s) { Choose(s, 5); s.Press(kEsc); s.Press(kEsc); },
         asBefore, 0, "camp", bag1, 11},
    };
    for (const MenuCase& c : cases) {
        MenuGame game;
        Script script;
        c.input(script);
        game.Run(script);
        roam::FieldMenu();
        tudo::CommitChange();  // as the way out that follows a leaving choice does
        EXPECT_EQ(game.SavedParty(), c.savedParty) << c.what;
        EXPECT_EQ(roam::state.exitReason, c.exitReason) << c.what;
        EXPECT_EQ(game.dir.Read("current/stat.dat"), c.modeWord + "\r\n") << c.what;
        EXPECT_EQ(game.Bag(1), c.bag1) << c.what;
        EXPECT_EQ(menu::ReadExperience().points[1], c.experience1) << c.what;
        EXPECT_EQ(game.SamplesOf("click.voc"), 1) << c.what << ": the click on entry, once";
    }
}

// The characters of a marker-font line in a shot, left to right; blanks
// leave no trace.
std::string LineInShot(const testing_support::IndexedImage& shot, int y) {
    std::string text;
    for (int x = 0; x < shot.width; ++x)
        for (int row = y + 1; row <= y + 2; ++row) {
            uint8_t v = shot.At(x, row);
            if (v >= ui_fixtures::kMarkerBase && v < ui_fixtures::kMarkerBase + 82)
                text += ui_fixtures::kGlyphOrder[v - ui_fixtures::kMarkerBase];
        }
    return text;
}

TEST(FieldMenu, AMemberWhoIsDownCannotOpenTheSpellListAndIsNamed) {
    for (int language : {0, 1}) {
        MenuGame game;
        game.SetLanguage(language);
        roam::state.heroTable.slot[2].hp = 0;
        roam::state.heroTable.slot[2].mp = 20;
        // Had the list opened, Enter would cast its first spell.
        menu::SpellList spells;
        spells.place[1] = 13;
        menu::WriteSpellList(menu::FieldSpellFile(2), spells);
        roam::state.encounterRange = 50;
        Script script;
        Choose(script, 3);
        Choose(script, 2);
        script.Shot(script.t + 500, "down.png");
        script.t += 1000;
        script.Press(kEnter);
        script.Press(kEsc);
        game.Run(script);
        roam::FieldMenu();
        EXPECT_EQ(roam::state.heroTable.slot[2].mp, 20);
        EXPECT_EQ(roam::state.encounterRange, 50);
        std::string line = LineInShot(testing_support::ReadIndexedPng(game.dir.path() + "/down.png"), 154);
        std::string name = menu::HeroDisplayName(3);
        name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
        EXPECT_EQ(line, name + (language ? "n~aopodeusarmagiasagora." : "can'tcastspellsnow.")) << language;
    }
}

TEST(FieldMenu, TheMoneyLabelIsADollarABlankAndTheDigits) {
    MenuGame game;  // 150 gold
    Script script;
    script.Press(kEsc);
    game.Run(script);
    roam::FieldMenu();
    EXPECT_EQ(ui_fixtures::ReadCells(252, 142, 7), (std::vector<std::string>{"$", "", "1", "5", "0"}));
}

}  // namespace
