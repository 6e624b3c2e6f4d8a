#include "tudo/platform/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace tudo::platform {
namespace {

// Names the lock's descriptor to the programs the session starts.
constexpr const char* kLockVariable = "MORVANE_FOLDER_LOCK";

bool SameFolder(int fd, const struct stat& folder) {
    struct stat st;
    return fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_dev == folder.st_dev && st.st_ino == folder.st_ino;
}

// A program the session started holds the session's descriptor of this
// very folder. A variable copied by hand names no open descriptor, or one
// of something else.
bool InheritedLock(const struct stat& folder) {
    const char* text = std::getenv(kLockVariable);
    if (!text || !*text) return false;
    char* end = nullptr;
    const long fd = std::strtol(text, &end, 10);
    return *end == 0 && fd >= 0 && fd <= INT_MAX && SameFolder(int(fd), folder);
}

}  // namespace

bool GameFolderLockInherited() {
    struct stat folder;
    return stat(".", &folder) == 0 && InheritedLock(folder);
}

bool LockGameFolder(std::string& where) {
    struct stat folder;
    if (stat(".", &folder) != 0) return true;
    if (InheritedLock(folder)) return true;
    // The folder itself is locked, not a file in it: nothing is left behind,
    // and a read-only folder locks as well. The descriptor is inherited by
    // every program the session starts (no close-on-exec), so the folder
    // stays locked until the last of them has ended, even when the first
    // dies before them.
    int fd = open(".", O_RDONLY | O_DIRECTORY);
    if (fd < 0) return true;
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
        setenv(kLockVariable, std::to_string(fd).c_str(), 1);
        return true;
    }
    const bool held = errno == EWOULDBLOCK;
    close(fd);
    if (!held) return true;
    char path[PATH_MAX];
    where = getcwd(path, sizeof path) ? path : ".";
    return false;
}

}  // namespace tudo::platform
