// Damaged maps and state under the exploration program: loading, drawing,
// the chests' tiles, walking every exit and each step off the edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "menu/formats/hero_table.h"
#include "menu/formats/message_catalogue.h"
#include "menu/formats/state_files.h"
#include "roam/chests.h"
#include "roam/events.h"
#include "roam/map_files.h"
#include "roam/map_view.h"
#include "roam/movement.h"
#include "roam/roam_state.h"
#include "tests/robustness_fixtures.h"
#include "tests/support/game_dir.h"
#include "tests/support/number_lines.h"

namespace {

using robustness::BuiltGame;
using robustness::EachMutation;
using testing_support::Numbers;

void StartMap() {
    roam::state.loadedMap = roam::state.mainState.mapName;
    roam::LoadMap();
    roam::SyncChestTiles();
    roam::DrawView();
}

// What a run of roam does with its files up to the first map change:
// the state, the map, the people's and the spots' messages, every exit.
void Explore() {
    roam::state = roam::RoamState{};
    roam::state.mainState = menu::ReadMainState();
    roam::LoadPartySprites();
    menu::LoadHeroTable(roam::state.heroTable);
    StartMap();
    // Reading a message reads every one before it, so the lowest and the
    // highest number in use stand for them all.
    int16_t lowest = 1, highest = 1;
    auto uses = [&](int16_t message) {
        lowest = std::min(lowest, message);
        highest = std::max(highest, message);
    };
    for (int k = 1; k <= 5; ++k) {
        const int16_t message = roam::PersonMessage(roam::state.personSpots[k].person, roam::state.mainState.storyStage);
        if (message != 0) uses(message);
    }
    for (int k = 1; k <= 20; ++k)
        if (roam::state.talkSpots[k].x != 0) uses(roam::state.talkSpots[k].message);
    menu::ReadMessageRecord(lowest);
    menu::ReadMessageRecord(highest);
    roam::TakeStep(1);
    for (int k = 1; k <= 20; ++k) {
        if (roam::state.exits[k].x == 0) continue;
        roam::state.mainState.posX = roam::state.exits[k].x;
        roam::state.mainState.posY = roam::state.exits[k].y;
        roam::WalkOnTriggers(roam::state.prevX, roam::state.prevY);
        if (roam::state.exitReason != roam::kChangeMap) continue;
        roam::state.exitReason = roam::kKeepExploring;
        roam::state.mainState.posX = roam::state.prevX;
        roam::state.mainState.posY = roam::state.prevY;
        StartMap();
        roam::TakeStep(2);
        break;
    }
}

TEST(RoamRobustness, DamagedMapsAndStateAreRefusedOrExplored) {
    BuiltGame game;
    Explore();  // the good files explore without complaint
    struct Case {
        const char* file;
        bool text;
        int count;
    };
    const Case cases[] = {
        {"map/vila.dat", true, 80}, {"map/vila.map", false, 30}, {"current/main.dat", true, 40},
        {"current/chest.dat", true, 20}, {"current/pdata.1", true, 20}, {"map/t1.dat", true, 20},
    };
    for (const Case& c : cases) {
        int refused = EachMutation(game.dir, c.file, 11, c.count, c.text, Explore);
        EXPECT_LT(refused, c.count) << c.file << ": every mutation refused, so none was explored";
    }
}

// A map that names its neighbours by hostile names, lands the party off
// the grid or points at a chest that does not exist is refused when it is
// loaded, naming the map's file. Line 47 of the town is its exit to the
// fields, line 72 its first chest.
TEST(RoamRobustness, HostileExitsAndChestsNameTheMapFile) {
    BuiltGame game;
    const std::string good = game.dir.Read("map/vila.dat");
    auto withLine = [&](int line, const std::string& text) {
        std::string out = good;
        size_t begin = 0;
        for (int l = 1; l < line; ++l) begin = out.find('\n', begin) + 1;
        return out.replace(begin, out.find('\r', begin) - begin, text);
    };
    struct Case {
        int line;
        std::string text;
    };
    const Case cases[] = {
        {47, "50,68,60,62,..\\..\\etc"}, {47, "50,68,60,62,/tmp/x"}, {47, "50,68,60,62,"},
        {47, "50,68,0,62,t1"},             {47, "50,68,60,101,t1"},   {47, "50,68,-7,62,t1"},
        {72, "34,50,0"},                   {72, "34,50,101"},         {72, "34,50,-3"},
    };
    for (const Case& c : cases) {
        game.dir.Write("map/vila.dat", withLine(c.line, c.text));
        roam::state = roam::RoamState{};
        roam::state.mainState = menu::ReadMainState();
        try {
            roam::LoadMap();
            ADD_FAILURE() << "line " << c.line << " \"" << c.text << "\" was taken";
        } catch (const tudo::FatalError& error) {
            EXPECT_NE(std::string(error.what()).find("vila.dat"), std::string::npos) << error.what();
        }
    }
}

// Loads the map of the new game's main.dat and returns the Fatal message,
// or "" when it loaded.
std::string LoadFailure() {
    roam::state = roam::RoamState{};
    roam::state.mainState = menu::ReadMainState();
    try {
        roam::LoadMap();
    } catch (const tudo::FatalError& error) {
        return error.what();
    }
    return "";
}

TEST(RoamRobustness, LoadingRefusesWhatDoesNotFitAndNamesTheFile) {
    struct Case {
        const char* file;
        std::vector<uint8_t> bytes;
        const char* named;  // "" : loads
    };
    std::vector<uint8_t> longGrid(10300, '|');
    for (int i = 0; i < 10000; ++i) longGrid[size_t(i)] = ' ';
    const Case cases[] = {
        {"gif/grama.xao", testing_support::PictureImage(24, 17, std::vector<uint8_t>(24 * 17, 5)), "grama.xao"},
        {"gif/arvore.hao", testing_support::PictureImage(26, 32, std::vector<uint8_t>(26 * 32, 5)), "arvore.hao"},
        {"gif/objetos.p3", testing_support::PictureImage(16, 29, std::vector<uint8_t>(16 * 29, 5)), "objetos.p3"},
        {"gif/mouse.p2", testing_support::PictureImage(16, 13, std::vector<uint8_t>(16 * 13, 5)), "mouse.p2"},
        {"map/vila.map", testing_support::MemoryImage(longGrid), ""},  // the bytes past 10000 are ignored
        {"map/vila.map", testing_support::MemoryImage(std::vector<uint8_t>(9000, ' ')), "vila.map"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        BuiltGame game;
        game.dir.Write(c.file, c.bytes);
        const std::string failure = LoadFailure();
        if (*c.named) {
            EXPECT_NE(failure.find(c.named), std::string::npos) << failure;
        } else {
            EXPECT_EQ(failure, "");
        }
    }
    // The long grid filled the map and no more: its last cell is ground.
    {
        BuiltGame game;
        game.dir.Write("map/vila.map", testing_support::MemoryImage(longGrid));
        EXPECT_EQ(LoadFailure(), "");
        EXPECT_EQ(roam::Cell(100, 100), ' ');
    }
    // A missing picture or data file is named, and nothing else is taken.
    for (const char* missing : {"gif/aldeoes.p7", "gif/mouse.p4", "map/vila.dat"}) {
        BuiltGame game;
        std::filesystem::remove(std::filesystem::path(game.dir.path()) / missing);
        const std::string name = std::filesystem::path(missing).filename().string();
        EXPECT_NE(LoadFailure().find(name), std::string::npos) << missing;
    }
    // Without its song the map loads all the same.
    {
        BuiltGame game;
        std::filesystem::remove(std::filesystem::path(game.dir.path()) / "midi/vila.mid");
        EXPECT_EQ(LoadFailure(), "");
    }
}

// Our own two first maps: the town and the fields are joined both ways,
// the travel items land on cells that can be walked, and every hero walks
// with a set of seven pictures of its own.
TEST(RoamRobustness, TheFirstMapsAndTheHeroesWalkingSets) {
    BuiltGame game;
    menu::MainState state = menu::ReadMainState();
    state.mapName = "t1";
    menu::WriteMainState(state);
    EXPECT_EQ(LoadFailure(), "");
    EXPECT_TRUE(roam::IsWalkable(roam::Cell(23, 92)));
    EXPECT_TRUE(roam::IsWalkable(roam::Cell(60, 62)));
    EXPECT_GT(roam::state.encounterRange, 0);
    auto leadsTo = [](const char* map) {
        for (int k = 1; k <= 20; ++k)
            if (roam::state.exits[k].x != 0 && roam::state.exits[k].targetMap == map) return true;
        return false;
    };
    EXPECT_TRUE(leadsTo("vila"));
    state.mapName = "vila";
    menu::WriteMainState(state);
    EXPECT_EQ(LoadFailure(), "");
    EXPECT_TRUE(leadsTo("t1"));
    EXPECT_NE(roam::state.chestSpots[1].x, 0);
    EXPECT_NE(roam::state.talkSpots[1].x, 0);

    std::vector<std::vector<uint8_t>> standing;
    for (int16_t id = 1; id <= 9; ++id) {
        SCOPED_TRACE("hero " + std::to_string(id));
        game.dir.Write("current/pdata.1", Numbers({id, 1, 0, 30, 30, 2, 10, 5, 5, 5, 5, 5, 0, 0, 0, 0}));
        roam::state = roam::RoamState{};
        roam::state.mainState.partySize = 1;
        roam::LoadPartySprites();
        for (int p = 1; p <= 7; ++p) {
            EXPECT_EQ(roam::state.partySprites[1].pic[p].width(), 14) << "picture " << p;
            EXPECT_EQ(roam::state.partySprites[1].pic[p].height(), 29) << "picture " << p;
        }
        for (int slot = 2; slot <= 5; ++slot) EXPECT_EQ(roam::state.partySprites[slot].pic[1].width(), 0) << "slot " << slot;
        const uint8_t* pixels = roam::state.partySprites[1].pic[1].pixels();
        standing.emplace_back(pixels, pixels + 14 * 29);
    }
    for (size_t a = 0; a < standing.size(); ++a)
        for (size_t b = a + 1; b < standing.size(); ++b)
            EXPECT_NE(standing[a], standing[b]) << "heroes " << a + 1 << " and " << b + 1 << " look alike";
}

}  // namespace
