// The cost of showing one frame in the window: the CPU time of the
// program's threads other than its main one (the window's) while frames are
// published at the retrace, less what they use while nothing changes.
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "benchmarks/bench_common.h"
#include "benchmarks/bench_programs.h"
#include "tudo/programs.h"
#include "tudo/video.h"

namespace bench {
namespace {

double CpuSeconds(clockid_t clock) {
    timespec t;
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The whole process's CPU time less the main thread's (this one's). The
// process's keeps what a thread used after it has ended, where a sum over
// the threads there are now would lose all of it: the sound card's thread
// ends during the first runs.
double OtherThreadsCpuSeconds() {
    const double self = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    return CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - self;
}

// `present [FRAMES RUNS]`: 70 frames (a second) 5 times unless given.
int Present(int argc, char** argv) {
    const int kFrames = argc > 2 ? std::atoi(argv[2]) : 70;
    const int kRuns = argc > 3 ? std::atoi(argv[3]) : 5;
    if (kFrames < 1 || kRuns < 1) Die("present: FRAMES and RUNS must be positive");
    if (syscall(SYS_gettid) != getpid()) Die("present: runs on the program's main thread only");
    tudo::SetMode13h();
    uint8_t* screen = tudo::ScreenMemory();
    // The window's first frames (its mapping, the first exposure) are not
    // counted: half a second of frames first.
    for (int f = 0; f < 35; ++f) {
        screen[f] = uint8_t(f);
        tudo::WaitRetrace(1);
    }
    // The sound card plays silence for two seconds after it opens, then
    // closes its device and ends its thread. The runs start after that:
    // that work, in a run's idle second, would be taken off its frames.
    SleepMs(2500);
    std::vector<double> perFrameMs;
    for (int r = 0; r < kRuns; ++r) {
        // A second with nothing published: what the threads cost anyway.
        double idle0 = OtherThreadsCpuSeconds();
        int64_t t0 = NowNs();
        SleepMs(1000);
        double idle = (OtherThreadsCpuSeconds() - idle0) / (double(NowNs() - t0) / 1e9);
        double busy0 = OtherThreadsCpuSeconds();
        int64_t t1 = NowNs();
        for (int f = 0; f < kFrames; ++f) {
            for (int i = 0; i < 64000; ++i) screen[i] = uint8_t(i + f * 7 + (i / 320));
            tudo::WaitRetrace(1);
        }
        double wall = double(NowNs() - t1) / 1e9;
        double busy = OtherThreadsCpuSeconds() - busy0 - idle * wall;
        perFrameMs.push_back(busy / kFrames * 1e3);
    }
    for (double ms : perFrameMs) std::printf("present %.3f\n", ms);
    return 0;
}

}  // namespace

int PresentMain(int argc, char** argv) { return tudo::RunGameProgram("bench", argc, argv, Present); }

}  // namespace bench
