#include <SDL.h>
#include <dlfcn.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tudo/platform/error_box.h"
#include "tudo/platform/failure.h"
#include "tudo/platform/machine.h"
#include "tudo/platform/scan_codes.h"
#include "tudo/platform/trace.h"
#include "tudo/platform/window.h"
#include "tudo/platform/window_comfort.h"
// Last: Xlib's header defines words such as None and Bool as macros.
#include <SDL_syswm.h>

namespace tudo::platform {
namespace {

std::thread windowThread;
// Only while the window waits in SDL: the thread that turns a published
// frame into an SDL event.
std::thread frameWatcher;
std::atomic<bool> stopping{false};
Uint32 frameEvent = 0;

std::mutex startMutex;
std::condition_variable startCv;
bool started = false;
std::string startError;

// PC scan codes (set 1) of the keys the game and its menus read. The keypad
// arrows and the grey arrows give the same codes.
uint8_t PcScanCode(SDL_Scancode s) {
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F10) return uint8_t(59 + (s - SDL_SCANCODE_F1));
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9) return uint8_t(2 + (s - SDL_SCANCODE_1));
    static const char* kLetters = "qwertyuiop\0\0\0\0asdfghjkl\0\0\0\0\0zxcvbnm";
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) {
        char letter = char('a' + (s - SDL_SCANCODE_A));
        for (int i = 0; i < 33; ++i)
            if (kLetters[i] == letter) return uint8_t(16 + i);
    }
    switch (s) {
        case SDL_SCANCODE_ESCAPE: return 1;
        case SDL_SCANCODE_0: return 11;
        case SDL_SCANCODE_MINUS: return 12;
        case SDL_SCANCODE_EQUALS: return 13;
        case SDL_SCANCODE_BACKSPACE: return 14;
        case SDL_SCANCODE_TAB: return 15;
        case SDL_SCANCODE_LEFTBRACKET: return 26;
        case SDL_SCANCODE_RIGHTBRACKET: return 27;
        case SDL_SCANCODE_RETURN: case SDL_SCANCODE_KP_ENTER: return 28;
        case SDL_SCANCODE_LCTRL: case SDL_SCANCODE_RCTRL: return 29;
        case SDL_SCANCODE_SEMICOLON: return 39;
        case SDL_SCANCODE_APOSTROPHE: return 40;
        case SDL_SCANCODE_GRAVE: return 41;
        case SDL_SCANCODE_LSHIFT: return 42;
        case SDL_SCANCODE_BACKSLASH: return 43;
        case SDL_SCANCODE_COMMA: return 51;
        case SDL_SCANCODE_PERIOD: return 52;
        case SDL_SCANCODE_SLASH: return 53;
        case SDL_SCANCODE_RSHIFT: return 54;
        case SDL_SCANCODE_KP_MULTIPLY: return 55;
        case SDL_SCANCODE_LALT: case SDL_SCANCODE_RALT: return 56;
        case SDL_SCANCODE_SPACE: return 57;
        case SDL_SCANCODE_HOME: case SDL_SCANCODE_KP_7: return 71;
        case SDL_SCANCODE_UP: case SDL_SCANCODE_KP_8: return 72;
        case SDL_SCANCODE_PAGEUP: case SDL_SCANCODE_KP_9: return 73;
        case SDL_SCANCODE_KP_MINUS: return 74;
        case SDL_SCANCODE_LEFT: case SDL_SCANCODE_KP_4: return 75;
        case SDL_SCANCODE_KP_5: return 76;
        case SDL_SCANCODE_RIGHT: case SDL_SCANCODE_KP_6: return 77;
        case SDL_SCANCODE_KP_PLUS: return 78;
        case SDL_SCANCODE_END: case SDL_SCANCODE_KP_1: return 79;
        case SDL_SCANCODE_DOWN: case SDL_SCANCODE_KP_2: return 80;
        case SDL_SCANCODE_PAGEDOWN: case SDL_SCANCODE_KP_3: return 81;
        case SDL_SCANCODE_INSERT: case SDL_SCANCODE_KP_0: return 82;
        case SDL_SCANCODE_DELETE: case SDL_SCANCODE_KP_PERIOD: return 83;
        case SDL_SCANCODE_F11: return 87;
        case SDL_SCANCODE_F12: return 88;
        default: return 0;
    }
}

struct Display {
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;  // the window's own pixels; none until the first frame
    FrameScaler scaler;
    Look look = Look::kSmooth;
    ShownFrame shown;
    std::vector<uint32_t> converted;  // for a window whose pixels are not xRGB
    uint64_t shownSeq = ~0ull;
    WindowComfort comfort;
};

// The published frame, drawn by our own scaler straight into the window's
// pixels. Only the window rows that show a changed screen row are drawn and
// sent, and a frame whose indexes and palette are those already on the
// window not at all.
void Present(Display& d) {
    Machine& m = M();
    static bool changed[200];
    static std::vector<RowBand> bands;
    static std::vector<SDL_Rect> rects;
    int count;
    {
        MachineLock hold;
        count = TakeFrame(d.shown, m.frameScreen, m.frameDac, changed);
        d.shownSeq = m.frameSeq;
    }
    if (count == 0) return;
    // Until the window's pixels hold the frame, what they show is not known.
    d.shown.known = false;
    if (!d.surface) d.surface = SDL_GetWindowSurface(d.window);
    SDL_Surface* s = d.surface;
    if (!s) return;
    bool whole = count == 200;
    if (s->w != d.scaler.width || s->h != d.scaler.height || d.look != d.scaler.look) {
        PrepareScaler(d.scaler, s->w, s->h, d.look);
        whole = true;
    }
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return;
    // The usual desktop's pixels are ours; any other kind is converted.
    const Uint32 format = s->format->format;
    if ((format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888) && s->pitch % 4 == 0) {
        ScaleRows(d.scaler, d.shown.screen, d.shown.dac, whole ? nullptr : changed, static_cast<uint32_t*>(s->pixels),
                  s->pitch / 4, bands);
    } else {
        whole = true;
        d.converted.resize(size_t(s->w) * s->h);
        ScaleFrame(d.scaler, d.shown.screen, d.shown.dac, d.converted.data(), s->w);
        SDL_ConvertPixels(s->w, s->h, SDL_PIXELFORMAT_ARGB8888, d.converted.data(), s->w * 4, format, s->pixels,
                          s->pitch);
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    if (whole) {
        if (SDL_UpdateWindowSurface(d.window) != 0) return;
    } else {
        // The changed bands of the viewport, the black beside it unchanged.
        const Viewport& v = d.scaler.view;
        rects.clear();
        for (const RowBand& b : bands) rects.push_back(SDL_Rect{v.x, b.top, v.w, b.count});
        if (!rects.empty() && SDL_UpdateWindowSurfaceRects(d.window, rects.data(), int(rects.size())) != 0) return;
    }
    d.shown.known = true;
}

void Redraw(Display& d) {
    d.shownSeq = ~0ull;
    d.shown.known = false;
}

void HandleEvent(Display& d, const SDL_Event& e) {
    if (ComfortEvent(d.comfort, d.window, d.scaler.fit, e)) return;
    switch (e.type) {
        case SDL_QUIT: RequestQuit(0); break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            uint8_t code = PcScanCode(e.key.keysym.scancode);
            const bool down = e.type == SDL_KEYDOWN;
            bool redraw = false;
            if (ComfortKey(d.comfort, d.window, code, (e.key.keysym.mod & KMOD_ALT) != 0, down, e.key.repeat != 0,
                           d.look, d.scaler.fit, redraw)) {
                if (redraw) {
                    d.scaler.width = 0;  // prepared again for the new fit
                    Redraw(d);
                }
                break;
            }
            if (e.key.repeat) break;
            if (code) DeliverKey(code, down, ScanCodeCharacter(code));
            break;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) d.surface = nullptr;
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) Redraw(d);
            break;
        default: break;
    }
}

// For a window that waits in SDL: wakes it with an SDL event as soon as a
// program publishes a frame, so a still screen costs nothing and a new one
// shows at once.
void WatchFrames() {
    Machine& m = M();
    uint64_t seen = ~0ull;
    while (!stopping) {
        {
            MachineLock hold;
            while (m.frameSeq == seen && !stopping && !m.quit) {
                timespec until;
                clock_gettime(CLOCK_MONOTONIC, &until);
                until.tv_nsec += 200 * 1000000;
                if (until.tv_nsec >= 1000000000) until.tv_sec += 1, until.tv_nsec -= 1000000000;
                pthread_cond_timedwait(&m.frameCond, &m.lock, &until);
            }
            seen = m.frameSeq;
        }
        SDL_Event wake{};
        wake.type = frameEvent;
        SDL_PushEvent(&wake);
        if (m.quit) {
            timespec nap{0, 100 * 1000000};
            nanosleep(&nap, nullptr);
        }
    }
}

// Under X11 the window thread sleeps in poll() on the X connection and on
// the machine's frame eventfd, which the program that publishes a frame
// writes itself: one write wakes the window, where an SDL event pushed from
// another thread would need a thread to push it and travel through the X
// server and back. Every other video driver waits in SDL.
struct XWait {
    ::Display* display = nullptr;
    int connection = -1;
    int (*pending)(::Display*) = nullptr;  // XPending
};

bool OpenXWait(SDL_Window* window, XWait& x) {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (std::strcmp(SDL_GetCurrentVideoDriver(), "x11") != 0) return false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display)
        return false;
    // Xlib is SDL's, already loaded: only looked up, never loaded here.
    void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!xlib) return false;
    x.pending = reinterpret_cast<int (*)(::Display*)>(dlsym(xlib, "XPending"));
    dlclose(xlib);  // SDL keeps it loaded
    if (!x.pending) return false;
    x.display = info.info.x11.display;
    x.connection = ConnectionNumber(x.display);
    return x.connection >= 0;
#else
    (void)window;
    (void)x;
    return false;
#endif
}

// What woke the window: X (or SDL) has events for it, or the time for its
// housekeeping came; a frame was published and nothing else; the X
// connection failed.
enum class Woken { kEvents, kFrame, kBroken };

// Sleeps until X has something for the window, a frame is published, or
// `timeoutMs` has passed; at once when events are already read, into SDL's
// queue or into Xlib's (a round trip such as the XSync of a present reads
// what the server sent meanwhile).
Woken WaitForX(const XWait& x, int timeoutMs) {
    // XPending also sends what SDL left in Xlib's buffer, as SDL's own wait does.
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) || x.pending(x.display) > 0) return Woken::kEvents;
    const int wake = FrameWakeFd();
    pollfd fds[2] = {{x.connection, POLLIN, 0}, {wake, POLLIN, 0}};
    if (poll(fds, 2, timeoutMs) <= 0) return Woken::kEvents;
    if (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) return Woken::kBroken;
    if (fds[1].revents & POLLIN) {
        uint64_t count;
        if (read(wake, &count, sizeof count) < 0) {}  // already read: nothing to clear
    }
    return fds[0].revents & POLLIN ? Woken::kEvents : Woken::kFrame;
}

// Xlib's own answer to a lost connection to the X server (the server
// ended, the desktop session logged out) is exit() from the window's
// thread, which runs the program's exit handlers under the other threads
// and can leave the program hanging on the way out with the game's folder
// held. The program ends at once instead, saying why; its children end
// with it. Xlib is SDL's, already loaded: only looked up, never loaded here.
int DisplayLost(::Display*) {
    static const char kSaid[] = "morvane: the connection to the display was lost; the game ends\n";
    if (write(STDERR_FILENO, kSaid, sizeof kSaid - 1) < 0) {}  // nowhere left to say it
    _exit(1);
}

void EndWhenDisplayLost() {
    if (std::strcmp(SDL_GetCurrentVideoDriver(), "x11") != 0) return;
    void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!xlib) return;
    using Handler = int (*)(::Display*);
    using SetHandler = Handler (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(xlib, "XSetIOErrorHandler"))) set(DisplayLost);
    dlclose(xlib);  // SDL keeps it loaded
}

// When no display answers, SDL falls back on its drivers that show nothing
// (an off-screen buffer, or none at all), and the game would wait for a
// player who cannot see it. Those count as a display only when asked for.
bool ShowsNothing(const char* driver) {
    for (const char* hidden : {"offscreen", "dummy", "evdev"}) {
        if (std::strcmp(driver, hidden) != 0) continue;
        const char* asked = SDL_getenv("SDL_VIDEODRIVER");
        return !asked || std::strcmp(asked, driver) != 0;
    }
    return false;
}

std::string NoDisplayMessage() {
    const char* x = SDL_getenv("DISPLAY");
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    std::string where;
    if (x && *x) where = std::string(" at DISPLAY=") + x;
    if (wayland && *wayland) where += std::string(where.empty() ? " at " : ", ") + "WAYLAND_DISPLAY=" + wayland;
    if (where.empty()) where = " (DISPLAY and WAYLAND_DISPLAY are not set)";
    return "no display found" + where +
           ": play from a desktop session or set DISPLAY; a scripted run needs none"
           " (MORVANE_VIDEO=headless MORVANE_SCRIPT=file)";
}

void RunWindow() {
    Display d;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    auto sdlError = [] {
        return "cannot open the game window: " + std::string(SDL_GetError()) +
               " (set MORVANE_VIDEO=headless to run without a display)";
    };
    std::string error;
    LoadComfort(d.comfort);
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        error = sdlError();
    else if (ShowsNothing(SDL_GetCurrentVideoDriver()))
        error = NoDisplayMessage();
    else if (EndWhenDisplayLost(), !(d.window = OpenComfortWindow(d.comfort, d.look, d.scaler.fit)))
        error = sdlError();
    if (!error.empty()) {
        if (d.window) SDL_DestroyWindow(d.window);
        std::lock_guard<std::mutex> g(startMutex);
        startError = error;
        started = true;
        startCv.notify_all();
        SDL_Quit();
        return;
    }
    SDL_ShowCursor(SDL_DISABLE);
    // Game controllers come and go while the game runs; without the
    // subsystem there are none.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    frameEvent = SDL_RegisterEvents(1);
    {
        std::lock_guard<std::mutex> g(startMutex);
        started = true;
        startCv.notify_all();
    }
    XWait x;
    bool ownWait = FrameWakeFd() >= 0 && OpenXWait(d.window, x);
    if (Tracing()) WriteTrace(M().nowUs, ownWait ? "window waits on the X connection" : "window waits in SDL");
    if (!ownWait) frameWatcher = std::thread(WatchFrames);
    // The window's own housekeeping (its settings written once it is still)
    // runs at least every 250 ms.
    constexpr int kHousekeepingMs = 250;
    uint32_t pumpedMs = SDL_GetTicks();
    while (!stopping) {
        SDL_Event e;
        if (ownWait) {
            // With a game controller SDL reads it every millisecond, as its
            // own wait would.
            const bool pads = SDL_NumJoysticks() > 0;
            const Woken woken = WaitForX(x, pads ? 1 : kHousekeepingMs);
            // A broken connection leaves the waiting to SDL, frames woken by SDL events.
            if (woken == Woken::kBroken) {
                ownWait = false;
                frameWatcher = std::thread(WatchFrames);
            }
            // A frame alone brings no event to read; SDL's own upkeep (a
            // controller plugged in, the screen saver held off) still runs
            // at the housekeeping pace while frames keep coming.
            const uint32_t nowMs = SDL_GetTicks();
            if (woken != Woken::kFrame || pads || nowMs - pumpedMs >= uint32_t(kHousekeepingMs)) {
                pumpedMs = nowMs;
                while (SDL_PollEvent(&e)) HandleEvent(d, e);
            }
        } else if (SDL_WaitEventTimeout(&e, kHousekeepingMs)) {
            HandleEvent(d, e);
            while (SDL_PollEvent(&e)) HandleEvent(d, e);
        }
        if (d.shownSeq != M().frameSeq) Present(d);
        ComfortAfterEvents(d.comfort, d.window, d.look, d.scaler.fit);
    }
    if (frameWatcher.joinable()) frameWatcher.join();
    SaveComfort(d.comfort, d.window, true);
    CloseComfort(d.comfort);
    SDL_DestroyWindow(d.window);
    SDL_Quit();
}

}  // namespace

void OpenWindow() {
    stopping = false;
    started = false;
    startError.clear();
    windowThread = std::thread(RunWindow);
    std::unique_lock<std::mutex> g(startMutex);
    startCv.wait(g, [] { return started; });
    if (!startError.empty()) {
        g.unlock();
        windowThread.join();
        Fail(startError);
    }
}

void CloseWindow() {
    if (!windowThread.joinable()) return;
    stopping = true;
    {
        MachineLock hold;
        pthread_cond_broadcast(&M().frameCond);
    }
    WakeFrameWatcher();
    windowThread.join();
}

void ShowErrorBox(const std::string& message) {
    if (!HasMachine() || IsHeadless()) return;
    // Shown on its own, not over the game's window: the window may be
    // another program's (a child's box) or already closed (the first
    // program's). A box that cannot be shown leaves standard error and the
    // trace to tell.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Morvane", message.c_str(), nullptr);
}

}  // namespace tudo::platform
