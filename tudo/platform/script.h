// The input script of a test or a recorded session (MORVANE_SCRIPT).
#pragma once
#include <cstdint>

namespace tudo::platform {

// Reads the script named by MORVANE_SCRIPT, if any (Fatal on a bad line).
void LoadScript();
// Applies every event due at or before `targetUs`, in order, setting the
// machine time to each event's time as it is applied.
void ApplyScriptUntil(uint64_t targetUs);
uint64_t LastScriptEventUs();

}  // namespace tudo::platform
