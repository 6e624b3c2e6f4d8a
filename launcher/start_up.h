// The launcher's first steps: the banner, the memory check and the screen.
#pragma once
#include <cstdint>

namespace launcher {

// The figure the launcher prints and checks, in K: (free + size of main.exe)
// / 1014 - 1.
int32_t ConventionalMemoryK();
// Prints the banner and the memory figure; false (after saying so) when
// there is too little to run.
bool CheckFreeMemory();
// The one-second pause, the fade and the sound and mouse set-up.
void SetUpScreen();

}  // namespace launcher
