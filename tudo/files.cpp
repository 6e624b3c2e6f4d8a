#include "tudo/files.h"

#include <algorithm>
#include <fstream>

#include "tudo/fatal.h"
#include "tudo/journal.h"
#include "tudo/platform/folder_lock.h"
#include "tudo/platform/host_change_steps.h"
#include "tudo/platform/host_files.h"
#include "tudo/platform/host_folders.h"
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

// The entry among `names` whose name equals `part` without regard to case;
// an exact match wins, then the first in sorted order. "" for none.
std::string MatchEntry(const std::vector<std::string>& names, const std::string& part) {
    const std::string want = Lower(part);
    const std::string* first = nullptr;
    for (const std::string& name : names) {
        if (name == part) return name;
        if (name.size() == want.size() && Lower(name) == want && (!first || name < *first)) first = &name;
    }
    return first ? *first : "";
}

// The entry of folder `dir` for `part`, looked up in the folder's kept
// listing. A name the listing does not hold is looked up once more in a new
// listing (unless `again` is false), so a file that another program made
// since is found; `kept` says whether the answer came from a listing made
// before this call.
std::string FindEntry(const std::string& dir, const std::string& part, bool* kept = nullptr, bool fresh = false,
                      bool again = true) {
    bool listed = false;
    const std::vector<std::string>* names = platform::KnownFolderNames(dir, fresh, listed);
    if (!names) return "";
    std::string found = MatchEntry(*names, part);
    if (found.empty() && !listed && again) {
        names = platform::KnownFolderNames(dir, true, listed);
        if (!names) return "";
        found = MatchEntry(*names, part);
    }
    if (kept) *kept = !listed;
    return found;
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

namespace {

// A name looked up under one of the two folders of the game directory: the
// player's (the working folder, host paths relative to it) or the data's
// (MORVANE_DATA, host paths absolute).
struct Found {
    std::string path;    // a part that is not there is given in lower case
    bool whole = false;  // every part is there
    bool kept = false;   // the last part came from a listing made before
    bool inData = false;
};

Found Walk(const std::string& root, const std::vector<std::string>& parts, bool again) {
    Found f;
    f.path = root;
    f.inData = !root.empty();
    f.whole = true;
    for (const std::string& part : parts) {
        const std::string found = f.whole ? FindEntry(f.path, part, &f.kept, false, again) : "";
        if (found.empty()) f.whole = f.kept = false;
        f.path = JoinPath(f.path, found.empty() ? Lower(part) : found);
    }
    return f;
}

// Where a name is read from: the player's folder when it has the name, else
// the data folder. The kept listings of both are asked first, so a name of
// the data costs no new listing of the player's folder; a name neither kept
// listing holds is looked up in new listings of both.
Found Resolve(const std::vector<std::string>& parts) {
    const std::string& data = platform::DataFolder();
    Found mine = Walk("", parts, data.empty());
    if (mine.whole || data.empty()) return mine;
    Found theirs = Walk(data, parts, false);
    if (theirs.whole) return theirs;
    mine = Walk("", parts, true);
    if (mine.whole) return mine;
    theirs = Walk(data, parts, true);
    return theirs.whole ? theirs : mine;
}

// Where a name is written, renamed or deleted: always the player's folder.
// With `makeFolders`, a folder on the way that the data has and the
// player's folder lacks (current\, savegame\) is made there first, so a
// file of the data's folders can be written over.
std::string WritablePath(const std::string& dosName, bool makeFolders) {
    const std::vector<std::string> parts = SplitDosName(dosName);
    std::string data = platform::DataFolder();
    std::string path;
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::string found = FindEntry(path, parts[i]);
        std::string name = found.empty() ? Lower(parts[i]) : found;
        if (makeFolders && i + 1 < parts.size() && !data.empty()) {
            const std::string theirs = FindEntry(data, parts[i]);
            data = theirs.empty() ? "" : JoinPath(data, theirs);
            const platform::HostStat theirFacts = found.empty() && !data.empty() ? platform::StatHostPath(data)
                                                                                : platform::HostStat{};
            if (theirFacts.exists && !theirFacts.plainFile) {
                name = theirs;
                std::string why;
                if (!platform::MakeHostFolder(JoinPath(path, name), why))
                    Fatal("cannot write " + dosName + ": cannot make the folder " + JoinPath(path, name) + ": " + why);
            }
        }
        path = JoinPath(path, name);
    }
    return path;
}

// " (in the game's data folder D)" for a name read from the data.
std::string WhereFrom(const Found& f) {
    return f.inData ? " (in the game's data folder " + platform::DataFolder() + ")" : "";
}

std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash);
}

// Looks the name up and hands its host path to `look`, which says whether
// the disk has it. When it does not and the name came from a kept listing,
// someone else removed or renamed the file since: the folder is listed
// again and `look` asked once more. Returns where the name was looked for
// last.
template <class Look>
Found LookOnDisk(const std::string& dosName, Look look) {
    const std::vector<std::string> parts = SplitDosName(dosName);
    const Found first = Resolve(parts);
    if (look(first.path) || !first.kept) return first;
    platform::ForgetFolderNames(FolderOf(first.path));
    const Found again = Resolve(parts);
    if (again.path != first.path) look(again.path);
    return again;
}

// The file of the change this program has open, read as it will be.
const HeldFile* HeldFor(const std::string& dosName) {
    return ChangeOpen() ? FindHeldFile(WritablePath(dosName, false)) : nullptr;
}

}  // namespace

std::string HostPath(const std::string& dosName) { return Resolve(SplitDosName(dosName)).path; }

bool FileExists(const std::string& dosName) {
    if (const HeldFile* held = HeldFor(dosName)) return !held->gone;
    bool exists = false;
    LookOnDisk(dosName, [&](const std::string& path) { return exists = platform::StatHostPath(path).plainFile; });
    return exists;
}

int64_t FileLength(const std::string& dosName) {
    if (const HeldFile* held = HeldFor(dosName)) return held->gone ? -1 : int64_t(held->bytes.size());
    int64_t length = -1;
    LookOnDisk(dosName, [&](const std::string& path) {
        platform::HostStat facts = platform::StatHostPath(path);
        length = facts.plainFile ? facts.size : -1;
        return facts.plainFile;
    });
    return length;
}

bool NameInUse(const std::string& dosName) {
    bool inUse = false;
    LookOnDisk(dosName, [&](const std::string& path) { return inUse = platform::StatHostPath(path).exists; });
    return inUse;
}

std::vector<uint8_t> ReadFileBytes(const std::string& dosName) {
    const int64_t limit = platform::ReadLimitOf(dosName);
    if (const HeldFile* held = HeldFor(dosName)) {
        if (held->gone) Fatal("cannot open " + dosName);
        return held->bytes;
    }
    std::vector<uint8_t> bytes;
    int64_t size = 0;
    std::string why;
    platform::HostRead result = platform::HostRead::Missing;
    const Found found = LookOnDisk(dosName, [&](const std::string& path) {
        result = platform::ReadHostFile(path, limit, bytes, size, why);
        return result != platform::HostRead::Missing;
    });
    const std::string where = WhereFrom(found);
    switch (result) {
        case platform::HostRead::Done:
            return bytes;
        case platform::HostRead::Missing: {
            const std::string data = platform::DataFolder();
            if (data.empty()) Fatal("cannot open " + dosName);
            Fatal("cannot open " + dosName + ": it is neither in " + platform::WorkingFolder() +
                  " nor in the game's data folder " + data);
        }
        case platform::HostRead::Folder:
            Fatal(dosName + " is a folder, not a file" + where);
        case platform::HostRead::NotPlainFile:
            Fatal(dosName + " is not a plain file" + where);
        case platform::HostRead::TooLarge:
            Fatal(dosName + where + " is larger than any file of its kind the game writes: " +
                  (size >= 0 ? std::to_string(size) : "more than " + std::to_string(limit)) + " bytes, at most " +
                  std::to_string(limit) + " are read");
        case platform::HostRead::Failed:
            break;
    }
    Fatal("cannot read " + dosName + where + ": " + why);
}

std::vector<uint8_t> ReadTextFileBytes(const std::string& dosName) {
    std::vector<uint8_t> bytes = ReadFileBytes(dosName);
    size_t lineStart = 0;
    int line = 1;
    for (size_t at = 0; at <= bytes.size(); ++at) {
        if (at < bytes.size() && bytes[at] != '\r' && bytes[at] != '\n') continue;
        if (at - lineStart > platform::kLineReadLimit)
            Fatal(dosName + WhereFrom(Resolve(SplitDosName(dosName))) + " line " + std::to_string(line) + " is longer than " +
                  std::to_string(platform::kLineReadLimit) + " bytes, longer than any line the game writes");
        if (at < bytes.size() && bytes[at] == '\n') ++line;
        lineStart = at + 1;
    }
    return bytes;
}

void WriteFileBytes(const std::string& dosName, const std::vector<uint8_t>& bytes) {
    const std::string path = WritablePath(dosName, true);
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
    const std::string path = WritablePath(dosName, false);
    if (HoldDelete(path)) return;
    platform::DeleteHostFile(path);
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
    const std::vector<std::string> parts = SplitDosName(dosFolder);
    const std::string mine = Walk("", parts, true).path;
    std::vector<std::string> names;
    std::string why;
    const bool listed = platform::ListHostFolder(mine, names, why);
    std::vector<FolderEntry> entries;
    if (listed) entries = ListEntries(mine, names, shown);
    const std::string data = platform::DataFolder();
    const Found theirs = data.empty() ? Found{} : Walk(data, parts, true);
    std::vector<std::string> dataNames;
    if (!theirs.whole || !platform::ListHostFolder(theirs.path, dataNames, why)) {
        if (!listed) Fatal("cannot list " + shown);
        return entries;
    }
    // A name of the player's folder hides the data's of that name, whatever
    // its case.
    std::vector<std::string> hidden;
    for (const std::string& name : names) hidden.push_back(Lower(name));
    std::sort(hidden.begin(), hidden.end());
    std::vector<std::string> shownFromData;
    for (const std::string& name : dataNames)
        if (!std::binary_search(hidden.begin(), hidden.end(), Lower(name))) shownFromData.push_back(name);
    for (FolderEntry& e : ListEntries(theirs.path, std::move(shownFromData), shown)) entries.push_back(std::move(e));
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    return entries;
}

std::vector<FolderEntry> ListHostFolder(const std::string& hostFolder) {
    std::vector<std::string> names;
    std::string why;
    if (!platform::ListHostFolder(hostFolder, names, why)) Fatal("cannot list " + hostFolder + ": " + why);
    return ListEntries(hostFolder, std::move(names), hostFolder + "/");
}

void RenameFile(const std::string& fromDos, const std::string& toDos) {
    const std::string from = WritablePath(fromDos, false);
    // A file of the data stays where it is: a rename would change the data.
    if (!platform::DataFolder().empty() && !FindHeldFile(from) && !platform::StatHostPath(from).exists) {
        const Found theirs = Resolve(SplitDosName(fromDos));
        if (theirs.whole && theirs.inData)
            Fatal("cannot rename " + fromDos + " to " + toDos + ": " + fromDos + WhereFrom(theirs) +
                  " is the game's own, which the game never changes");
    }
    const std::string to = WritablePath(toDos, true);
    std::string why;
    if (HoldRename(from, to, fromDos)) return;
    if (!platform::RenameHostFile(from, to, why))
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
        // Listed anew: a folder someone else removed is made again.
        std::string found = FindEntry(path, part, nullptr, true);
        path = JoinPath(path, found.empty() ? Lower(part) : found);
        std::string why;
        if (found.empty() && !platform::MakeHostFolder(path, why)) Fatal("cannot make folder " + dosName + ": " + why);
    }
}

void ClaimGameFolder() {
    // Started by hand, an installed game's program plays in the player's
    // folder, as the session's first program does.
    std::string why;
    if (!platform::GameFolderLockInherited() && !platform::EnterWritableFolder(why)) Fatal(why);
    std::string where;
    if (!platform::LockGameFolder(where))
        Fatal("the game is already running in " + where + "; only one copy can play in a folder at a time");
}

}  // namespace tudo
