// The built world as the playthrough's planner sees it: every map of the
// game directory (its grid and its data file) and the shortest walk from a
// cell to a goal, across maps through their exits, by the walking rule of
// the game and around the story cells that would call a scene on the way.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "menu/formats/map_data.h"

namespace playthrough {

struct Place {
    std::string map;
    int x = 0, y = 0;
    bool operator==(const Place& o) const { return map == o.map && x == o.x && y == o.y; }
    bool operator<(const Place& o) const { return map != o.map ? map < o.map : x != o.x ? x < o.x : y < o.y; }
};
std::string Describe(const Place& p);

struct WorldMap {
    menu::MapData data;
    std::string grid;  // 10000 cells, row y = 1 first
    char Cell(int x, int y) const;
};

// One step of a walk: the arrow pressed (1 up, 2 down, 3 left, 4 right)
// and where the leader stands after it (on the next map after an exit).
struct Step {
    int direction = 0;
    Place after;
    bool changesMap = false;
};

struct World {
    std::map<std::string, WorldMap> maps;

    // Every map/NAME.dat with its NAME.map of the game directory.
    static World Load(const std::string& gameDir);
    const WorldMap& Map(const std::string& name) const;
    bool Walkable(const Place& p) const;
    // The story number a trigger of the cell calls at `stage` (the last
    // that matches, as exploration takes it), or -1.
    int StoryAt(const Place& p, int stage) const;
    // Where an exit of the cell leads (the last that matches), if one does.
    bool ExitAt(const Place& p, Place& landing) const;

    // The fewest steps from `from` to a cell that `goal` accepts, at story
    // stage `stage`: through walkable cells, no story cell on the way
    // (only the goal may call a scene), exits followed where they lead.
    // Empty when `from` is a goal; false when no walk gets there.
    bool Walk(const Place& from, int stage, const std::function<bool(const Place&)>& goal, std::vector<Step>& steps) const;
};

}  // namespace playthrough
