/*
 * Writes colour bytes into screen memory through one clipped fill; an outline is four such fills,
 * each one pixel thick.
 */
#include "roam/screen_rects.h"

#include "tudo/video.h"

namespace roam {

void FillScreenRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour) {
    uint8_t* screen = tudo::ScreenMemory();
    // Reversed corners draw nothing, and int counters let the loops end even at a corner of 32767.
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            if (x >= 0 && x < tudo::kScreenWidth && y >= 0 && y < tudo::kScreenHeight)
                screen[y * tudo::kScreenWidth + x] = colour;
}

void OutlineScreenRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour) {
    FillScreenRect(x1, y1, x2, y1, colour);
    FillScreenRect(x1, y2, x2, y2, colour);
    FillScreenRect(x1, y1, x1, y2, colour);
    FillScreenRect(x2, y1, x2, y2, colour);
}

}  // namespace roam
