// How fast the party crosses the map while an arrow is held, measured on the
// real roam program in machine time (70 retraces a second): the built game's
// options.dat must start a new player at a pace that lets them stop where
// they want, about five or six cells a second.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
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
using testing_support::Lines;
using testing_support::kDown;
using testing_support::kEnter;
using testing_support::kRight;
using testing_support::Numbers;

constexpr int kStartX = 3, kStartY = 3;

fs::path BuiltGame() { return std::getenv("MORVANE_GAME") ? std::getenv("MORVANE_GAME") : "game"; }

// The built game with the party alone on "open": a 100 x 100 map of blank
// ground, with the town's pictures and no battles, people or exits.
struct OpenField {
    GameDir dir;

    OpenField() {
        fs::copy(BuiltGame(), dir.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        fs::remove_all(fs::path(dir.path()) / "current");
        std::vector<std::string> town = Lines(dir.Read("map/vila.dat"));
        std::string data;
        for (size_t i = 0; i < 21; ++i) data += town[i] + "\r\n";  // pictures, song, song length
        for (int k = 0; k < 5 + 20; ++k) data += "0,0,0\r\n";      // people, talk spots
        for (int k = 0; k < 20; ++k) data += "0,0,0,0,none\r\n";   // exits
        for (int k = 0; k < 5; ++k) data += "0,0,0,0\r\n";         // story triggers
        for (int k = 0; k < 5; ++k) data += "0,0,0\r\n";           // chests
        data += "0\r\n1\r\n2\r\n3\r\n1\r\n";                        // no encounters
        dir.Write("map/open.dat", data);
        dir.Write("map/open.map", testing_support::MemoryImage(std::vector<uint8_t>(10000, ' ')));

        dir.Write("current/pdata.1", Numbers({1, 2, 0, 30, 30, 6, 6, 8, 6, 6, 5, 8, 0, 0, 0, 0}));
        for (int s = 2; s <= 5; ++s)
            dir.Write("current/pdata." + std::to_string(s), Numbers({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
        for (int s = 1; s <= 5; ++s)
            for (const char* family : {"pitem", "pctech", "pftech"})
                dir.Write("current/" + std::string(family) + "." + std::to_string(s), Numbers({0, 0, 0, 0, 0, 0, 0, 0, 0}));
        dir.Write("current/pexp.dat", Numbers({0, 0, 0, 0, 0}));
        dir.Write("current/iventory.dat", Numbers({0, 0, 0, 0, 0, 0, 0, 0, 0}));
        std::string chests;
        for (int n = 1; n <= 100; ++n) chests += Numbers({0});
        dir.Write("current/chest.dat", chests);
    }

    // Holds `arrow` for `holdMs` of machine time once the map has faded in,
    // then quits through the field menu (System, Quit, yes), which saves
    // the party's cell; returns the cells walked along the arrow.
    int CellsWalked(int16_t speed, int arrow, int holdMs) {
        dir.Write("current/main.dat", "Ryahn  \r\n" + Numbers({100, 0, 1, kStartX, kStartY}) + "open    \r\n" +
                                          Numbers({1}));
        dir.Write("current/stat.dat", "camp\r\n");
        std::string options = dir.Read("options.dat");
        std::vector<std::string> lines = Lines(options);
        dir.Write("options.dat", lines[0] + "\r\n" + lines[1] + "\r\n" + lines[2] + "\r\n" +
                                     Numbers({speed}) + lines[4] + "\r\n");
        testing_support::Script script;
        int t = 3000;
        script.Press(arrow, t, holdMs);
        t += holdMs + 1500;
        for (int key : {kEnter, kDown, kDown, kDown, kDown, kEnter, kDown, kEnter, kEnter}) {
            script.Press(key, t, 300);
            t += 1000;
        }
        dir.Write("script.txt", script.Stop(t + 5000).text);
        int status = testing_support::RunChild({.args = {"roam"},
                                                .folder = testing_support::GameBin(),
                                                .env = {{"MORVANE_SCRIPT", "script.txt"}, {"MORVANE_SEED", "7"}}})
                         .status;
        EXPECT_EQ(status, 0);
        EXPECT_EQ(dir.Read("current/stat.dat"), "quit\r\n") << "the field menu's Quit was not reached";
        std::vector<std::string> state = Lines(dir.Read("current/main.dat"));
        if (state.size() != 8) {
            ADD_FAILURE() << "main.dat has " << state.size() << " lines";
            return 0;
        }
        int x = std::atoi(state[4].c_str()), y = std::atoi(state[5].c_str());
        return arrow == kRight ? x - kStartX : y - kStartY;
    }
};

int16_t BuiltSpeed() {
    std::ifstream in(BuiltGame() / "options.dat", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    std::vector<std::string> lines = Lines(s.str());
    if (lines.size() != 5) {
        ADD_FAILURE() << "the built options.dat has " << lines.size() << " lines";
        return -1;
    }
    return int16_t(std::atoi(lines[3].c_str()));
}

// Eight seconds of holding, so that one step more or less moves the figure
// by an eighth of a cell a second.
TEST(WalkingSpeed, TheBuiltDefaultWalksFourToSevenCellsASecond) {
    const int16_t speed = BuiltSpeed();
    ASSERT_GE(speed, 0);
    ASSERT_LE(speed, 3);
    OpenField field;
    const int holdMs = 8000;
    for (int arrow : {kRight, kDown}) {
        const double perSecond = field.CellsWalked(speed, arrow, holdMs) * 1000.0 / holdMs;
        RecordProperty(arrow == kRight ? "cellsPerSecondAcross" : "cellsPerSecondDown", std::to_string(perSecond));
        EXPECT_GE(perSecond, 4.0) << "speed " << speed << (arrow == kRight ? " across" : " down");
        EXPECT_LE(perSecond, 7.0) << "speed " << speed << (arrow == kRight ? " across" : " down");
    }
}

// What the set-up screen tells the player each speed means, in cells a
// second across the map.
TEST(WalkingSpeed, EachSpeedWalksAsTheSetUpScreenSays) {
    const double shown[4] = {5, 12, 18, 35};
    OpenField field;
    const int holdMs = 2000;  // the fastest stays on the map
    for (int16_t speed = 0; speed <= 3; ++speed) {
        const double perSecond = field.CellsWalked(speed, kRight, holdMs) * 1000.0 / holdMs;
        EXPECT_NEAR(perSecond, shown[speed], 1.0) << "speed " << speed;
    }
}

}  // namespace
