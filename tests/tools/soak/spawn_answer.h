// What soak_spawner (tests/tools/soak_spawner.cpp) answers for each child
// it ran; both sides are built together, so the bytes are the struct's.
#pragma once

namespace soak {

struct SpawnAnswer {
    int status;     // exit status; -1 when it never ran or was killed
    int signal;     // the signal that ended it, 0 for none
    int hung;       // killed after its timeout
    long peakKb;    // its peak resident memory (wait4's ru_maxrss)
    double seconds;
};

}  // namespace soak
