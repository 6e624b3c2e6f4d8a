// A session played in a real window on an X server of the test's own, its
// input from a script and from X (xdotool's keys and pointer, at real times
// of their own), recorded with MORVANE_RECORD; the recording replayed
// headless in a fresh copy of the game ends in the same files under
// current\, the same final shot and the same trace.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>

#include "tests/support/game_dir.h"
#include "tests/support/own_display.h"
#include "tests/support/run_program.h"

namespace {

using testing_support::AskX;
using testing_support::Eventually;

namespace fs = std::filesystem;

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every file under `folder` by its path in it, with its bytes.
std::map<std::string, std::string> Files(const std::string& folder) {
    std::map<std::string, std::string> files;
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(folder, ec))
        if (e.is_regular_file()) files[fs::relative(e.path(), folder).string()] = ReadAll(e.path().string());
    return files;
}

// The trace without what only a window has (its size, its sound card).
std::string GameTrace(const std::string& path) {
    std::istringstream in(ReadAll(path));
    std::string line, kept;
    while (std::getline(in, line)) {
        const std::string event = line.substr(line.find(' ') + 1);
        if (event.rfind("window ", 0) == 0 || event.rfind("sound ", 0) == 0) continue;
        kept += line + "\n";
    }
    return kept;
}

// The script of the window session: Space through the opening, the title's
// menu, down to a new game, which makes current\; the history that follows
// is paged by X's keys; the shot and the stop come well after.
std::string WindowScript() {
    std::string s;
    for (int t = 300; t <= 15000; t += 300)
        s += std::to_string(t) + " key 57 down\n" + std::to_string(t + 60) + " key 57 up\n";
    s += "16000 key 28 down\n16100 key 28 up\n";
    s += "17000 key 80 down\n17200 key 80 up\n";
    s += "17800 key 28 down\n17900 key 28 up\n";
    s += "28000 shot final.png\n28100 stop\n";
    return s;
}

TEST(RecordReplay, ARecordedWindowSessionReplaysHeadlessToTheSameStateAndShot) {
    testing_support::OwnDisplay display;
    if (display.name().empty()) GTEST_SKIP() << display.why();
    ASSERT_FALSE(testing_support::ProgramOnPath("xdotool").empty()) << "xdotool is missing (package xdotool)";
    testing_support::GameDir live;
    testing_support::CopyBuiltGame(live);
    live.Write("script.txt", WindowScript());
    const std::string recording = live.path() + "/recording.txt";

    testing_support::ChildResult played;
    std::thread session([&] {
        testing_support::ChildRun run;
        run.args = {"env", "-u", "WAYLAND_DISPLAY", "DISPLAY=" + display.name(), "SDL_VIDEODRIVER=x11",
                    "SDL_FRAMEBUFFER_ACCELERATION=0", testing_support::WindowLeakOptions(live.path()),
                    "SDL_AUDIODRIVER=dummy", "timeout", "-s", "KILL", "60", testing_support::GameBin() + "/main"};
        run.folder = "/usr/bin";
        run.workDir = live.path();
        run.env = {{"MORVANE_VIDEO", "window"},
                   {"MORVANE_SCRIPT", live.path() + "/script.txt"},
                   {"MORVANE_TRACE", live.path() + "/trace.txt"},
                   {"MORVANE_RECORD", recording}};
        run.captureErrors = true;
        played = testing_support::RunChild(run);
    });
    // The hand: once the history shows, the pointer over the window (which
    // gives it the keyboard) moves about and Enter turns pages.
    std::string window;
    const bool shown = Eventually(
        [&] {
            window = AskX(display.name(), "xdotool search --name '^Morvane$'");
            return !window.empty() && window.find_first_not_of("0123456789") == std::string::npos;
        },
        20);
    const bool history = shown && Eventually([&] { return ReadAll(live.path() + "/trace.txt").find(" history page") !=
                                                          std::string::npos; },
                                             30);
    if (history) {
        for (int i = 0; i < 3; ++i) {
            AskX(display.name(), "xdotool mousemove --window " + window + " " + std::to_string(200 + 90 * i) + " 300");
            std::this_thread::sleep_for(std::chrono::milliseconds(300 + 170 * i));
            AskX(display.name(), "xdotool key Return");
            std::this_thread::sleep_for(std::chrono::milliseconds(900));
        }
    }
    session.join();
    ASSERT_TRUE(shown) << "no window\n" << played.errors;
    ASSERT_TRUE(history) << ReadAll(live.path() + "/trace.txt");
    ASSERT_EQ(played.status, 0) << played.errors;
    ASSERT_TRUE(live.Exists("final.png"));
    ASSERT_FALSE(Files(live.path() + "/current").empty()) << "the new game wrote nothing in current\\";

    // The recording: its start, the script's events and X's.
    const std::string text = ReadAll(recording);
    std::string seed;
    {
        std::istringstream in(text);
        std::string line;
        while (std::getline(in, line))
            if (line.rfind("0 seed ", 0) == 0) seed = line.substr(7);
    }
    ASSERT_FALSE(seed.empty()) << text;
    EXPECT_NE(text.find("\n0 clock "), std::string::npos) << text;
    EXPECT_NE(text.find("\n17800 key 28 down\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n28000 shot final.png\n"), std::string::npos) << text;
    // Enter from X (three presses), taken after the script's last one.
    size_t xEnter = 0;
    for (size_t at = text.find(" key 28 down\n"); at != std::string::npos; at = text.find(" key 28 down\n", at + 1))
        if (const size_t start = text.rfind('\n', at) + 1; std::stod(text.substr(start, at - start)) > 17900) ++xEnter;
    EXPECT_GE(xEnter, 1u) << text;

    testing_support::GameDir replay;
    testing_support::CopyBuiltGame(replay);
    testing_support::ChildRun run;
    run.args = {"main"};
    run.folder = testing_support::GameBin();
    run.workDir = replay.path();
    run.env = {{"MORVANE_VIDEO", "headless"},
               {"MORVANE_SCRIPT", recording},
               {"MORVANE_SEED", seed},
               {"MORVANE_TRACE", replay.path() + "/trace.txt"}};
    run.captureErrors = true;
    const testing_support::ChildResult replayed = testing_support::RunChild(run);
    ASSERT_EQ(replayed.status, 0) << replayed.errors;

    EXPECT_EQ(Files(replay.path() + "/current"), Files(live.path() + "/current"));
    EXPECT_EQ(ReadAll(replay.path() + "/final.png"), ReadAll(live.path() + "/final.png"));
    EXPECT_EQ(GameTrace(replay.path() + "/trace.txt"), GameTrace(live.path() + "/trace.txt"));
}

}  // namespace
