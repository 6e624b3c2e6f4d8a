// The waits and input tests shared by every widget; the launcher's copy of
// them differs as menu::state.launcherWidgets says.
#pragma once
#include <cstdint>

namespace menu {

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
