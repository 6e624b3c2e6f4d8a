// The real setup program driven by a script of keys: what it leaves in
// options.dat, and what the player hears while choosing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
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
using testing_support::kDown;
using testing_support::kEnter;
using testing_support::kEsc;
using testing_support::kUp;
using testing_support::Numbers;
using testing_support::Script;

constexpr int kPause = 0;  // in a key list: four seconds with no key

fs::path BuiltGame() { return std::getenv("MORVANE_GAME") ? std::getenv("MORVANE_GAME") : "game"; }

std::string BuiltFile(const std::string& name) {
    std::ifstream in(BuiltGame() / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// n - 1 presses of Down, then Enter: entry n of the menu that is open.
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

// The list: 1 language, 2 sound effects, 3 music, 4 speed, 5 save, 6 cancel.
// The on/off menus: 1 on, 2 off; the language menu: 1 English, 2 Portuguese;
// the speed menu: speeds 0..3 as entries 1..4.
const std::vector<int> kSave = Entry(5);

struct SetupGame {
    GameDir dir;

    SetupGame() {
        for (const char* name : {"fonte.fnt", "fonte2.fnt", "paleta.pal", "gif/mouse.p1", "voc/beep.voc", "voc/ta.voc",
                                 "midi/mvintro.mid"})
            dir.Write(name, BuiltFile(name));
    }

    // Runs setup with the keys, one a second once the screen has faded in.
    testing_support::ChildResult Run(const std::vector<int>& keys) {
        Script script;
        int t = 2000;
        for (int key : keys) {
            if (key == kPause) {
                t += 4000;
                continue;
            }
            script.Press(key, t, 300);
            t += 1000;
        }
        return RunScript(script.Stop(t + 3000).text);
    }

    testing_support::ChildResult RunScript(const std::string& script) {
        dir.Write("script.txt", script);
        return testing_support::RunChild({.args = {"setup"},
                                          .folder = testing_support::GameBin(),
                                          .env = {{"MORVANE_SCRIPT", "script.txt"},
                                                  {"MORVANE_TRACE", dir.path() + "/trace.txt"},
                                                  {"BLASTER", "A220 I5 D1 T4"}},
                                          .captureErrors = true});
    }

    std::string Options() const { return dir.Exists("options.dat") ? dir.Read("options.dat") : "(missing)"; }
    std::vector<std::string> Trace() const {
        return dir.Exists("trace.txt") ? testing_support::Lines(dir.Read("trace.txt")) : std::vector<std::string>{};
    }
};

// The machine time (ms) of the first trace line holding `what`, or -1.
int TraceTime(const std::vector<std::string>& trace, const std::string& what) {
    for (size_t i = 0; i < trace.size(); ++i)
        if (trace[i].find(what) != std::string::npos) return std::atoi(trace[i].c_str());
    return -1;
}

TEST(SetupProgram, SavingWritesTheFiveLinesAsChosen) {
    const std::string fresh = BuiltFile("options.dat");
    ASSERT_EQ(testing_support::Lines(fresh).size(), 5u) << "the built options.dat";
    struct Case {
        const char* what;
        std::string before;  // empty: no options.dat
        std::vector<int> keys;
        std::string after;
    } cases[] = {
        {"every setting changed from the fresh ones", fresh,
         Keys({Entry(1), Entry(2), Entry(2), Entry(2), Entry(3), Entry(2), Entry(4), Entry(4), kSave}),
         Numbers({1, 0, 0, 3, 0})},
        // The language changes the texts at once, not the places of the
        // entries; switching the music on plays its few seconds first.
        {"every setting changed back, the spare line kept", Numbers({1, 0, 0, 3, -5}),
         Keys({Entry(1), Entry(1), Entry(2), Entry(1), Entry(3), Entry(1), {kPause}, Entry(4), Entry(2), kSave}),
         Numbers({0, 1, 1, 1, -5})},
        {"a setting changed twice keeps the last choice", fresh, Keys({Entry(4), Entry(3), Entry(4), Entry(2), kSave}),
         Numbers({0, 1, 1, 1, 0})},
        {"a cancelled choice changes nothing", Numbers({1, 1, 0, 2, 0}), Keys({Entry(4), {kEsc}, Entry(1), {kEsc}, kSave}),
         Numbers({1, 1, 0, 2, 0})},
        {"the file rewritten in the game's own form", "2,5,0,1,7\r\n", kSave, Numbers({1, 1, 0, 1, 7})},
        {"no options.dat: the settings of a fresh game", "", kSave, fresh},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetupGame game;
        if (!c.before.empty()) game.dir.Write("options.dat", c.before);
        EXPECT_EQ(game.Run(c.keys).status, 0);
        EXPECT_EQ(game.Options(), c.after);
        EXPECT_FALSE(fs::exists(fs::path(game.dir.path()) / "options.dat.tmp"));
    }
}

// Left clicks on Speed, on "2" and on Save; a right click cancels.
TEST(SetupProgram, TheMousePicksAndCancelsAsTheKeysDo) {
    auto click = [](Script& s, int t, int x, int y, int button) {
        s.Mouse(t, x, y).Mouse(t + 300, x, y, button).Mouse(t + 500, x, y);
    };
    SetupGame game;
    game.dir.Write("options.dat", Numbers({0, 1, 1, 0, 0}));
    Script pick;
    click(pick, 2000, 250, 50, 1);
    click(pick, 3000, 30, 60, 1);
    click(pick, 4000, 250, 60, 1);
    EXPECT_EQ(game.RunScript(pick.Stop(7000).text).status, 0);
    EXPECT_EQ(game.Options(), Numbers({0, 1, 1, 2, 0}));
    // Had the right click not ended it, the click on Save after it would.
    Script cancel;
    click(cancel, 2000, 250, 50, 1);
    click(cancel, 3000, 30, 70, 1);
    click(cancel, 4000, 250, 60, 2);
    click(cancel, 5000, 250, 60, 1);
    cancel.Stop(8000);
    EXPECT_EQ(game.RunScript(cancel.text).status, 0);
    EXPECT_EQ(game.Options(), Numbers({0, 1, 1, 2, 0})) << "cancelled";
}

TEST(SetupProgram, CancellingWritesNothing) {
    struct Case {
        const char* what;
        std::string before;
        std::vector<int> keys;
    } cases[] = {
        {"Esc on the list", "0,1,1,2,9\r\n", {kEsc}},
        {"Cancel after changing everything", "0,1,1,2,9\r\n",
         Keys({Entry(1), Entry(2), Entry(2), Entry(2), Entry(3), Entry(2), Entry(4), Entry(1), Entry(6)})},
        {"Esc after a change", Numbers({1, 1, 1, 0, 0}), Keys({Entry(4), Entry(4), {kUp, kEsc}})},
        {"a damaged file is left as it is", "1\r\nloud\r\n", Keys({Entry(1), Entry(2), {kEsc}})},
        {"no file stays no file", "", Keys({Entry(3), Entry(2), Entry(6)})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetupGame game;
        if (!c.before.empty()) game.dir.Write("options.dat", c.before);
        // Had the cancel not ended the program, the Save after it would
        // have written the file.
        EXPECT_EQ(game.Run(Keys({c.keys, kSave})).status, 0);
        EXPECT_EQ(game.Options(), c.before.empty() ? "(missing)" : c.before);
    }
}

// Setup is where a broken options.dat is put right, so it starts from the
// fresh settings instead of refusing to run, and says why.
TEST(SetupProgram, ABrokenFileStartsFromTheFreshSettingsAndSaysSo) {
    const std::string fresh = BuiltFile("options.dat");
    struct Case {
        std::string before, after, named;
    } cases[] = {
        {"1\r\nloud\r\n", fresh, "options.dat"},
        {" 1 \r\n 1 \r\n", fresh, "options.dat"},
        {"", fresh, "options.dat"},  // an empty file
        {Numbers({1, 0, 1, 9, 4}), Numbers({1, 0, 1, 0, 4}), "speed 9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        SetupGame game;
        game.dir.Write("options.dat", c.before);
        testing_support::ChildResult result = game.Run(kSave);
        EXPECT_EQ(result.status, 0);
        EXPECT_NE(result.errors.find(c.named), std::string::npos) << result.errors;
        EXPECT_EQ(game.Options(), c.after);
    }
    SetupGame healthy;
    healthy.dir.Write("options.dat", fresh);
    EXPECT_EQ(healthy.Run(kSave).errors, "");
}

TEST(SetupProgram, SwitchingTheEffectsOnPlaysASample) {
    {
        SetupGame game;
        game.dir.Write("options.dat", Numbers({0, 0, 1, 0, 0}));
        EXPECT_EQ(game.Run(Keys({Entry(2), Entry(1), Entry(6)})).status, 0);
        std::vector<std::string> trace = game.Trace();
        // Off at the start, the menus are silent until the effects are on;
        // then Cancel beeps.
        const int sample = TraceTime(trace, "sample voc\\ta.voc");
        EXPECT_GE(sample, 0) << "no test sample";
        EXPECT_GT(TraceTime(trace, "sample voc\\beep.voc"), sample);
    }
    {
        SetupGame game;
        game.dir.Write("options.dat", Numbers({0, 1, 1, 0, 0}));
        EXPECT_EQ(game.Run(Keys({Entry(2), Entry(2), Entry(6)})).status, 0);
        std::vector<std::string> trace = game.Trace();
        EXPECT_EQ(TraceTime(trace, "voc\\ta.voc"), -1) << "a sample for switching off";
        EXPECT_GE(TraceTime(trace, "voc\\beep.voc"), 0) << "the menus beep while the effects are on";
    }
}

TEST(SetupProgram, SwitchingTheMusicOnPlaysAFewSeconds) {
    struct Case {
        const char* what;
        std::vector<int> keys;
        int lowMs, highMs;  // how long the music played
    } cases[] = {
        {"left to play", Keys({Entry(3), Entry(1), {kPause}, Entry(6)}), 2800, 3300},
        {"cut short by Enter", Keys({Entry(3), Entry(1), {kEnter}, Entry(6)}), 900, 1500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetupGame game;
        game.dir.Write("options.dat", Numbers({0, 1, 0, 0, 0}));
        EXPECT_EQ(game.Run(c.keys).status, 0);
        std::vector<std::string> trace = game.Trace();
        EXPECT_GE(TraceTime(trace, "music load midi\\mvintro.mid"), 0);
        const int start = TraceTime(trace, "music start"), stop = TraceTime(trace, "music stop");
        ASSERT_GE(start, 0);
        ASSERT_GE(stop, 0);
        EXPECT_GE(stop - start, c.lowMs);
        EXPECT_LE(stop - start, c.highMs);
        EXPECT_EQ(game.Options(), Numbers({0, 1, 0, 0, 0})) << "cancelled";
    }
    SetupGame game;
    game.dir.Write("options.dat", Numbers({0, 1, 1, 0, 0}));
    EXPECT_EQ(game.Run(Keys({Entry(3), Entry(2), Entry(5)})).status, 0);
    EXPECT_EQ(TraceTime(game.Trace(), "music"), -1) << "music for switching it off";
    EXPECT_EQ(game.Options(), Numbers({0, 1, 0, 0, 0}));
}

}  // namespace
