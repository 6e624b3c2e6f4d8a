// The pointer moved by the hand, as a DOS mouse moved it: by the motion's
// counts, not to the place of the system pointer. One window pixel of
// motion moves the drawn pointer one window pixel across, within the range
// the game set, so it reaches every edge and turns back at once.
#pragma once
#include <cstdint>

namespace tudo::platform {

// What a motion left over short of a whole screen pixel, per axis.
struct PointerRest {
    int64_t x = 0, y = 0;
};

// The pointer at `at`, confined to lo..hi, moved by `motion` / `perPixel`
// screen pixels plus what `rest` held; a motion pushed past an edge is let go.
int32_t MoveAlong(int64_t& rest, int32_t at, int32_t lo, int32_t hi, int64_t motion, int64_t perPixel);

// A motion of (dx, dy) window points over a window of windowW x windowH
// points drawn on pixelW x pixelH pixels, whose screen is viewW x viewH
// pixels: the pointer at (x, y) within x1..x2, y1..y2 moves.
struct PointerGeometry {
    int windowW, windowH, pixelW, pixelH, viewW, viewH;
};
void MovePointer(PointerRest& rest, const PointerGeometry& g, int dx, int dy, int32_t x1, int32_t x2, int32_t y1,
                 int32_t y2, int32_t& x, int32_t& y);

}  // namespace tudo::platform
