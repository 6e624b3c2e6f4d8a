// The session's window: owned by the program that made the machine, it shows
// the published frame of whichever program is running and feeds the real
// keyboard and mouse into the machine.
#pragma once

namespace tudo::platform {

void OpenWindow();
void CloseWindow();

struct Viewport {
    int x, y, w, h;
};
// Where the 320x200 screen sits in a window of the given size: the largest
// 4:3 rectangle, centred. Drawing and mouse mapping both use it.
Viewport ViewportFor(int windowWidth, int windowHeight);
// The screen pixel under a window position.
void WindowToScreen(const Viewport& view, int wx, int wy, int& sx, int& sy);

}  // namespace tudo::platform
