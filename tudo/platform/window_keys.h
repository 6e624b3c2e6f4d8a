// The keys the window keeps for itself, by PC scan code: the game never
// reads them, so they never reach it. Alt is not the game's either.
//   F11, Alt+Enter  fullscreen on and off
//   Alt+I           integer scaling (whole-pixel blocks) on and off
//   Alt+W           the square-pixel 16:10 picture or the 4:3 one
//   Alt+S           the sharp look or the smooth one
//   F12             a screenshot
#pragma once
#include <cstdint>

namespace tudo::platform {

enum class WindowKey { kNone, kAlt, kFullscreen, kInteger, kWide, kLook, kScreenshot };

WindowKey WindowKeyFor(uint8_t code, bool altHeld);

}  // namespace tudo::platform
