// The window's own settings, kept between runs in window.cfg in the game's
// writable folder, one "name value" a line:
//   size 960 720        the window's size when not fullscreen
//   position 80 60      where it was (left out when not known)
//   fullscreen no|yes
//   integer no|yes      whole-pixel blocks
//   wide no|yes         square pixels, 16:10
//   look smooth|sharp
// A missing file is the defaults; a damaged line is ignored with a warning
// and the file is written whole again at the next change.
#pragma once
#include <string>
#include <vector>

namespace tudo::platform {

struct WindowSettings {
    int width = 960, height = 720;
    bool placed = false;
    int x = 0, y = 0;
    bool fullscreen = false;
    bool integer = false;
    bool wide = false;
    bool sharp = false;
};

constexpr int kWindowMinWidth = 320, kWindowMinHeight = 200, kWindowMaxSide = 16384;

// Each line that cannot be read is left out and named in `complaints`
// ("line 3: size 0 720").
WindowSettings ParseWindowSettings(const std::string& text, std::vector<std::string>& complaints);
std::string FormatWindowSettings(const WindowSettings& settings);

// The settings in `path`, the defaults when it does not exist; one line on
// standard error for each damaged line.
WindowSettings ReadWindowSettings(const std::string& path);
// Writes the whole file anew through a temporary file and a rename; false,
// with the reason, when it cannot.
bool WriteWindowSettings(const std::string& path, const WindowSettings& settings, std::string& error);

}  // namespace tudo::platform
