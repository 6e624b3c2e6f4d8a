// The real roam program on the built game, its field menu driven by a
// script of keys; what the menu did is read back from the files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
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
using testing_support::kEsc;

using testing_support::Numbers;

std::map<std::string, std::string> FilesIn(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& e : fs::directory_iterator(folder)) {
        std::ifstream in(e.path(), std::ios::binary);
        files[e.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
}

const char* const kFamilies[] = {"pdata", "pitem", "pctech", "pftech"};

// The built game with a party of two on the starting map: Ryahn (slot 1)
// carrying a long sword, and Jackie (slot 2) with a potion and spells of
// her own, so that every file of the two slots differs.
struct ProgramGame {
    GameDir dir;

    ProgramGame() {
        testing_support::CopyBuiltGame(dir);
        dir.Write("current/main.dat", "Ryahn  \r\n" + Numbers({100, 0, 2, 50, 50}) + "vila    \r\n" + Numbers({1}));
        dir.Write("current/pdata.1", Numbers({1, 2, 0, 30, 30, 6, 6, 8, 6, 6, 5, 8, 0, 0, 0, 0}));
        dir.Write("current/pdata.2", Numbers({3, 1, 0, 24, 24, 9, 9, 7, 7, 6, 9, 7, 0, 0, 0, 0}));
        for (int s = 3; s <= 5; ++s) dir.Write("current/pdata." + std::to_string(s), Numbers({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
        dir.Write("current/pitem.1", Numbers({1, 3, 0, 0, 0, 0, 0, 0, 0}));
        dir.Write("current/pitem.2", Numbers({2, 1, 1, 0, 0, 0, 0, 0, 0}));
        dir.Write("current/pctech.1", Numbers({0, 13, 0, 0, 0, 0, 0, 0, 0}));
        dir.Write("current/pctech.2", Numbers({0, 1, 2, 0, 0, 0, 0, 0, 0}));
        dir.Write("current/pftech.1", Numbers({0, 0, 0, 0, 0, 0, 0, 0, 0}));
        dir.Write("current/pftech.2", Numbers({0, 17, 0, 0, 0, 0, 0, 0, 0}));
        for (int s = 3; s <= 5; ++s)
            for (const char* family : {"pitem", "pctech", "pftech"})
                dir.Write("current/" + std::string(family) + "." + std::to_string(s), Numbers({0, 0, 0, 0, 0, 0, 0, 0, 0}));
        dir.Write("current/pexp.dat", Numbers({25, 7, 0, 0, 0}));
        dir.Write("current/iventory.dat", Numbers({0, 0, 0, 0, 0, 0, 0, 0, 0}));
        std::string chests;
        for (int n = 1; n <= 100; ++n) chests += Numbers({0});
        dir.Write("current/chest.dat", chests);
        dir.Write("current/stat.dat", "camp\r\n");
    }

    // Runs a program of the game in the game directory and waits for it.
    int Exec(const std::vector<std::string>& args, const std::string& script) {
        testing_support::ChildRun run{.args = args,
                                      .folder = testing_support::GameBin(),
                                      .env = {{"MORVANE_TRACE", dir.path() + "/trace.txt"},
                                              {"MORVANE_SEED", "7"},
                                              {"BLASTER", "A220 I5 D1"}}};
        if (!script.empty()) {
            dir.Write("script.txt", script);
            run.env.push_back({"MORVANE_SCRIPT", "script.txt"});
        }
        return testing_support::RunChild(run).status;
    }

    // Roam with the keys, one a second from when the map has faded in;
    // Enter opens the field menu first.
    int Roam(const std::vector<int>& keys) {
        testing_support::Script script;
        int t = 4000;
        std::vector<int> all = {kEnter};
        all.insert(all.end(), keys.begin(), keys.end());
        for (int key : all) {
            script.Press(key, t, 300);
            t += 1000;
        }
        return Exec({"roam"}, script.Stop(t + 5000).text);
    }

    std::string Read(const std::string& name) const { return dir.Read("current/" + name); }
    std::string Trace() const { return dir.Exists("trace.txt") ? dir.Read("trace.txt") : ""; }
    int Count(const std::string& what) const {
        std::string trace = Trace();
        int n = 0;
        for (size_t at = trace.find(what); at != std::string::npos; at = trace.find(what, at + 1)) ++n;
        return n;
    }
};

// n presses of Down, then Enter: entry n + 1.
std::vector<int> Entry(int n) {
    std::vector<int> keys(size_t(n - 1), kDown);
    keys.push_back(kEnter);
    return keys;
}

std::vector<int> Keys(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> keys;
    for (const std::vector<int>& p : parts) keys.insert(keys.end(), p.begin(), p.end());
    return keys;
}

TEST(FieldMenuProgram, EquippingFromTheBackpackReachesThePartyFileWhenTheMenuCloses) {
    ProgramGame game;
    // Item, Ryahn, the long sword, Equip; then the top menu is cancelled.
    EXPECT_EQ(game.Roam(Keys({Entry(2), Entry(1), Entry(1), Entry(1), {kEsc}})), 0);
    std::vector<std::string> hero = Lines(game.Read("pdata.1"));
    ASSERT_EQ(hero.size(), 16u);
    EXPECT_EQ(hero[13], " 3 ") << "hand1 holds the long sword";
    EXPECT_EQ(hero[14], "-1 ") << "its second hand";
    EXPECT_EQ(hero[11], " 14 ") << "attack 8 plus the sword's 6";
    EXPECT_EQ(game.Read("pitem.1"), Numbers({0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(game.Read("stat.dat"), "camp\r\n");
}

TEST(FieldMenuProgram, OrderExchangesTheTwoSlotsEverywhereAndEndsRoam) {
    ProgramGame game;
    std::map<std::string, std::string> before = FilesIn(fs::path(game.dir.path()) / "current");
    // Group, Order, Ryahn, Jackie; the keys after it would answer Quit,
    // had the menu stayed open.
    EXPECT_EQ(game.Roam(Keys({Entry(4), Entry(1), Entry(1), Entry(2), Entry(5), Entry(2), Entry(1)})), 0);
    EXPECT_EQ(game.Read("pexp.dat"), Numbers({7, 25, 0, 0, 0}));
    for (const char* family : kFamilies) {
        EXPECT_EQ(game.Read(std::string(family) + ".1"), before[std::string(family) + ".2"]) << family;
        EXPECT_EQ(game.Read(std::string(family) + ".2"), before[std::string(family) + ".1"]) << family;
    }
    EXPECT_FALSE(game.dir.Exists("current/trans.dat"));
    EXPECT_EQ(game.Count("click.voc"), 1);
    EXPECT_EQ(game.Read("stat.dat"), "camp\r\n") << "the launcher starts roam again";
}

TEST(FieldMenuProgram, SaveStoresALoadableSlotThroughTheSaveProgram) {
    ProgramGame game;
    // System, Save, slot 3, yes; then the top menu is cancelled.
    EXPECT_EQ(game.Roam(Keys({Entry(5), Entry(1), Entry(3), Entry(1), {kEsc}})), 0);
    EXPECT_EQ(game.Count("savegame S3"), 1) << game.Trace();
    // The music stops for the save and starts again from its beginning.
    std::string trace = game.Trace();
    size_t run = trace.find("run savegame S3");
    ASSERT_NE(run, std::string::npos);
    EXPECT_LT(trace.rfind("music stop", run), run);
    EXPECT_GT(trace.rfind("music stop", run), trace.rfind("music start", run));
    EXPECT_NE(trace.find("music start", run), std::string::npos);
    EXPECT_TRUE(game.dir.Exists("savegame/3.ide"));
    const fs::path current = fs::path(game.dir.path()) / "current";
    std::map<std::string, std::string> saved = FilesIn(current);
    fs::remove_all(current);
    fs::create_directories(current);
    EXPECT_EQ(game.Exec({"savegame", "L3"}, ""), 0);
    EXPECT_EQ(FilesIn(current), saved);
}

TEST(FieldMenuProgram, QuitAnsweredYesLeavesQuitForTheLauncher) {
    ProgramGame game;
    std::string party = game.Read("pdata.1");
    // System, Quit, yes.
    EXPECT_EQ(game.Roam(Keys({Entry(5), Entry(2), Entry(1)})), 0);
    EXPECT_EQ(game.Read("stat.dat"), "quit\r\n");
    EXPECT_EQ(game.Read("pdata.1"), party);
}

}  // namespace
