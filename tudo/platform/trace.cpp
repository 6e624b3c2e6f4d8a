#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "tudo/platform/machine.h"
#include "tudo/programs.h"

namespace tudo {

void Trace(const std::string& event) {
    const char* name = std::getenv("MORVANE_TRACE");
    if (!name || !*name) return;
    std::string line = std::to_string(platform::NowUs() / 1000) + " " + event + "\n";
    // One write per line in append mode, so the lines of parent and child
    // never mix.
    int fd = open(name, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return;
    ssize_t ignored = write(fd, line.data(), line.size());
    (void)ignored;
    close(fd);
}

}  // namespace tudo
