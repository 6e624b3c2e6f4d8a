// For the tests only: the switches they set in this process's machine.
#pragma once
#include <cstdint>

namespace tudo::platform {

// Throws away this process's machine and starts a fresh headless one at the
// next use. A test's machine never has the window or the sound card open,
// so there is nothing to close.
void ResetMachineForTest();
// Sets the BIOS clock to `ticks` at the current machine time.
void SetTicksForTest(uint16_t ticks);

}  // namespace tudo::platform
