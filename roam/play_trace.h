// Exploration's lines in the session's trace, for a tool that plays the
// game and reacts to it (the script driver of the tests):
//   roam at MAP X Y FACING   the party stands still and roam waits for input
//                            (written once, again after a dialog or a step)
//   roam message N           message N of the catalogue opens
//   roam chest N             chest N is opened
#pragma once
#include <cstdint>

namespace roam {

// Called by every loop turn that reads no direction.
void TraceStandingStill();
// After a dialog the next standing turn is written again, even on the same cell.
void ForgetStanding();
void TraceMessage(int16_t message);
void TraceChest(int16_t chest);

}  // namespace roam
