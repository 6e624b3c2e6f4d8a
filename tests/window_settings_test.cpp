// The window's settings file: what it writes reads back the same, a damaged
// line is left out with one warning and the rest kept, a missing file is
// the defaults, and a write replaces the file whole.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/game_dir.h"
#include "tudo/platform/window_settings.h"

namespace tudo::platform {
namespace {

// Every field is checked with EXPECT, so one run reports all the differences. x and y count only
// when both sides are placed; if just one is, the check on placed has already failed and comparing
// positions would add nothing.
void ExpectSame(const WindowSettings& a, const WindowSettings& b) {
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    EXPECT_EQ(a.placed, b.placed);
    if (a.placed && b.placed) {
        EXPECT_EQ(a.x, b.x);
        EXPECT_EQ(a.y, b.y);
    }
    EXPECT_EQ(a.fullscreen, b.fullscreen);
    EXPECT_EQ(a.integer, b.integer);
    EXPECT_EQ(a.wide, b.wide);
    EXPECT_EQ(a.sharp, b.sharp);
}

// The four trailing flags are all bool, so a swapped pair compiles without a word: the order is
// fullscreen, integer, wide, sharp.
WindowSettings Settings(int w, int h, bool placed, int x, int y, bool full, bool integer, bool wide, bool sharp) {
    WindowSettings s;
    s.width = w, s.height = h, s.placed = placed, s.x = x, s.y = y;
    s.fullscreen = full, s.integer = integer, s.wide = wide, s.sharp = sharp;
    return s;
}

TEST(WindowSettings, WhatIsWrittenReadsBackTheSame) {
    // The cases take in a negative x, which has to survive being text, and sizes of 320x200 and
    // 16384x16384, which have to read back without a complaint.
    const WindowSettings cases[] = {
        WindowSettings{},
        Settings(1280, 1024, true, -20, 35, true, false, true, false),
        Settings(320, 200, true, 0, 0, false, true, false, true),
        Settings(16384, 16384, false, 0, 0, true, true, true, true),
    };
    for (const WindowSettings& s : cases) {
        SCOPED_TRACE(FormatWindowSettings(s));
        std::vector<std::string> complaints;
        ExpectSame(ParseWindowSettings(FormatWindowSettings(s), complaints), s);
        EXPECT_TRUE(complaints.empty());
    }
    // The round trip alone would still pass if writer and reader changed together, so the exact
    // text is pinned here too: order of lines, yes/no words and the leading comment.
    EXPECT_EQ(FormatWindowSettings(Settings(1000, 600, true, 80, 60, false, true, false, true)),
              "# Morvane's window, written by the game\n"
              "size 1000 600\nposition 80 60\nfullscreen no\ninteger yes\nwide no\nlook sharp\n");
}

TEST(WindowSettings, ADamagedLineIsLeftOutAndTheRestKept) {
    // Each entry spoils a line in one way: a number out of range, too few or too many values, a
    // word that is not accepted, an unknown or upper-case key, or bytes that are not text.
    const char* damaged[] = {
        "size 0 720",       "size 960",          "size 960 720 40", "size 100000 720", "size wide tall",
        "position 10",      "position 99999 0",  "fullscreen maybe", "fullscreen",     "integer 1",
        "look blurry",      "wibble 3",          "SIZE 960 720",     "\x01\xff",
    };
    for (const char* line : damaged) {
        SCOPED_TRACE(line);
        const std::string text = std::string("# kept\nfullscreen yes\n") + line + "\r\nwide yes\n\nlook sharp\n";
        std::vector<std::string> complaints;
        WindowSettings s = ParseWindowSettings(text, complaints);
        ASSERT_EQ(complaints.size(), 1u);
        EXPECT_EQ(complaints[0], std::string("line 3: ") + line);
        ExpectSame(s, Settings(960, 720, false, 0, 0, true, false, true, true));
    }
}

TEST(WindowSettings, AMissingFileIsTheDefaultsAndADamagedOneWarnsOncePerLine) {
    testing_support::GameDir dir;
    testing::internal::CaptureStderr();
    ExpectSame(ReadWindowSettings(dir.path() + "/window.cfg"), WindowSettings{});
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    // The second size is refused, so the earlier 800x600 has to stand rather than fall back to the
    // default 960x720.
    dir.Write("window.cfg", "size 800 600\nsize 1 1\nlook sharp\nbanana\n");
    testing::internal::CaptureStderr();
    WindowSettings s = ReadWindowSettings(dir.path() + "/window.cfg");
    const std::string errors = testing::internal::GetCapturedStderr();
    ExpectSame(s, Settings(800, 600, false, 0, 0, false, false, false, true));
    EXPECT_EQ(errors, "morvane: " + dir.path() + "/window.cfg: line 2: size 1 1 ignored\n" + "morvane: " + dir.path() +
                          "/window.cfg: line 4: banana ignored\n");
}

// A FIFO or a folder where the file should be reads as the defaults at
// once: the window never waits for a writer that will not come.
TEST(WindowSettings, WhatIsNotAPlainFileIsTheDefaults) {
    testing_support::GameDir dir;
    const std::string fifo = dir.path() + "/window.cfg";
    // Nobody opens this FIFO for writing, so a reader that simply opened it would block: a break
    // here shows as a hanging test, not a failed check.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ExpectSame(ReadWindowSettings(fifo), WindowSettings{});
    std::filesystem::create_directory(dir.path() + "/folder.cfg");
    ExpectSame(ReadWindowSettings(dir.path() + "/folder.cfg"), WindowSettings{});
}

TEST(WindowSettings, AWriteReplacesTheWholeFileOrSaysWhyNot) {
    testing_support::GameDir dir;
    dir.Write("window.cfg", "size 800 600\ngarbage here\n");
    const std::string path = dir.path() + "/window.cfg";
    const WindowSettings s = Settings(1111, 777, true, 5, 6, false, true, true, false);
    std::string error;
    ASSERT_TRUE(WriteWindowSettings(path, s, error)) << error;
    EXPECT_EQ(dir.Read("window.cfg"), FormatWindowSettings(s));
    EXPECT_FALSE(dir.Exists("window.cfg.new"));
    // Reading back in silence shows that the old garbage line is gone.
    testing::internal::CaptureStderr();
    ExpectSame(ReadWindowSettings(path), s);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    // A folder that is not there: the reason names the file, nothing is left.
    const std::string away = dir.path() + "/gone/window.cfg";
    EXPECT_FALSE(WriteWindowSettings(away, s, error));
    EXPECT_NE(error.find(dir.path() + "/gone/window.cfg"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/gone"));
}

}  // namespace
}  // namespace tudo::platform
