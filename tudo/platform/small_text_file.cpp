#include "tudo/platform/small_text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tudo::platform {

std::string ReadSmallTextFile(const std::string& path) {
    constexpr size_t kLimit = 65536;
    std::string text;
    // Not blocking: the open of a FIFO with no writer would wait for one.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return text;
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        char buffer[4096];
        ssize_t got;
        while (text.size() < kLimit && (got = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, size_t(got));
    }
    close(fd);
    return text;
}

}  // namespace tudo::platform
