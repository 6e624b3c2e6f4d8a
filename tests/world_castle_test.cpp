// The castle of Aldara on the built game, walked by the real roam program
// from the new game's starting state: its door and its stairs lead between
// the town, the two floors and the cellars both ways onto the cells they
// name, with the castle's song upstairs and the cave's below; the halls
// have no battles and the cellars do; its story cells call their scenes at
// their stages only; and every chest of the three maps opens from a cell
// beside it and gives what the new game's chest file holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/world_fixtures.h"

namespace {

using namespace world_fixtures;
using testing_support::Script;

using testing_support::kDown;
using testing_support::kLeft;
using testing_support::kRight;
using testing_support::kUp;

// The game of WorldGame at another story stage.
void SetStage(WorldGame& game, int stage) {
    std::vector<std::string> state = game.State();
    ASSERT_EQ(state.size(), 8u);
    state[7] = menu::NumberText(stage);
    game.dir.Write("current/main.dat", Joined(state));
}

TEST(WorldCastle, TheDoorAndTheStairsLeadBetweenTheFloorsBothWays) {
    const ExitWalk cases[] = {
        {"in at the castle's door", "cidade", 50, 18, kUp, "castelo", 50, 93, "midi\\castelo.mid"},
        {"out through the gate hall's door", "castelo", 50, 95, kDown, "cidade", 50, 18, nullptr},
        {"out through the door, its left side", "castelo", 49, 95, kDown, "cidade", 50, 18, nullptr},
        {"out through the door, its right side", "castelo", 51, 95, kDown, "cidade", 50, 18, nullptr},
        {"up the stairs behind the throne", "castelo", 50, 33, kUp, "castelo2", 50, 80, "midi\\castelo.mid"},
        {"up the stairs, their left side", "castelo", 49, 33, kUp, "castelo2", 50, 80, "midi\\castelo.mid"},
        {"up the stairs, their right side", "castelo", 51, 33, kUp, "castelo2", 50, 80, "midi\\castelo.mid"},
        {"down from the upper landing", "castelo2", 50, 87, kDown, "castelo", 50, 34, "midi\\castelo.mid"},
        {"down from the landing, the left side", "castelo2", 49, 87, kDown, "castelo", 50, 34, "midi\\castelo.mid"},
        {"down from the storeroom to the cellars", "castelo", 10, 71, kDown, "porao", 10, 9, "midi\\gruta.mid"},
        {"up from the cellars to the storeroom", "porao", 10, 9, kUp, "castelo", 10, 71, "midi\\castelo.mid"},
        {"up from the cellars, the stairs' left side", "porao", 9, 9, kUp, "castelo", 10, 71, "midi\\castelo.mid"},
        {"up from the cellars, the stairs' right side", "porao", 11, 9, kUp, "castelo", 10, 71, "midi\\castelo.mid"},
    };
    for (const ExitWalk& c : cases) CheckExitWalk(c);
}

// Up the red runner of the great hall to the throne, and along the long
// gallery upstairs: no battle under the king's roof. Along the cellars'
// passage from the wine racks to the gaoler's room a battle comes.
TEST(WorldCastle, TheHallsHaveNoBattlesAndTheCellarsDo) {
    struct Case {
        const char* what;
        const char* map;
        int x, y, arrow;
        bool battle;
        int stopX, stopY;  // where the walk ends when no battle comes
    };
    const Case cases[] = {
        {"the great hall up to the throne", "castelo", 50, 80, kUp, false, 50, 46},
        {"the upper gallery westwards", "castelo2", 86, 69, kLeft, false, 0, 69},
        {"the cellars' passage eastwards", "porao", 8, 14, kRight, true, 0, 0},
    };
    for (const Case& c : cases) {
        WorldGame game(c.map, c.x, c.y);
        Script script;
        script.Press(c.arrow, 3000, 16000);
        EXPECT_EQ(game.Roam(QuitThroughTheFieldMenu(script, 20000)), 0) << c.what;
        const std::string stat = game.Read("stat.dat");
        if (c.battle) {
            EXPECT_NE(stat.find("combat"), std::string::npos) << c.what << ": " << stat;
            continue;
        }
        EXPECT_EQ(stat, "quit\r\n") << c.what << ": a battle would have handed over to the fight";
        std::vector<std::string> state = game.State();
        ASSERT_EQ(state.size(), 8u) << c.what;
        EXPECT_EQ(state[6], MapField(c.map)) << c.what;
        if (c.stopX != 0) {
            EXPECT_EQ(state[4], menu::NumberText(c.stopX)) << c.what;
        } else {
            EXPECT_LT(std::stoi(state[4]), c.x - 20) << c.what << ": the walk went along the gallery";
        }
        EXPECT_EQ(state[5], menu::NumberText(c.stopY)) << c.what;
    }
}

// One step onto each story cell of the castle and the town's counters: the
// scene is called at its stage (the party waits on the cell before), and
// at any other stage the cell is only floor.
TEST(WorldCastle, TheCastlesStoryCellsCallTheirScenesOnlyAtTheirStage) {
    struct Case {
        const char* what;
        const char* map;
        int stage, x, y, arrow;
        const char* stat;
    };
    const Case cases[] = {
        {"the king's door when the amulet is found", "castelo2", 6, 50, 61, kUp, "\"hist\"\r\n6\r\n"},
        {"the king's door before the amulet", "castelo2", 5, 50, 61, kUp, "camp\r\n"},
        {"the king's door once Gwen walks along", "castelo2", 7, 50, 61, kUp, "camp\r\n"},
        {"before the king's bed once he is awake", "castelo2", 7, 50, 38, kUp, "\"hist\"\r\n61\r\n"},
        {"before the bed on the road to the dragon", "castelo2", 8, 50, 38, kUp, "\"hist\"\r\n61\r\n"},
        {"before the bed while the king sleeps", "castelo2", 5, 50, 38, kUp, "camp\r\n"},
        {"the chapel's altar early in the story", "castelo", 1, 83, 48, kUp, "\"hist\"\r\n60\r\n"},
        {"the altar's other side, late in the story", "castelo", 8, 84, 48, kUp, "\"hist\"\r\n60\r\n"},
        {"the royal armoury's counter", "castelo", 1, 74, 89, kDown, "\"hist\"\r\n62\r\n"},
        {"the armoury's counter late in the story", "castelo", 8, 73, 90, kRight, "\"hist\"\r\n62\r\n"},
        {"the arms shop's counter", "cidade", 1, 65, 51, kUp, "\"hist\"\r\n53\r\n"},
        {"the arms shop's counter after the king wakes", "cidade", 7, 65, 51, kUp, "\"hist\"\r\n53\r\n"},
    };
    for (const Case& c : cases) {
        WorldGame game(c.map, c.x, c.y);
        SetStage(game, c.stage);
        EXPECT_EQ(game.Roam(Script().Press(c.arrow, 3000, 150).Stop(6000)), 0) << c.what;
        const std::string stat = game.Read("stat.dat");
        EXPECT_EQ(stat, c.stat) << c.what;
        if (stat.find("hist") != std::string::npos) {
            std::vector<std::string> state = game.State();
            ASSERT_EQ(state.size(), 8u) << c.what;
            EXPECT_EQ(state[4], menu::NumberText(c.x)) << c.what << ": the party waits on the cell before";
            EXPECT_EQ(state[5], menu::NumberText(c.y)) << c.what;
        }
    }
}

TEST(WorldCastle, EveryChestOfTheCastleOpensFromBesideItAndGivesItsContent) {
    EXPECT_EQ(OpenEveryChest({"castelo", "castelo2", "porao"}), 15) << "five chests on each map";
}

}  // namespace
