// Aldara and the mountain pass on the built game, walked by the real roam
// program from the new game's starting state: each map loads on its arrival
// cell with its own song, the exits forest - pass - town lead both ways onto
// the cells they name, the town's streets have no random battles, and every
// chest on both maps opens from a cell beside it and gives what the new
// game's chest file holds.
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

TEST(WorldTown, EachNewMapLoadsOnItsArrivalCellWithItsOwnSong) {
    const Arrival cases[] = {
        {"passo", 3, 50, "midi\\serra.mid"},     // from the forest
        {"passo", 70, 3, "midi\\serra.mid"},     // from the town
        {"cidade", 50, 97, "midi\\aldara.mid"},  // from the pass
    };
    for (const Arrival& c : cases) CheckArrival(c);
}

TEST(WorldTown, ExitsLeadFromTheForestOverThePassToTheTownAndBack) {
    const ExitWalk cases[] = {
        {"past the forest's fallen trunks, walking down", "floresta", 94, 50, kDown, "passo", 3, 50, "midi\\serra.mid"},
        {"past the forest's fallen trunks, walking right", "floresta", 93, 51, kRight, "passo", 3, 50, "midi\\serra.mid"},
        {"the foot of the pass, back to the forest", "passo", 2, 50, kLeft, "floresta", 92, 50, "midi\\bosque.mid"},
        {"the foot of the pass, a row higher", "passo", 2, 49, kLeft, "floresta", 92, 50, "midi\\bosque.mid"},
        {"the foot of the pass, a row lower", "passo", 2, 51, kLeft, "floresta", 92, 50, "midi\\bosque.mid"},
        {"over the saddle to the town", "passo", 70, 2, kUp, "cidade", 50, 97, "midi\\aldara.mid"},
        {"over the saddle, its left side", "passo", 69, 2, kUp, "cidade", 50, 97, "midi\\aldara.mid"},
        {"over the saddle, its right side", "passo", 71, 2, kUp, "cidade", 50, 97, "midi\\aldara.mid"},
        {"the town's south road, back to the pass", "cidade", 50, 99, kDown, "passo", 70, 3, "midi\\serra.mid"},
        {"the town's south road, its left side", "cidade", 49, 99, kDown, "passo", 70, 3, "midi\\serra.mid"},
        {"the town's south road, its right side", "cidade", 51, 99, kDown, "passo", 70, 3, "midi\\serra.mid"},
    };
    for (const ExitWalk& c : cases) CheckExitWalk(c);
}

// From the south gate up the avenue to the market square: thirty steps in
// town and no battle is called, the party stands where it walked to.
TEST(WorldTown, TheTownsStreetsHaveNoBattles) {
    WorldGame game("cidade", 50, 92);
    Script script;
    script.Press(kUp, 3000, 9000);
    EXPECT_EQ(game.Roam(QuitThroughTheFieldMenu(script, 13000)), 0);
    EXPECT_EQ(game.Read("stat.dat"), "quit\r\n") << "a battle would have handed over to the fight";
    std::vector<std::string> state = game.State();
    ASSERT_EQ(state.size(), 8u);
    EXPECT_EQ(state[6], MapField("cidade"));
    EXPECT_EQ(state[4], menu::NumberText(50));
    EXPECT_LT(std::stoi(state[5]), 92 - 20) << "the walk went up the avenue";
    EXPECT_GT(std::stoi(state[5]), 51) << "the well stops the walk";
}

TEST(WorldTown, EveryChestOfTheTownAndThePassOpensFromBesideItAndGivesItsContent) {
    EXPECT_EQ(OpenEveryChest({"cidade", "passo"}), 10) << "five chests on each map";
}

}  // namespace
