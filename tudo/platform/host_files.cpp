#include "tudo/platform/host_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace tudo::platform {
namespace {

std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash);
}

std::string JoinPath(const std::string& dir, const std::string& name) {
    return dir.empty() ? name : dir + "/" + name;
}

bool Failed(std::string& why, int err) {
    why = std::strerror(err);
    return false;
}

}  // namespace

bool ListHostFolder(const std::string& path, std::vector<std::string>& names, std::string& why) {
    names.clear();
    DIR* d = opendir(path.empty() ? "." : path.c_str());
    if (!d) return Failed(why, errno);
    while (dirent* e = readdir(d)) {
        std::string name = e->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    closedir(d);
    return true;
}

HostStat StatHostPath(const std::string& path) {
    struct stat st;
    HostStat facts;
    if (stat(path.c_str(), &st) != 0) return facts;
    facts.exists = true;
    facts.plainFile = S_ISREG(st.st_mode);
    facts.size = int64_t(st.st_size);
    return facts;
}

bool ReplaceHostFile(const std::string& path, const uint8_t* bytes, size_t size, std::string& why) {
    std::string temp = JoinPath(FolderOf(path), ".tmp-" + std::to_string(getpid()) + "-" +
                                                    path.substr(path.rfind('/') + 1));
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return Failed(why, errno);
    size_t done = 0;
    while (done < size) {
        ssize_t n = write(fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            int err = errno;
            close(fd);
            unlink(temp.c_str());
            return Failed(why, err);
        }
        done += static_cast<size_t>(n);
    }
    if (fsync(fd) != 0 || close(fd) != 0) {
        int err = errno;
        unlink(temp.c_str());
        return Failed(why, err);
    }
    if (rename(temp.c_str(), path.c_str()) != 0) {
        int err = errno;
        unlink(temp.c_str());
        return Failed(why, err);
    }
    return true;
}

bool MakeHostFolder(const std::string& path, std::string& why) {
    if (mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) return Failed(why, errno);
    return true;
}

void DeleteHostFile(const std::string& path) { unlink(path.c_str()); }

bool RenameHostFile(const std::string& from, const std::string& to, std::string& why) {
    if (rename(from.c_str(), to.c_str()) != 0) return Failed(why, errno);
    return true;
}

}  // namespace tudo::platform
