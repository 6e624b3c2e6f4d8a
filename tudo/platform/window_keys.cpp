/*
 * Maps a scan code to the window's action in two steps: first the keys that count with or without
 * Alt, then those that need it. Whatever is left is kNone and goes to the game.
 */
#include "tudo/platform/window_keys.h"

namespace tudo::platform {

WindowKey WindowKeyFor(uint8_t code, bool altHeld) {
    switch (code) {
        case 56: return WindowKey::kAlt;
        case 87: return WindowKey::kFullscreen;  // F11
        case 88: return WindowKey::kScreenshot;  // F12
        default: break;
    }
    if (!altHeld) return WindowKey::kNone;
    switch (code) {
        case 28: return WindowKey::kFullscreen;  // Enter
        case 23: return WindowKey::kInteger;     // I
        case 17: return WindowKey::kWide;        // W
        case 31: return WindowKey::kLook;        // S
        default: return WindowKey::kNone;
    }
}

}  // namespace tudo::platform
