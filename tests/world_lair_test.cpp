// The last road on the built game, walked by the real roam program from the
// new game's starting state: the scorched lands, the mine's deep level, the
// dragon's lair and its depths load on their arrival cells with their own
// songs (the lair's on the cell the Dragon Wing lands on), the exits from
// the pass's quarry and the mine's old hall lead there and back onto the
// cells they name, both ways past the smoke lead into the lair and out, and
// every chest on the four maps opens from a cell beside it and gives what
// the new game's chest file holds. The story's gates hold in the grids: the
// smoke, the hermit's bridge and the dragon's bridge are the only ways on.
#include <gtest/gtest.h>

#include <deque>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/world_fixtures.h"

namespace {

using namespace world_fixtures;
using testing_support::Script;

using testing_support::kDown;
using testing_support::kLeft;
using testing_support::kUp;

TEST(WorldLair, EachMapLoadsOnItsArrivalCellWithItsOwnSong) {
    struct Case {
        const char* what;
        const char* map;
        int x, y;
        const char* song;
    };
    const Case cases[] = {
        {"the scorched lands, from the quarry road", "ermo", 8, 3, "midi\\ermo.mid"},
        {"the deep level, from the old hall", "mina2", 50, 5, "midi\\gruta.mid"},
        {"the lair's mouth, where the Dragon Wing lands", "dragon", 56, 94, "midi\\dragao.mid"},
        {"the lair, from the deep level's tunnel", "dragon", 3, 50, "midi\\dragao.mid"},
        {"the depths, below the sun door", "dragon2", 50, 95, "midi\\dragao.mid"},
    };
    for (const Case& c : cases) {
        WorldGame game(c.map, c.x, c.y);
        EXPECT_EQ(game.Roam(Script().Stop(3000)), 0) << c.what;
        EXPECT_EQ(game.Read("stat.dat"), "camp\r\n") << c.what << ": the map was loaded to its end";
        EXPECT_EQ(LastSongLoaded(game.Trace()), c.song) << c.what;
    }
}

TEST(WorldLair, ExitsLeadToTheScorchedLandsTheDeepLevelAndTheLairAndBack) {
    const ExitWalk cases[] = {
        {"down the pass's old quarry road", "passo", 79, 88, kDown, "ermo", 8, 3},
        {"down the quarry road, its right side", "passo", 80, 88, kDown, "ermo", 8, 3},
        {"up the quarry road, back to the pass", "ermo", 8, 2, kUp, "passo", 80, 87},
        {"up the quarry road, its left side", "ermo", 7, 2, kUp, "passo", 80, 87},
        {"up the quarry road, its right side", "ermo", 9, 2, kUp, "passo", 80, 87},
        {"the stair behind the old hall", "mina", 50, 9, kUp, "mina2", 50, 5},
        {"the stair's left side", "mina", 49, 9, kUp, "mina2", 50, 5},
        {"the stair's right side", "mina", 51, 9, kUp, "mina2", 50, 5},
        {"up the stair to the old hall", "mina2", 50, 3, kUp, "mina", 50, 10},
        {"up the stair, its left side", "mina2", 49, 3, kUp, "mina", 50, 10},
        {"up the stair, its right side", "mina2", 51, 3, kUp, "mina", 50, 10},
        {"past the smoke into the Burnt Mountain", "ermo", 80, 74, kDown, "dragon", 56, 94},
        {"out of the lair's mouth", "dragon", 56, 99, kDown, "ermo", 80, 72},
        {"out of the mouth, its left side", "dragon", 55, 99, kDown, "ermo", 80, 72},
        {"out of the mouth, its right side", "dragon", 57, 99, kDown, "ermo", 80, 72},
        {"past the smoke up the hot tunnel", "mina2", 50, 89, kDown, "dragon", 3, 50},
        {"down the tunnel to the deep level", "dragon", 2, 50, kLeft, "mina2", 50, 86},
        {"through the sun door", "dragon", 50, 9, kUp, "dragon2", 50, 95},
        {"up the stair from the depths", "dragon2", 50, 99, kDown, "dragon", 50, 9},
        {"up the stair, its left side", "dragon2", 49, 99, kDown, "dragon", 50, 9},
        {"up the stair, its right side", "dragon2", 51, 99, kDown, "dragon", 50, 9},
    };
    for (const ExitWalk& c : cases) CheckExitWalk(c);
}

// The cells a party can walk to from `start` on a built map, with `closed`
// taken as a wall.
std::set<std::pair<int, int>> Walkable(const BuiltMap& built, std::pair<int, int> start, std::pair<int, int> closed) {
    std::set<std::pair<int, int>> seen = {start};
    std::deque<std::pair<int, int>> next = {start};
    while (!next.empty()) {
        auto [x, y] = next.front();
        next.pop_front();
        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            std::pair<int, int> cell = {x + dx, y + dy};
            if (cell == closed || !menu::IsWalkable(built.Cell(cell.first, cell.second)) || !seen.insert(cell).second) continue;
            next.push_back(cell);
        }
    }
    return seen;
}

// Each gate of the story is a cell the party reaches from where it arrives,
// and without it the place beyond cannot be reached: no way round the
// smoke into the lair, round the hermit's bridge over the lava river, or
// round the dragon on its bridge to the dais.
TEST(WorldLair, TheStorysGatesAreTheOnlyWaysOn) {
    struct Case {
        const char* what;
        const char* map;
        std::pair<int, int> arrival, gate, beyond;
    };
    const Case cases[] = {
        {"the smoke at the Burnt Mountain's mouth", "ermo", {8, 3}, {80, 74}, {80, 75}},
        {"the hermit's bridge over the lava river", "ermo", {8, 3}, {42, 40}, {56, 44}},
        {"the smoke of the deep level's hot tunnel", "mina2", {50, 5}, {50, 88}, {50, 90}},
        {"the dragon's bridge", "dragon2", {50, 95}, {50, 20}, {50, 9}},
    };
    for (const Case& c : cases) {
        WorldGame look(c.map, 1, 1);
        BuiltMap built(look.dir, c.map);
        EXPECT_TRUE(Walkable(built, c.arrival, {0, 0}).count(c.gate)) << c.what << ": the gate cannot be reached";
        EXPECT_TRUE(Walkable(built, c.arrival, {0, 0}).count(c.beyond)) << c.what << ": nothing lies beyond it";
        EXPECT_FALSE(Walkable(built, c.arrival, c.gate).count(c.beyond)) << c.what << ": a way round it";
    }
}

TEST(WorldLair, EveryChestOfTheLastRoadOpensFromBesideItAndGivesItsContent) {
    EXPECT_EQ(OpenEveryChest({"ermo", "mina2", "dragon", "dragon2"}), 20) << "five chests on each map";
}

}  // namespace
