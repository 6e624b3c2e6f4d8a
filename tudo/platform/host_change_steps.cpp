/*
 * Flushes a folder through a short-lived descriptor, and counts finished file steps within this
 * one process.
 */
#include "tudo/platform/host_change_steps.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

namespace tudo::platform {

void SyncHostFolder(const std::string& path) {
    int fd = open(path.empty() ? "." : path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

void FileStepDone() {
    static long done = 0;
    static const long killAt = [] {
        const char* k = std::getenv("MORVANE_KILL_AT_STEP");
        return k && *k ? std::strtol(k, nullptr, 10) : 0L;
    }();
    // Unset or non-numeric text gives 0, which the count, already 1 at the first call, never
    // equals.
    if (++done == killAt) kill(getpid(), SIGKILL);
}

}  // namespace tudo::platform
