// The world as the build made it: every file a map, a catalogue or a
// program names is there in the size its place allows; every exit lands
// where the party can stand; every map, chest, person and sign can be
// reached by walking from the new game's first cell; every message spoken
// exists in both languages; chests are numbered once; every species lives
// in the monster data. Each complaint names the map, the cell and the rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "menu/formats/catalogues.h"
#include "menu/formats/field_reader.h"
#include "menu/formats/hero_table.h"
#include "menu/formats/map_cells.h"
#include "menu/formats/map_data.h"
#include "menu/formats/message_catalogue.h"
#include "menu/formats/options.h"
#include "menu/formats/slot_archive.h"
#include "menu/formats/state_files.h"
#include "roam/chests.h"
#include "roam/events.h"
#include "extras/history/scene_book.h"
#include "tests/support/game_dir.h"
#include "tudo/fatal.h"
#include "tudo/files.h"
#include "tudo/picture_file.h"
#include "tudo/video.h"

namespace fs = std::filesystem;

namespace {

using Problems = std::vector<std::string>;

struct WorldMap {
    std::string grid;  // 10000 cells, row y = 1 first
    menu::MapData data;
    menu::MapMonsters monsters;
    char At(int x, int y) const { return grid[size_t(y - 1) * 100 + size_t(x - 1)]; }
};

struct Arrival {
    std::string map;
    int16_t x = 0, y = 0;
    std::string how;  // what brings the party there, for the messages
};

struct World {
    std::map<std::string, WorldMap> maps;
    Arrival start;  // the new game's first cell
};

std::string Cell(int x, int y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }
bool OnMap(int x, int y) { return x >= 1 && x <= 100 && y >= 1 && y <= 100; }

// The travel items carry the party to fixed cells of two maps.
const Arrival kTravelTargets[] = {
    {"t1", 23, 92, "the travel item to t1 (23, 92)"},
    {"t1", 60, 62, "the travel item to t1 (60, 62)"},
    {"dragon", 56, 94, "the travel item to dragon (56, 94)"},
};

// Exits that can be taken: not under a story trigger of every stage, which
// would always be taken instead.
bool ExitIsTaken(const WorldMap& map, const menu::MapExit& exit) {
    for (int k = 1; k <= menu::kMapStoryTriggers; ++k) {
        const menu::StoryTrigger& s = map.data.stories[k];
        if (s.x == exit.x && s.y == exit.y && s.stage == -1) return false;
    }
    return true;
}

// Walks the whole world from the first cell and the travel targets: over
// walkable cells up, down, left and right, and through every exit the
// party can step on. Returns the cells reached, map by map.
std::map<std::string, std::set<int>> ReachedCells(const World& world, Problems& problems) {
    std::map<std::string, std::set<int>> reached;
    std::deque<Arrival> todo;
    auto arrive = [&](const Arrival& a) {
        auto map = world.maps.find(a.map);
        if (map == world.maps.end()) {
            problems.push_back(a.how + ": no map " + a.map + " is made");
        } else if (!OnMap(a.x, a.y) || !menu::IsWalkable(map->second.At(a.x, a.y))) {
            problems.push_back(a.how + ": the landing cell " + a.map + " " + Cell(a.x, a.y) +
                               " cannot be walked on");
        } else {
            todo.push_back(a);
        }
    };
    arrive(world.start);
    for (const Arrival& travel : kTravelTargets)
        if (world.maps.count(travel.map)) arrive(travel);
    while (!todo.empty()) {
        Arrival a = todo.front();
        todo.pop_front();
        const WorldMap& map = world.maps.at(a.map);
        std::set<int>& cells = reached[a.map];
        std::deque<std::pair<int, int>> walk = {{a.x, a.y}};
        while (!walk.empty()) {
            auto [x, y] = walk.front();
            walk.pop_front();
            if (!OnMap(x, y) || !menu::IsWalkable(map.At(x, y)) || !cells.insert(y * 1000 + x).second) continue;
            for (int16_t d = 1; d <= 4; ++d) {
                int16_t nx = int16_t(x), ny = int16_t(y);
                menu::CellAhead(d, nx, ny);
                walk.push_back({nx, ny});
            }
            for (int k = 1; k <= menu::kMapExits; ++k) {
                const menu::MapExit& e = map.data.exits[k];
                if (e.x == x && e.y == y && ExitIsTaken(map, e))
                    arrive({e.targetMap, e.targetX, e.targetY, "map " + a.map + ": the exit at " + Cell(e.x, e.y)});
            }
        }
    }
    return reached;
}

bool Reached(const std::map<std::string, std::set<int>>& reached, const std::string& map, int x, int y) {
    auto cells = reached.find(map);
    return cells != reached.end() && cells->second.count(y * 1000 + x) != 0;
}

// The party uses a chest, a person or a sign by standing next to it and
// facing it.
bool CanBeFaced(const std::map<std::string, std::set<int>>& reached, const std::string& map, int x, int y) {
    for (int16_t d = 1; d <= 4; ++d) {
        int16_t fx = int16_t(x), fy = int16_t(y);
        menu::CellAhead(d, fx, fy);
        if (Reached(reached, map, fx, fy)) return true;
    }
    return false;
}

Problems ReachProblems(const World& world) {
    Problems problems;
    std::map<std::string, std::set<int>> reached = ReachedCells(world, problems);
    for (const auto& [name, map] : world.maps) {
        const std::string where = "map " + name + ": ";
        if (!reached.count(name)) {
            problems.push_back(where + "cannot be reached through exits from the first map " + world.start.map);
            continue;
        }
        auto faced = [&](int x, int y, const std::string& what) {
            if (x != 0 && !CanBeFaced(reached, name, x, y))
                problems.push_back(where + what + " at " + Cell(x, y) +
                                   " cannot be faced from any cell the party can walk to");
        };
        for (int k = 1; k <= menu::kMapChestSpots; ++k)
            faced(map.data.chests[k].x, map.data.chests[k].y, "chest " + std::to_string(map.data.chests[k].chest));
        for (int k = 1; k <= menu::kMapPeople; ++k)
            faced(map.data.people[k].x, map.data.people[k].y, "person " + std::to_string(map.data.people[k].person));
        for (int k = 1; k <= menu::kMapTalkSpots; ++k)
            faced(map.data.talks[k].x, map.data.talks[k].y, "the talk spot of message " + std::to_string(map.data.talks[k].message));
        for (int k = 1; k <= menu::kMapStoryTriggers; ++k) {
            const menu::StoryTrigger& s = map.data.stories[k];
            if (s.x != 0 && !Reached(reached, name, s.x, s.y))
                problems.push_back(where + "story " + std::to_string(s.story) + " at " + Cell(s.x, s.y) +
                                   " lies on no cell the party can walk to");
        }
        for (int k = 1; k <= menu::kMapExits; ++k) {
            const menu::MapExit& e = map.data.exits[k];
            if (e.x == 0) continue;
            if (!Reached(reached, name, e.x, e.y))
                problems.push_back(where + "the exit at " + Cell(e.x, e.y) + " lies on no cell the party can walk to");
            else if (!ExitIsTaken(map, e))
                problems.push_back(where + "the exit at " + Cell(e.x, e.y) +
                                   " is never taken: a story trigger of every stage stands on it");
            // Exits out of cells nobody reaches still have to land well.
            auto target = world.maps.find(e.targetMap);
            if (target == world.maps.end())
                problems.push_back(where + "the exit at " + Cell(e.x, e.y) + ": no map " + e.targetMap + " is made");
            else if (!OnMap(e.targetX, e.targetY) || !menu::IsWalkable(target->second.At(e.targetX, e.targetY)))
                problems.push_back(where + "the exit at " + Cell(e.x, e.y) + ": the landing cell " + e.targetMap + " " +
                                   Cell(e.targetX, e.targetY) + " cannot be walked on");
        }
    }
    // A problem found on the way and again over the exits is told once.
    std::set<std::string> seen;
    Problems once;
    for (const std::string& p : problems)
        if (seen.insert(p).second) once.push_back(p);
    return once;
}

Problems ChestNumberProblems(const World& world) {
    Problems problems;
    std::map<int, std::string> firstAt;
    for (const auto& [name, map] : world.maps)
        for (int k = 1; k <= menu::kMapChestSpots; ++k) {
            const menu::ChestSpot& c = map.data.chests[k];
            if (c.x == 0) continue;
            std::string here = name + " " + Cell(c.x, c.y);
            if (c.chest < 1 || c.chest > 100)
                problems.push_back("map " + name + ": chest " + std::to_string(c.chest) + " at " + Cell(c.x, c.y) +
                                   " is not numbered 1..100");
            else if (!firstAt.emplace(c.chest, here).second)
                problems.push_back("map " + name + ": chest " + std::to_string(c.chest) + " at " + Cell(c.x, c.y) +
                                   " is already used at " + firstAt[c.chest]);
        }
    return problems;
}

// ---- the built game -------------------------------------------------------

// Run inside a copy of the built game (GameDir is the working directory).
World BuiltWorld() {
    World world;
    for (const tudo::FolderEntry& entry : tudo::ListFolder("map")) {
        fs::path file(entry.name);
        if (!entry.plainFile || file.extension() != ".map") continue;
        const std::string name = file.stem().string();
        WorldMap map;
        std::vector<uint8_t> grid = tudo::ReadMemoryImage("map\\" + name + ".map");
        map.grid.assign(grid.begin(), grid.end());
        map.grid.resize(10000, '\0');
        menu::FieldReader reader = menu::OpenFieldFile("map\\" + name + ".dat");
        map.data = menu::ReadMapData(reader);
        map.monsters = menu::ReadMapMonsters(reader);
        world.maps[name] = map;
    }
    // The new game's slot, unpacked where the programs read it.
    std::vector<menu::SlotFile> files;
    std::string why;
    if (!menu::DecodeSlotArchive(tudo::ReadFileBytes("savegame\\0.sav"), files, why))
        throw std::runtime_error("savegame\\0.sav: " + why);
    for (const menu::SlotFile& f : files) tudo::WriteFileBytes("current\\" + f.name, f.bytes);
    menu::MainState state = menu::ReadMainState();
    world.start = {menu::StripTrailingBlanks(state.mapName), state.posX, state.posY, "the new game's first cell"};
    return world;
}

// One picture file: there, whole, and of the size its place in the game
// holds. `width` and `height` 0: any size within `room` pixels.
void CheckPicture(Problems& problems, const std::string& who, const std::string& file, int width, int height,
                  int room = 0) {
    if (!tudo::FileExists(file)) {
        problems.push_back(who + ": " + file + " is missing");
        return;
    }
    std::vector<uint8_t> block;
    try {
        block = tudo::ReadMemoryImage(file);
    } catch (const tudo::FatalError& error) {
        problems.push_back(who + ": " + error.what());
        return;
    }
    if (block.size() < tudo::kPictureHeaderBytes) {
        problems.push_back(who + ": " + file + " is too short to be a picture");
        return;
    }
    int w = tudo::PictureWidthOfField(uint16_t(block[0] | block[1] << 8)), h = block[2] | block[3] << 8;
    std::string size = std::to_string(w) + " x " + std::to_string(h);
    if (block.size() != tudo::kPictureHeaderBytes + size_t(w) * size_t(h))
        problems.push_back(who + ": " + file + " holds " + std::to_string(block.size()) + " bytes, not a " + size + " picture");
    else if (width != 0 && (w != width || h != height))
        problems.push_back(who + ": " + file + " is " + size + ", its place holds " + std::to_string(width) + " x " +
                           std::to_string(height));
    else if (room != 0 && (w * h > room || w * h == 0))
        problems.push_back(who + ": " + file + " is " + size + ", its place holds 1.." + std::to_string(room) + " pixels");
}

void CheckFile(Problems& problems, const std::string& who, const std::string& file, const std::string& magic,
               int64_t most = 0) {
    int64_t length = tudo::FileLength(file);
    if (length < 0) {
        problems.push_back(who + ": " + file + " is missing");
        return;
    }
    std::vector<uint8_t> bytes = tudo::ReadFileBytes(file);
    if (std::string(bytes.begin(), bytes.begin() + ptrdiff_t(std::min(bytes.size(), magic.size()))) != magic)
        problems.push_back(who + ": " + file + " does not begin with \"" + magic + "\"");
    if (most != 0 && length > most)
        problems.push_back(who + ": " + file + " holds " + std::to_string(length) + " bytes, more than the " +
                           std::to_string(most) + " its player takes");
}

// A sample plays from byte 44 on, at most 32767 samples.
void CheckSample(Problems& problems, const std::string& who, const std::string& file) {
    int64_t length = tudo::FileLength(file);
    if (length < 0) problems.push_back(who + ": " + file + " is missing");
    else if (length <= 44 || length > 44 + 32767)
        problems.push_back(who + ": " + file + " holds " + std::to_string(length) + " bytes, not 45..32811");
}

// The battle program knows two bosses: the guardian of the mine's old hall
// and the dragon with its pair.
const int16_t kBosses[] = {1, 2};

// Every story trigger starts a scene the book holds, every scene but the
// opening is started by some trigger, and each scene asks for what the game
// has: its songs, pictures and faces built, its gifts and wares in the item
// catalogue (of `items` records) and priced, its moves on walkable cells,
// and a next word the dispatcher and the battle know.
Problems SceneProblems(const World& world, const history::SceneBook& book, int items) {
    Problems problems;
    if (!history::FindScene(book, 0)) problems.push_back(book.fileName + ": no scene 0 opens a new game");
    for (const auto& [name, map] : world.maps)
        for (int k = 1; k <= menu::kMapStoryTriggers; ++k) {
            const menu::StoryTrigger& t = map.data.stories[k];
            if (t.x != 0 && !history::FindScene(book, t.story))
                problems.push_back("map " + name + ": the story trigger at " + Cell(t.x, t.y) + " starts scene " +
                                   std::to_string(t.story) + ", which " + book.fileName + " does not hold");
        }
    for (const history::Scene& scene : book.scenes) {
        const std::string who = book.fileName + " scene " + std::to_string(scene.number);
        bool started = scene.number == 0;
        for (const auto& [name, map] : world.maps)
            for (int k = 1; k <= menu::kMapStoryTriggers; ++k)
                started = started || (map.data.stories[k].x != 0 && map.data.stories[k].story == scene.number);
        if (!started) problems.push_back(who + ": no story trigger of any map starts it");
        auto item = [&](int32_t id, const std::string& how) {
            if (id < 1 || id > items)
                problems.push_back(who + ": " + how + " item " + std::to_string(id) + ", which the catalogue (" +
                                   std::to_string(items) + " items) lacks");
        };
        for (const history::SceneStep& step : scene.steps) {
            using history::StepKind;
            switch (step.kind) {
            case StepKind::kMusic: CheckFile(problems, who, step.name, "MThd"); break;
            case StepKind::kPicture:
                if (step.name.size() > 4 && step.name.compare(step.name.size() - 4, 4, ".gif") == 0)
                    CheckFile(problems, who, step.name, "GIF8");
                else if (!step.name.empty())
                    CheckPicture(problems, who, step.name, 0, 0, tudo::kScreenWidth * tudo::kScreenHeight);
                break;
            case StepKind::kPortrait:
                if (!step.name.empty()) CheckPicture(problems, who, "gif\\" + step.name + ".ros", 56, 46);
                break;
            case StepKind::kItem: item(step.number, "gives"); break;
            case StepKind::kShop:
                for (int16_t id : step.wares) {
                    item(id, "sells");
                    if (history::ItemPrice(book, id) == 0)
                        problems.push_back(who + ": sells item " + std::to_string(id) + ", which has no price");
                }
                break;
            case StepKind::kMove: {
                auto target = world.maps.find(step.name);
                if (target == world.maps.end())
                    problems.push_back(who + ": moves the party to map " + step.name + ", which is not made");
                else if (!OnMap(step.x, step.y) || !menu::IsWalkable(target->second.At(step.x, step.y)))
                    problems.push_back(who + ": moves the party to " + step.name + " " + Cell(step.x, step.y) +
                                       ", which cannot be walked on");
                break;
            }
            case StepKind::kNext:
                if (step.name == "boss" && std::find(std::begin(kBosses), std::end(kBosses), step.number) == std::end(kBosses))
                    problems.push_back(who + ": goes on to boss " + std::to_string(step.number) +
                                       ", which the battle program does not know");
                else if (step.name != "boss" && step.name != "camp" && step.name != "quit")
                    problems.push_back(who + ": goes on to \"" + step.name + "\", which is no mode word");
                break;
            default: break;
            }
        }
        if (scene.steps.empty() || scene.steps.back().kind != history::StepKind::kNext)
            problems.push_back(who + ": ends without its next word");
    }
    std::set<std::string> seen;
    Problems once;
    for (const std::string& p : problems)
        if (seen.insert(p).second) once.push_back(p);
    return once;
}

// Where the party can come by an item: a full chest standing on a map, a
// shop's wares, a scene's gift, or the new game's packs and equipment.
struct ItemSources {
    roam::ChestContents chests;
    std::set<int> carried;
};

// Every item of the catalogue (`names`, index 0 unused) must be had
// somewhere; each one that is not is told by number and name. The items of
// `leftOut` are let off, and told when they can be had after all, so that
// the list only ever shrinks.
Problems ItemSourceProblems(const World& world, const history::SceneBook& book, const ItemSources& sources,
                            const std::vector<std::string>& names, const std::set<int>& leftOut = {}) {
    std::set<int> had = sources.carried;
    for (const auto& [name, map] : world.maps)
        for (int k = 1; k <= menu::kMapChestSpots; ++k) {
            const menu::ChestSpot& c = map.data.chests[k];
            if (c.x != 0 && c.chest >= 1 && c.chest <= roam::kChests && sources.chests.content[c.chest] > 0)
                had.insert(sources.chests.content[c.chest]);
        }
    for (const history::Scene& scene : book.scenes)
        for (const history::SceneStep& step : scene.steps) {
            if (step.kind == history::StepKind::kItem) had.insert(step.number);
            had.insert(step.wares.begin(), step.wares.end());
        }
    Problems problems;
    for (size_t id = 1; id < names.size(); ++id) {
        const std::string item = "item " + std::to_string(id) + " " + names[id];
        if (!had.count(int(id)) && !leftOut.count(int(id)))
            problems.push_back(item + ": in no chest on a map, no shop, no scene's gift and no pack of the new game");
        else if (had.count(int(id)) && leftOut.count(int(id)))
            problems.push_back(item + ": can be had now, so it is no longer to be left out");
    }
    return problems;
}

int SpeciesCount() {
    menu::FieldReader reader = menu::OpenFieldFile("data\\edata.dat");
    int values = 0;
    while (!menu::AtEndOfFields(reader)) {
        menu::ReadIntegerField(reader);
        ++values;
    }
    return values / 9;
}

// Records 1.. of a catalogue in the language in force, read by its own reader
// until it runs out.
template <typename Read>
int RecordCount(Read read) {
    int n = 0;
    try {
        while (n < 1000) {
            read(int16_t(n + 1));
            ++n;
        }
    } catch (const tudo::FatalError&) {
    }
    return n;
}

void SetLanguage(int16_t language) {
    menu::GameOptions options = menu::ReadGameOptions();
    options.language = language;
    menu::WriteOptions(options);
}

class WorldData : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::CopyBuiltGame(dir_);
        world_ = BuiltWorld();
    }
    testing_support::GameDir dir_;
    World world_;
};

// The small world of the checks' own tests: two rooms of open ground
// (10..20, 10..20) walled round, joined by an exit each way, a chest in the
// town's wall and a person in the cave's.
World TwoRooms() {
    WorldMap room;
    room.grid.assign(10000, 'I');
    for (int y = 10; y <= 20; ++y)
        for (int x = 10; x <= 20; ++x) room.grid[size_t(y - 1) * 100 + size_t(x - 1)] = ' ';
    World w;
    w.maps["town"] = room;
    w.maps["cave"] = room;
    w.maps["town"].data.exits[1] = {20, 20, 10, 10, "cave"};
    w.maps["cave"].data.exits[1] = {10, 10, 20, 20, "town"};
    w.maps["town"].data.chests[1] = {21, 15, 1};  // in the wall, faced from (20, 15)
    w.maps["cave"].data.people[1] = {15, 9, 3};   // faced from (15, 10)
    w.start = {"town", 15, 15, "the new game's first cell"};
    return w;
}

std::string Joined(const Problems& problems) {
    std::string text;
    for (const std::string& p : problems) text += "\n  " + p;
    return text;
}

}  // namespace

// ---- the checks themselves, on a small world that breaks each rule ----------

// Two rooms walled round, joined by an exit each way; each case breaks one
// rule and must be told by map, cell and rule.
TEST(WorldCheck, EachBrokenRuleIsToldByMapCellAndRule) {
    auto base = TwoRooms;
    ASSERT_EQ(Joined(ReachProblems(base())), "");
    ASSERT_EQ(Joined(ChestNumberProblems(base())), "");

    struct Case {
        const char* what;
        void (*breakIt)(World&);
        const char* expected;
    };
    const Case cases[] = {
        {"a chest on the roof", [](World& w) { w.maps["town"].data.chests[1] = {25, 15, 1}; },
         "map town: chest 1 at (25, 15) cannot be faced from any cell the party can walk to"},
        {"a sign behind a corner", [](World& w) { w.maps["town"].data.talks[1] = {21, 21, 40}; },
         "map town: the talk spot of message 40 at (21, 21) cannot be faced"},
        {"a person walled in", [](World& w) { w.maps["cave"].data.people[1] = {15, 8, 3}; },
         "map cave: person 3 at (15, 8) cannot be faced"},
        {"an exit into a wall", [](World& w) { w.maps["town"].data.exits[1].targetX = 9; },
         "map town: the exit at (20, 20): the landing cell cave (9, 10) cannot be walked on"},
        {"an exit to a map not made", [](World& w) { w.maps["town"].data.exits[1].targetMap = "castle"; },
         "map town: the exit at (20, 20): no map castle is made"},
        {"an exit nobody reaches", [](World& w) { w.maps["town"].data.exits[1].x = 30; },
         "map town: the exit at (30, 20) lies on no cell the party can walk to"},
        {"a map cut off", [](World& w) { w.maps["island"] = w.maps["cave"]; w.maps["island"].data.exits[1] = {}; },
         "map island: cannot be reached through exits from the first map town"},
        {"an exit under a story of every stage",
         [](World& w) { w.maps["town"].data.stories[1] = {20, 20, 4, -1}; },
         "map town: the exit at (20, 20) is never taken"},
        {"a story on a wall", [](World& w) { w.maps["cave"].data.stories[2] = {9, 12, 5, 2}; },
         "map cave: story 5 at (9, 12) lies on no cell the party can walk to"},
        {"a start in a wall", [](World& w) { w.start.x = 5; },
         "the new game's first cell: the landing cell town (5, 15) cannot be walked on"},
        {"a travel target in a wall", [](World& w) { w.maps["t1"] = w.maps["cave"]; },
         "the travel item to t1 (23, 92): the landing cell t1 (23, 92) cannot be walked on"},
    };
    for (const Case& c : cases) {
        World w = base();
        c.breakIt(w);
        std::string told = Joined(ReachProblems(w));
        EXPECT_NE(told.find(c.expected), std::string::npos) << c.what << ":" << told;
    }

    World twice = base();
    twice.maps["cave"].data.chests[1] = {11, 9, 1};
    EXPECT_EQ(Joined(ChestNumberProblems(twice)), "\n  map town: chest 1 at (21, 15) is already used at cave (11, 9)");
}

history::SceneStep Step(history::StepKind kind, std::string name = "", int32_t number = 0, int16_t x = 0, int16_t y = 0) {
    history::SceneStep step;
    step.kind = kind;
    step.name = std::move(name);
    step.number = number;
    step.x = x;
    step.y = y;
    return step;
}

// A book for the two rooms: the opening with a song, a picture, a face, a
// gift and a move into the cave; the town's story 1 a shop over a GIF that
// goes on to the last boss. Each case breaks one thing and must be told by
// scene (or map and cell) and fault.
TEST(WorldCheck, EachBrokenSceneIsToldBySceneAndFault) {
    using history::StepKind;
    testing_support::GameDir dir;
    dir.Write("midi/song.mid", std::string("MThd and the rest"));
    dir.Write("gif/back.scr", testing_support::PictureImage(320, 156, std::vector<uint8_t>(320 * 156, 5)));
    dir.Write("gif/RFace.ros", testing_support::PictureImage(56, 46, std::vector<uint8_t>(56 * 46, 5)));
    dir.Write("gif/hall.gif", std::string("GIF89a and the rest"));
    struct Game {
        World world = TwoRooms();
        history::SceneBook book;
    };
    auto base = [] {
        Game g;
        g.world.maps["town"].data.stories[1] = {12, 12, 1, 2};
        g.book.fileName = "data\\scenes.dt2";
        g.book.prices = {{3, 40}};
        history::SceneStep shop = Step(StepKind::kShop);
        shop.wares = {3};
        g.book.scenes = {
            {0, {Step(StepKind::kMusic, "midi\\song.mid", 650), Step(StepKind::kPicture, "gif\\back.scr"),
                 Step(StepKind::kPortrait, "RFace"), Step(StepKind::kPage), Step(StepKind::kItem, "", 2),
                 Step(StepKind::kMove, "cave", 0, 15, 15), Step(StepKind::kNext, "camp")}},
            {1, {Step(StepKind::kPicture, "gif\\hall.gif"), shop, Step(StepKind::kNext, "boss", 2)}},
        };
        return g;
    };
    {
        Game g = base();
        ASSERT_EQ(Joined(SceneProblems(g.world, g.book, 5)), "");
    }
    struct Case {
        const char* what;
        void (*breakIt)(Game&);
        const char* expected;
    };
    const Case cases[] = {
        {"a trigger without its scene", [](Game& g) { g.world.maps["cave"].data.stories[3] = {13, 14, 7, -1}; },
         "map cave: the story trigger at (13, 14) starts scene 7, which data\\scenes.dt2 does not hold"},
        {"no opening", [](Game& g) { g.book.scenes.erase(g.book.scenes.begin()); },
         "data\\scenes.dt2: no scene 0 opens a new game"},
        {"a song not built", [](Game& g) { g.book.scenes[0].steps[0].name = "midi\\gone.mid"; },
         "data\\scenes.dt2 scene 0: midi\\gone.mid is missing"},
        {"a picture not built", [](Game& g) { g.book.scenes[0].steps[1].name = "gif\\gone.scr"; },
         "data\\scenes.dt2 scene 0: gif\\gone.scr is missing"},
        {"a GIF not built", [](Game& g) { g.book.scenes[1].steps[0].name = "gif\\gone.gif"; },
         "data\\scenes.dt2 scene 1: gif\\gone.gif is missing"},
        {"a face not built", [](Game& g) { g.book.scenes[0].steps[2].name = "RGone"; },
         "data\\scenes.dt2 scene 0: gif\\RGone.ros is missing"},
        {"a gift the catalogue lacks", [](Game& g) { g.book.scenes[0].steps[4].number = 6; },
         "data\\scenes.dt2 scene 0: gives item 6, which the catalogue (5 items) lacks"},
        {"a ware without a price", [](Game& g) { g.book.scenes[1].steps[1].wares = {4}; },
         "data\\scenes.dt2 scene 1: sells item 4, which has no price"},
        {"a move into a wall", [](Game& g) { g.book.scenes[0].steps[5].x = 9; },
         "data\\scenes.dt2 scene 0: moves the party to cave (9, 15), which cannot be walked on"},
        {"a move to a map not made", [](Game& g) { g.book.scenes[0].steps[5].name = "castle"; },
         "data\\scenes.dt2 scene 0: moves the party to map castle, which is not made"},
        {"a boss the battle does not know", [](Game& g) { g.book.scenes[1].steps[2].number = 3; },
         "data\\scenes.dt2 scene 1: goes on to boss 3, which the battle program does not know"},
        {"a next word that is no mode", [](Game& g) { g.book.scenes[1].steps[2].name = "fight"; },
         "data\\scenes.dt2 scene 1: goes on to \"fight\", which is no mode word"},
        {"no next word", [](Game& g) { g.book.scenes[1].steps.pop_back(); },
         "data\\scenes.dt2 scene 1: ends without its next word"},
        {"a scene nothing starts", [](Game& g) { g.world.maps["town"].data.stories[1] = {}; },
         "data\\scenes.dt2 scene 1: no story trigger of any map starts it"},
    };
    for (const Case& c : cases) {
        Game g = base();
        c.breakIt(g);
        const Problems told = SceneProblems(g.world, g.book, 5);
        ASSERT_EQ(told.size(), 1u) << c.what << ":" << Joined(told);
        EXPECT_EQ(told[0], c.expected) << c.what;
    }
}

// An item counts as had when a full chest standing on a map holds it, a shop
// sells it, a scene gives it or the new game carries it; every other item is
// told by number and name.
TEST(WorldCheck, EveryItemHadNowhereIsToldByNumberAndName) {
    const World world = TwoRooms();  // chest 1 stands in the town
    const std::vector<std::string> names = {"", "Potion", "Tonic", "Sword"};
    struct Case {
        const char* what;
        void (*source)(ItemSources&, history::SceneBook&);
        bool had;
    };
    const Case cases[] = {
        {"nowhere", [](ItemSources&, history::SceneBook&) {}, false},
        {"in a chest on a map", [](ItemSources& s, history::SceneBook&) { s.chests.content[1] = 2; }, true},
        {"in a chest on no map", [](ItemSources& s, history::SceneBook&) { s.chests.content[5] = 2; }, false},
        {"money in the chest", [](ItemSources& s, history::SceneBook&) { s.chests.content[1] = -2; }, false},
        {"in a shop",
         [](ItemSources&, history::SceneBook& b) {
             history::SceneStep shop = Step(history::StepKind::kShop);
             shop.wares = {1, 2};
             b.scenes.push_back({51, {shop, Step(history::StepKind::kNext, "camp")}});
         },
         true},
        {"given by a scene",
         [](ItemSources&, history::SceneBook& b) {
             b.scenes.push_back({1, {Step(history::StepKind::kItem, "", 2), Step(history::StepKind::kNext, "camp")}});
         },
         true},
        {"in a pack", [](ItemSources& s, history::SceneBook&) { s.carried = {2}; }, true},
    };
    for (const Case& c : cases) {
        ItemSources sources;
        history::SceneBook book;
        c.source(sources, book);
        const std::string told = Joined(ItemSourceProblems(world, book, sources, names));
        EXPECT_NE(told.find("item 3 Sword: in no chest on a map, no shop, no scene's gift and no pack of the new game"),
                  std::string::npos)
            << c.what << told;
        EXPECT_EQ(told.find("item 2 Tonic:") == std::string::npos, c.had) << c.what << told;
        // Let off, an item had nowhere is not told, and one that can be had is.
        const std::string letOff = Joined(ItemSourceProblems(world, book, sources, names, {2, 3}));
        EXPECT_EQ(letOff.find("item 3"), std::string::npos) << c.what << letOff;
        EXPECT_EQ(letOff.find("item 2 Tonic: can be had now, so it is no longer to be left out") != std::string::npos,
                  c.had)
            << c.what << letOff;
    }
}

// The file checks on a game directory of broken files: each is told with
// its name and what is wrong with it, and a good file passes.
TEST(WorldCheck, EachBrokenFileIsToldByNameAndFault) {
    testing_support::GameDir dir;
    std::vector<uint8_t> ground(24 * 16, 5), tall(24 * 15, 5), big(20 * 30, 5);
    dir.Write("gif/good.xao", testing_support::PictureImage(24, 16, ground));
    dir.Write("gif/low.xao", testing_support::PictureImage(24, 15, tall));
    dir.Write("gif/big.p1", testing_support::PictureImage(20, 30, big));
    std::vector<uint8_t> cut = testing_support::PictureImage(24, 16, ground);
    cut.resize(cut.size() - 10);
    dir.Write("gif/cut.xao", cut);
    dir.Write("gif/long.xao", testing_support::MemoryImage(std::vector<uint8_t>{24 * 8, 0, 16, 0, 1, 2}));
    dir.Write("voc/long.voc", std::string(44 + 32768, char(0x80)));
    dir.Write("voc/good.voc", std::string(1000, char(0x80)));
    dir.Write("midi/noise.mid", std::string("RIFF and more"));
    struct Case {
        const char* file;
        int width, height, room;
        const char* expected;  // empty: no complaint
    };
    const Case pictures[] = {
        {"gif\\good.xao", 24, 16, 0, ""},
        {"gif\\low.xao", 24, 16, 0, "gif\\low.xao is 24 x 15, its place holds 24 x 16"},
        {"gif\\big.p1", 0, 0, 406, "gif\\big.p1 is 20 x 30, its place holds 1..406 pixels"},
        {"gif\\cut.xao", 24, 16, 0, "cut.xao"},
        {"gif\\long.xao", 24, 16, 0, "gif\\long.xao holds 6 bytes, not a 24 x 16 picture"},
        {"gif\\gone.xao", 24, 16, 0, "gif\\gone.xao is missing"},
    };
    for (const Case& c : pictures) {
        Problems problems;
        CheckPicture(problems, "map m", c.file, c.width, c.height, c.room);
        if (*c.expected == 0) {
            EXPECT_EQ(Joined(problems), "") << c.file;
        } else {
            ASSERT_EQ(problems.size(), 1u) << c.file << Joined(problems);
            EXPECT_EQ(problems[0].rfind("map m: ", 0), 0u) << problems[0];
            EXPECT_NE(problems[0].find(c.expected), std::string::npos) << problems[0];
        }
    }
    Problems sounds;
    CheckSample(sounds, "the programs", "voc\\good.voc");
    EXPECT_EQ(Joined(sounds), "");
    CheckSample(sounds, "the programs", "voc\\long.voc");
    CheckFile(sounds, "map m", "midi\\noise.mid", "MThd");
    EXPECT_EQ(Joined(sounds), "\n  the programs: voc\\long.voc holds 32812 bytes, not 45..32811"
                              "\n  map m: midi\\noise.mid does not begin with \"MThd\"");
}

// ---- the world the build made ---------------------------------------------

TEST_F(WorldData, EveryMapSourceIsBuiltAndTheFirstMapIsOneOfThem) {
    for (const auto& entry : fs::directory_iterator(fs::path(MORVANE_SOURCE_DIR) / "content" / "maps")) {
        if (entry.path().extension() != ".txt") continue;
        std::ifstream in(entry.path());
        std::string line, name;
        while (std::getline(in, line))
            if (line.rfind("map ", 0) == 0) name = line.substr(4, line.find_first_of(" \r#", 4) - 4);
        EXPECT_TRUE(world_.maps.count(name)) << entry.path() << " makes no map \"" << name << "\"";
    }
    EXPECT_TRUE(world_.maps.count(world_.start.map)) << world_.start.map;
}

TEST_F(WorldData, EveryPlaceCanBeReachedAndEveryThingUsed) {
    EXPECT_EQ(Joined(ReachProblems(world_)), "");
}

TEST_F(WorldData, EveryChestNumberIsUsedOnce) { EXPECT_EQ(Joined(ChestNumberProblems(world_)), ""); }

// A chest set on a map starts full in the new game, with an item the
// catalogue holds or with money: an empty one would only ever say so.
TEST_F(WorldData, EveryChestOnAMapStartsFullOfSomethingThatExists) {
    const roam::ChestContents chests = roam::ReadChestContents();
    const int items = RecordCount([](int16_t id) { menu::ReadItemRecord(id); });
    Problems problems;
    for (const auto& [name, map] : world_.maps)
        for (int k = 1; k <= menu::kMapChestSpots; ++k) {
            const menu::ChestSpot& c = map.data.chests[k];
            if (c.x == 0 || c.chest < 1 || c.chest > roam::kChests) continue;
            const std::string where = "map " + name + ": chest " + std::to_string(c.chest) + " at " + Cell(c.x, c.y);
            const int32_t content = chests.content[c.chest];
            if (content == 0) problems.push_back(where + " is empty in the new game's current\\chest.dat");
            else if (content > items)
                problems.push_back(where + " holds item " + std::to_string(content) + ", which the catalogue lacks");
        }
    EXPECT_EQ(Joined(problems), "");
}

TEST_F(WorldData, EverySpeciesOfAMapLivesInTheMonsterData) {
    const int species = SpeciesCount();
    ASSERT_GE(species, 24) << "the bosses are species 19, 23 and 24";
    Problems problems;
    for (const auto& [name, map] : world_.maps)
        for (int k = 1; k <= menu::kMapSpecies; ++k)
            if (map.monsters.species[k] < 0 || map.monsters.species[k] > species)
                problems.push_back("map " + name + ": species " + std::to_string(map.monsters.species[k]) +
                                   " is not in data\\edata.dat (" + std::to_string(species) + " species)");
    EXPECT_EQ(Joined(problems), "");
}

// The programs' fixed messages, a talk spot's message and every message a
// person says at any stage, with the messages they run on into, in
// Portuguese and in English; and the portrait each of them shows.
TEST_F(WorldData, EveryMessageSpokenExistsInBothLanguages) {
    struct Spoken {
        std::string who;
        int16_t message;
    };
    std::vector<Spoken> spoken;
    // The programs' own messages: nothing there, an empty chest, the
    // equipment refusals, no magic, travel, a failed flight, Vs Battle and
    // the first boss's reward.
    for (int16_t n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 110})
        spoken.push_back({"the programs", n});
    for (const auto& [name, map] : world_.maps) {
        for (int k = 1; k <= menu::kMapTalkSpots; ++k) {
            const menu::TalkSpot& t = map.data.talks[k];
            if (t.x != 0) spoken.push_back({"map " + name + ": the talk spot at " + Cell(t.x, t.y), t.message});
        }
        for (int k = 1; k <= menu::kMapPeople; ++k) {
            const menu::PersonSpot& p = map.data.people[k];
            if (p.x == 0) continue;
            // Person 0 would only repeat the programs' own messages: the
            // chest is empty, the backpack is full.
            if (p.person == 0)
                ADD_FAILURE() << "map " << name << ": person 0 at " << Cell(p.x, p.y)
                              << " speaks only the programs' messages 2, 3 and 4";
            for (int16_t stage : {0, 1, 2, 3, 7}) {
                int16_t message = roam::PersonMessage(p.person, stage);
                if (message == 0)
                    ADD_FAILURE() << "map " << name << ": person " << p.person << " at " << Cell(p.x, p.y) << " says nothing";
                else
                    spoken.push_back({"map " + name + ": person " + std::to_string(p.person) + " at " + Cell(p.x, p.y) +
                                          " at stage " + std::to_string(stage),
                                      message});
            }
        }
    }
    Problems problems;
    for (int16_t language : {1, 0}) {
        SetLanguage(language);
        const std::string catalogue = menu::CatalogueFile("txtchump");
        for (const Spoken& s : spoken) {
            for (int16_t n = s.message;; ++n) {
                menu::MessageRecord record;
                try {
                    record = menu::ReadMessageRecord(n);
                } catch (const tudo::FatalError&) {
                    problems.push_back(s.who + ": message " + std::to_string(n) + " is not in " + catalogue);
                    break;
                }
                // A number no part of the catalogue writes is kept as an empty record.
                bool said = !record.portrait.empty();
                for (const std::string* line : {&record.line1, &record.line2, &record.line3}) said = said || !line->empty();
                if (!said) {
                    problems.push_back(s.who + ": message " + std::to_string(n) + " is empty in " + catalogue);
                    break;
                }
                if (!record.portrait.empty())
                    CheckPicture(problems, s.who + ", message " + std::to_string(n), "gif\\" + record.portrait + ".ros", 56, 46);
                if (!menu::ChainsToNext(record)) break;
            }
        }
    }
    std::set<std::string> seen;
    Problems once;
    for (const std::string& p : problems)
        if (seen.insert(p).second) once.push_back(p);
    EXPECT_EQ(Joined(once), "");
}

// What each map names: its pictures in the sizes of their places, its song
// and its battle background.
TEST_F(WorldData, EveryFileAMapNamesIsThereInItsSize) {
    Problems problems;
    for (const auto& [name, map] : world_.maps) {
        const std::string who = "map " + name;
        for (int t = 0; t < menu::kMapTiles; ++t) CheckPicture(problems, who, "gif\\" + map.data.tiles[t] + ".xao", 24, 16);
        CheckPicture(problems, who, "gif\\" + map.data.tall + ".hao", 24, 32);
        for (const std::string& set : {map.data.objectSet1, map.data.objectSet2})
            if (set != "1")
                for (int k = 1; k <= 7; ++k) CheckPicture(problems, who, "gif\\" + set + ".p" + std::to_string(k), 0, 0, 406);
        CheckFile(problems, who, "midi\\" + map.data.music + ".mid", "MThd");
        CheckPicture(problems, who, "gif\\fundo" + std::to_string(map.monsters.background) + ".scr", 320, 156);
    }
    EXPECT_EQ(Joined(problems), "");
}

// What the catalogues and the programs name: item, hero, monster and battle
// pictures, portraits, effects, songs, samples and the title's files.
TEST_F(WorldData, EveryFileTheCataloguesAndProgramsNameIsThereInItsSize) {
    Problems problems;
    SetLanguage(1);
    const int items = RecordCount([](int16_t id) { menu::ReadItemRecord(id); });
    SetLanguage(0);
    EXPECT_EQ(RecordCount([](int16_t id) { menu::ReadItemRecord(id); }), items) << "items in both languages";
    ASSERT_GE(items, 1);
    for (int id = -1; id <= std::min(items, 99); ++id)
        CheckPicture(problems, "item " + std::to_string(id), "gif\\i" + std::to_string(id) + ".itm", 16, 10);
    CheckPicture(problems, "items from 100 on", "gif\\i100.itm", 16, 10);

    // Every portrait the message catalogues show.
    for (int16_t language : {1, 0}) {
        SetLanguage(language);
        const int messages = RecordCount([](int16_t n) { menu::ReadMessageRecord(n); });
        for (int16_t n = 1; n <= messages; ++n) {
            menu::MessageRecord record = menu::ReadMessageRecord(n);
            if (!record.portrait.empty())
                CheckPicture(problems, menu::CatalogueFile("txtchump") + " message " + std::to_string(n),
                             "gif\\" + record.portrait + ".ros", 56, 46);
        }
    }
    for (int16_t id = 1; id <= 9; ++id) {
        const std::string hero = menu::HeroPictureName(id);
        CheckPicture(problems, "hero " + hero, "gif\\R" + hero + ".ros", 56, 46);
        for (int k = 1; k <= 7; ++k) CheckPicture(problems, "hero " + hero, "gif\\" + hero + "1.p" + std::to_string(k), 0, 0, 406);
    }
    const int species = SpeciesCount();
    for (int n = 1; n <= species; ++n)
        for (int k = 1; k <= 5; ++k)
            CheckPicture(problems, "species " + std::to_string(n), "gif\\e" + std::to_string(n) + ".en" + std::to_string(k), 64, 75);
    for (int background : {1, 13, 16})  // the fallback and the two bosses'
        CheckPicture(problems, "the battle", "gif\\fundo" + std::to_string(background) + ".scr", 320, 156);
    for (int k = 1; k <= 7; ++k) CheckPicture(problems, "the battle", "gif\\cbtpics1.p" + std::to_string(k), 0, 0, 406);
    for (int k = 1; k <= 4; ++k) CheckPicture(problems, "the pointer", "gif\\mouse.p" + std::to_string(k), 16, 12);
    for (const char* effect : {"tespell", "tfball", "txplo", "tiball", "tixplo", "ttand", "ttand2", "tflam", "tflam2",
                               "tefire", "teice"}) {
        const std::string who = std::string("the effect ") + effect;
        CheckPicture(problems, who, "ani\\" + std::string(effect) + ".1", 0, 0, 64 * 75);
        for (int k = 2; tudo::FileExists("ani\\" + std::string(effect) + "." + std::to_string(k)); ++k)
            CheckPicture(problems, who, "ani\\" + std::string(effect) + "." + std::to_string(k), 0, 0, 64 * 75);
    }
    for (const char* song : {"mvintro", "mvbattle", "nerves", "victory", "reprise"})
        CheckFile(problems, "the programs", "midi\\" + std::string(song) + ".mid", "MThd");
    for (const char* sample : {"beep", "click", "heal", "ta", "ta2", "hahaha", "shh", "pah", "vush"})
        CheckSample(problems, "the programs", "voc\\" + std::string(sample) + ".voc");
    for (const char* picture : {"titulo", "titulo1", "titulo2", "titulo3", "titulo4", "lintro"})
        CheckFile(problems, "the title", "gif\\" + std::string(picture) + ".gif", "GIF8");
    for (const char* animation : {"krv2", "espada", "titulo"})
        if (tudo::FileLength("ani\\" + std::string(animation) + ".flc") < 128)
            problems.push_back("the title: ani\\" + std::string(animation) + ".flc is missing or short");
    for (const char* data : {"data\\txtchump.dat", "data\\txtchump.dt2", "data\\items.dat", "data\\items.dt2",
                             "data\\magia.dat", "data\\magia.dt2", "data\\introtxt.dat", "data\\edata.dat",
                             "fonte.fnt", "fonte2.fnt", "paleta.pal"})
        if (tudo::FileLength(data) <= 0) problems.push_back(std::string("the programs: ") + data + " is missing or empty");
    EXPECT_EQ(Joined(problems), "");
}

// The story as the build wrote it, read by the history program's own reader
// in both languages: the two books hold the same scenes step for step, and
// every trigger, song, picture, face, gift, ware, move and next word is good.
TEST_F(WorldData, EveryStoryTriggerHasItsSceneAndEverySceneWhatItNames) {
    SetLanguage(0);
    const int items = RecordCount([](int16_t id) { menu::ReadItemRecord(id); });
    auto shape = [](const history::SceneBook& book) {
        std::string text;
        for (const history::Scene& scene : book.scenes) {
            text += "scene " + std::to_string(scene.number) + ":";
            for (const history::SceneStep& step : scene.steps) {
                text += " " + std::to_string(int(step.kind)) + "/" + step.name + "/" + std::to_string(step.number) + "/" +
                        std::to_string(step.x) + "," + std::to_string(step.y);
                for (int16_t id : step.wares) text += "/" + std::to_string(id);
            }
            text += "\n";
        }
        return text;
    };
    Problems problems;
    std::vector<std::string> shapes;
    for (const char* file : {"data\\scenes.dat", "data\\scenes.dt2"}) {
        try {
            const history::SceneBook book = history::ReadSceneBookFrom(file);
            Problems found = SceneProblems(world_, book, items);
            problems.insert(problems.end(), found.begin(), found.end());
            shapes.push_back(shape(book));
        } catch (const tudo::FatalError& error) {
            problems.push_back(error.what());
        }
    }
    EXPECT_EQ(Joined(problems), "");
    ASSERT_EQ(shapes.size(), 2u);
    EXPECT_EQ(shapes[0], shapes[1]) << "the Portuguese and the English scenes differ beyond their pages";
}

// Every item of the catalogue can be found, bought or given: the list of
// those that cannot names each by number and name.

TEST_F(WorldData, EveryItemOfTheCatalogueCanBeHadSomewhere) {
    SetLanguage(0);
    std::vector<std::string> names = {""};
    const int items = RecordCount([](int16_t id) { menu::ReadItemRecord(id); });
    for (int16_t id = 1; id <= items; ++id) names.push_back(menu::ItemName(id));
    ItemSources sources;
    sources.chests = roam::ReadChestContents();
    for (int16_t slot = 1; slot <= menu::kPartySlots; ++slot) {
        const menu::ItemList bag = menu::ReadItemList(menu::BackpackFile(slot));
        sources.carried.insert(bag.place + 1, bag.place + 1 + bag.count);
    }
    const menu::ItemList store = menu::ReadPartyStore();
    for (int p = 1; p <= 8; ++p)
        if (store.place[p] > 0) sources.carried.insert(store.place[p]);
    menu::HeroTable heroes;
    menu::LoadHeroTable(heroes);
    for (int16_t slot = 1; slot <= menu::kPartySlots; ++slot)
        for (int16_t id : {heroes.slot[slot].hand1, heroes.slot[slot].hand2, heroes.slot[slot].wear})
            if (id > 0) sources.carried.insert(id);
    const history::SceneBook book = history::ReadSceneBook();
    EXPECT_EQ(Joined(ItemSourceProblems(world_, book, sources, names)), "");
}
