// The built world walked by the real roam program from the new game's
// starting state: a game with the party put on a cell of a map, the built
// map files read back, and the walk that opens every chest of some maps.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu/formats/field_reader.h"
#include "menu/formats/map_cells.h"
#include "menu/formats/map_data.h"
#include "tests/support/game_dir.h"
#include "tests/support/lines.h"
#include "tests/support/number_lines.h"
#include "tests/support/run_program.h"
#include "tests/support/script.h"

namespace world_fixtures {

using testing_support::GameDir;
using testing_support::Lines;
using testing_support::Script;

inline size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

inline std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// A map name as main.dat stores it.
inline std::string MapField(const std::string& map) { return (map + "        ").substr(0, 8); }

// The built game with the new game's state loaded, the party moved to a
// cell of a map.
struct WorldGame {
    GameDir dir;

    WorldGame(const std::string& map, int x, int y) {
        testing_support::CopyBuiltGame(dir);
        testing_support::ChildRun load{.args = {"savegame", "L0"}, .folder = testing_support::GameBin()};
        EXPECT_EQ(testing_support::RunChild(load).status, 0);
        std::vector<std::string> state = Lines(Read("main.dat"));
        EXPECT_EQ(state.size(), 8u);
        state.resize(8);
        state[4] = menu::NumberText(x);
        state[5] = menu::NumberText(y);
        state[6] = MapField(map);
        dir.Write("current/main.dat", Joined(state));
        dir.Write("current/stat.dat", "camp\r\n");
    }

    int Roam(const Script& script) {
        dir.Write("script.txt", script.text);
        testing_support::ChildRun run{.args = {"roam"},
                                      .folder = testing_support::GameBin(),
                                      .env = {{"MORVANE_SCRIPT", "script.txt"},
                                              {"MORVANE_TRACE", dir.path() + "/trace.txt"},
                                              {"MORVANE_SEED", "7"},
                                              {"BLASTER", "A220 I5 D1"}}};
        return testing_support::RunChild(run).status;
    }

    std::string Read(const std::string& name) const { return dir.Read("current/" + name); }
    std::string Trace() const { return dir.Exists("trace.txt") ? dir.Read("trace.txt") : ""; }
    std::vector<std::string> State() const { return Lines(Read("main.dat")); }
};

// The field menu opened at `t`, then System, Quit, Yes: roam writes the
// state files and "quit".
inline Script& QuitThroughTheFieldMenu(Script& script, int t) {
    using namespace testing_support;
    for (int key : {kEnter, kDown, kDown, kDown, kDown, kEnter, kDown, kEnter, kEnter}) {
        script.Press(key, t, 300);
        t += 1000;
    }
    return script.Stop(t + 3000);
}

inline std::string LastSongLoaded(const std::string& trace) {
    const std::string mark = "music load ";
    size_t at = trace.rfind(mark);
    if (at == std::string::npos) return "";
    size_t end = trace.find('\n', at);
    return trace.substr(at + mark.size(), end - at - mark.size());
}

// A map of the built game: its data file and its grid.
struct BuiltMap {
    menu::MapData data;
    std::string grid;  // 10000 cells, row y = 1 first

    BuiltMap(const GameDir& dir, const std::string& name) {
        menu::FieldReader in = menu::FieldsOfText(name + ".dat", dir.Read("map/" + name + ".dat"));
        data = menu::ReadMapData(in);
        std::string image = dir.Read("map/" + name + ".map");
        EXPECT_EQ(image.size(), 7u + 10000u) << name;
        grid = image.size() > 7 ? image.substr(7) : "";
        grid.resize(10000, '\0');
    }
    char Cell(int x, int y) const {
        if (x < 1 || x > 100 || y < 1 || y > 100) return '\0';
        return grid[size_t((y - 1) * 100 + (x - 1))];
    }
};

// A step through an exit: the party on a cell of a map presses an arrow
// and stands on a cell of another map, whose song plays (nullptr: the song
// is not this case's to check).
struct ExitWalk {
    const char* what;
    const char* map;
    int x, y, arrow;
    const char* toMap;
    int toX, toY;
    const char* song = nullptr;
};

inline void CheckExitWalk(const ExitWalk& c) {
    WorldGame game(c.map, c.x, c.y);
    Script script;
    script.Press(c.arrow, 3000, 600);
    EXPECT_EQ(game.Roam(QuitThroughTheFieldMenu(script, 6000)), 0) << c.what;
    EXPECT_EQ(game.Read("stat.dat"), "quit\r\n") << c.what;
    std::vector<std::string> state = game.State();
    ASSERT_EQ(state.size(), 8u) << c.what;
    EXPECT_EQ(state[6], MapField(c.toMap)) << c.what;
    EXPECT_EQ(state[4], menu::NumberText(c.toX)) << c.what;
    EXPECT_EQ(state[5], menu::NumberText(c.toY)) << c.what;
    std::string trace = game.Trace();
    EXPECT_EQ(Count(trace, "music load "), 2u) << c.what << ": the first map and the one the exit leads to\n" << trace;
    if (c.song != nullptr) {
        EXPECT_EQ(LastSongLoaded(trace), c.song) << c.what;
    }
}

// A map loaded on its arrival cell plays its own song, started once.
struct Arrival {
    const char* map;
    int x, y;
    const char* song;
};

inline void CheckArrival(const Arrival& c) {
    WorldGame game(c.map, c.x, c.y);
    EXPECT_EQ(game.Roam(Script().Stop(3000)), 0) << c.map;
    EXPECT_EQ(game.Read("stat.dat"), "camp\r\n") << c.map << ": the map was loaded to its end";
    EXPECT_EQ(LastSongLoaded(game.Trace()), c.song) << c.map;
    EXPECT_EQ(Count(game.Trace(), " music start"), 1u) << c.map;
}

// Opens every chest of the maps from a walkable cell beside it, each in a
// game of its own, and checks the backpack or the purse gets what the new
// game's chest file holds and the chest is empty after. Returns how many
// chests were opened.
inline int OpenEveryChest(const std::vector<std::string>& maps) {
    using namespace testing_support;
    struct Side {
        int dx, dy, arrow;  // the party stands at chest + (dx, dy) and presses arrow
    };
    const Side sides[] = {{0, 1, kUp}, {0, -1, kDown}, {1, 0, kLeft}, {-1, 0, kRight}};
    int opened = 0;
    for (const std::string& map : maps) {
        WorldGame look(map, 1, 1);
        BuiltMap built(look.dir, map);
        const std::vector<std::string> chestsAtStart = Lines(look.Read("chest.dat"));
        EXPECT_EQ(chestsAtStart.size(), 100u);
        if (chestsAtStart.size() != 100u) return opened;
        for (int k = 1; k <= menu::kMapChestSpots; ++k) {
            const menu::ChestSpot& chest = built.data.chests[k];
            if (chest.x == 0) continue;
            std::string what = map + " chest " + std::to_string(chest.chest);
            const Side* side = nullptr;
            for (const Side& s : sides)
                if (!side && menu::IsWalkable(built.Cell(chest.x + s.dx, chest.y + s.dy))) side = &s;
            EXPECT_NE(side, nullptr) << what << ": no walkable cell beside it";
            if (!side) continue;
            const int content = std::stoi(chestsAtStart[size_t(chest.chest - 1)]);
            EXPECT_NE(content, 0) << what << " is empty in a new game";

            WorldGame game(map, chest.x + side->dx, chest.y + side->dy);
            const std::vector<std::string> backpack = Lines(game.Read("pitem.1"));
            const long money = std::stol(game.State()[1]);
            Script script;
            script.Press(side->arrow, 3000, 150).Press(kDel, 4000, 150).Press(kEnter, 5500, 300);
            EXPECT_EQ(game.Roam(QuitThroughTheFieldMenu(script, 7000)), 0) << what;
            EXPECT_EQ(Lines(game.Read("chest.dat"))[size_t(chest.chest - 1)], " 0 ") << what << " was not opened";
            const std::vector<std::string> after = Lines(game.Read("pitem.1"));
            const int count = std::stoi(backpack[0]);
            if (content > 0) {
                EXPECT_EQ(std::stoi(after[0]), count + 1) << what;
                EXPECT_EQ(after[size_t(count + 1)], menu::NumberText(content)) << what;
            } else {
                EXPECT_EQ(after, backpack) << what;
                EXPECT_EQ(std::stol(game.State()[1]), money - content) << what;
            }
            ++opened;
        }
    }
    return opened;
}

}  // namespace world_fixtures
