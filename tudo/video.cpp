#include "tudo/video.h"

#include <cstring>

#include "tudo/fatal.h"
#include "tudo/files.h"
#include "tudo/picture_file.h"
#include "tudo/platform/default_palette.h"
#include "tudo/platform/machine.h"

namespace tudo {

TargetPalette targetPalette;

namespace {

using platform::M;

constexpr uint64_t kTicksPerHourNum = 1193182;       // the PIT's input clock in Hz
constexpr uint64_t kTickDivisorUs = 65536000000ull;  // 65536 counts per tick, in microseconds

uint64_t RetraceUs(uint64_t k) { return k * 1000000 / platform::kRetraceHz; }

// The first retrace start at or after `now`.
uint64_t RetraceAtOrAfter(uint64_t now) {
    uint64_t k = now * platform::kRetraceHz / 1000000;
    while (RetraceUs(k) < now) ++k;
    return RetraceUs(k);
}

uint64_t AbsoluteTicks(uint64_t nowUs) { return (M().tickBaseUs + nowUs) * kTicksPerHourNum / kTickDivisorUs; }

// Machine time at which absolute tick `t` begins.
uint64_t TickStartUs(uint64_t t) {
    uint64_t us = (t * kTickDivisorUs + kTicksPerHourNum - 1) / kTicksPerHourNum;
    return us - M().tickBaseUs;
}

// One fade step starts only when a retrace begins, and never in the retrace
// the previous step used, so each of the 64 steps takes one frame.
void WaitForRetraceStart() { platform::AdvanceTo(RetraceAtOrAfter(platform::NowUs() + 1)); }

template <typename Change>
void Fade(Change change) {
    for (int step = 0; step < 64; ++step) {
        WaitForRetraceStart();
        for (int i = 0; i < 256; ++i) {
            PaletteEntry e;
            ReadDacEntry(i, e);
            change(i, e);
            WriteDacEntry(i, e);
        }
    }
}

void CopyDacToTarget() {
    for (int i = 0; i < 256; ++i) {
        PaletteEntry e;
        ReadDacEntry(i, e);
        targetPalette.red[i] = e.red;
        targetPalette.green[i] = e.green;
        targetPalette.blue[i] = e.blue;
    }
}

}  // namespace

uint8_t* ScreenMemory() { return M().screen; }

bool InMode13h() { return M().mode13 != 0; }

void SetMode13h() {
    platform::Machine& m = M();
    if (m.mode13) return;
    m.mode13 = 1;
    ClearScreen();
    RestoreDefaultPalette();
}

void SetScreenBlack() {
    platform::Machine& m = M();
    SetMode13h();
    std::memset(m.screen, 0, sizeof m.screen);
    std::memset(m.dac, 0, sizeof m.dac);
}

void LoadPalette(const std::string& fileName) {
    std::vector<uint8_t> data = ReadMemoryImage(fileName);
    if (data.size() > sizeof targetPalette)
        Fatal(fileName + " holds " + std::to_string(data.size()) + " bytes, more than a palette's 1536");
    // Every value the file sets is a DAC component 0..63: a fade would run
    // past any other and wrap round. A palette with one is refused whole.
    TargetPalette loaded = targetPalette;
    if (!data.empty()) std::memcpy(&loaded, data.data(), data.size());
    for (size_t k = 0; k < (data.size() + 1) / 2; ++k) {
        const int16_t value = k < 256 ? loaded.red[k] : k < 512 ? loaded.green[k - 256] : loaded.blue[k - 512];
        if (value < 0 || value > 63)
            Fatal(fileName + ": value " + std::to_string(k + 1) + " is " + std::to_string(value) +
                  ", not a colour component 0..63");
    }
    targetPalette = loaded;
}

void ReadDacEntry(int index, PaletteEntry& entry) {
    const uint8_t* c = &M().dac[(index & 0xFF) * 3];
    entry.red = c[0];
    entry.green = c[1];
    entry.blue = c[2];
}

void WriteDacEntry(int index, const PaletteEntry& entry) {
    // The DAC keeps six bits of each component.
    uint8_t* c = &M().dac[(index & 0xFF) * 3];
    c[0] = uint8_t(entry.red & 63);
    c[1] = uint8_t(entry.green & 63);
    c[2] = uint8_t(entry.blue & 63);
}

void FadeIn() {
    Fade([](int i, PaletteEntry& e) {
        if (e.red < targetPalette.red[i]) ++e.red;
        if (e.green < targetPalette.green[i]) ++e.green;
        if (e.blue < targetPalette.blue[i]) ++e.blue;
    });
}

void FadeToBlack() {
    CopyDacToTarget();
    Fade([](int, PaletteEntry& e) {
        if (e.red > 0) --e.red;
        if (e.green > 0) --e.green;
        if (e.blue > 0) --e.blue;
    });
}

void FadeToWhite() {
    CopyDacToTarget();
    Fade([](int, PaletteEntry& e) {
        if (e.red < 63) ++e.red;
        if (e.green < 63) ++e.green;
        if (e.blue < 63) ++e.blue;
    });
}

void WaitRetrace(uint16_t n) {
    if (n == 0) return;
    // Polls that find a retrace in progress return at once, but not in the
    // retrace the previous WaitRetrace returned in when the clock is still
    // at its start: nothing polled the input or waited since, so this is the
    // next step of an animation (a window growing), and each step takes a
    // frame. Any poll moves the clock on, so a loop that polls and then
    // waits still waits for the next retrace only.
    platform::Machine& m = M();
    uint64_t now = platform::NowUs();
    bool spent = m.retraceWaited && m.retraceWaitedUs == now;
    platform::AdvanceTo(RetraceAtOrAfter(spent ? now + 1 : now));
    m.retraceWaited = 1;
    m.retraceWaitedUs = platform::NowUs();
}

void WaitNextRetrace() { WaitForRetraceStart(); }

void DelayTicks(uint16_t n) {
    uint64_t start = AbsoluteTicks(platform::NowUs()) & 0xFFFF;
    for (;;) {
        uint64_t next = AbsoluteTicks(platform::NowUs()) + 1;
        platform::AdvanceTo(TickStartUs(next));
        uint64_t now = next & 0xFFFF;
        if (now < start || now - start > n) return;
    }
}

uint16_t BiosTicks() {
    platform::PollStep();
    return uint16_t(AbsoluteTicks(platform::NowUs()) & 0xFFFF);
}

void SleepMs(uint32_t ms) { platform::AdvanceTo(platform::NowUs() + uint64_t(ms) * 1000); }

void RestoreDefaultPalette() { platform::DefaultPalette(M().dac); }

void ClearScreen() { std::memset(M().screen, 0, sizeof M().screen); }

}  // namespace tudo
