// The host's files and folders by host path ("current/main.dat", relative
// to the working folder, or absolute). Failures come back as false with the
// system's reason; the file layer above turns them into messages that name
// the game's file.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tudo::platform {

// The names in a folder ("" is the working folder), "." and ".." left out,
// in the order the system gives them.
bool ListHostFolder(const std::string& path, std::vector<std::string>& names, std::string& why);

struct HostStat {
    bool exists = false;    // false when the path cannot be looked at
    bool plainFile = false;
    int64_t size = 0;
};
// Follows links; looking never creates anything.
HostStat StatHostPath(const std::string& path);

// Replaces the file whole: the bytes go to a temporary file in the same
// folder, are synced, and the temporary file is renamed over the old one,
// so a crash or a full disk leaves the old file or the new one, never half
// of one. On failure the temporary file is gone and the old file untouched.
bool ReplaceHostFile(const std::string& path, const uint8_t* bytes, size_t size, std::string& why);

// Makes one folder; a folder already there is no failure.
bool MakeHostFolder(const std::string& path, std::string& why);
// Deletes one file; a missing file is no failure, so nothing is reported.
void DeleteHostFile(const std::string& path);
// Renames, replacing the target.
bool RenameHostFile(const std::string& from, const std::string& to, std::string& why);

}  // namespace tudo::platform
