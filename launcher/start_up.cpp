#include "launcher/start_up.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "menu/formats/options.h"
#include "menu/sound_options.h"
#include "tudo/files.h"
#include "tudo/keyboard.h"
#include "tudo/sound.h"
#include "tudo/video.h"

namespace launcher {
namespace {

// The DOS machine had 640 K of conventional memory; the host's free memory
// stands in for it, never more.
constexpr int64_t kConventionalMemory = 655360;
constexpr int32_t kNeededK = 540;

int64_t HostAvailableMemory() {
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    int64_t kilobytes;
    std::string unit;
    while (meminfo >> key >> kilobytes >> unit)
        if (key == "MemAvailable:") return kilobytes * 1024;
    long pages = sysconf(_SC_AVPHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
    return pages > 0 && pageSize > 0 ? int64_t(pages) * pageSize : 0;
}

// stat only looks: the file is never created.
int64_t SizeOfMainExe() {
    struct stat st;
    if (stat(tudo::HostPath("main.exe").c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
    return st.st_size;
}

}  // namespace

int32_t ConventionalMemoryK() {
    int64_t free = HostAvailableMemory();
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
