// What the window does beyond showing the frame: its remembered size and
// mode, the keys it keeps, the pointer held by the hand, the game
// controllers and the screenshots. Only the window's own files use it.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tudo/platform/pad_keys.h"
#include "tudo/platform/pointer_motion.h"
#include "tudo/platform/window_geometry.h"
#include "tudo/platform/window_settings.h"

struct SDL_Window;
union SDL_Event;
struct _SDL_GameController;

namespace tudo::platform {

struct WindowComfort {
    WindowSettings settings;
    std::string settingsPath;
    bool changed = false;  // settings not yet written
    uint32_t changedAtMs = 0;
    bool absoluteOnly = false;  // MORVANE_MOUSE=absolute
    bool relative = false;  // the pointer is held by the window
    PointerRest rest;
    int buttons = 0;
    bool taken[128] = {};  // scan codes whose press the window kept
    Pads pads;
    std::vector<std::pair<int, _SDL_GameController*>> controllers;
    bool tracing = false;  // MORVANE_TRACE names a trace, read once as the window opens
    // What the last window line of the trace said.
    struct Traced {
        bool known = false;
        int width = 0, height = 0;
        bool fullscreen = false;
        Fit fit{};
        Look look = Look::kSmooth;
    } traced;
};

// The settings of window.cfg in the working directory.
void LoadComfort(WindowComfort& c);
// The window as the settings left it; nullptr when SDL cannot make one.
SDL_Window* OpenComfortWindow(WindowComfort& c, Look& look, Fit& fit);
// A key (PC scan code) the window keeps: true when the game is not to see
// it; `redraw` is set when the picture is to be drawn anew, in `look` and
// `fit`.
bool ComfortKey(WindowComfort& c, SDL_Window* window, uint8_t code, bool altHeld, bool down, bool repeat,
                Look& look, Fit& fit, bool& redraw);
// Mouse, controller and window events; true when the event needs nothing
// more.
bool ComfortEvent(WindowComfort& c, SDL_Window* window, Fit fit, const SDL_Event& e);
// After each round of events: the trace's window line when the window's
// size or picture changed, and the settings once the window is still.
void ComfortAfterEvents(WindowComfort& c, SDL_Window* window, Look look, Fit fit);
// Writes changed settings once the window has been still for a moment, or
// at once with `now`, when the window closes.
void SaveComfort(WindowComfort& c, SDL_Window* window, bool now);
void CloseComfort(WindowComfort& c);

}  // namespace tudo::platform
