#include "tudo/platform/host_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>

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

namespace {

// The kept listings, by folder path as the callers spell it.
std::map<std::string, std::vector<std::string>>& KeptListings() {
    static std::map<std::string, std::vector<std::string>> kept;
    return kept;
}

// A change to the entry `path`: its folder's listing goes, and so do those
// of the folders inside it when it is a folder that was renamed away.
void Changed(const std::string& path) {
    auto& kept = KeptListings();
    kept.erase(FolderOf(path));
    const std::string inside = path + "/";
    for (auto at = kept.lower_bound(path); at != kept.end() && at->first.compare(0, path.size(), path) == 0;)
        at = at->first == path || at->first.compare(0, inside.size(), inside) == 0 ? kept.erase(at) : std::next(at);
}

}  // namespace

const std::vector<std::string>* KnownFolderNames(const std::string& path, bool fresh, bool& listed) {
    auto& kept = KeptListings();
    // Every lookup starts in the working folder: a program that moved to
    // another one (the tests do, for each game directory) has none of its
    // listings any more.
    if (path.empty()) {
        static std::string keptFor;
        char here[4096];
        const char* now = getcwd(here, sizeof here) ? here : "";
        if (keptFor != now) {
            kept.clear();
            keptFor = now;
        }
    }
    auto at = kept.find(path);
    listed = false;
    if (at != kept.end() && !fresh) return &at->second;
    std::vector<std::string> names;
    std::string why;
    if (!ListHostFolder(path, names, why)) {
        if (at != kept.end()) kept.erase(at);
        return nullptr;
    }
    listed = true;
    std::vector<std::string>& slot = kept[path];
    slot = std::move(names);
    return &slot;
}

void ForgetFolderNames(const std::string& path) { KeptListings().erase(path); }

void ForgetAllFolderNames() { KeptListings().clear(); }

HostStat StatHostPath(const std::string& path) {
    struct stat st;
    HostStat facts;
    if (stat(path.c_str(), &st) != 0) return facts;
    facts.exists = true;
    facts.plainFile = S_ISREG(st.st_mode);
    facts.size = int64_t(st.st_size);
    return facts;
}

namespace {

constexpr const char* kTempPrefix = ".tmp-";

// For the kill tests: MORVANE_KILL_AT_FILE_STEP=k stops the program dead
// (SIGKILL, as a power cut would) just before its k-th step of replacing
// files, counted over the whole run: each open, write, sync, close, rename
// and removal below is one step. Unset, nothing is counted.
void Step() {
    static const long killAt = [] {
        const char* text = std::getenv("MORVANE_KILL_AT_FILE_STEP");
        return text ? std::atol(text) : 0L;
    }();
    static long steps = 0;
    if (killAt > 0 && ++steps == killAt) raise(SIGKILL);
}

bool Undo(const std::string& temp, std::string& why, int err) {
    Step();
    unlink(temp.c_str());
    return Failed(why, err);
}

// The rename is only lasting once the folder itself is synced; a folder
// that cannot be synced (some file systems refuse) still holds the file.
void SyncFolder(const std::string& folder) {
    int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    Step();
    fsync(fd);
    close(fd);
}

}  // namespace

void IgnoreFileSizeSignal() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, nullptr);
}

std::string TemporaryNameFor(const std::string& path) {
    size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return JoinPath(FolderOf(path), kTempPrefix + std::to_string(getpid()) + "-" + name);
}

bool WriteAllBytes(int fd, const uint8_t* bytes, size_t size, std::string& why) {
    size_t done = 0;
    while (done < size) {
        Step();
        ssize_t n = write(fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Failed(why, errno);
        if (n == 0) return Failed(why, ENOSPC);
        done += static_cast<size_t>(n);
    }
    return true;
}

bool ReplaceHostFile(const std::string& path, const uint8_t* bytes, size_t size, std::string& why) {
    IgnoreFileSizeSignal();
    Changed(path);
    std::string temp = TemporaryNameFor(path);
    Step();
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return Failed(why, errno);
    if (!WriteAllBytes(fd, bytes, size, why)) {
        close(fd);
        Step();
        unlink(temp.c_str());
        return false;
    }
    Step();
    if (fsync(fd) != 0) {
        int err = errno;
        close(fd);
        return Undo(temp, why, err);
    }
    Step();
    if (close(fd) != 0) return Undo(temp, why, errno);
    Step();
    if (rename(temp.c_str(), path.c_str()) != 0) return Undo(temp, why, errno);
    SyncFolder(FolderOf(path));
    return true;
}

bool IsTemporaryName(const std::string& name, long& pid) {
    const size_t prefix = std::strlen(kTempPrefix);
    if (name.compare(0, prefix, kTempPrefix) != 0) return false;
    size_t dash = name.find('-', prefix);
    if (dash == std::string::npos || dash == prefix || dash + 1 == name.size() || dash - prefix > 9) return false;
    for (size_t i = prefix; i < dash; ++i)
        if (name[i] < '0' || name[i] > '9') return false;
    pid = std::atol(name.c_str() + prefix);
    return true;
}

int RemoveStaleTemporaryFiles(const std::string& folder) {
    std::vector<std::string> names;
    std::string why;
    if (!ListHostFolder(folder, names, why)) return 0;
    ForgetFolderNames(folder);
    int removed = 0;
    for (const std::string& name : names) {
        long pid = 0;
        if (!IsTemporaryName(name, pid)) continue;
        // The program's own number: a file of an earlier program that had
        // it, since this one has not written anything yet. A process that
        // is still there (even one this program may not signal) may be
        // writing it right now.
        bool gone = pid == long(getpid()) || pid <= 0 || (kill(pid_t(pid), 0) != 0 && errno == ESRCH);
        std::string path = JoinPath(folder, name);
        struct stat st;
        if (!gone || lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (unlink(path.c_str()) == 0) ++removed;
    }
    return removed;
}

bool MakeHostFolder(const std::string& path, std::string& why) {
    Changed(path);
    if (mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) return Failed(why, errno);
    return true;
}

void DeleteHostFile(const std::string& path) {
    Changed(path);
    Step();
    unlink(path.c_str());
}

bool RenameHostFile(const std::string& from, const std::string& to, std::string& why) {
    Changed(from);
    Changed(to);
    Step();
    if (rename(from.c_str(), to.c_str()) != 0) return Failed(why, errno);
    return true;
}

}  // namespace tudo::platform
