#include "tudo/platform/host_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tudo::platform {

HostRead ReadHostFile(const std::string& path, int64_t limit, std::vector<uint8_t>& bytes, int64_t& size,
                      std::string& why) {
    bytes.clear();
    size = -1;
    // Non-blocking, so that opening a FIFO returns at once; it is refused
    // below without a read.
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        why = std::strerror(errno);
        return HostRead::Missing;
    }
    struct stat st;
    if (fstat(fd, &st) != 0) {
        why = std::strerror(errno);
        close(fd);
        return HostRead::Failed;
    }
    if (!S_ISREG(st.st_mode)) {
        close(fd);
        return S_ISDIR(st.st_mode) ? HostRead::Folder : HostRead::NotPlainFile;
    }
    size = int64_t(st.st_size);
    if (size > limit) {
        close(fd);
        return HostRead::TooLarge;
    }
    // One byte of room past the length the file has now: a single read
    // that comes back short of it has read the file whole, one that fills
    // it shows a file that grew, which is read on to its end or the bound.
    bytes.resize(size_t(size) + 1);
    size_t done = 0;
    for (;;) {
        if (done == bytes.size()) {
            // One byte of room past the bound shows a file that grew past it.
            if (int64_t(done) > limit) break;
            bytes.resize(std::min<size_t>(size_t(limit) + 1, bytes.size() * 2));
        }
        ssize_t n = read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = std::strerror(errno);
            close(fd);
            bytes.clear();
            return HostRead::Failed;
        }
        if (n == 0) break;
        done += size_t(n);
        if (done == size_t(size) && done < bytes.size()) break;
    }
    close(fd);
    bytes.resize(done);
    if (int64_t(done) > limit) {
        bytes.clear();
        size = -1;
        return HostRead::TooLarge;
    }
    return HostRead::Done;
}

}  // namespace tudo::platform
