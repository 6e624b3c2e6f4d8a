// Map events: looking at signs and chests, the chest file, story triggers
// and exits, and the items used on the map.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "menu/formats/field_reader.h"
#include "menu/formats/hero_table.h"
#include "menu/formats/state_files.h"
#include "roam/chests.h"
#include "roam/events.h"
#include "roam/main_loop.h"
#include "roam/roam_state.h"
#include "tests/roam_fixtures.h"
#include "tests/support/game_dir.h"
#include "tests/support/number_lines.h"
#include "tests/support/script.h"
#include "tudo/journal.h"
#include "tudo/keyboard.h"

namespace {

namespace fs = std::filesystem;
using testing_support::GameDir;

using testing_support::Numbers;

// Builds the chest file: a hundred lines, one per chest in order from 1, all zero but the line of
// `chest`. Line n is what ReadChestContents returns as content[n].
std::string ChestFile(int chest, int content) {
    std::string text;
    for (int n = 1; n <= 100; ++n) text += Numbers({n == chest ? content : 0});
    return text;
}

// A game on a blank map with the built game's fonts and messages, one item
// in the catalogue, and Enter pressed twice a second to close every window.
struct EventGame {
    GameDir dir;

    // The order matters: the files have to exist before the state and the heroes are read from
    // them, and the blank world is made before both, because making it replaces the whole of
    // roam::state.
    EventGame() {
        // Without the variable the built game is looked for in the current folder. A file that is
        // missing there makes copy_file throw, so the test fails here and not later with an empty
        // message.
        const char* game = std::getenv("MORVANE_GAME");
        fs::create_directories(fs::path(dir.path()) / "data");
        for (const char* name : {"fonte.fnt", "fonte2.fnt", "data/txtchump.dat", "data/txtchump.dt2"})
            fs::copy_file(fs::path(game ? game : ".") / name, fs::path(dir.path()) / name);
        dir.Write("options.dat", Numbers({0, 0, 0, 2, 0}));
        dir.Write("data/items.dt2", "Potion,0,1,0,0\r\n");
        // The picture of item 1, the one a chest gives. Its 160 bytes are 16 x 10 pixels, so the
        // vector's length has to follow the size.
        dir.Write("gif/i1.itm", testing_support::PictureImage(16, 10, std::vector<uint8_t>(160, 33)));
        // The 100 is the money that the chest cases count from, and the two 50s are the leader's
        // cell, the same one SmallWorld is given below.
        dir.Write("current/main.dat", "Ryahn  \r\n" + Numbers({100, 0, 1, 50, 50}) + "vila    \r\n" + Numbers({1}));
        dir.Write("current/pitem.1", Numbers({0, 0, 0, 0, 0, 0, 0, 0, 0}));
        dir.Write("current/stat.dat", "camp\r\n");
        // The fourth number is the hit points, 0 here. The 30 and the 10 are the full hit and
        // magic points that the healing test expects to be restored.
        for (int slot = 1; slot <= 5; ++slot)
            dir.Write("current/pdata." + std::to_string(slot),
                      Numbers({slot, 1, 0, 0, 30, 2, 10, 5, 5, 5, 5, 5, 0, 0, 0, 0}));
        testing_support::Script script;
        // Presses at 500, 1000 and so on up to 59500, 119 in all; the script stops after the last
        // of them.
        for (int t = 500; t < 60000; t += 500) script.Press(testing_support::kEnter, t, 200);
        dir.Write("script.txt", script.Stop(61000).text);
        // The variable is set for the call of MouseReset alone, after the script has been written,
        // and is removed at once so that later tests in the same process do not inherit it.
        setenv("MORVANE_SCRIPT", "script.txt", 1);
        tudo::MouseReset();
        unsetenv("MORVANE_SCRIPT");
        roam_fixtures::SmallWorld(50, 50);
        // SmallWorld has just set a party of five and no money; from here on the state agrees with
        // current/main.dat.
        roam::state.mainState = menu::ReadMainState();
        menu::LoadHeroTable(roam::state.heroTable);
    }
};

// Neither a talk spot on the same cell nor an empty record (x = 0) in the
// column left of the map lets the chest open.
TEST(RoamEvents, ATalkSpotOnAChestShowsItsMessageOnly) {
    struct Case {
        const char* what;
        roam::TalkSpot talk;
        roam::ChestSpot chest;
        int16_t lookX, lookY;
    };
    const Case cases[] = {
        {"a talk spot on the chest", {50, 49, 2}, {50, 49, 7}, 50, 49},
        {"an empty record left of column 1", {}, {0, 49, 7}, 0, 49},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EventGame game;
        game.dir.Write("current/chest.dat", ChestFile(7, 1));
        // The records go in at places 3 and 2, with empty ones before them, so the search has to
        // go past the first record.
        roam::state.talkSpots[3] = c.talk;
        roam::state.chestSpots[2] = c.chest;
        roam::LookAt(c.lookX, c.lookY);
        EXPECT_EQ(game.dir.Read("current/chest.dat"), ChestFile(7, 1));
        EXPECT_EQ(menu::ReadItemList(menu::BackpackFile(1)).count, 0);
    }
}

// The message depends on the two arguments alone, so no game is set up. Persons 13 and -1 have
// nothing to say and give 0.
TEST(RoamEvents, PeopleSpeakByTheStoryStage) {
    struct Case {
        int16_t person;
        int16_t byStage[6];  // stages 1, 2, 3, 7, 0 and 5
    };
    const Case cases[] = {
        {0, {2, 3, 4, 4, 4, 4}},           {1, {26, 53, 53, 53, 53, 53}},   {2, {79, 79, 82, 108, 108, 108}},
        {3, {26, 53, 26, 26, 26, 26}},     {6, {26, 53, 26, 26, 26, 26}},   {7, {29, 29, 29, 29, 29, 29}},
        {8, {77, 77, 77, 77, 77, 77}},     {9, {78, 78, 78, 78, 78, 78}},   {11, {26, 53, 26, 26, 26, 26}},
        {12, {117, 117, 117, 113, 117, 117}}, {13, {0, 0, 0, 0, 0, 0}},     {-1, {0, 0, 0, 0, 0, 0}},
    };
    // The same order as byStage, which is not ascending. Stages 0 and 5 show what an unlisted
    // stage gets: person 2 says 108 there as at stage 7, not the 79 of stage 1.
    const int16_t stages[6] = {1, 2, 3, 7, 0, 5};
    for (const Case& c : cases) {
        for (int s = 0; s < 6; ++s) {
            EXPECT_EQ(roam::PersonMessage(c.person, stages[s]), c.byStage[s])
                << "person " << c.person << " stage " << stages[s];
        }
    }
}

// The sign of a chest's number tells what it holds: above zero an item id, below zero money, zero
// nothing. So -50 turns 100 into 150. A full backpack, eight items, leaves the item in the chest.
TEST(RoamEvents, ChestsGiveItemsAndMoneyUnlessTheBackpackIsFull) {
    struct Case {
        const char* what;
        int content;
        int backpackCount;
        int chestAfter;
        int countAfter;
        int32_t moneyAfter;
    };
    const Case cases[] = {
        {"an item", 1, 3, 0, 4, 100},
        {"an item, the backpack full", 1, 8, 1, 8, 100},
        {"money", -50, 0, 0, 0, 150},
        {"nothing", 0, 2, 0, 2, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EventGame game;
        game.dir.Write("current/chest.dat", ChestFile(7, c.content));
        menu::ItemList backpack;
        backpack.count = int16_t(c.backpackCount);
        // The places count from 1. They are filled with id 9 so that the found item, id 1, can be
        // told from what was there: with three items it must land in place 4.
        for (int k = 1; k <= c.backpackCount; ++k) backpack.place[k] = 9;
        menu::WriteItemList(menu::BackpackFile(1), backpack);
        roam::state.chestSpots[4] = {50, 51, 7};
        roam::Cell(50, 51) = 'e';
        roam::LookAt(50, 51);
        // Makes the cell agree with the chest file once more, which must not undo what opening
        // did: 'f' for an emptied chest, 'e' for one that still holds its item.
        roam::SyncChestTiles();
        EXPECT_EQ(roam::ReadChestContents().content[7], c.chestAfter);
        menu::ItemList after = menu::ReadItemList(menu::BackpackFile(1));
        EXPECT_EQ(after.count, c.countAfter);
        if (c.countAfter > c.backpackCount) {
            EXPECT_EQ(after.place[c.countAfter], 1);
        }
        EXPECT_EQ(menu::ReadMoney(), c.moneyAfter);
        EXPECT_EQ(roam::Cell(50, 51), c.chestAfter == 0 ? 'f' : 'e');
    }
}

// Language 1 writes the amount right after the $, language 0 puts a blank between. The accent
// marks, as in "^e" and ",c", pass through unchanged.
TEST(RoamEvents, TheMoneyLineDiffersByLanguage) {
    EXPECT_EQ(roam::FoundMoneyLine(50, 1), " Voc^e achou $50.");
    EXPECT_EQ(roam::FoundMoneyLine(50, 0), " You found $ 50.");
    EXPECT_EQ(roam::FoundItemLine("Po,c~ao", 1), " Voc^e achou Po,c~ao.");
}

// Adding 50 to 10 below the limit would go 40 over it. ReadMoney looks in the file, so the sum
// must be there without a separate save.
TEST(RoamEvents, MoneyIsCappedAndWrittenAtOnce) {
    EventGame game;
    roam::state.mainState.money = menu::kMaxMoney - 10;
    roam::AddMoney(50);
    EXPECT_EQ(menu::ReadMoney(), menu::kMaxMoney);
}

TEST(RoamEvents, SyncChestTilesFollowsTheChestFile) {
    EventGame game;
    std::string chests;
    for (int n = 1; n <= 100; ++n) chests += Numbers({n == 2 || n == 4 ? 5 : 0});
    game.dir.Write("current/chest.dat", chests);
    // Each of the first four cells contradicts the file: chests 1 and 3 are empty but drawn full,
    // 2 and 4 hold item 5 but are drawn empty. The letter's case is kept, and the 'a' stays
    // although a chest record points at it.
    const char before[5] = {'e', 'f', 'E', 'F', 'a'};
    const char after[5] = {'f', 'e', 'F', 'E', 'a'};
    for (int k = 1; k <= 5; ++k) {
        roam::state.chestSpots[k] = {int16_t(10 + k), 10, int16_t(k)};
        roam::Cell(int16_t(10 + k), 10) = before[k - 1];
    }
    roam::SyncChestTiles();
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(roam::Cell(int16_t(10 + k), 10), after[k - 1]) << "chest " << k;
}

// A trigger holds a cell, the number written under "hist" and a stage, where -1 fits any stage.
// The game is at stage 1, so in the second case the later trigger, for stage 2, is passed over and
// 3 is written.
TEST(RoamEvents, StoryTriggersGoBeforeExitsAndTheLastMatchDecides) {
    struct Case {
        const char* what;
        roam::StoryTrigger first, second;
        int16_t exitReason;
        const char* modeFile;
    };
    const Case cases[] = {
        {"two matching triggers", {50, 50, 3, 1}, {50, 50, 8, -1}, roam::kLeave, "\"hist\"\r\n8\r\n"},
        {"the later one of another stage", {50, 50, 3, 1}, {50, 50, 8, 2}, roam::kLeave, "\"hist\"\r\n3\r\n"},
        {"no stage matches: the exit", {50, 50, 3, 4}, {50, 51, 8, 1}, roam::kChangeMap, "camp\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EventGame game;
        roam::state.storyTriggers[2] = c.first;
        roam::state.storyTriggers[5] = c.second;
        roam::state.exits[4] = {50, 50, 7, 8, "cave"};
        // Two exits share the cell and the later record decides: the party lands on (23, 92) of
        // t1, not on (7, 8) of the cave.
        roam::state.exits[9] = {50, 50, 23, 92, "t1"};
        int16_t landX = 0, landY = 0;
        roam::WalkOnTriggers(landX, landY);
        tudo::CommitChange();  // as the way out that follows a trigger does
        EXPECT_EQ(roam::state.exitReason, c.exitReason);
        EXPECT_EQ(game.dir.Read("current/stat.dat"), c.modeFile);
        if (c.exitReason == roam::kChangeMap) {
            EXPECT_EQ(landX, 23);
            EXPECT_EQ(landY, 92);
            EXPECT_EQ(menu::StripTrailingBlanks(roam::state.mainState.mapName), "t1");
        }
    }
}

// Items 1 and 2 fill hit or magic points but do nothing for a hero at 0 hit points; item 55 brings
// that hero back with both full. Code 3 changes nothing. One game serves all cases, since each
// sets both values anew.
TEST(RoamEvents, HealingItemsAndRevival) {
    struct Case {
        int16_t code, hp;
        int16_t hpAfter, mpAfter;
    };
    const Case cases[] = {
        {1, 0, 0, 2}, {1, 4, 30, 2}, {2, 0, 0, 2}, {2, 4, 4, 10}, {55, 0, 30, 10}, {3, 4, 4, 2},
    };
    EventGame game;
    for (const Case& c : cases) {
        menu::HeroRecord& hero = roam::state.heroTable.slot[3];
        hero.hp = c.hp;
        hero.mp = 2;
        roam::FieldItemEffect(c.code, 3);
        EXPECT_EQ(hero.hp, c.hpAfter) << "item " << c.code;
        EXPECT_EQ(hero.mp, c.mpAfter) << "item " << c.code;
    }
}

TEST(RoamEvents, TravelItemsSaveTheTargetAndEnd) {
    struct Case {
        int16_t code;
        const char* map;
        int16_t x, y;
    };
    const Case cases[] = {{100, "t1", 23, 92}, {101, "t1", 60, 62}, {102, "dragon", 56, 94}};
    for (const Case& c : cases) {
        EventGame game;
        // The item is used on slot 1, so finding this 17 in the file of slot 2 shows that the
        // other heroes are saved as well.
        roam::state.heroTable.slot[2].hp = 17;
        EXPECT_THROW(roam::FieldItemEffect(c.code, 1), roam::ProgramEnd);
        menu::MainState state = menu::ReadMainState();
        EXPECT_EQ(menu::StripTrailingBlanks(state.mapName), c.map);
        EXPECT_EQ(state.posX, c.x);
        EXPECT_EQ(state.posY, c.y);
        // Each number is written as blank, digits, blank and line end: three lines of 5 characters
        // and one of 6 make the 21 compared.
        EXPECT_EQ(game.dir.Read("current/pdata.2").substr(0, 21), Numbers({2, 1, 0, 17}));
        EXPECT_EQ(game.dir.Read("current/stat.dat"), "camp\r\n");
    }
}

TEST(RoamEvents, AnItemGoesIntoTheEmptyChestInFront) {
    struct Case {
        int content;
        int16_t facing;
        int16_t stored;
    };
    // The leader stands on (50, 50), so facing 1, up, looks at the chest on (50, 49). The second
    // chest is already taken, and facing 2 looks the other way.
    const Case cases[] = {{0, 1, 1}, {5, 1, 0}, {0, 2, 0}};
    for (const Case& c : cases) {
        EventGame game;
        game.dir.Write("current/chest.dat", ChestFile(9, c.content));
        roam::state.chestSpots[1] = {50, 49, 9};
        roam::Cell(50, 49) = c.content == 0 ? 'F' : 'E';
        roam::state.facing = c.facing;
        // Starts at neither answer, so a refusal has to write the 0 itself.
        int16_t stored = 7;
        roam::StoreInChest(12, stored);
        EXPECT_EQ(stored, c.stored);
        EXPECT_EQ(roam::ReadChestContents().content[9], c.stored ? 12 : c.content);
        // 'E' also covers the refused case in which the chest keeps its item 5.
        EXPECT_EQ(roam::Cell(50, 49), c.stored || c.content ? 'E' : 'F');
    }
}

}  // namespace
