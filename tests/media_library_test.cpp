// The window and sound library is loaded at run time by the program that
// opens a window: the programs link neither SDL nor FluidSynth, and a
// program whose library is missing says so instead of crashing.
#include <gtest/gtest.h>

#include <link.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/game_dir.h"
#include "tests/support/run_program.h"

namespace {

namespace fs = std::filesystem;

int AddName(dl_phdr_info* info, size_t, void* names) {
    static_cast<std::vector<std::string>*>(names)->push_back(info->dlpi_name ? info->dlpi_name : "");
    return 0;
}

// This test is linked with the game's library as every program is.
TEST(MediaLibrary, AProgramStartsWithoutSdlOrFluidSynth) {
    std::vector<std::string> names;
    dl_iterate_phdr(AddName, &names);
    for (const std::string& name : names) {
        EXPECT_EQ(name.find("SDL"), std::string::npos) << name;
        EXPECT_EQ(name.find("fluidsynth"), std::string::npos) << name;
        EXPECT_EQ(name.find("morvane_host_media"), std::string::npos) << name;
    }
}

// What the dynamic loader loaded while a session of one test program ran,
// as it says with LD_DEBUG=files.
std::string LoadedBy(const std::vector<std::pair<std::string, std::string>>& env) {
    testing_support::GameDir dir;
    dir.Write("midi/tune.mid", std::string("MThd\0\0\0\6\0\0\0\1\1\xE0MTrk\0\0\0\4\0\xFF\x2F\0", 26));
    testing_support::ChildRun run;
    run.args = {"sound_demo", "voc\\none.voc", "11000", "midi\\tune.mid", "20", "0"};
    run.folder = testing_support::TestBin();
    run.workDir = dir.path();
    run.env = env;
    run.env.push_back({"LD_DEBUG", "files"});
    run.captureErrors = true;
    testing_support::ChildResult result = testing_support::RunChild(run);
    EXPECT_EQ(result.status, 0) << result.errors;
    return result.errors;
}

// Only a session's first program in window mode loads the library, and
// SDL and FluidSynth with it.
TEST(MediaLibrary, OnlyAWindowLoadsTheLibrary) {
    const std::string headless = LoadedBy({{"MORVANE_VIDEO", "headless"}});
    EXPECT_EQ(headless.find("libmorvane_host_media.so"), std::string::npos) << headless;
    EXPECT_EQ(headless.find("libSDL2"), std::string::npos) << headless;
    const std::string window = LoadedBy({{"MORVANE_VIDEO", "window"},
                                         {"SDL_VIDEODRIVER", "dummy"},
                                         {"SDL_AUDIODRIVER", "disk"},
                                         {"SDL_DISKAUDIOFILE", "/dev/null"}});
    EXPECT_NE(window.find("libmorvane_host_media.so"), std::string::npos) << window;
    EXPECT_NE(window.find("libSDL2"), std::string::npos) << window;
}

TEST(MediaLibrary, AWindowWithoutTheLibraryIsAClearFailure) {
    testing_support::GameDir dir;
    const std::string alone = dir.path() + "/alone";
    fs::create_directories(alone);
    fs::copy_file(testing_support::GameBin() + "/main", alone + "/main");
    testing_support::ChildRun run;
    run.args = {"main"};
    run.folder = alone;
    run.workDir = dir.path();
    run.env = {{"MORVANE_VIDEO", "window"}, {"SDL_VIDEODRIVER", "dummy"}};
    run.captureErrors = true;
    testing_support::ChildResult result = testing_support::RunChild(run);
    EXPECT_EQ(result.status, 1) << result.errors;
    EXPECT_NE(result.errors.find("cannot open the game window: the window and sound library " + alone +
                                 "/libmorvane_host_media.so cannot be loaded"),
              std::string::npos)
        << result.errors;
    EXPECT_NE(result.errors.find("MORVANE_VIDEO=headless"), std::string::npos) << result.errors;
}

}  // namespace
