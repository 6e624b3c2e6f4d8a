// The great forest and the iron mine on the built game, walked by the real
// roam program from the new game's starting state: each map loads on its
// arrival cell with its own song, the exits between them and the fields
// lead both ways onto the cells they name, and every chest on them opens
// from a cell beside it and gives what the new game's chest file holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/world_fixtures.h"

namespace {

using namespace world_fixtures;
using testing_support::Script;

using testing_support::kDel;
using testing_support::kDown;
using testing_support::kEnter;
using testing_support::kLeft;
using testing_support::kRight;
using testing_support::kUp;

TEST(WorldMaps, EachNewMapLoadsOnItsArrivalCellWithItsOwnSong) {
    struct Case {
        const char* map;
        int x, y;
        const char* song;
    };
    const Case cases[] = {
        {"floresta", 4, 50, "midi\\bosque.mid"},
        {"mina", 50, 95, "midi\\gruta.mid"},
    };
    for (const Case& c : cases) {
        WorldGame game(c.map, c.x, c.y);
        EXPECT_EQ(game.Roam(Script().Stop(3000)), 0) << c.map;
        EXPECT_EQ(game.Read("stat.dat"), "camp\r\n") << c.map << ": the map was loaded to its end";
        EXPECT_EQ(LastSongLoaded(game.Trace()), c.song) << c.map;
        EXPECT_EQ(Count(game.Trace(), " music start"), 1u) << c.map;
    }
}

TEST(WorldMaps, ExitsLeadFromTheFieldsIntoTheNewMapsAndBack) {
    struct Case {
        const char* what;
        const char* map;
        int x, y, arrow;
        const char* toMap;
        int toX, toY;
        const char* song;
    };
    const Case cases[] = {
        {"the fields' east edge, walking right", "t1", 88, 49, kRight, "floresta", 4, 50, "midi\\bosque.mid"},
        {"the fields' east edge, a row lower", "t1", 88, 50, kRight, "floresta", 4, 50, "midi\\bosque.mid"},
        {"the fields' east edge, walking down", "t1", 89, 47, kDown, "floresta", 4, 50, "midi\\bosque.mid"},
        {"the mine's mouth in the hills", "t1", 58, 19, kUp, "mina", 50, 95, "midi\\gruta.mid"},
        {"the forest road's west end", "floresta", 2, 50, kLeft, "t1", 88, 49, "midi\\campo.mid"},
        {"the forest's west edge, a row higher", "floresta", 2, 49, kLeft, "t1", 88, 49, "midi\\campo.mid"},
        {"the forest's west edge, a row lower", "floresta", 2, 51, kLeft, "t1", 88, 49, "midi\\campo.mid"},
        {"out of the mine", "mina", 50, 98, kDown, "t1", 58, 19, "midi\\campo.mid"},
        {"out of the mine, its left side", "mina", 49, 98, kDown, "t1", 58, 19, "midi\\campo.mid"},
        {"out of the mine, its right side", "mina", 51, 98, kDown, "t1", 58, 19, "midi\\campo.mid"},
    };
    for (const Case& c : cases) {
        WorldGame game(c.map, c.x, c.y);
        Script script;
        script.Press(c.arrow, 3000, 600);
        EXPECT_EQ(game.Roam(QuitThroughTheFieldMenu(script, 6000)), 0) << c.what;
        EXPECT_EQ(game.Read("stat.dat"), "quit\r\n") << c.what;
        std::vector<std::string> state = game.State();
        ASSERT_EQ(state.size(), 8u) << c.what;
        EXPECT_EQ(state[6], (std::string(c.toMap) + "        ").substr(0, 8)) << c.what;
        EXPECT_EQ(state[4], menu::NumberText(c.toX)) << c.what;
        EXPECT_EQ(state[5], menu::NumberText(c.toY)) << c.what;
        std::string trace = game.Trace();
        EXPECT_EQ(Count(trace, "music load "), 2u) << c.what << ": the first map and the one the exit leads to\n" << trace;
        EXPECT_EQ(LastSongLoaded(trace), c.song) << c.what;
    }
}

TEST(WorldMaps, EveryChestOfTheNewMapsOpensFromBesideItAndGivesItsContent) {
    EXPECT_EQ(OpenEveryChest({"floresta", "mina"}), 10) << "five chests on each map";
}

}  // namespace
