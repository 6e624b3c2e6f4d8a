#include "tudo/platform/trace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

namespace tudo::platform {

bool Tracing() {
    const char* name = std::getenv("MORVANE_TRACE");
    return name && *name;
}

void WriteTrace(uint64_t machineUs, const std::string& event) {
    const char* name = std::getenv("MORVANE_TRACE");
    if (!name || !*name) return;
    std::string line = std::to_string(machineUs / 1000) + " " + event + "\n";
    // One write per line in append mode, so the lines of parent and child
    // never mix.
    int fd = open(name, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return;
    ssize_t ignored = write(fd, line.data(), line.size());
    (void)ignored;
    close(fd);
}

}  // namespace tudo::platform
