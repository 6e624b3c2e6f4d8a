/*
 * Loads every map's data and grid into memory and answers questions about single cells: walkable,
 * story trigger, exit. Walk combines those answers in a breadth-first search across maps.
 * Coordinates count from 1, and an unknown map throws in Map but is merely not walkable in
 * Walkable.
 */
#include "tests/tools/playthrough/world.h"

#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "menu/formats/field_reader.h"
#include "menu/formats/map_cells.h"

namespace playthrough {

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Indexed by Step::direction, 1 to 4; entry 0 stands for no move.
constexpr int kDx[5] = {0, 0, 0, -1, 1};
constexpr int kDy[5] = {0, -1, 1, 0, 0};

}  // namespace

std::string Describe(const Place& p) { return p.map + " (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")"; }

char WorldMap::Cell(int x, int y) const {
    if (x < 1 || x > 100 || y < 1 || y > 100) return '\0';
    // Rows lie one after another: (1, 1) is index 0, (3, 2) is 102 and (100, 100) is 9999, the
    // last cell Load keeps.
    return grid[size_t((y - 1) * 100 + (x - 1))];
}

World World::Load(const std::string& gameDir) {
    World world;
    for (const auto& entry : fs::directory_iterator(fs::path(gameDir) / "map")) {
        if (entry.path().extension() != ".dat") continue;
        const std::string name = entry.path().stem().string();
        WorldMap m;
        menu::FieldReader in = menu::FieldsOfText(name + ".dat", ReadAll(entry.path()));
        m.data = menu::ReadMapData(in);
        const std::string image = ReadAll(fs::path(gameDir) / "map" / (name + ".map"));
        if (image.size() < 7 + 10000) throw std::runtime_error("map " + name + ".map holds fewer than 10000 cells");
        // The cells start after the first 7 bytes; anything beyond the 10000 cells is dropped.
        m.grid = image.substr(7, 10000);
        world.maps[name] = m;
    }
    if (world.maps.empty()) throw std::runtime_error("no maps in " + gameDir + "/map");
    return world;
}

const WorldMap& World::Map(const std::string& name) const {
    auto found = maps.find(name);
    if (found == maps.end()) throw std::runtime_error("the world has no map " + name);
    return found->second;
}

bool World::Walkable(const Place& p) const {
    auto found = maps.find(p.map);
    return found != maps.end() && menu::IsWalkable(found->second.Cell(p.x, p.y));
}

int World::StoryAt(const Place& p, int stage) const {
    const WorldMap& m = Map(p.map);
    int story = -1;
    for (int k = 1; k <= menu::kMapStoryTriggers; ++k) {
        // Triggers are numbered from 1. The loop runs on after a match so that a later trigger
        // overrides an earlier one; a trigger with stage -1 matches at every stage.
        const menu::StoryTrigger& t = m.data.stories[k];
        if (t.x == p.x && t.y == p.y && (t.stage == stage || t.stage == -1)) story = t.story;
    }
    return story;
}

bool World::ExitAt(const Place& p, Place& landing) const {
    const WorldMap& m = Map(p.map);
    bool found = false;
    for (int k = 1; k <= menu::kMapExits; ++k) {
        const menu::MapExit& e = m.data.exits[k];
        // An entry with x 0 never counts as an exit, even when p.x is 0.
        if (e.x == p.x && e.y == p.y && e.x != 0) {
            landing = {menu::StripTrailingBlanks(e.targetMap), e.targetX, e.targetY};
            found = true;
        }
    }
    return found;
}

// Each step costs the same and the queue is first in, first out, so the first goal found is a
// nearest one. On failure steps is left empty.
bool World::Walk(const Place& from, int stage, const std::function<bool(const Place&)>& goal, std::vector<Step>& steps) const {
    steps.clear();
    if (goal(from)) return true;
    std::map<Place, std::pair<Place, Step>> cameFrom;
    std::deque<Place> queue{from};
    // The start is its own predecessor, which marks it as visited so the search never re-enters
    // it.
    cameFrom[from] = {from, Step{}};
    while (!queue.empty()) {
        const Place here = queue.front();
        queue.pop_front();
        for (int d = 1; d <= 4; ++d) {
            Place next{here.map, here.x + kDx[d], here.y + kDy[d]};
            if (!Walkable(next)) continue;
            Step step{d, next, false};
            // The goal is tested before stories and exits: a goal cell may call a scene, and a
            // goal on an exit cell ends the walk there instead of on the landing.
            const bool isGoal = goal(next);
            if (!isGoal) {
                if (StoryAt(next, stage) >= 0) continue;
                Place landing;
                if (ExitAt(next, landing)) {
                    // An exit whose landing cannot be stood on closes its cell to the walk.
                    if (!Walkable(landing)) continue;
                    step.after = landing;
                    step.changesMap = true;
                }
            }
            // Cells are marked by where the leader ends up, so two exits with one landing queue it
            // once. Marking on discovery keeps the shortest way in and makes the search end.
            if (cameFrom.count(step.after)) continue;
            cameFrom[step.after] = {here, step};
            if (isGoal || goal(step.after)) {
                std::vector<Step> back;
                // Predecessors lead from the goal back to the start, so the steps come out last
                // first and are reversed below.
                for (Place at = step.after; !(at == from);) {
                    const auto& [before, s] = cameFrom[at];
                    back.push_back(s);
                    at = before;
                }
                steps.assign(back.rbegin(), back.rend());
                return true;
            }
            queue.push_back(step.after);
        }
    }
    return false;
}

}  // namespace playthrough
