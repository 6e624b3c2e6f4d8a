#pragma once
#include <cstdint>

namespace tudo::platform {

// The host's calendar clock, for seeds that differ from run to run.
struct WallClock {
    int64_t seconds = 0;
    long nanoseconds = 0;
};
WallClock HostWallClock();

}  // namespace tudo::platform
