// The game's end of a script driver (MORVANE_DRIVER=DIR): a test tool that
// plays a session and reacts to it. DIR holds two FIFOs the driver made:
// DIR/ask, on which the game writes "ask T" (T the machine time in ms) when
// it reaches an "ask" line of its script, and DIR/answer, from which it
// then reads one line "go" before it reloads the script and goes on.
#pragma once
#include <cstdint>

namespace tudo::platform {

// Whether MORVANE_DRIVER names a driver.
bool DriverPresent();
// Tells the driver the session stands at machine time `ms` and waits for
// its "go". A driver that went away, or an answer that is not "go", is a
// failure, never a wait.
void AskDriver(uint64_t ms);

}  // namespace tudo::platform
