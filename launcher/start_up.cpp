#include "launcher/start_up.h"

#include <cstdio>
#include <string>

#include "menu/formats/options.h"
#include "menu/sound_options.h"
#include "tudo/files.h"
#include "tudo/keyboard.h"
#include "tudo/memory.h"
#include "tudo/sound.h"
#include "tudo/video.h"

namespace launcher {
namespace {

// The DOS machine had 640 K of conventional memory; the host's free memory
// stands in for it, never more.
constexpr int64_t kConventionalMemory = 655360;
constexpr int32_t kNeededK = 540;

// Looking only: the file is never created.
int64_t SizeOfMainExe() {
    int64_t length = tudo::FileLength("main.exe");
    return length < 0 ? 0 : length;
}

}  // namespace

int32_t ConventionalMemoryK() {
    int64_t free = tudo::FreeHostMemory();
    if (free > kConventionalMemory) free = kConventionalMemory;
    return int32_t((free + SizeOfMainExe()) / 1014 - 1);
}

bool CheckFreeMemory() {
    std::fputs("\nMorvane version 0.3\n\n\n", stdout);
    bool portuguese = menu::ReadLanguage() != 0;
    // The text screen of this machine speaks UTF-8, not code page 437.
    std::fputs(portuguese ? "Mem\xC3\xB3ria convencional livre =" : "Free conventional memory =", stdout);
    int32_t k = ConventionalMemoryK();
    std::printf(" %dK.\n\n", int(k));
    if (k < kNeededK) {
        std::fputs(portuguese ? "Mem\xC3\xB3ria convencional insuficiente!\n\n" : "Not enough conventional memory!\n\n",
                   stdout);
        std::fflush(stdout);
        return false;
    }
    std::fflush(stdout);
    return true;
}

void SetUpScreen() {
    // A key ends the pause early but stays in the buffer, as it did.
    for (int waited = 0; waited < 1000 && !tudo::KeyPressed(); waited += 10) tudo::SleepMs(10);
    tudo::FadeToBlack();
    tudo::ClearScreen();
    tudo::RestoreDefaultPalette();
    // The credits' pictures bring their own colours; until then the screen
    // keeps the default ones, not a black table.
    tudo::SetMode13h();
    tudo::InitSound();
    tudo::MouseReset();
    menu::ApplySoundOptions();
}

}  // namespace launcher
