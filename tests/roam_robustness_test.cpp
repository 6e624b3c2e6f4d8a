// Damaged maps and state under the exploration program: loading, drawing,
// the chests' tiles, walking every exit and each step off the edges.
#include <gtest/gtest.h>

#include <algorithm>

#include "menu/hero_table.h"
#include "menu/message_catalogue.h"
#include "menu/state_files.h"
#include "roam/chests.h"
#include "roam/events.h"
#include "roam/map_files.h"
#include "roam/map_view.h"
#include "roam/movement.h"
#include "roam/roam_state.h"
#include "tests/robustness_fixtures.h"

namespace {

using robustness::BuiltGame;
using robustness::EachMutation;

void StartMap() {
    roam::loadedMap = roam::mainState.mapName;
    roam::LoadMap();
    roam::SyncChestTiles();
    roam::DrawView();
}

// What a run of roam does with its files up to the first map change:
// the state, the map, the people's and the spots' messages, every exit.
void Explore() {
    roam::ResetRoamState();
    roam::mainState = menu::ReadMainState();
    roam::LoadPartySprites();
    menu::LoadHeroTable(menu::heroTable);
    StartMap();
    // Reading a message reads every one before it, so the lowest and the
    // highest number in use stand for them all.
    int16_t lowest = 1, highest = 1;
    auto uses = [&](int16_t message) {
        lowest = std::min(lowest, message);
        highest = std::max(highest, message);
    };
    for (int k = 1; k <= 5; ++k) {
        const int16_t message = roam::PersonMessage(roam::personSpots[k].person, roam::mainState.storyStage);
        if (message != 0) uses(message);
    }
    for (int k = 1; k <= 20; ++k)
        if (roam::talkSpots[k].x != 0) uses(roam::talkSpots[k].message);
    menu::ReadMessageRecord(lowest);
    menu::ReadMessageRecord(highest);
    roam::TakeStep(1);
    for (int k = 1; k <= 20; ++k) {
        if (roam::exits[k].x == 0) continue;
        roam::mainState.posX = roam::exits[k].x;
        roam::mainState.posY = roam::exits[k].y;
        roam::WalkOnTriggers(roam::prevX, roam::prevY);
        if (roam::exitReason != roam::kChangeMap) continue;
        roam::exitReason = roam::kKeepExploring;
        roam::mainState.posX = roam::prevX;
        roam::mainState.posY = roam::prevY;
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
        roam::ResetRoamState();
        roam::mainState = menu::ReadMainState();
        try {
            roam::LoadMap();
            ADD_FAILURE() << "line " << c.line << " \"" << c.text << "\" was taken";
        } catch (const tudo::FatalError& error) {
            EXPECT_NE(std::string(error.what()).find("vila.dat"), std::string::npos) << error.what();
        }
    }
}

}  // namespace
