// The battle finds its monsters in the map's data file by reading the values
// before them the way exploration does: numbers past empty lines.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "fight/setup.h"
#include "menu/formats/map_data.h"
#include "tests/support/game_dir.h"
#include "tudo/fatal.h"

namespace {

menu::MapData TownMap() {
    menu::MapData map;
    for (std::string& tile : map.tiles) tile = "grama";
    map.tall = map.objectSet1 = map.objectSet2 = map.music = "x";
    map.musicLength = 728;
    map.people[1] = {60, 50, 1};
    map.exits[1] = {50, 100, 23, 92, "t1"};
    map.encounterRange = 40;
    return map;
}

TEST(FightMapData, TheSpeciesAreFoundPastEmptyLinesAndAShortFileIsNamed) {
    testing_support::GameDir dir;
    menu::MapMonsters monsters;
    monsters.species[1] = 4, monsters.species[2] = 5, monsters.species[3] = 6;
    monsters.background = 3;
    std::string text = menu::MapDataText(TownMap(), monsters);
    // An empty line in front of a person's record and of the range: a reader
    // that counts it as a value takes the range, or a species, for the next.
    for (const char* line : {"60,50,1\r\n", "40\r\n"}) text.insert(text.find(std::string("\r\n") + line) + 2, "\r\n");
    dir.Write("map/arena.dat", text);
    const menu::MapMonsters found = fight::ReadMapMonsters("arena   ");
    EXPECT_EQ((std::tuple(found.species[1], found.species[2], found.species[3], found.background)),
              (std::tuple(4, 5, 6, 3)));

    dir.Write("map/arena.dat", text.substr(0, text.rfind("3\r\n")));
    try {
        fight::ReadMapMonsters("arena");
        ADD_FAILURE() << "a file without its background was read";
    } catch (const tudo::FatalError& error) {
        EXPECT_NE(std::string(error.what()).find("map\\arena.dat is too short: value 236"), std::string::npos)
            << error.what();
    }
}

}  // namespace
