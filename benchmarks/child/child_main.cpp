// Started as a child of the bench, it writes the CLOCK_MONOTONIC time its
// main was reached and the number of shared objects loaded by then, and
// ends. It is linked with the same libraries as the game's programs, so the
// dynamic loader does the same work before main as for them.
#include <link.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>

#include "tudo/programs.h"

namespace {

int CountObject(dl_phdr_info*, size_t, void* count) {
    ++*static_cast<int*>(count);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    int objects = 0;
    dl_iterate_phdr(CountObject, &objects);
    std::printf("%lld %d\n", (long long)now.tv_sec * 1000000000ll + now.tv_nsec, objects - 1);
    std::fflush(stdout);
    // Never called: keeps the game's library linked in as the programs have it.
    if (argc < 0) return tudo::RunGameProgram("bench_child", argc, argv, nullptr);
    return 0;
}
