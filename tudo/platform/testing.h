// For the tests only: the switches they set in this process's machine.
#pragma once
#include <cstdint>

namespace tudo::platform {

// Throws away this process's machine and starts a fresh headless one at the
// next use, or one in window mode (paced by real time, input taken at the
// polls) without a window. A test's machine never has the window or the
// sound card open, so there is nothing to close.
void ResetMachineForTest(bool windowMode = false);
// Sets the BIOS clock to `ticks` at the current machine time.
void SetTicksForTest(uint16_t ticks);

}  // namespace tudo::platform
