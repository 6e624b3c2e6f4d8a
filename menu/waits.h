// The waits and input tests shared by every widget, and the switch between
// the widgets of `roam` and `fight` and the launcher's copy of them.
#pragma once
#include <cstdint>

namespace menu {

// The launcher sets this at its start: its widgets leave the music alone
// (the title plays its own) and its WaitConfirm skips the clock tick.
extern bool launcherWidgets;

// -1 while Delete, Enter, Escape or a mouse button is held, else 0.
int16_t AnyConfirm();
// Waits for a confirmation, then until everything is released.
void WaitConfirm();
// Waits until Delete, Enter, Escape and every mouse button are released.
void WaitRelease();
// Waits until no arrow key is held.
void WaitNoArrow();
// 1 left, 2 right, 3 both, 0 none.
int16_t MouseButtons();

// The sound of every confirmation and cancellation.
void Beep();

}  // namespace menu
