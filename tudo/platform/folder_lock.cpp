#include "tudo/platform/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

namespace tudo::platform {

bool LockGameFolder(std::string& where) {
    // The folder itself is locked, not a file in it: nothing is left behind,
    // and a read-only folder locks as well. The descriptor is inherited by
    // every program the session starts (no close-on-exec), so the folder
    // stays locked until the last of them has ended, even when the first
    // dies before them.
    int fd = open(".", O_RDONLY | O_DIRECTORY);
    if (fd < 0) return true;
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    const bool held = errno == EWOULDBLOCK;
    close(fd);
    if (!held) return true;
    char path[PATH_MAX];
    where = getcwd(path, sizeof path) ? path : ".";
    return false;
}

}  // namespace tudo::platform
