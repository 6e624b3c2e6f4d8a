// A session's first program for the machine tests: it draws a frame of its
// own, runs machine_child (which draws into the shared screen), then waits
// with the child's picture on screen until the script stops the session.
#include <string>

#include "tudo/keyboard.h"
#include "tudo/programs.h"
#include "tudo/video.h"

namespace {

int ParentMain(int argc, char** argv) {
    tudo::SetScreenBlack();
    for (int x = 0; x < 320; ++x) tudo::ScreenMemory()[x] = 15;
    tudo::WaitRetrace(1);
    std::string mode = argc > 1 ? argv[1] : "draw";
    int status = tudo::RunProgram({"machine_child", mode});
    // Nothing drawn here: whatever shows now is the child's. "poll" waits for
    // Esc the way the game's menus do; "spin" polls with no wait at all.
    tudo::InstallKeyboard();
    tudo::MouseReset();
    int16_t x = 0, y = 0, buttons = 0;
    if (mode == "spin")
        while (tudo::KeyState(tudo::kKeyEsc) == 0) {
        }
    for (;;) {
        if (tudo::KeyState(tudo::kKeyEsc)) break;
        tudo::MouseRead(x, y, buttons);
        if (mode == "poll" || mode == "spin") tudo::WaitRetrace(1);
        else tudo::DelayTicks(18);
    }
    tudo::RemoveKeyboard();
    return status;
}

}  // namespace

int main(int argc, char** argv) { return tudo::RunGameProgram("machine_parent", argc, argv, ParentMain); }
