// The real roam program stopped dead at every step of its way out, to a
// battle, to a story scene, to the title and after a change of the party's
// order: after the next program's start the state files are all as before
// or all as after, never a mix.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/game_dir.h"
#include "tests/support/kill_steps.h"
#include "tests/support/number_lines.h"
#include "tests/support/run_program.h"
#include "tests/support/script.h"

namespace {

using testing_support::FolderFiles;
using testing_support::kDown;
using testing_support::kEnter;
using testing_support::kRight;
using testing_support::kUp;
using testing_support::Numbers;

std::string NumberFile(const std::vector<long>& values) {
    std::string text;
    for (long v : values) text += Numbers({v});
    return text;
}

// The built game with a party of two whose files all differ, standing on
// `map` at x, y, the word "camp" already there (roam writes it as it
// loads the map).
struct PartyOfTwo {
    testing_support::GameDir dir;
    PartyOfTwo(const std::string& map, int x, int y) {
        testing_support::CopyBuiltGame(dir);
        std::string name = map;
        name.resize(8, ' ');
        dir.Write("current/main.dat", "Ryahn  \r\n" + Numbers({100, 0, 2, x, y}) + name + "\r\n" + Numbers({1}));
        dir.Write("current/pdata.1", Numbers({1, 2, 0, 30, 30, 6, 6, 8, 6, 6, 5, 8, 0, 0, 0, 0}));
        dir.Write("current/pdata.2", Numbers({3, 1, 0, 24, 24, 9, 9, 7, 7, 6, 9, 11, 0, 13, 0, 0}));
        for (int s = 3; s <= 5; ++s) dir.Write("current/pdata." + std::to_string(s), NumberFile(std::vector<long>(16, 0)));
        const std::vector<long> lists[2][3] = {{{1, 3, 0, 0, 0, 0, 0, 0, 0}, {0, 13, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
                                               {{2, 1, 1, 0, 0, 0, 0, 0, 0}, {0, 1, 2, 0, 0, 0, 0, 0, 0}, {0, 17, 0, 0, 0, 0, 0, 0, 0}}};
        const char* families[3] = {"pitem", "pctech", "pftech"};
        for (int s = 1; s <= 5; ++s)
            for (int f = 0; f < 3; ++f)
                dir.Write("current/" + std::string(families[f]) + "." + std::to_string(s),
                          s <= 2 ? NumberFile(lists[s - 1][f]) : NumberFile(std::vector<long>(9, 0)));
        dir.Write("current/pexp.dat", Numbers({25, 7, 0, 0, 0}));
        dir.Write("current/iventory.dat", NumberFile(std::vector<long>(9, 0)));
        std::vector<long> chests(100, 0);
        chests[3 - 1] = 1;     // an item
        chests[4 - 1] = -50;   // money
        dir.Write("current/chest.dat", NumberFile(chests));
        dir.Write("current/stat.dat", "camp\r\n");
        Arena();
    }

    // map\arena: open ground, a battle at every step, the story 5 at
    // 11, 10, chest 3 at 10, 9 and chest 4 at 9, 10.
    void Arena() const {
        const std::vector<uint8_t> tile = testing_support::PictureImage(24, 16, std::vector<uint8_t>(24 * 16, 100));
        std::string data;
        for (int t = 0; t < 16; ++t) {
            data += "t" + std::to_string(t) + "\r\n";
            dir.Write("gif/t" + std::to_string(t) + ".xao", tile);
        }
        dir.Write("gif/tall.hao", testing_support::PictureImage(24, 32, std::vector<uint8_t>(24 * 32, 120)));
        for (int p = 1; p <= 7; ++p)
            dir.Write("gif/obj.p" + std::to_string(p), testing_support::PictureImage(14, 29, std::vector<uint8_t>(14 * 29, 60)));
        data += "tall\r\nobj\r\n1\r\nsong\r\n600\r\n";
        const std::pair<int, const char*> records[] = {{5, "0,0,0"},  {20, "0,0,0"},   {20, "0,0,0,0,none"},
                                                       {1, "11,10,5,-1"}, {4, "0,0,0,0"},
                                                       {1, "10,9,3"}, {1, "9,10,4"}, {3, "0,0,0"}};
        for (const auto& [count, record] : records)
            for (int k = 0; k < count; ++k) data += std::string(record) + "\r\n";
        dir.Write("map/arena.dat", data + "1\r\n1\r\n2\r\n3\r\n1\r\n");
        std::vector<uint8_t> grid(10000, ' ');
        grid[(9 - 1) * 100 + (10 - 1)] = grid[(10 - 1) * 100 + (9 - 1)] = 'e';
        dir.Write("map/arena.map", testing_support::MemoryImage(grid));
    }
};

// Keys one a second from when the map has faded in, each held `hold` ms.
std::string Keys(const std::vector<int>& keys, int hold = 300) {
    testing_support::Script script;
    int t = 4000;
    for (int key : keys) {
        script.Press(key, t, hold);
        t += 1000;
    }
    return script.Stop(t + hold + 5000).text;
}

// n presses of Down, then Enter: entry n + 1 of a menu.
std::vector<int> Entry(int n) {
    std::vector<int> keys(size_t(n - 1), kDown);
    keys.push_back(kEnter);
    return keys;
}
std::vector<int> Join(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> keys;
    for (const std::vector<int>& p : parts) keys.insert(keys.end(), p.begin(), p.end());
    return keys;
}

struct WayOut {
    const char* name;
    const char* map;
    int x, y;
    std::string script;
    const char* word;  // stat.dat after it
};

TEST(RoamWayOutKill, EveryStepOfTheWayOutLeavesTheStateAllOldOrAllNew) {
    const WayOut waysOut[] = {
        {"to a battle", "arena", 10, 10, Keys({kDown}, 200), "\"combat\"\r\n"},
        {"to a scene", "arena", 10, 10, Keys({kRight}, 200), "\"hist\"\r\n5\r\n"},
        // Not ways out, but changes of two files each: the chest empty and
        // the item in the first backpack, or the money in the purse.
        {"opening a chest with an item", "arena", 10, 10, Keys({kUp, testing_support::kDel, kEnter}), "camp\r\n"},
        {"opening a chest with money", "arena", 10, 10, Keys({testing_support::kLeft, testing_support::kDel, kEnter}), "camp\r\n"},
        {"to the title", "vila", 50, 50, Keys(Join({{kEnter}, Entry(5), Entry(2), Entry(1)})), "quit\r\n"},
        // Group, Order, Ryahn, Jackie: the two slots' files change places.
        {"after a new order", "vila", 50, 50,
         Keys(Join({{kEnter}, Entry(4), Entry(1), Entry(1), Entry(2), Entry(5), Entry(2), Entry(1)})), "camp\r\n"},
        // Item, Ryahn, his long sword, Equip, then the menu closed: the
        // sword leaves the backpack and the hero holds it, together.
        {"equipping from the backpack", "vila", 50, 50,
         Keys(Join({{kEnter}, Entry(2), Entry(1), Entry(1), Entry(1), {testing_support::kEsc}})), "camp\r\n"},
        // Item, Jackie, "(Unequip)", his first hand: his whip goes back.
        {"unequipping into the backpack", "vila", 50, 50,
         Keys(Join({{kEnter}, Entry(2), Entry(2), Entry(9), Entry(1), {testing_support::kEsc}})), "camp\r\n"},
    };
    int kills = 0, mixed = 0;
    for (const WayOut& way : waysOut) {
        SCOPED_TRACE(way.name);
        PartyOfTwo game(way.map, way.x, way.y);
        game.dir.Write("script.txt", way.script);
        const testing_support::ChildRun roam{.args = {"roam"},
                                             .folder = testing_support::GameBin(),
                                             .env = {{"MORVANE_SCRIPT", "script.txt"}, {"MORVANE_SEED", "7"}}};
        const FolderFiles before = testing_support::CurrentFiles(game.dir);
        ASSERT_EQ(testing_support::RunChild(roam).status, 0);
        const FolderFiles after = testing_support::CurrentFiles(game.dir);
        ASSERT_EQ(after.at("stat.dat"), way.word);
        ASSERT_NE(after, before);
        const testing_support::KillTally tally = testing_support::KillAtEveryStep(game.dir, roam, before, after);
        std::printf("roam %s: %s\n", way.name, testing_support::DescribeTally(tally).c_str());
        EXPECT_GT(tally.allNew, 0);
        kills += tally.kills;
        mixed += tally.mixed;
    }
    std::printf("roam: %d kills on the way out survived, %d mixed\n", kills, mixed);
    EXPECT_EQ(mixed, 0);
}

}  // namespace
