// The real roam program on a small game of two 100 x 100 maps, driven by a
// script of keys; what it did is read back from the state files.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/game_dir.h"
#include "tests/support/lines.h"
#include "tests/support/number_lines.h"
#include "tests/support/run_program.h"
#include "tests/support/script.h"

namespace {

namespace fs = std::filesystem;
using testing_support::GameDir;
using testing_support::PictureImage;

using testing_support::Numbers;

// Builds the bytes of a picture file with every pixel in one colour. The tests here check saved
// state and printed text, never pixels, so the size is what matters.
std::vector<uint8_t> Solid(int w, int h, uint8_t colour) { return PictureImage(w, h, std::vector<uint8_t>(w * h, colour)); }

// One map in short form: GridFile turns the cells into the .map file, DataFile turns the rest into
// the .dat file. A range of 0 gives no battles in these tests, and 1 gives one on the first step.
struct TestMap {
    std::string name;
    std::vector<std::string> cells;  // "x y c"
    // Each record must end in "\r\n", because DataFile counts newlines to know how many are given.
    std::string talks, exits, stories, chests;  // records, one per line
    int range = 0;
};

// Fields 1..236 of a map data file; records left out are empty (x = 0).
std::string DataFile(const TestMap& m) {
    std::string text;
    for (int t = 0; t < 16; ++t) text += "t" + std::to_string(t) + "\r\n";
    text += "tall\r\nobj\r\n1\r\nsong\r\n600\r\n";
    for (int k = 0; k < 5; ++k) text += "0,0,0\r\n";
    // Writes the given records, then fills up to count with empty ones, so that what follows keeps
    // its place. One exit given means 19 empty ones after it. More records than count are not cut
    // off and would push every later field down.
    auto records = [&](const std::string& given, int count, const std::string& empty) {
        int lines = 0;
        for (char c : given) lines += c == '\n';
        text += given;
        for (int k = lines; k < count; ++k) text += empty;
    };
    records(m.talks, 20, "0,0,0\r\n");
    records(m.exits, 20, "0,0,0,0,none\r\n");
    records(m.stories, 5, "0,0,0,0\r\n");
    records(m.chests, 5, "0,0,0\r\n");
    // The range is field 232: 36 fields come before the talks, then 60 for talks, 100 for exits,
    // 20 for stories and 15 for chests.
    return text + std::to_string(m.range) + "\r\n1\r\n2\r\n3\r\n1\r\n";
}

// Blank ground everywhere except a ring of walls round x, y 5..15.
std::vector<uint8_t> GridFile(const TestMap& m) {
    std::vector<uint8_t> grid(10000, ' ');
    // Indexes count from 0 and cells from 1, so the walls stand on cells 5 and 16 and the party,
    // starting at (10, 10), has cells 6 to 15 to walk in.
    for (int i = 4; i <= 15; ++i) {
        grid[4 * 100 + i] = grid[15 * 100 + i] = grid[i * 100 + 4] = grid[i * 100 + 15] = '|';
    }
    // Cells are set after the ring, so one may replace a wall. "10 9 e" goes to index 8 * 100 + 9
    // = 809. The space before %c skips blanks, so blank ground cannot be given this way.
    for (const std::string& cell : m.cells) {
        int x = 0, y = 0;
        char c = 0;
        std::sscanf(cell.c_str(), "%d %d %c", &x, &y, &c);
        grid[(y - 1) * 100 + (x - 1)] = uint8_t(c);
    }
    return testing_support::MemoryImage(grid);
}

struct RoamGame {
    GameDir dir;

    // Lays out a whole game folder: fonts, palette, texts and pointer pictures come from the real
    // game, the rest is made up. The list needs at least one map, since the party starts on
    // maps[0].
    explicit RoamGame(const std::vector<TestMap>& maps) {
        const fs::path game = std::getenv("MORVANE_GAME") ? std::getenv("MORVANE_GAME") : ".";
        // These two folders must exist before the copying below, as copy_file does not create
        // them.
        fs::create_directories(fs::path(dir.path()) / "data");
        fs::create_directories(fs::path(dir.path()) / "gif");
        for (const char* name : {"fonte.fnt", "fonte2.fnt", "paleta.pal", "data/txtchump.dat", "data/txtchump.dt2",
                                 "gif/mouse.p1", "gif/mouse.p2", "gif/mouse.p3", "gif/mouse.p4"})
            fs::copy_file(game / name, fs::path(dir.path()) / name);
        dir.Write("options.dat", Numbers({0, 0, 0, 3, 0}));
        dir.Write("data/items.dt2", "Potion,0,1,0,0\r\n");
        dir.Write("gif/i1.itm", Solid(16, 10, 33));
        dir.Write("midi/song.mid", "MThd");
        // Tiles are 24 x 16, the tall picture 24 x 32 and figures 14 x 29; loading a map refuses
        // tile, tall and object pictures of other sizes.
        for (int t = 0; t < 16; ++t) dir.Write("gif/t" + std::to_string(t) + ".xao", Solid(24, 16, uint8_t(100 + t)));
        dir.Write("gif/tall.hao", Solid(24, 32, 120));
        for (int p = 1; p <= 7; ++p) {
            dir.Write("gif/obj.p" + std::to_string(p), Solid(14, 29, uint8_t(60 + p)));
            dir.Write("gif/ryahn1.p" + std::to_string(p), Solid(14, 29, uint8_t(70 + p)));
        }
        for (const TestMap& m : maps) {
            dir.Write("map/" + m.name + ".map", GridFile(m));
            dir.Write("map/" + m.name + ".dat", DataFile(m));
        }
        // Eight lines, counted from 0 in MainState: 4 and 5 are the party's x and y, 6 is the map.
        dir.Write("current/main.dat", "Ryahn  \r\n" + Numbers({100, 0, 1, 10, 10}) + maps[0].name + "\r\n" + Numbers({1}));
        dir.Write("current/pdata.1", Numbers({1, 1, 0, 30, 30, 2, 10, 5, 5, 5, 5, 5, 0, 0, 0, 0}));
        for (int slot = 2; slot <= 5; ++slot)
            dir.Write("current/pdata." + std::to_string(slot), Numbers({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
        dir.Write("current/pexp.dat", Numbers({0, 0, 0, 0, 0}));
        // The first number counts the items carried: one, number 7.
        dir.Write("current/pitem.1", Numbers({1, 7, 0, 0, 0, 0, 0, 0, 0}));
        std::string chests;
        // Only chest 3 is full; it holds item 1.
        for (int n = 1; n <= 100; ++n) chests += Numbers({n == 3 ? 1 : 0});
        dir.Write("current/chest.dat", chests);
        dir.Write("current/stat.dat", "\"hist\"\r\n0\r\n");
    }

    // Runs roam with the script; returns its exit status.
    int Run(const std::string& script) {
        dir.Write("script.txt", script);
        return testing_support::RunChild({.args = {"roam"},
                                          .folder = testing_support::GameBin(),
                                          .env = {{"MORVANE_SCRIPT", "script.txt"}, {"MORVANE_SEED", "7"}}})
            .status;
    }

    // Numbers come back with a blank on each side and the map name padded to eight characters,
    // which is why the tests compare " 7 " and "beta    ".
    std::vector<std::string> MainState() { return testing_support::Lines(dir.Read("current/main.dat")); }
};

using testing_support::kDel;
using testing_support::kDown;
using testing_support::kEnter;
using testing_support::kRight;
using testing_support::kUp;
using testing_support::Script;

constexpr int kHoldMs = 200;  // each key is held for a fifth of a second

// The exit record reads: from (11, 10) to (7, 8) on beta. One step right from (10, 10) reaches it.
TEST(RoamProgram, AnExitLeadsToItsCellOnTheOtherMap) {
    // beta gives a battle at once, so roam leaves and saves where it landed
    RoamGame game({{"alpha", {}, "", "11,10,7,8,beta\r\n", "", "", 0}, {"beta", {}, "", "", "", "", 1}});
    EXPECT_EQ(game.Run(Script().Press(kRight, 3000, kHoldMs).Stop(30000).text), 0);
    std::vector<std::string> state = game.MainState();
    ASSERT_EQ(state.size(), 8u);
    EXPECT_EQ(state[4], " 7 ");
    EXPECT_EQ(state[5], " 8 ");
    EXPECT_EQ(state[6], "beta    ");
    EXPECT_EQ(game.dir.Read("current/stat.dat"), "\"combat\"\r\n");
}

// With range 1 the step down from (10, 10) brings the battle, and the cell saved is the one
// stepped onto, (10, 11).
TEST(RoamProgram, ABattleRollSavesTheCellOfTheRoll) {
    RoamGame game({{"alpha", {}, "", "", "", "", 1}});
    EXPECT_EQ(game.Run(Script().Press(kDown, 3000, kHoldMs).Stop(30000).text), 0);
    std::vector<std::string> state = game.MainState();
    ASSERT_EQ(state.size(), 8u);
    EXPECT_EQ(state[4], " 10 ");
    EXPECT_EQ(state[5], " 11 ");
    EXPECT_EQ(state[6], "alpha   ");
    EXPECT_EQ(game.dir.Read("current/stat.dat"), "\"combat\"\r\n");
}

// The step right enters (11, 10), where story 5 waits, but unlike a battle it saves the cell the
// party came from, (10, 10).
TEST(RoamProgram, AStoryTriggerSavesTheCellBeforeIt) {
    RoamGame game({{"alpha", {}, "", "", "11,10,5,-1\r\n", "", 0}});
    EXPECT_EQ(game.Run(Script().Press(kRight, 3000, kHoldMs).Stop(30000).text), 0);
    std::vector<std::string> state = game.MainState();
    ASSERT_EQ(state.size(), 8u);
    EXPECT_EQ(state[4], " 10 ");
    EXPECT_EQ(state[5], " 10 ");
    EXPECT_EQ(game.dir.Read("current/stat.dat"), "\"hist\"\r\n5\r\n");
}

TEST(RoamProgram, AChestIsEmptiedIntoTheFirstBackpack) {
    RoamGame game({{"alpha", {"10 9 e"}, "", "", "", "10,9,3\r\n", 0}});
    // Delete looks at the chest in front; Enter closes the found-item window.
    Script script;
    script.Press(kUp, 3000, kHoldMs).Press(kDel, 4000, kHoldMs).Press(kEnter, 6000, kHoldMs).Stop(14000);
    EXPECT_EQ(game.Run(script.text), 0);
    // The count went from 1 to 2 and item 1 was added behind item 7.
    EXPECT_EQ(game.dir.Read("current/pitem.1"), Numbers({2, 7, 1, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(game.dir.Read("current/chest.dat"), [] {
        std::string chests;
        for (int n = 1; n <= 100; ++n) chests += Numbers({0});
        return chests;
    }());
    EXPECT_EQ(game.dir.Read("current/main.dat").substr(0, 9), "Ryahn  \r\n");  // untouched: no money found
}

TEST(RoamProgram, WithoutAGameItOnlySaysHowToStartOne) {
    RoamGame game({{"alpha", {}, "", "", "", "", 0}});
    fs::remove(fs::path(game.dir.path()) / "current" / "main.dat");
    EXPECT_EQ(game.Run(Script().Stop(5000).text), 0);
    // The same text the constructor wrote, so no battle or story was recorded.
    EXPECT_EQ(game.dir.Read("current/stat.dat"), "\"hist\"\r\n0\r\n");
    // What the player reads: the line and an empty one.
    testing_support::ChildRun run;
    // This run is given no script, so the program has to end by itself after printing.
    run.args = {"roam"};
    run.folder = testing_support::GameBin();
    run.captureOutput = true;
    testing_support::ChildResult refused = testing_support::RunChild(run);
    EXPECT_EQ(refused.status, 0);
    const std::string& printed = refused.output;
    EXPECT_EQ(printed, "Type 'MORVAN' to play Morvane.\n\n");
}

}  // namespace
