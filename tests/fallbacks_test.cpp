// Files the game can do without. Each is removed from a copy of the built
// game: the players leave out what is missing, the program that needs the
// file starts and goes on, the trace names what was skipped and the player
// reads one line about it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/robustness_fixtures.h"
#include "tests/support/game_dir.h"
#include "tests/support/png_reader.h"
#include "tests/support/run_program.h"
#include "tests/support/script.h"
#include "tudo/flc.h"
#include "tudo/music.h"
#include "tudo/platform/audio.h"
#include "tudo/sound.h"
#include "tudo/video.h"

namespace {

namespace fs = std::filesystem;
using robustness::BuiltGame;
using testing_support::kEnter;
using testing_support::kEsc;
using testing_support::Script;

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

bool ScreenAll(uint8_t colour) {
    for (int i = 0; i < 64000; ++i)
        if (tudo::ScreenMemory()[i] != colour) return false;
    return true;
}

// Each player asked twice for a file that is missing or cannot hold what it
// plays: nothing is played, the trace says so each time, the player is told
// once.
TEST(Fallbacks, PlayersSkipWhatIsMissingOrUnusable) {
    struct Case {
        const char* what;
        const char* dosName;
        std::string bytes;  // the file as written; "-" for none
        void (*play)(const char* dosName);
        bool (*playedNothing)();
    };
    auto song = [](const char* name) { tudo::LoadMusic(name); };
    auto noSong = [] { return tudo::musicOn == 0 && tudo::platform::ReadAudioRequests().startCount == 0; };
    auto sound = [](const char* name) { tudo::PlaySample(name, 11000); };
    auto noSound = [] { return tudo::platform::ReadAudioRequests().sample.empty(); };
    auto animation = [](const char* name) { tudo::PlayFlc(name, 0); };
    auto screenAsItWas = [] { return ScreenAll(9); };
    const Case cases[] = {
        {"missing song", "midi\\none.mid", "-", song, noSong},
        {"empty song", "midi\\empty.mid", "", song, noSong},
        {"missing sound", "voc\\none.voc", "-", sound, noSound},
        {"sound of 44 bytes", "voc\\short.voc", std::string(44, '\x80'), sound, noSound},
        {"missing animation", "ani\\none.flc", "-", animation, screenAsItWas},
        {"animation of 640 x 480", "ani\\big.flc",
         std::string("\0\0\0\0\x12\xAF\1\0\x80\2\xE0\1", 12) + std::string(116, '\0'), animation, screenAsItWas},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::GameDir dir;
        setenv("BLASTER", "A220 I5 D1 T4", 1);
        setenv("MORVANE_TRACE", (dir.path() + "/trace.txt").c_str(), 1);
        tudo::InitSound();
        tudo::SetMode13h();
        std::fill(tudo::ScreenMemory(), tudo::ScreenMemory() + 64000, uint8_t(9));
        std::string file = c.dosName;
        std::replace(file.begin(), file.end(), '\\', '/');
        if (c.bytes != "-") dir.Write(file, c.bytes);
        testing::internal::CaptureStderr();
        c.play(c.dosName);
        c.play(c.dosName);
        const std::string told = testing::internal::GetCapturedStderr();
        unsetenv("MORVANE_TRACE");
        unsetenv("BLASTER");
        EXPECT_TRUE(c.playedNothing());
        const std::string trace = dir.Exists("trace.txt") ? dir.Read("trace.txt") : "";
        EXPECT_EQ(Count(trace, std::string(" skip ") + c.dosName + " ("), 2u) << trace;
        EXPECT_EQ(Count(told, c.dosName), 1u) << told;
    }
}

// The rows 0..60 of the battle screen show nothing but the background.
bool TopOfScreenIs(const testing_support::IndexedImage& shot, const std::vector<uint8_t>& background) {
    // The picture file: 7 bytes of memory-image header, 4 of picture header.
    for (int y = 0; y <= 60; ++y)
        for (int x = 0; x < 320; ++x)
            if (shot.At(x, y) != background[11 + size_t(y) * 320 + size_t(x)]) return false;
    return true;
}

// A real program on the built game with one file taken away.
struct ProgramCase {
    const char* what;
    const char* program;
    const char* removed;  // host path in the game directory
    const char* skipped;  // the DOS name the trace names
    std::string script;
    std::function<void(BuiltGame&)> prepare;
    std::function<void(BuiltGame&, const std::string& trace)> check;
};

void AtBattle(BuiltGame& game) { game.dir.Write("current/stat.dat", "\"combat\"\r\n"); }

// The town's battle background becomes number 5, whose picture is gone.
void AtBattleBeforeBackground5(BuiltGame& game) {
    AtBattle(game);
    std::string data = game.dir.Read("map/vila.dat");
    const size_t last = data.rfind("1\r\n");
    ASSERT_EQ(last, data.size() - 3);
    game.dir.Write("map/vila.dat", data.replace(last, 1, "5"));
}

TEST(Fallbacks, ProgramsGoOnWithoutWhatTheyCanDoWithout) {
    const ProgramCase cases[] = {
        {"roam without the town's song", "roam", "midi/vila.mid", "midi\\vila.mid", Script().Stop(3000).text, nullptr,
         [](BuiltGame& game, const std::string& trace) {
             // The map was loaded to its end, and silent: it leaves "camp".
             EXPECT_EQ(game.dir.Read("current/stat.dat"), "camp\r\n");
             EXPECT_EQ(Count(trace, " music start"), 0u) << trace;
         }},
        {"roam without the beep of the menus", "roam", "voc/beep.voc", "voc\\beep.voc",
         Script().Press(kEnter, 2000, 150).Press(kEsc, 3000, 150).Press(kEnter, 4000, 150).Press(kEsc, 5000, 150)
             .Stop(6500)
             .text,
         nullptr,
         [](BuiltGame&, const std::string& trace) {
             // Both menus opened (with their click) and closed (without the beep).
             EXPECT_EQ(Count(trace, " sample voc\\click.voc"), 2u) << trace;
             EXPECT_EQ(Count(trace, " skip voc\\beep.voc"), 2u) << trace;
         }},
        {"fight without the battle song", "fight", "midi/mvbattle.mid", "midi\\mvbattle.mid", Script().Stop(3000).text,
         AtBattle, [](BuiltGame&, const std::string& trace) { EXPECT_EQ(Count(trace, " music start"), 0u) << trace; }},
        {"fight without its background", "fight", "gif/fundo5.scr", "gif\\fundo5.scr",
         Script().Shot(2500, "battle.png").Stop(3000).text, AtBattleBeforeBackground5,
         [](BuiltGame& game, const std::string&) {
             const auto shot = testing_support::ReadIndexedPng(game.dir.path() + "/battle.png");
             const std::string one = game.dir.Read("gif/fundo1.scr"), two = game.dir.Read("gif/fundo2.scr");
             EXPECT_TRUE(TopOfScreenIs(shot, std::vector<uint8_t>(one.begin(), one.end())));
             EXPECT_FALSE(TopOfScreenIs(shot, std::vector<uint8_t>(two.begin(), two.end())));
         }},
    };
    for (const ProgramCase& c : cases) {
        SCOPED_TRACE(c.what);
        BuiltGame game;
        if (c.prepare) c.prepare(game);
        ASSERT_TRUE(fs::remove(fs::path(game.dir.path()) / c.removed));
        game.dir.Write("script.txt", c.script);
        testing_support::ChildRun run{.args = {c.program},
                                      .folder = testing_support::GameBin(),
                                      .env = {{"MORVANE_SCRIPT", "script.txt"},
                                              {"MORVANE_TRACE", "trace.txt"},
                                              {"MORVANE_SEED", "5"},
                                              {"BLASTER", "A220 I5 D1 T4"}},
                                      .captureErrors = true};
        const testing_support::ChildResult result = testing_support::RunChild(run);
        const std::string trace = game.dir.Read("trace.txt");
        // Stopped by the script, not by a failure.
        EXPECT_EQ(result.status, 0) << result.errors;
        EXPECT_EQ(Count(trace, " fatal "), 0u) << trace;
        EXPECT_GE(Count(trace, std::string(" skip ") + c.skipped + " ("), 1u) << trace;
        EXPECT_EQ(Count(result.errors, c.skipped), 1u) << result.errors;
        if (c.check) c.check(game, trace);
    }
}

}  // namespace
