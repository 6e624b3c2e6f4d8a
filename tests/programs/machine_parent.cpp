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
    int status = tudo::RunProgram({"machine_child", argc > 1 ? argv[1] : "draw"});
    // Nothing drawn here: whatever shows now is the child's.
    for (;;) tudo::DelayTicks(18);
    return status;
}

}  // namespace

int main(int argc, char** argv) { return tudo::RunGameProgram("machine_parent", argc, argv, ParentMain); }
