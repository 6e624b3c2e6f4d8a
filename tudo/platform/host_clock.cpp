/*
 * Reads the host's realtime clock, which can step backwards when the time is set.
 */
#include "tudo/platform/host_clock.h"

#include <ctime>

namespace tudo::platform {

WallClock HostWallClock() {
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    return WallClock{int64_t(ts.tv_sec), ts.tv_nsec};
}

}  // namespace tudo::platform
