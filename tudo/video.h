// The mode-13h screen, the colour table (DAC), the fades and the two waits.
#pragma once
#include <cstdint>
#include <string>

namespace tudo {

constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 200;

// The screen memory: pixel (x, y) is byte y * 320 + x. Writing it changes
// what the window shows at the program's next wait.
uint8_t* ScreenMemory();

struct PaletteEntry {
    int16_t red = 0, green = 0, blue = 0;
};

// The colours fades return to: red[0..255], green[0..255], blue[0..255].
struct TargetPalette {
    int16_t red[256];
    int16_t green[256];
    int16_t blue[256];
};
extern TargetPalette targetPalette;

void SetScreenBlack();
// Switches to mode 13h only when the display is not in it; setting the mode
// clears the screen and loads the default colours.
void SetMode13h();
void LoadPalette(const std::string& fileName);
void ReadDacEntry(int index, PaletteEntry& entry);
void WriteDacEntry(int index, const PaletteEntry& entry);
void FadeIn();
void FadeToBlack();
void FadeToWhite();
void WaitRetrace(uint16_t n);
void DelayTicks(uint16_t n);

// Waits until the next vertical retrace begins (never returns inside the
// retrace it was called in); what a game does with vsync before a frame.
void WaitNextRetrace();

// The BIOS clock: 18.2065 ticks a second, low 16 bits.
uint16_t BiosTicks();

// Sleeps (in machine time) for a number of milliseconds.
void SleepMs(uint32_t ms);

// Restores the colour table of a fresh mode-13h screen.
void RestoreDefaultPalette();
void ClearScreen();

// Whether the display is in mode 13h (false before the first SetScreenBlack
// of a session).
bool InMode13h();

}  // namespace tudo
