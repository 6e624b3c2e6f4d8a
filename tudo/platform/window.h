// The session's window: owned by the program that made the machine, it shows
// the published frame of whichever program is running and feeds the real
// keyboard and mouse into the machine.
#pragma once

#include <cstdint>
#include <vector>

#include "tudo/platform/window_geometry.h"

namespace tudo::platform {

void OpenWindow();
void CloseWindow();

// One window row or column: the screen rows (columns) it mixes and the
// weight of the second, out of 128.
struct ScaleTap {
    int first, second, weight;
};

// The row and column maps of one window size, made once per size.
struct FrameScaler {
    int width = 0, height = 0;
    Look look = Look::kSmooth;
    Fit fit{};  // set before PrepareScaler; whole blocks are always sharp
    Viewport view{0, 0, 0, 0};
    std::vector<ScaleTap> columns, rows;  // one per viewport column and row
    // With no column mixed: how many window columns each screen column fills.
    bool columnsMixed = false;
    std::vector<int> columnRepeats;
    std::vector<uint32_t> lines;          // two screen rows, palette looked up and widened
    // The processor's 32-byte vectors draw the rows where it has them; a
    // test turns them off to see the 16-byte ones give the same pixels.
    bool wideVectors = false;
};
void PrepareScaler(FrameScaler& scaler, int windowWidth, int windowHeight, Look look);
// Draws the 320x200 indexes in the 6-bit palette `dac` into the window's
// 32-bit pixels (xRGB, `pitch` pixels a row), black around the viewport.
void ScaleFrame(FrameScaler& scaler, const uint8_t* screen, const uint8_t* dac, uint32_t* pixels, int pitch);
// A run of window rows, [top, top + count).
struct RowBand {
    int top, count;
};
// As ScaleFrame, but only the viewport's rows that show a screen row marked
// in `changed`; every row when `changed` is null. Lists the runs of window
// rows drawn, top to bottom.
void ScaleRows(FrameScaler& scaler, const uint8_t* screen, const uint8_t* dac, const bool* changed,
               uint32_t* pixels, int pitch, std::vector<RowBand>& bands);

// What the window's pixels show, so that a frame already there is not drawn
// or sent again. A window that was exposed or resized shows nothing known.
struct ShownFrame {
    uint8_t screen[64000] = {};
    uint8_t dac[768] = {};
    bool known = false;
};
bool IsShown(const ShownFrame& shown, const uint8_t* screen, const uint8_t* dac);
void RecordShown(ShownFrame& shown, const uint8_t* screen, const uint8_t* dac);
// Takes a published frame into `shown` row by row, marking in `changed` the
// screen rows that differ from those it held (every row when the palette
// differs or nothing is known), and returns how many.
int TakeFrame(ShownFrame& shown, const uint8_t* screen, const uint8_t* dac, bool changed[200]);

}  // namespace tudo::platform
