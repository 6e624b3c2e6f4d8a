// Where F12's pictures go and under which names: the pictures folder of
// the environment or of user-dirs.dirs, else ~/Pictures; the date and time
// in the name, -2, -3 for a second and third in the same second; the PNG is
// the screen in its colours, and a folder that cannot be made is told.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/game_dir.h"
#include "tests/support/png_reader.h"
#include "tudo/platform/screenshot_file.h"

namespace tudo::platform {
namespace {

TEST(ScreenshotFile, ThePicturesLineOfUserDirs) {
    struct Case {
        const char* text;
        const char* want;
    };
    // In order: $HOME is expanded; other lines are skipped and a trailing slash and CR dropped;
    // $HOME may stand alone; a relative path counts as none; a commented line is ignored; the last
    // of two lines wins; without a pictures line the result is empty.
    const Case cases[] = {
        {"XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/home/ana/Bilder"},
        {"# a comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"/srv/fotos/\"\r\n", "/srv/fotos"},
        {"XDG_PICTURES_DIR=\"$HOME\"\n", "/home/ana"},
        {"XDG_PICTURES_DIR=\"relative/path\"\n", ""},
        {"#XDG_PICTURES_DIR=\"$HOME/Old\"\n", ""},
        {"XDG_PICTURES_DIR=\"$HOME/A\"\nXDG_PICTURES_DIR=\"$HOME/B\"\n", "/home/ana/B"},
        {"XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(PicturesDirIn(c.text, "/home/ana"), c.want) << c.text;
}

TEST(ScreenshotFile, TheFolderFollowsTheEnvironmentThenUserDirsThenPictures) {
    testing_support::GameDir dir;
    const std::string home = dir.path() + "/home";
    // The two user-dirs.dirs files name different folders, so the result tells which of them was
    // read.
    dir.Write("home/.config/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Imagens\"\n");
    dir.Write("config/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Elsewhere\"\n");
    struct Case {
        PictureEnvironment env;
        std::string want;
    };
    // A set pictures folder wins. A set config folder is the only one searched: the fourth case
    // finds no file there and goes to Pictures, although home/.config has one naming Imagens. Only
    // an empty config folder leads to home/.config.
    const Case cases[] = {
        {{"/pics", dir.path() + "/config", home}, "/pics"},
        {{"", dir.path() + "/config", home}, home + "/Elsewhere"},
        {{"", "", home}, home + "/Imagens"},
        {{"", dir.path() + "/nothing", home}, home + "/Pictures"},
        {{"", "", dir.path() + "/nobody"}, dir.path() + "/nobody/Pictures"},
    };
    for (const Case& c : cases) EXPECT_EQ(PicturesFolder(c.env), c.want) << c.env.configHome;
}

TEST(ScreenshotFile, NamesCarryTheDateAndTimeAndACountWhenTaken) {
    std::tm when{};
    // A tm counts years from 1900 and months from 0, so 126 and 11 stand for December 2026.
    when.tm_year = 2026 - 1900, when.tm_mon = 11, when.tm_mday = 21;
    when.tm_hour = 10, when.tm_min = 4, when.tm_sec = 5;
    EXPECT_EQ(ScreenshotName(when, 1), "morvane-2026-12-21-10-04-05.png");
    EXPECT_EQ(ScreenshotName(when, 2), "morvane-2026-12-21-10-04-05-2.png");

    testing_support::GameDir dir;
    std::vector<uint8_t> screen(64000), dac(768);
    // 251 does not divide the row length: each row starts 320 % 251 = 69 values further on than
    // the row above, so swapped or shifted rows would show.
    for (int i = 0; i < 64000; ++i) screen[size_t(i)] = uint8_t(i % 251);
    // The DAC takes six bits per colour part, hence 0 to 63.
    for (int i = 0; i < 768; ++i) dac[size_t(i)] = uint8_t(i % 64);
    // Neither "new" nor "Pictures" exists yet, so the first save has to make both levels.
    const std::string folder = dir.path() + "/new/Pictures";
    std::vector<std::string> paths;
    // The time stays the same, so each save finds the names of the earlier ones taken and counts
    // on.
    for (int n = 0; n < 3; ++n) {
        std::string path, error;
        ASSERT_TRUE(SaveScreenshot(folder, when, screen.data(), dac.data(), path, error)) << error;
        paths.push_back(path);
    }
    EXPECT_EQ(paths[0], folder + "/morvane-2026-12-21-10-04-05.png");
    EXPECT_EQ(paths[1], folder + "/morvane-2026-12-21-10-04-05-2.png");
    EXPECT_EQ(paths[2], folder + "/morvane-2026-12-21-10-04-05-3.png");
    const testing_support::IndexedImage image = testing_support::ReadIndexedPng(paths[2]);
    ASSERT_EQ(image.width, 320);
    ASSERT_EQ(image.height, 200);
    EXPECT_EQ(image.pixels, screen);
    // Index 23 is the blue of colour 7. Six bits widen to eight by repeating the top two below: 23
    // gives 92 | 1 = 93, and 63 would give 255, not 252.
    EXPECT_EQ(image.palette[3 * 7 + 2], uint8_t((23 % 64) << 2 | (23 % 64) >> 4));
}

TEST(ScreenshotFile, AFolderThatCannotBeMadeIsTold) {
    testing_support::GameDir dir;
    dir.Write("plain", "a file, not a folder");
    std::vector<uint8_t> screen(64000), dac(768);
    std::tm when{};
    std::string path, error;
    EXPECT_FALSE(SaveScreenshot(dir.path() + "/plain/Pictures", when, screen.data(), dac.data(), path, error));
    EXPECT_NE(error.find(dir.path() + "/plain/Pictures"), std::string::npos) << error;
    // Here the folder asked for is itself the plain file, and the message has to carry the
    // system's reason.
    EXPECT_FALSE(SaveScreenshot(dir.path() + "/plain", when, screen.data(), dac.data(), path, error));
    EXPECT_NE(error.find("Not a directory"), std::string::npos) << error;
}

}  // namespace
}  // namespace tudo::platform
