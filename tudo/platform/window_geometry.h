// Where the screen sits in the window and how it is drawn there: what the
// scaler, the mouse and the window's own settings share.
#pragma once

namespace tudo::platform {

struct Viewport {
    int x, y, w, h;
};
// How the picture fills the window: at 4:3, as a VGA monitor showed it, or
// at 16:10 with square pixels (wide); with integer scaling each screen pixel
// is a whole block of window pixels, the largest that fits.
struct Fit {
    bool wide = false;
    bool integer = false;
};
// Where the 320x200 screen sits in a window of the given size: the largest
// rectangle of the fit's shape, centred. Drawing and mouse mapping both use it.
Viewport ViewportFor(int windowWidth, int windowHeight, Fit fit = {});
// The screen pixel under a window position.
void WindowToScreen(const Viewport& view, int wx, int wy, int& sx, int& sy);

// How the screen is stretched into the viewport. Smooth: an integer upscale,
// then one linear scale to 4:3, so no row is drawn thicker than its
// neighbours. Sharp: each window row and column shows one screen pixel,
// rows repeated in a fixed pattern.
enum class Look { kSmooth, kSharp };

}  // namespace tudo::platform
