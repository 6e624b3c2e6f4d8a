#include "tudo/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>

#include "tudo/fatal.h"

namespace tudo {
namespace {

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::vector<std::string> SplitDosName(const std::string& dosName) {
    if (dosName.empty()) Fatal("empty file name");
    if (dosName.find('\0') != std::string::npos) Fatal("file name holds a NUL: " + dosName);
    if (dosName.find(':') != std::string::npos) Fatal("file name names a drive: " + dosName);
    if (dosName[0] == '\\' || dosName[0] == '/') Fatal("file name is absolute: " + dosName);
    std::vector<std::string> parts;
    std::string part;
    for (char c : dosName + "\\") {
        if (c == '\\' || c == '/') {
            if (part == "..") Fatal("file name leaves the game directory: " + dosName);
            if (!part.empty() && part != ".") parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (parts.empty()) Fatal("file name has no parts: " + dosName);
    return parts;
}

// The entry of folder `dir` whose name equals `part` without regard to case;
// an exact match wins, then the first in sorted order.
std::string FindEntry(const std::string& dir, const std::string& part) {
    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return "";
    std::vector<std::string> matches;
    const std::string want = Lower(part);
    while (dirent* e = readdir(d)) {
        std::string name = e->d_name;
        if (name == part) {
            closedir(d);
            return name;
        }
        if (Lower(name) == want) matches.push_back(name);
    }
    closedir(d);
    if (matches.empty()) return "";
    std::sort(matches.begin(), matches.end());
    return matches.front();
}

std::string JoinPath(const std::string& dir, const std::string& name) {
    return dir.empty() ? name : dir + "/" + name;
}

std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash);
}

}  // namespace

std::string HostPath(const std::string& dosName) {
    std::string path;
    for (const std::string& part : SplitDosName(dosName)) {
        std::string found = FindEntry(path, part);
        path = JoinPath(path, found.empty() ? Lower(part) : found);
    }
    return path;
}

bool FileExists(const std::string& dosName) {
    struct stat st;
    return stat(HostPath(dosName).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::vector<uint8_t> ReadFileBytes(const std::string& dosName) {
    std::string path = HostPath(dosName);
    std::ifstream in(path, std::ios::binary);
    if (!in) Fatal("cannot open " + dosName);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) Fatal("cannot read " + dosName);
    return bytes;
}

void WriteFileBytes(const std::string& dosName, const std::vector<uint8_t>& bytes) {
    std::string path = HostPath(dosName);
    std::string temp = JoinPath(FolderOf(path), ".tmp-" + std::to_string(getpid()) + "-" +
                                                    path.substr(path.rfind('/') + 1));
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) Fatal("cannot write " + dosName + ": " + std::strerror(errno));
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            int err = errno;
            close(fd);
            unlink(temp.c_str());
            Fatal("cannot write " + dosName + ": " + std::strerror(err));
        }
        done += static_cast<size_t>(n);
    }
    if (fsync(fd) != 0 || close(fd) != 0) {
        int err = errno;
        unlink(temp.c_str());
        Fatal("cannot write " + dosName + ": " + std::strerror(err));
    }
    if (rename(temp.c_str(), path.c_str()) != 0) {
        int err = errno;
        unlink(temp.c_str());
        Fatal("cannot write " + dosName + ": " + std::strerror(err));
    }
}

void WriteFileText(const std::string& dosName, const std::string& text) {
    WriteFileBytes(dosName, std::vector<uint8_t>(text.begin(), text.end()));
}

void DeleteFile(const std::string& dosName) { unlink(HostPath(dosName).c_str()); }

bool WildcardMatch(const std::string& pattern, const std::string& name) {
    std::string p = Lower(pattern), n = Lower(name);
    // DOS: "X.*" also matches "X" with no extension at all.
    if (p.size() >= 2 && p.compare(p.size() - 2, 2, ".*") == 0 && n.find('.') == std::string::npos &&
        WildcardMatch(p.substr(0, p.size() - 2), n))
        return true;
    // Plain glob with * and ?, iterative with one backtrack point.
    size_t pi = 0, ni = 0, star = std::string::npos, mark = 0;
    while (ni < n.size()) {
        if (pi < p.size() && (p[pi] == '?' || p[pi] == n[ni])) {
            ++pi, ++ni;
        } else if (pi < p.size() && p[pi] == '*') {
            star = pi++;
            mark = ni;
        } else if (star != std::string::npos) {
            pi = star + 1;
            ni = ++mark;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == '*') ++pi;
    return pi == p.size();
}

void DeleteMatching(const std::string& dosPattern) {
    std::vector<std::string> parts = SplitDosName(dosPattern);
    std::string pattern = parts.back();
    parts.pop_back();
    std::string dir;
    for (const std::string& part : parts) {
        std::string found = FindEntry(dir, part);
        if (found.empty()) return;
        dir = JoinPath(dir, found);
    }
    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return;
    std::vector<std::string> doomed;
    while (dirent* e = readdir(d)) {
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        std::string path = JoinPath(dir, name);
        struct stat st;
        if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && WildcardMatch(pattern, name))
            doomed.push_back(path);
    }
    closedir(d);
    for (const std::string& path : doomed) unlink(path.c_str());
}

void RenameFile(const std::string& fromDos, const std::string& toDos) {
    std::string from = HostPath(fromDos), to = HostPath(toDos);
    if (rename(from.c_str(), to.c_str()) != 0)
        Fatal("cannot rename " + fromDos + " to " + toDos + ": " + std::strerror(errno));
}

void CopyFile(const std::string& fromDos, const std::string& toDos) {
    WriteFileBytes(toDos, ReadFileBytes(fromDos));
}

void MakeFolder(const std::string& dosName) {
    std::string path;
    for (const std::string& part : SplitDosName(dosName)) {
        std::string found = FindEntry(path, part);
        path = JoinPath(path, found.empty() ? Lower(part) : found);
        if (found.empty() && mkdir(path.c_str(), 0755) != 0 && errno != EEXIST)
            Fatal("cannot make folder " + dosName + ": " + std::strerror(errno));
    }
}

}  // namespace tudo
