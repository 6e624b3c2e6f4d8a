#include "tudo/files.h"

#include <algorithm>
#include <fstream>

#include "tudo/fatal.h"
#include "tudo/journal.h"
#include "tudo/platform/folder_lock.h"
#include "tudo/platform/host_change_steps.h"
#include "tudo/platform/host_files.h"
#include "tudo/platform/host_read.h"
#include "tudo/platform/host_limits.h"

namespace tudo {
namespace {

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::vector<std::string> SplitDosName(const std::string& dosName) {
    if (dosName.empty()) Fatal("empty file name");
    if (dosName.size() > 255) Fatal("file name is longer than 255 characters: " + dosName.substr(0, 60) + "...");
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
    std::vector<std::string> names;
    std::string why;
    if (!platform::ListHostFolder(dir, names, why)) return "";
    std::vector<std::string> matches;
    const std::string want = Lower(part);
    for (const std::string& name : names) {
        if (name == part) return name;
        if (Lower(name) == want) matches.push_back(name);
    }
    if (matches.empty()) return "";
    std::sort(matches.begin(), matches.end());
    return matches.front();
}

std::string JoinPath(const std::string& dir, const std::string& name) {
    return dir.empty() ? name : dir + "/" + name;
}

// The folder's entries by name in sorted order, dot names left out, each
// looked at through `path/name`; `shown` names the folder in messages.
std::vector<FolderEntry> ListEntries(const std::string& path, std::vector<std::string> names, const std::string& shown) {
    std::sort(names.begin(), names.end());
    std::vector<FolderEntry> entries;
    for (const std::string& name : names) {
        if (name.empty() || name[0] == '.') continue;
        platform::HostStat facts = platform::StatHostPath(JoinPath(path, name));
        if (!facts.exists) Fatal("cannot read " + shown + name);
        entries.push_back({name, facts.plainFile});
    }
    return entries;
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
    const std::string path = HostPath(dosName);
    if (const HeldFile* held = FindHeldFile(path)) return !held->gone;
    return platform::StatHostPath(path).plainFile;
}

int64_t FileLength(const std::string& dosName) {
    const std::string path = HostPath(dosName);
    if (const HeldFile* held = FindHeldFile(path)) return held->gone ? -1 : int64_t(held->bytes.size());
    platform::HostStat facts = platform::StatHostPath(path);
    return facts.plainFile ? facts.size : -1;
}

bool NameInUse(const std::string& dosName) { return platform::StatHostPath(HostPath(dosName)).exists; }

std::vector<uint8_t> ReadFileBytes(const std::string& dosName) {
    // A file of the change this program has open is read as it will be.
    if (const HeldFile* held = ChangeOpen() ? FindHeldFile(HostPath(dosName)) : nullptr) {
        if (held->gone) Fatal("cannot open " + dosName);
        return held->bytes;
    }
    const int64_t limit = platform::ReadLimitOf(dosName);
    std::vector<uint8_t> bytes;
    int64_t size = 0;
    std::string why;
    switch (platform::ReadHostFile(HostPath(dosName), limit, bytes, size, why)) {
        case platform::HostRead::Done:
            return bytes;
        case platform::HostRead::Missing:
            Fatal("cannot open " + dosName);
        case platform::HostRead::Folder:
            Fatal(dosName + " is a folder, not a file");
        case platform::HostRead::NotPlainFile:
            Fatal(dosName + " is not a plain file");
        case platform::HostRead::TooLarge:
            Fatal(dosName + " is larger than any file of its kind the game writes: " +
                  (size >= 0 ? std::to_string(size) : "more than " + std::to_string(limit)) + " bytes, at most " +
                  std::to_string(limit) + " are read");
        case platform::HostRead::Failed:
            break;
    }
    Fatal("cannot read " + dosName + ": " + why);
}

std::vector<uint8_t> ReadTextFileBytes(const std::string& dosName) {
    std::vector<uint8_t> bytes = ReadFileBytes(dosName);
    size_t lineStart = 0;
    int line = 1;
    for (size_t at = 0; at <= bytes.size(); ++at) {
        if (at < bytes.size() && bytes[at] != '\r' && bytes[at] != '\n') continue;
        if (at - lineStart > platform::kLineReadLimit)
            Fatal(dosName + " line " + std::to_string(line) + " is longer than " +
                  std::to_string(platform::kLineReadLimit) + " bytes, longer than any line the game writes");
        if (at < bytes.size() && bytes[at] == '\n') ++line;
        lineStart = at + 1;
    }
    return bytes;
}

void WriteFileBytes(const std::string& dosName, const std::vector<uint8_t>& bytes) {
    std::string path = HostPath(dosName);
    std::string why;
    if (HoldWrite(path, bytes)) return;
    if (!platform::ReplaceHostFile(path, bytes.data(), bytes.size(), why))
        Fatal("cannot write " + dosName + ": " + why +
              (platform::StatHostPath(path).plainFile ? "; the old file is kept as it was" : ""));
    platform::FileStepDone();
}

void WriteFileText(const std::string& dosName, const std::string& text) {
    WriteFileBytes(dosName, std::vector<uint8_t>(text.begin(), text.end()));
}

void DeleteFile(const std::string& dosName) {
    if (HoldDelete(HostPath(dosName))) return;
    platform::DeleteHostFile(HostPath(dosName));
    platform::FileStepDone();
}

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
    std::vector<std::string> names;
    std::string why;
    if (!platform::ListHostFolder(dir, names, why)) return;
    std::vector<std::string> doomed;
    for (const std::string& name : names) {
        std::string path = JoinPath(dir, name);
        if (platform::StatHostPath(path).plainFile && WildcardMatch(pattern, name)) doomed.push_back(path);
    }
    for (const std::string& path : doomed) platform::DeleteHostFile(path);
}

std::vector<FolderEntry> ListFolder(const std::string& dosFolder) {
    std::string shown = dosFolder;
    while (!shown.empty() && (shown.back() == '\\' || shown.back() == '/')) shown.pop_back();
    shown += '\\';
    std::string path = HostPath(dosFolder);
    std::vector<std::string> names;
    std::string why;
    if (!platform::ListHostFolder(path, names, why)) Fatal("cannot list " + shown);
    return ListEntries(path, std::move(names), shown);
}

std::vector<FolderEntry> ListHostFolder(const std::string& hostFolder) {
    std::vector<std::string> names;
    std::string why;
    if (!platform::ListHostFolder(hostFolder, names, why)) Fatal("cannot list " + hostFolder + ": " + why);
    return ListEntries(hostFolder, std::move(names), hostFolder + "/");
}

void RenameFile(const std::string& fromDos, const std::string& toDos) {
    std::string why;
    if (HoldRename(HostPath(fromDos), HostPath(toDos), fromDos)) return;
    if (!platform::RenameHostFile(HostPath(fromDos), HostPath(toDos), why))
        Fatal("cannot rename " + fromDos + " to " + toDos + ": " + why);
    platform::FileStepDone();
}

void CopyFile(const std::string& fromDos, const std::string& toDos) {
    WriteFileBytes(toDos, ReadFileBytes(fromDos));
}

void WriteHostFile(const std::string& hostPath, const std::vector<uint8_t>& bytes) {
    std::string why;
    if (!platform::ReplaceHostFile(hostPath, bytes.data(), bytes.size(), why))
        Fatal("cannot write " + hostPath + ": " + why);
}

void IgnoreFileSizeSignal() { platform::IgnoreFileSizeSignal(); }

int RemoveLeftoverTemporaryFiles() {
    int removed = 0;
    for (const char* folder : {"", "current", "savegame"}) {
        std::string path = folder[0] ? FindEntry("", folder) : "";
        if (folder[0] && path.empty()) continue;
        removed += platform::RemoveStaleTemporaryFiles(path);
    }
    return removed;
}

void MakeFolder(const std::string& dosName) {
    std::string path;
    for (const std::string& part : SplitDosName(dosName)) {
        std::string found = FindEntry(path, part);
        path = JoinPath(path, found.empty() ? Lower(part) : found);
        std::string why;
        if (found.empty() && !platform::MakeHostFolder(path, why)) Fatal("cannot make folder " + dosName + ": " + why);
    }
}

void ClaimGameFolder() {
    std::string where;
    if (!platform::LockGameFolder(where))
        Fatal("the game is already running in " + where + "; only one copy can play in a folder at a time");
}

}  // namespace tudo
