#include "tudo/platform/pointer_motion.h"

#include <algorithm>

namespace tudo::platform {

int32_t MoveAlong(int64_t& rest, int32_t at, int32_t lo, int32_t hi, int64_t motion, int64_t perPixel) {
    if (hi < lo) hi = lo;
    if (perPixel < 1) perPixel = 1;
    at = std::clamp(at, lo, hi);
    rest += motion;
    // Whole pixels toward zero, so left and right move alike.
    const int64_t step = rest / perPixel;
    rest -= step * perPixel;
    const int64_t next = int64_t(at) + step;
    if (next < lo || next > hi) {
        rest = 0;
        return next < lo ? lo : hi;
    }
    return int32_t(next);
}

void MovePointer(PointerRest& rest, const PointerGeometry& g, int dx, int dy, int32_t x1, int32_t x2, int32_t y1,
                 int32_t y2, int32_t& x, int32_t& y) {
    // dx points are dx * pixelW / windowW window pixels, and the screen's
    // 320 pixels span viewW of them.
    const int64_t perX = int64_t(std::max(1, g.windowW)) * std::max(1, g.viewW);
    const int64_t perY = int64_t(std::max(1, g.windowH)) * std::max(1, g.viewH);
    x = MoveAlong(rest.x, x, x1, x2, int64_t(dx) * std::max(1, g.pixelW) * 320, perX);
    y = MoveAlong(rest.y, y, y1, y2, int64_t(dy) * std::max(1, g.pixelH) * 200, perY);
}

}  // namespace tudo::platform
