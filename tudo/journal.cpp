#include "tudo/journal.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "tudo/fatal.h"
#include "tudo/platform/host_change_steps.h"
#include "tudo/platform/host_files.h"

namespace tudo {
namespace {

constexpr const char* kJournalName = ".journal";
constexpr const char* kStagedPrefix = ".staged-";
constexpr const char* kJournalHeader = "morvane change";
// Far above any journal the game writes (a line for each file of current\).
constexpr int64_t kLongestJournal = 64 * 1024;
// Far above any state file the game writes.
constexpr int64_t kLargestStaged = 1024 * 1024;

struct Change {
    bool open = false;
    std::map<std::string, HeldFile> files;  // by host path
};
Change change;

// One line of the journal: a file put in place from its staged copy, or a
// file deleted.
struct Entry {
    bool put = false;
    std::string name;  // in current\, the folder left out
    int64_t size = 0;
    uint32_t sum = 0;
};

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// "current/main.dat": the folder and the name; false for anything that is
// not directly in current\.
bool SplitCurrentPath(const std::string& hostPath, std::string& folder, std::string& name) {
    size_t slash = hostPath.find('/');
    if (slash == std::string::npos || hostPath.find('/', slash + 1) != std::string::npos) return false;
    folder = hostPath.substr(0, slash);
    name = hostPath.substr(slash + 1);
    return Lower(folder) == "current" && !name.empty();
}

uint32_t Checksum(const uint8_t* bytes, size_t size) {
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < size; ++i) h = (h ^ bytes[i]) * 16777619u;
    return h;
}
uint32_t Checksum(const std::string& text) { return Checksum(reinterpret_cast<const uint8_t*>(text.data()), text.size()); }

bool ReadHostBytes(const std::string& path, int64_t longest, std::vector<uint8_t>& bytes) {
    platform::HostStat facts = platform::StatHostPath(path);
    if (!facts.plainFile || facts.size > longest) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// A name the journal may hold: a plain name of current\, none of ours.
bool PlainName(const std::string& name) {
    return !name.empty() && name[0] != '.' && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name.find('\0') == std::string::npos &&
           name.find(' ') == std::string::npos;
}

std::string JournalText(const std::vector<Entry>& entries) {
    std::string text = std::string(kJournalHeader) + "\n";
    for (const Entry& e : entries)
        text += e.put ? "put " + e.name + " " + std::to_string(e.size) + " " + std::to_string(e.sum) + "\n"
                      : "del " + e.name + "\n";
    return text + "end " + std::to_string(entries.size()) + " " + std::to_string(Checksum(text)) + "\n";
}

// False for a journal that is not whole: cut short, damaged or not ours.
bool ParseJournal(const std::string& text, std::vector<Entry>& entries) {
    entries.clear();
    size_t endAt = text.rfind("end ");
    if (endAt == std::string::npos || (endAt > 0 && text[endAt - 1] != '\n')) return false;
    const std::string body = text.substr(0, endAt);
    std::istringstream tail(text.substr(endAt + 4));
    size_t count = 0;
    uint32_t sum = 0;
    std::string rest;
    if (!(tail >> count >> sum) || (tail >> rest) || sum != Checksum(body)) return false;
    std::istringstream lines(body);
    std::string line;
    if (!std::getline(lines, line) || line != kJournalHeader) return false;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string verb;
        Entry e;
        fields >> verb >> e.name;
        if (verb == "put") {
            e.put = true;
            if (!(fields >> e.size >> e.sum) || e.size < 0 || e.size > kLargestStaged) return false;
        } else if (verb != "del") {
            return false;
        }
        if (!PlainName(e.name) || (fields >> rest)) return false;
        entries.push_back(e);
    }
    return entries.size() == count;
}

std::string Join(const std::string& folder, const std::string& name) { return folder + "/" + name; }

// The host name of the folder current\, whatever its case; "" when there is
// none.
std::string CurrentFolder() {
    std::vector<std::string> names;
    std::string why;
    if (!platform::ListHostFolder("", names, why)) return "";
    std::sort(names.begin(), names.end());
    for (const std::string& name : names)
        if (Lower(name) == "current" && platform::StatHostPath(name).exists && !platform::StatHostPath(name).plainFile)
            return name;
    return "";
}

// One file of current\ replaced whole (the file layer's own way).
void WriteWhole(const std::string& folder, const std::string& name, const std::vector<uint8_t>& bytes) {
    std::string why;
    if (!platform::ReplaceHostFile(Join(folder, name), bytes.data(), bytes.size(), why))
        Fatal("cannot write current\\" + name + ": " + why);
    platform::FileStepDone();
}

void Rename(const std::string& from, const std::string& to, const std::string& shown) {
    std::string why;
    if (!platform::RenameHostFile(from, to, why)) Fatal("cannot put " + shown + " in place: " + why);
    platform::FileStepDone();
}

// The renames and deletions of a whole journal, then the journal goes. A
// staged file already renamed is not there any more, so carrying out the
// same journal again (after a stop in the middle) does only what is left.
void CarryOut(const std::string& folder, const std::vector<Entry>& entries) {
    for (const Entry& e : entries) {
        const std::string staged = Join(folder, kStagedPrefix + e.name);
        if (e.put && platform::StatHostPath(staged).exists) {
            Rename(staged, Join(folder, e.name), "current\\" + e.name);
        } else if (!e.put && platform::StatHostPath(Join(folder, e.name)).exists) {
            platform::DeleteHostFile(Join(folder, e.name));
            platform::FileStepDone();
        }
    }
    platform::SyncHostFolder(folder);
    platform::DeleteHostFile(Join(folder, kJournalName));
    platform::SyncHostFolder(folder);
    platform::FileStepDone();
}

// Every staged file of a whole journal must be the one it names before any
// of them goes in place.
void CheckStaged(const std::string& folder, const std::vector<Entry>& entries) {
    for (const Entry& e : entries) {
        const std::string staged = Join(folder, kStagedPrefix + e.name);
        if (!e.put || !platform::StatHostPath(staged).exists) continue;
        std::vector<uint8_t> bytes;
        if (!ReadHostBytes(staged, kLargestStaged, bytes) || int64_t(bytes.size()) != e.size ||
            Checksum(bytes.data(), bytes.size()) != e.sum)
            Fatal("current\\" + std::string(kStagedPrefix) + e.name + " is not the file current\\" + kJournalName +
                  " names; the change it belongs to cannot be finished");
    }
}

void DeleteStagedFiles(const std::string& folder) {
    std::vector<std::string> names;
    std::string why;
    if (!platform::ListHostFolder(folder, names, why)) return;
    std::sort(names.begin(), names.end());
    for (const std::string& name : names)
        if (name.rfind(kStagedPrefix, 0) == 0) {
            platform::DeleteHostFile(Join(folder, name));
            platform::FileStepDone();
        }
}

// The mode word last and main.dat just before it, so that even a reader
// that does not look for a journal sees the old word until the rest is in.
int LandingOrder(const std::string& name) {
    const std::string n = Lower(name);
    return n == "stat.dat" ? 2 : n == "main.dat" ? 1 : 0;
}

}  // namespace

void BeginChange() { change.open = true; }

bool ChangeOpen() { return change.open; }

void DropChange() { change = Change{}; }

void CommitChange() {
    if (!change.open) return;
    std::map<std::string, HeldFile> files = std::move(change.files);
    change = Change{};
    std::string folder, name;
    std::vector<Entry> entries;
    for (const auto& [path, held] : files) {
        SplitCurrentPath(path, folder, name);
        if (held.gone && !platform::StatHostPath(path).exists) continue;
        entries.push_back({!held.gone, name, int64_t(held.bytes.size()),
                           Checksum(held.bytes.data(), held.bytes.size())});
    }
    if (entries.empty()) return;
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return LandingOrder(a.name) < LandingOrder(b.name); });
    // One file alone is whole by its own atomic replace.
    if (entries.size() == 1 && entries[0].put) {
        WriteWhole(folder, entries[0].name, files[Join(folder, entries[0].name)].bytes);
        return;
    }
    // Until the journal is there nothing is in place: a failure leaves
    // current\ as it was.
    try {
        for (const Entry& e : entries) {
            if (!e.put) continue;
            WriteWhole(folder, kStagedPrefix + e.name, files[Join(folder, e.name)].bytes);
        }
        const std::string text = JournalText(entries);
        WriteWhole(folder, kJournalName, std::vector<uint8_t>(text.begin(), text.end()));
    } catch (const FatalError&) {
        DeleteStagedFiles(folder);
        throw;
    }
    platform::SyncHostFolder(folder);
    CarryOut(folder, entries);
}

void FinishInterruptedChange() {
    change = Change{};
    const std::string folder = CurrentFolder();
    if (folder.empty()) return;
    const std::string journal = Join(folder, kJournalName);
    if (platform::StatHostPath(journal).exists) {
        std::vector<uint8_t> bytes;
        std::vector<Entry> entries;
        if (ReadHostBytes(journal, kLongestJournal, bytes) &&
            ParseJournal(std::string(bytes.begin(), bytes.end()), entries)) {
            CheckStaged(folder, entries);
            CarryOut(folder, entries);
        } else {
            std::fprintf(stderr, "current\\%s is not whole: the change it began is undone\n", kJournalName);
            platform::DeleteHostFile(journal);
            platform::SyncHostFolder(folder);
            platform::FileStepDone();
        }
    }
    DeleteStagedFiles(folder);
}

const HeldFile* FindHeldFile(const std::string& hostPath) {
    if (!change.open) return nullptr;
    auto at = change.files.find(hostPath);
    return at == change.files.end() ? nullptr : &at->second;
}

bool HoldWrite(const std::string& hostPath, const std::vector<uint8_t>& bytes) {
    std::string folder, name;
    if (!change.open || !SplitCurrentPath(hostPath, folder, name)) return false;
    change.files[hostPath] = {false, bytes};
    platform::FileStepDone();
    return true;
}

bool HoldDelete(const std::string& hostPath) {
    std::string folder, name;
    if (!change.open || !SplitCurrentPath(hostPath, folder, name)) return false;
    change.files[hostPath] = {true, {}};
    platform::FileStepDone();
    return true;
}

bool HoldRename(const std::string& fromPath, const std::string& toPath, const std::string& fromDos) {
    std::string folder, name;
    if (!change.open || !SplitCurrentPath(fromPath, folder, name) || !SplitCurrentPath(toPath, folder, name))
        return false;
    HeldFile moved;
    if (const HeldFile* held = FindHeldFile(fromPath)) {
        if (held->gone) Fatal("cannot rename " + fromDos + ": it is not there");
        moved.bytes = held->bytes;
    } else if (!ReadHostBytes(fromPath, kLargestStaged, moved.bytes)) {
        Fatal("cannot rename " + fromDos + ": it is not there");
    }
    if (fromPath == toPath) return true;
    change.files[toPath] = std::move(moved);
    change.files[fromPath] = {true, {}};
    platform::FileStepDone();
    return true;
}

}  // namespace tudo
