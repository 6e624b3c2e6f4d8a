#include "tudo/platform/window.h"

namespace tudo::platform {

Viewport ViewportFor(int windowWidth, int windowHeight) {
    // A VGA monitor shows 320x200 at 4:3: pixels 1.2 times as tall as wide.
    int w = windowWidth, h = windowWidth * 3 / 4;
    if (h > windowHeight) {
        h = windowHeight;
        w = windowHeight * 4 / 3;
    }
    if (w < 1) w = 1;
    if (h < 1) h = 1;
    return Viewport{(windowWidth - w) / 2, (windowHeight - h) / 2, w, h};
}

void WindowToScreen(const Viewport& view, int wx, int wy, int& sx, int& sy) {
    sx = (wx - view.x) * 320 / view.w;
    sy = (wy - view.y) * 200 / view.h;
    if (wx < view.x) sx = 0;
    if (wy < view.y) sy = 0;
    if (sx > 319) sx = 319;
    if (sy > 199) sy = 199;
}

}  // namespace tudo::platform
