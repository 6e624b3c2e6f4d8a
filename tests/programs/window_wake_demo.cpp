// A window that stays still until a key comes: red until the first key,
// then green, with nothing drawn meanwhile and nothing pressed after, and
// Escape ends it. The window's test sees each key arrive while no frame is
// published, and the green frame shown while no input arrives.
#include <string>

#include "tudo/keyboard.h"
#include "tudo/programs.h"
#include "tudo/video.h"

namespace {

void Fill(int index, int16_t red, int16_t green) {
    tudo::WriteDacEntry(index, tudo::PaletteEntry{red, green, 0});
    uint8_t* screen = tudo::ScreenMemory();
    for (int i = 0; i < 64000; ++i) screen[i] = uint8_t(index);
    tudo::WaitRetrace(1);
}

// Retraces with the screen unchanged, so that none publishes a frame.
uint16_t NextKey() {
    while (!tudo::KeyPressed()) tudo::WaitRetrace(1);
    return tudo::ReadTypedKey();
}

int DemoMain(int, char**) {
    tudo::SetMode13h();
    Fill(1, 63, 0);
    tudo::Trace("wake_demo red");
    tudo::Trace("wake_demo key " + std::to_string(NextKey() >> 8));
    Fill(2, 0, 63);
    tudo::Trace("wake_demo green");
    while ((NextKey() >> 8) != tudo::kKeyEsc) {}
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return tudo::RunGameProgram("wake_demo", argc, argv, DemoMain); }
