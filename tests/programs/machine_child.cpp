// Draws a recognisable picture into the session's screen and sets colours of
// its own, then ends ("draw", "poll", "spin"), or lingers until the
// session ends ("linger"); or fails on a missing file
// ("fail"); or sets the quit flag and ends ("quit"); or asks the session
// to end and never stops, by a SIGTERM to its parent ("hang-term") or by
// setting the quit flag itself ("hang-quit").
#include <signal.h>
#include <unistd.h>

#include <string>

#include "tudo/files.h"
#include "tudo/platform/machine.h"
#include "tudo/programs.h"
#include "tudo/video.h"

namespace {

int ChildMain(int argc, char** argv) {
    std::string mode = argc > 1 ? argv[1] : "draw";
    if (mode == "fail") tudo::ReadFileBytes("data\\missing.dat");
    if (mode == "quit") {
        tudo::platform::RequestQuit(0);
        return 0;
    }
    if (mode == "hang-term" || mode == "hang-quit") {
        if (mode == "hang-term") kill(getppid(), SIGTERM);
        else tudo::platform::RequestQuit(0);
        for (;;) pause();  // never at a wait that would see the flag
    }
    tudo::SetScreenBlack();
    uint8_t* screen = tudo::ScreenMemory();
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) screen[y * 320 + x] = uint8_t((x / 20 + y / 25 * 16) & 0xFF);
    for (int i = 0; i < 256; ++i) tudo::WriteDacEntry(i, tudo::PaletteEntry{int16_t(i % 64), int16_t((i / 4) % 64), int16_t(63 - i % 64)});
    tudo::WaitRetrace(1);
    // "linger" stays on until the session ends, the way a program waiting
    // for the player does.
    while (mode == "linger") tudo::DelayTicks(100);
    return 7;
}

}  // namespace

int main(int argc, char** argv) { return tudo::RunGameProgram("machine_child", argc, argv, ChildMain); }
