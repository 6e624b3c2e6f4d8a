#include "tudo/platform/host_folders.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "tudo/platform/host_files.h"
#include "tudo/platform/host_limits.h"
#include "tudo/platform/host_read.h"

namespace tudo::platform {
namespace {

constexpr const char* kDataVariable = "MORVANE_DATA";
constexpr const char* kOptionsFile = "options.dat";

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The path made absolute from the working folder, and tidied by the system
// when it is there.
std::string Absolute(const std::string& path) {
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved)) return resolved;
    return path[0] == '/' ? path : WorkingFolder() + "/" + path;
}

bool IsFolder(const std::string& path, struct stat* facts = nullptr) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    if (facts) *facts = st;
    return true;
}

// The folder and each missing parent, private to the player as the XDG
// rules ask.
bool MakeFolders(const std::string& path, std::string& why) {
    for (size_t at = 1; at <= path.size(); ++at) {
        if (at < path.size() && path[at] != '/') continue;
        const std::string part = path.substr(0, at);
        if (mkdir(part.c_str(), 0700) == 0 || errno == EEXIST) continue;
        const int err = errno;
        // A folder the player may not write in but that is there.
        if (IsFolder(part)) continue;
        why = "cannot make the folder " + part + " for the game's files: " + std::strerror(err);
        return false;
    }
    if (!IsFolder(path)) {
        why = "cannot make the folder " + path + " for the game's files: something else has that name";
        return false;
    }
    return true;
}

// The name in the folder that is `name` without regard to case, exact
// spelling first; "" for none.
std::string NameIn(const std::string& folder, const std::string& name) {
    std::vector<std::string> names;
    std::string why;
    if (!ListHostFolder(folder, names, why)) return "";
    std::string found;
    for (const std::string& n : names) {
        if (n == name) return n;
        if (n.size() != name.size()) continue;
        bool same = true;
        for (size_t i = 0; i < n.size() && same; ++i)
            same = std::tolower(static_cast<unsigned char>(n[i])) == std::tolower(static_cast<unsigned char>(name[i]));
        if (same && (found.empty() || n < found)) found = n;
    }
    return found;
}

// The data's options.dat becomes the player's when the player's folder (the
// working folder by now) has none.
bool CopyDefaultOptions(const std::string& data, std::string& why) {
    if (!NameIn("", kOptionsFile).empty()) return true;
    const std::string source = NameIn(data, kOptionsFile);
    // A data folder without one fails where the options are read, naming it.
    if (source.empty()) return true;
    std::vector<uint8_t> bytes;
    int64_t size = 0;
    std::string readWhy;
    if (ReadHostFile(data + "/" + source, ReadLimitOf(kOptionsFile), bytes, size, readWhy) != HostRead::Done) {
        why = "cannot read options.dat in the game's data folder " + data +
              (readWhy.empty() ? "" : ": " + readWhy);
        return false;
    }
    if (!ReplaceHostFile(kOptionsFile, bytes.data(), bytes.size(), readWhy)) {
        why = "cannot write options.dat in " + WorkingFolder() + ": " + readWhy;
        return false;
    }
    return true;
}

}  // namespace

std::string WorkingFolder() {
    char here[PATH_MAX];
    return getcwd(here, sizeof here) ? here : ".";
}

const std::string& DataFolder() {
    // Looked at on every lookup of a name: made absolute once per value.
    static std::string seen, folder;
    static const std::string none;
    const char* value = std::getenv(kDataVariable);
    if (!value || !*value) return none;
    if (seen != value) {
        seen = value;
        folder = Absolute(seen);
        while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    }
    return folder;
}

std::string WritableFolder(std::string& why) {
    std::string base = Environment("XDG_DATA_HOME");
    if (base.empty() || base[0] != '/') {
        const std::string home = Environment("HOME");
        if (home.empty() || home[0] != '/') {
            why = "neither XDG_DATA_HOME nor HOME names a folder by its absolute path: there is no place for the "
                  "game's files";
            return "";
        }
        base = home + "/.local/share";
    }
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    return base + "/morvane";
}

bool EnterWritableFolder(std::string& why) {
    const std::string given = Environment(kDataVariable);
    if (given.empty()) return true;
    const std::string data = DataFolder();
    struct stat dataFacts;
    if (!IsFolder(data, &dataFacts)) {
        why = "MORVANE_DATA names " + given + ", which is not a folder: the game's data is not there";
        return false;
    }
    // From here on the working folder is another one.
    for (const char* name : {"MORVANE_TRACE", "MORVANE_SCRIPT", "MORVANE_DRIVER", "MORVANE_RECORD",
                             "MORVANE_SOUNDFONT"}) {
        const std::string path = Environment(name);
        if (!path.empty() && path[0] != '/') setenv(name, (WorkingFolder() + "/" + path).c_str(), 1);
    }
    setenv(kDataVariable, data.c_str(), 1);
    const std::string folder = WritableFolder(why);
    if (folder.empty() || !MakeFolders(folder, why)) return false;
    // Written there, the data would change.
    struct stat folderFacts;
    const std::string real = Absolute(folder);
    if ((IsFolder(folder, &folderFacts) && folderFacts.st_dev == dataFacts.st_dev &&
         folderFacts.st_ino == dataFacts.st_ino) ||
        real.rfind(data + "/", 0) == 0) {
        why = "the folder for the game's files, " + folder + ", is its data folder (MORVANE_DATA) or inside it, "
              "and the game never writes its data";
        return false;
    }
    if (chdir(folder.c_str()) != 0) {
        why = "cannot enter the folder " + folder + " for the game's files: " + std::strerror(errno);
        return false;
    }
    return CopyDefaultOptions(data, why);
}

}  // namespace tudo::platform
