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
    const Arrival cases[] = {
        {"floresta", 4, 50, "midi\\bosque.mid"},
        {"mina", 50, 95, "midi\\gruta.mid"},
    };
    for (const Arrival& c : cases) CheckArrival(c);
}

TEST(WorldMaps, ExitsLeadFromTheFieldsIntoTheNewMapsAndBack) {
    const ExitWalk cases[] = {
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
    for (const ExitWalk& c : cases) CheckExitWalk(c);
}

TEST(WorldMaps, EveryChestOfTheNewMapsOpensFromBesideItAndGivesItsContent) {
    EXPECT_EQ(OpenEveryChest({"floresta", "mina"}), 10) << "five chests on each map";
}

}  // namespace
