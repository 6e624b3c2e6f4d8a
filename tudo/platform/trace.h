// The trace of a session (MORVANE_TRACE): one line per event, stamped with
// the machine time in milliseconds, shared by every program of the session.
#pragma once
#include <cstdint>
#include <string>

namespace tudo::platform {

// Whether MORVANE_TRACE names a trace file; callers look before they read
// the clock, which makes the machine.
bool Tracing();
// Appends "MS EVENT" to the trace file when MORVANE_TRACE names one; a
// trace that cannot be written is let go.
void WriteTrace(uint64_t machineUs, const std::string& event);

}  // namespace tudo::platform
