/*
 * Turns SDL events into what the game sees and into the window's own remembered state, all of it
 * kept in one WindowComfort. LoadComfort has to come before OpenComfortWindow, which takes size,
 * place and look from the settings it read. After that, keys go through ComfortKey and the other
 * events through ComfortEvent; ComfortAfterEvents closes each round with the trace line and a
 * delayed save. Mouse and controller input ends in DeliverMouse and DeliverKey. At the end
 * SaveComfort with `now` needs the window still open, and CloseComfort lets go of the controllers
 * and the pointer.
 */
#include "tudo/platform/window_comfort.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "tudo/platform/machine.h"
#include "tudo/platform/scan_codes.h"
#include "tudo/platform/screenshot_file.h"
#include "tudo/platform/trace.h"
#include "tudo/platform/window_keys.h"

namespace tudo::platform {
namespace {

// How long the settings must stay unchanged before they are written, so that dragging or resizing
// the window does not write the file at every step.
constexpr uint32_t kSettleMs = 500;

Fit FitOf(const WindowSettings& s) { return Fit{s.wide, s.integer}; }

bool IsFullscreen(SDL_Window* window) { return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0; }

// Each call starts the wait of kSettleMs again: changes at 1000 and 1300 ms are written together,
// in the first round of events from 1800 ms on.
void Changed(WindowComfort& c) {
    c.changed = true;
    c.changedAtMs = SDL_GetTicks();
}

// The window's pixels, which may be more than its coordinates on high-DPI
// screens.
void PixelSize(SDL_Window* window, int& w, int& h) {
    SDL_GetWindowSizeInPixels(window, &w, &h);
    // At least 1 each way, so that ViewportFor is never asked about an empty window.
    w = std::max(1, w);
    h = std::max(1, h);
}

// One trace line whenever the window's size or picture changes, so a
// report shows what the player saw. Asked after every round of events: the
// line is made only when something it tells has changed.
void TraceWindow(WindowComfort& c, SDL_Window* window, Look look, Fit fit) {
    if (!c.tracing) return;
    int w, h;
    PixelSize(window, w, h);
    const bool fullscreen = IsFullscreen(window);
    auto& t = c.traced;
    // `known` is false until the first line is written, so the first call after the window opens
    // gives a line whatever the size.
    if (t.known && t.width == w && t.height == h && t.fullscreen == fullscreen && t.fit.wide == fit.wide &&
        t.fit.integer == fit.integer && t.look == look)
        return;
    t = {true, w, h, fullscreen, fit, look};
    const Viewport v = ViewportFor(w, h, fit);
    // A 1280x960 window with the default settings gives "window 1280x960 windowed view 0,0
    // 1280x960 4:3 smooth".
    WriteTrace(M().nowUs, "window " + std::to_string(w) + "x" + std::to_string(h) +
                              (fullscreen ? " fullscreen" : " windowed") + " view " + std::to_string(v.x) + "," +
                              std::to_string(v.y) + " " + std::to_string(v.w) + "x" + std::to_string(v.h) + " " +
                              (fit.wide ? "16:10" : "4:3") + (fit.integer ? " integer " : " ") +
                              (look == Look::kSharp ? "sharp" : "smooth"));
}

// The picture the window shows, into a PNG in the pictures folder.
void TakeScreenshot() {
    // Static, to keep some 64 KB off the stack; the buffers are shared between calls, so two calls
    // must not overlap.
    static uint8_t screen[64000];
    static uint8_t dac[768];
    uint64_t now;
    {
        // The lock covers the copying only, so picture and palette belong to the same frame while
        // the machine does not wait for the PNG to be made and written.
        Machine& m = M();
        MachineLock hold;
        std::memcpy(screen, m.frameScreen, sizeof screen);
        std::memcpy(dac, m.frameDac, sizeof dac);
        now = m.nowUs;
    }
    std::time_t clock = std::time(nullptr);
    std::tm when{};
    localtime_r(&clock, &when);
    std::string path, error;
    if (SaveScreenshot(PicturesFolder(PictureEnvironmentNow()), when, screen, dac, path, error)) {
        WriteTrace(now, "screenshot " + path);
    } else {
        std::fprintf(stderr, "morvane: the screenshot was not saved: %s\n", error.c_str());
        WriteTrace(now, "screenshot failed: " + error);
    }
}

// Goes by the window's real state, not by the setting. When SDL refuses, the setting stays as it
// was, so a mode that was never reached is not recorded here.
void ToggleFullscreen(WindowComfort& c, SDL_Window* window) {
    const bool on = !IsFullscreen(window);
    if (SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        std::fprintf(stderr, "morvane: the window cannot go %s: %s\n", on ? "fullscreen" : "back from fullscreen",
                     SDL_GetError());
        return;
    }
    c.settings.fullscreen = on;
    Changed(c);
}

// A saved place is used only while some display still shows the window's
// top left corner and a good part beside it.
bool PlaceIsSeen(int x, int y) {
    // The 100x50 corner must lie within a single display. On one of 1920x1080 at 0,0 the place
    // 1820,1030 still counts and 1821,1030 does not. With no display to ask about the answer is
    // false, and the window is centred.
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect r;
        if (SDL_GetDisplayBounds(i, &r) != 0) continue;
        if (x >= r.x && y >= r.y && x + 100 <= r.x + r.w && y + 50 <= r.y + r.h) return true;
    }
    return false;
}

void Deliver(const std::vector<PadKeyChange>& changes) {
    for (const PadKeyChange& k : changes) DeliverKey(k.code, k.down, ScanCodeCharacter(k.code));
}

// Reads the controller's whole state whichever button or axis the event was about; PadMoved
// compares it with what `pads` holds for this id and returns the key changes to deliver. Events
// from a controller that is not in the list are dropped.
void PadEvent(WindowComfort& c, int id) {
    for (auto& [known, pad] : c.controllers) {
        if (known != id) continue;
        PadState s;
        // The copy `pad = pad` is needed because C++17 does not let a lambda capture a structured
        // binding directly.
        auto button = [pad = pad](SDL_GameControllerButton b) { return SDL_GameControllerGetButton(pad, b) != 0; };
        s.up = button(SDL_CONTROLLER_BUTTON_DPAD_UP);
        s.down = button(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
        s.left = button(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
        s.right = button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
        s.a = button(SDL_CONTROLLER_BUTTON_A);
        s.b = button(SDL_CONTROLLER_BUTTON_B);
        s.start = button(SDL_CONTROLLER_BUTTON_START);
        s.stickX = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX);
        s.stickY = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY);
        Deliver(PadMoved(c.pads, id, s));
        return;
    }
}

// The device index serves only to open the controller, as it can shift when others come and go.
// The list is kept by instance id, which is what the later button, axis and removal events carry.
void PadAdded(WindowComfort& c, int deviceIndex) {
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) return;
    const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    for (auto& known : c.controllers)
        if (known.first == id) {
            SDL_GameControllerClose(pad);  // opened twice: SDL counts the opens
            return;
        }
    c.controllers.emplace_back(id, pad);
}

void PadRemoved(WindowComfort& c, int id) {
    for (size_t i = 0; i < c.controllers.size(); ++i)
        if (c.controllers[i].first == id) {
            // Closed before the entry goes, since the list holds the only pointer to it. The loop
            // must end after the erase, which moves the later entries down.
            SDL_GameControllerClose(c.controllers[i].second);
            c.controllers.erase(c.controllers.begin() + long(i));
            break;
        }
    // Done even when the id was not in the list, so `pads` forgets it in every case.
    Deliver(PadGone(c.pads, id));
}

// The pointer where the game last saw it, with its range.
void PointerNow(int32_t& x, int32_t& y, int32_t range[4]) {
    // All six values are read under one lock, so the position and its range fit together.
    Machine& m = M();
    MachineLock hold;
    x = m.mouseX;
    y = m.mouseY;
    range[0] = m.rangeX1;
    range[1] = m.rangeX2;
    range[2] = m.rangeY1;
    range[3] = m.rangeY2;
}

// The picture in the window's pixels, which may be more than its
// coordinates on high-DPI screens.
Viewport ViewOf(SDL_Window* window, Fit fit, int& pw, int& ph) {
    PixelSize(window, pw, ph);
    return ViewportFor(pw, ph, fit);
}

// Without a held pointer (lost focus, or MORVANE_MOUSE=absolute), the
// screen pixel under the system pointer.
void PointerAt(SDL_Window* window, Fit fit, int wx, int wy, int buttons) {
    int ww, wh, pw, ph;
    SDL_GetWindowSize(window, &ww, &wh);
    const Viewport v = ViewOf(window, fit, pw, ph);
    // From window coordinates to pixels: in a window 640 wide with 1280 pixels, x 100 becomes 200.
    // A size of 0 skips the division and leaves the coordinate as it is.
    int px = ww > 0 ? wx * pw / ww : wx, py = wh > 0 ? wy * ph / wh : wy;
    int sx, sy;
    WindowToScreen(v, px, py, sx, sy);
    DeliverMouse(sx, sy, buttons);
}

// Moves on from the place the game last saw, not from the system pointer, so a program that sets
// the pointer itself is followed. With dx and dy 0 it serves to deliver a change of buttons alone.
void PointerMoved(WindowComfort& c, SDL_Window* window, Fit fit, int dx, int dy) {
    int32_t x, y, range[4];
    PointerNow(x, y, range);
    int ww, wh, pw, ph;
    SDL_GetWindowSize(window, &ww, &wh);
    const Viewport v = ViewOf(window, fit, pw, ph);
    MovePointer(c.rest, PointerGeometry{ww, wh, pw, ph, v.w, v.h}, dx, dy, range[0], range[1], range[2], range[3], x,
                y);
    DeliverMouse(x, y, c.buttons);
}

// Asking for the state already reached does nothing, so repeated focus events do no harm.
void HoldPointer(WindowComfort& c, bool hold) {
    if (hold && c.absoluteOnly) return;
    if (hold == c.relative) return;
    const bool was = c.relative;
    // If SDL refuses the hold, `relative` stays false and ComfortEvent goes on with the system
    // pointer's position.
    c.relative = SDL_SetRelativeMouseMode(hold ? SDL_TRUE : SDL_FALSE) == 0 ? hold : false;
    // What was left over from moves before the change must not leak into the first move after it.
    c.rest = PointerRest{};
    if (c.relative != was && Tracing())
        WriteTrace(M().nowUs, c.relative ? "window pointer held" : "window pointer let go");
}

}  // namespace

void LoadComfort(WindowComfort& c) {
    char here[PATH_MAX];
    // The full path is fixed here, so a later change of working directory does not move the file.
    // If the directory cannot be read, the plain name is used.
    c.settingsPath = getcwd(here, sizeof here) ? std::string(here) + "/window.cfg" : "window.cfg";
    c.settings = ReadWindowSettings(c.settingsPath);
    const char* mouse = std::getenv("MORVANE_MOUSE");
    c.absoluteOnly = mouse && !std::strcmp(mouse, "absolute");
    // Not looked up again after every round of events.
    c.tracing = Tracing();
}

SDL_Window* OpenComfortWindow(WindowComfort& c, Look& look, Fit& fit) {
    WindowSettings& s = c.settings;
    int w = s.width, h = s.height;
    SDL_Rect usable;
    // The size is cut to the first display's usable area, but only if that area holds the smallest
    // window, so the cut never goes below the minimum. A saved 2560x1600 opens as 1920x1040 where
    // that is all there is.
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w >= kWindowMinWidth && usable.h >= kWindowMinHeight) {
        w = std::min(w, usable.w);
        h = std::min(h, usable.h);
    }
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    if (s.placed && PlaceIsSeen(s.x, s.y)) x = s.x, y = s.y;
    Uint32 flags = SDL_WINDOW_RESIZABLE | (s.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    SDL_Window* window = SDL_CreateWindow("Morvane", x, y, w, h, flags);
    if (!window) return nullptr;
    SDL_SetWindowMinimumSize(window, kWindowMinWidth, kWindowMinHeight);
    // SDL's own knob for scaled pictures, when set, picks the look:
    // "nearest" (or "0") the sharp one, anything else the smooth one.
    look = s.sharp ? Look::kSharp : Look::kSmooth;
    // The hint decides the look in use and leaves `settings.sharp` alone, so it is not saved as
    // the player's choice.
    if (const char* quality = SDL_GetHint(SDL_HINT_RENDER_SCALE_QUALITY))
        look = !std::strcmp(quality, "nearest") || !std::strcmp(quality, "0") ? Look::kSharp : Look::kSmooth;
    fit = FitOf(s);
    TraceWindow(c, window, look, fit);
    return window;
}

// Decides for each press, repeat and release whether the window keeps it. `taken` ties the release
// to its press, so the game never gets one half of a pair: after Alt+Enter, Enter's release is
// kept even if Alt was let go first.
bool ComfortKey(WindowComfort& c, SDL_Window* window, uint8_t code, bool altHeld, bool down, bool repeat,
                Look& look, Fit& fit, bool& redraw) {
    // `taken` has 128 entries, so the code must be checked before it is used as an index.
    if (code == 0 || code >= 128) return false;
    const WindowKey key = WindowKeyFor(code, altHeld);
    if (key == WindowKey::kAlt) return true;
    // A key whose press the window kept is kept until it is let go, Alt or not.
    if (!down) {
        const bool kept = c.taken[code];
        c.taken[code] = false;
        return kept;
    }
    // A key held before Alt went down is the game's, repeats and all.
    if (c.taken[code] || repeat) return c.taken[code];
    if (key == WindowKey::kNone) return false;
    c.taken[code] = true;
    switch (key) {
        case WindowKey::kFullscreen: ToggleFullscreen(c, window); break;
        // Returns early because a screenshot changes no setting and needs no new drawing.
        case WindowKey::kScreenshot: TakeScreenshot(); return true;
        case WindowKey::kInteger: c.settings.integer = !c.settings.integer; break;
        case WindowKey::kWide: c.settings.wide = !c.settings.wide; break;
        case WindowKey::kLook:
            // Switches from the look in use, which SDL's hint may have made different from the
            // saved one; from here on the two agree.
            look = look == Look::kSharp ? Look::kSmooth : Look::kSharp;
            c.settings.sharp = look == Look::kSharp;
            break;
        default: break;
    }
    Changed(c);
    fit = FitOf(c.settings);
    redraw = true;
    return true;
}

bool ComfortEvent(WindowComfort& c, SDL_Window* window, Fit fit, const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEMOTION:
            // While held, only the distance moved counts; otherwise the position does, and only
            // while the window has the input focus.
            if (c.relative) PointerMoved(c, window, fit, e.motion.xrel, e.motion.yrel);
            else if (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS)
                PointerAt(window, fit, e.motion.x, e.motion.y, c.buttons);
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Left is 1 and right is 2, so both held make 3. Another button adds 0: the mask
            // stays, but the pointer is still delivered.
            const int bit = e.button.button == SDL_BUTTON_LEFT ? 1 : e.button.button == SDL_BUTTON_RIGHT ? 2 : 0;
            if (e.type == SDL_MOUSEBUTTONDOWN) c.buttons |= bit;
            else c.buttons &= ~bit;
            if (c.relative) PointerMoved(c, window, fit, 0, 0);
            else PointerAt(window, fit, e.button.x, e.button.y, c.buttons);
            return true;
        }
        // `which` is a device index in this event and an instance id in the other controller
        // events.
        case SDL_CONTROLLERDEVICEADDED: PadAdded(c, e.cdevice.which); return true;
        case SDL_CONTROLLERDEVICEREMOVED: PadRemoved(c, e.cdevice.which); return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: PadEvent(c, e.cbutton.which); return true;
        case SDL_CONTROLLERAXISMOTION: PadEvent(c, e.caxis.which); return true;
        case SDL_WINDOWEVENT: break;
        default: return false;
    }
    switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: HoldPointer(c, true); break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            HoldPointer(c, false);
            // A release that happens outside the window may never arrive here, so held buttons are
            // let go now, or the game would go on seeing them pressed.
            if (c.buttons) {
                c.buttons = 0;
                PointerMoved(c, window, fit, 0, 0);
            }
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // A fullscreen size is not remembered, so leaving fullscreen or starting again finds
            // the windowed size.
            if (!IsFullscreen(window)) {
                int w, h;
                SDL_GetWindowSize(window, &w, &h);
                if (w != c.settings.width || h != c.settings.height) {
                    c.settings.width = w;
                    c.settings.height = h;
                    Changed(c);
                }
            }
            break;
        case SDL_WINDOWEVENT_MOVED:
            // Wayland tells no place.
            if (!IsFullscreen(window) && std::strcmp(SDL_GetCurrentVideoDriver(), "wayland") != 0 &&
                (!c.settings.placed || c.settings.x != e.window.data1 || c.settings.y != e.window.data2)) {
                // The first move sets `placed` even when the numbers match, since until then x and
                // y are not written to the file.
                c.settings.placed = true;
                c.settings.x = e.window.data1;
                c.settings.y = e.window.data2;
                Changed(c);
            }
            break;
        default: break;
    }
    // Window events are reported as not finished even when handled above, so the caller can still
    // act on them, for instance to redraw after a resize.
    return false;
}

void ComfortAfterEvents(WindowComfort& c, SDL_Window* window, Look look, Fit fit) {
    TraceWindow(c, window, look, fit);
    SaveComfort(c, window, false);
}

// Called after every round of events, and mostly returns early: nothing has changed, or the last
// change is too fresh. `now` skips the wait but still writes only when something changed.
void SaveComfort(WindowComfort& c, SDL_Window* window, bool now) {
    if (now && !IsFullscreen(window)) {
        // The size as the window closes, whatever the events said last.
        int w, h;
        SDL_GetWindowSize(window, &w, &h);
        if (w != c.settings.width || h != c.settings.height) {
            c.settings.width = w;
            c.settings.height = h;
            c.changed = true;
        }
    }
    if (!c.changed) return;
    // The unsigned difference stays right when SDL's 32-bit tick count wraps: from 0xFFFFFF00 to
    // 0x00000100 is 512 ms.
    if (!now && SDL_GetTicks() - c.changedAtMs < kSettleMs) return;
    // Only the copy is clamped. The file must hold a size that ReadLine accepts, while
    // `c.settings` keeps the real one, which later size events are compared with.
    WindowSettings s = c.settings;
    s.width = std::clamp(s.width, kWindowMinWidth, kWindowMaxSide);
    s.height = std::clamp(s.height, kWindowMinHeight, kWindowMaxSide);
    // Cleared before writing, so a failure is reported once and not again every round; the next
    // change tries again.
    c.changed = false;
    std::string error;
    if (!WriteWindowSettings(c.settingsPath, s, error))
        std::fprintf(stderr, "morvane: the window's settings were not kept: %s\n", error.c_str());
}

// Saves nothing itself. The list is emptied and `relative` cleared, so a second call finds nothing
// left to let go.
void CloseComfort(WindowComfort& c) {
    for (auto& known : c.controllers) SDL_GameControllerClose(known.second);
    c.controllers.clear();
    if (c.relative) SDL_SetRelativeMouseMode(SDL_FALSE);
    c.relative = false;
}

}  // namespace tudo::platform
