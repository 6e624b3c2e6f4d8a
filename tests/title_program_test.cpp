// The real launcher from its title, with stand-ins in place of the programs
// it runs: what each menu choice starts, in which order, and what the title
// leaves of the game's files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/game_dir.h"
#include "tests/support/script.h"
#include "tests/support/png_reader.h"
#include "tests/support/run_program.h"
#include "tests/ui_fixtures.h"
#include "tudo/gif.h"
#include "tudo/video.h"

namespace {

namespace fs = std::filesystem;
using testing_support::GameDir;
using ui_fixtures::Script;

using testing_support::kDown;
using testing_support::kEnter;
using testing_support::kEsc;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The built game, and the launcher with stand-ins for its programs.
struct TitleRun {
    GameDir dir;
    std::string bin;
    TitleRun() {
        testing_support::CopyBuiltGame(dir);
        dir.Write("options.dat", " 0 \r\n 1 \r\n 1 \r\n 0 \r\n 0 \r\n");
        bin = testing_support::LauncherWithStandIns(dir);
    }
    testing_support::ChildResult Run(Script& script) {
        dir.Write("script.txt", script.Finish());
        testing_support::ChildRun run{.args = {"main"},
                                      .folder = bin,
                                      .env = {{"MORVANE_SCRIPT", "script.txt"}, {"MORVANE_TRACE", "trace.txt"},
                                              {"MORVANE_SEED", "3"}},
                                      .captureErrors = true};
        return testing_support::RunChild(run);
    }
};

// The credits and the title sequence are over well before 30 s; each title
// visit after a game waits 20 s for the sequence. Every choice opens the
// menu with a key first.
Script& OpenMenu(Script& s) { return s.Press(kEnter); }

TEST(TitleProgram, StartContinueAndQuitRunWhatTheyShouldInOrder) {
    TitleRun game;
    // savegame L0 loads a game, its story and exploration end it with
    // "quit"; savegame L2 loads one that exploration quits again.
    game.dir.Write("standin.plan", "0|<load>\n0|camp\n0|quit\n0|<load>\n0|quit\n");
    game.dir.Write("savegame/2.ide", "Ryahn L1 vila 01/01 10:00\r\n");
    game.dir.Write("savegame/5.sav", "a saved game\r\n");
    Script script;
    script.t = 30000;
    script.Shot(29000, "title.png");
    OpenMenu(script).Press(kDown).Press(kEnter);                  // Start
    script.t += 25000;
    OpenMenu(script).Press(kEnter).Press(kDown).Press(kEnter);    // Continue, slot 2
    script.t += 25000;
    OpenMenu(script).Press(kEsc);                                  // the menu cancelled
    testing_support::ChildResult end = game.Run(script);
    EXPECT_EQ(end.status, 0) << end.errors;

    EXPECT_EQ(Lines(game.dir.Read("standin.log")),
              (std::vector<std::string>{"savegame L0", "history", "roam", "savegame L2", "roam"}));
    // Nothing is left of the games in current\; the slots are as they were.
    EXPECT_TRUE(fs::is_empty(fs::path(game.dir.path()) / "current"));
    EXPECT_EQ(game.dir.Read("savegame/5.sav"), "a saved game\r\n");
    EXPECT_EQ(game.dir.Read("savegame/2.ide"), "Ryahn L1 vila 01/01 10:00\r\n");

    // The first title shows gif\titulo.gif exactly as the file holds it.
    testing_support::IndexedImage shot = testing_support::ReadIndexedPng(game.dir.path() + "/title.png");
    tudo::ShowGif("gif\\titulo.gif");
    const uint8_t* expected = tudo::ScreenMemory();
    ASSERT_EQ(shot.pixels.size(), size_t(tudo::kScreenWidth * tudo::kScreenHeight));
    EXPECT_TRUE(std::equal(shot.pixels.begin(), shot.pixels.end(), expected));
    for (int i = 0; i < 256; ++i) {
        tudo::PaletteEntry e;
        tudo::ReadDacEntry(i, e);
        ASSERT_EQ(shot.palette[i * 3], uint8_t((e.red << 2) | (e.red >> 4))) << "colour " << i;
        ASSERT_EQ(shot.palette[i * 3 + 2], uint8_t((e.blue << 2) | (e.blue >> 4))) << "colour " << i;
    }
}

TEST(TitleProgram, EraseDeletesEveryFileOfTheSlotAndNothingElse) {
    struct Case {
        const char* what;
        int slot;
        bool answerYes;
        std::vector<std::string> left;
    };
    const std::vector<Case> cases = {
        {"slot 3 erased", 3, true, {"4.ide", "4.sav"}},
        {"an empty slot erased", 7, true, {"3.ide", "3.sav", "4.ide", "4.sav"}},
        {"the question answered no", 3, false, {"3.ide", "3.sav", "4.ide", "4.sav"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TitleRun game;
        for (const char* f : {"3.ide", "3.sav", "4.ide", "4.sav"}) game.dir.Write(std::string("savegame/") + f, f);
        fs::remove(fs::path(game.dir.path()) / "savegame" / "0.sav");
        Script script;
        script.t = 30000;
        OpenMenu(script).Press(kDown).Press(kDown).Press(kEnter);  // Erase
        for (int i = 1; i < c.slot; ++i) script.Press(kDown);
        script.Press(kEnter);                                      // the slot
        if (!c.answerYes) script.Press(kDown);
        script.Press(kEnter);                                      // yes or no
        script.t += 25000;
        OpenMenu(script).Press(kEsc);
        testing_support::ChildResult end = game.Run(script);
        EXPECT_EQ(end.status, 0) << end.errors;
        std::vector<std::string> left;
        for (const auto& e : fs::directory_iterator(fs::path(game.dir.path()) / "savegame"))
            left.push_back(e.path().filename().string());
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, c.left);
        EXPECT_FALSE(game.dir.Exists("standin.log")) << "Erase ran a program";
    }
}

}  // namespace
