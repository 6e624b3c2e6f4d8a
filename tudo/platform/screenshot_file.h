// Where and under which name a screenshot is saved: in $XDG_PICTURES_DIR,
// else the XDG_PICTURES_DIR line of $XDG_CONFIG_HOME/user-dirs.dirs
// (~/.config by default), else ~/Pictures, as
// morvane-YYYY-MM-DD-HH-MM-SS.png, with -2, -3 ... when that name is taken.
#pragma once
#include <cstdint>
#include <ctime>
#include <string>

namespace tudo::platform {

struct PictureEnvironment {
    std::string picturesDir;  // XDG_PICTURES_DIR
    std::string configHome;   // XDG_CONFIG_HOME
    std::string home;         // HOME
};
PictureEnvironment PictureEnvironmentNow();

// The XDG_PICTURES_DIR line of a user-dirs.dirs text, "$HOME" replaced;
// empty when it has none.
std::string PicturesDirIn(const std::string& userDirs, const std::string& home);
// The folder, reading user-dirs.dirs when the environment does not name it.
std::string PicturesFolder(const PictureEnvironment& env);

// The name of the `n`-th try (1, 2, ...) for a picture taken at `when`.
std::string ScreenshotName(const std::tm& when, int n);

// Writes the 320x200 screen as an indexed PNG into `folder`, made with its
// parents when missing, under the first free name. Returns the file's path,
// or false with the reason in `error`.
bool SaveScreenshot(const std::string& folder, const std::tm& when, const uint8_t* screen, const uint8_t* dac,
                    std::string& path, std::string& error);

}  // namespace tudo::platform
