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

// The names of a folder as this program last listed them, for looking names
// up without listing the folder each time: one listing is kept per folder
// until this program changes that folder through the calls below (each
// replace, rename, deletion and new folder forgets the folders it touches),
// or until `fresh` asks for a new one; all go when the working folder is
// another than at the last look in it (""). `listed` says whether this call
// listed the folder itself. nullptr when the folder cannot be listed (then
// nothing is kept).
const std::vector<std::string>* KnownFolderNames(const std::string& path, bool fresh, bool& listed);
// Forgets the kept listing of one folder, or of every folder: for names
// that something else may have changed.
void ForgetFolderNames(const std::string& path);
void ForgetAllFolderNames();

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
// of one. On failure (no space, the size limit, a folder that cannot be
// written) the temporary file is gone and the old file untouched.
//
// For the kill tests, MORVANE_KILL_AT_FILE_STEP=k stops the program dead
// (SIGKILL) just before its k-th step of writing files: each open, write,
// sync, close, rename and removal of a replace, a rename or a deletion.
bool ReplaceHostFile(const std::string& path, const uint8_t* bytes, size_t size, std::string& why);

// A file that grows past the process's size limit (a shell's ulimit -f)
// would otherwise end the program with SIGXFSZ in the middle of a write,
// leaving the temporary file behind; ignored, the write fails with EFBIG
// instead and is cleaned up like one to a full disk. Every program does
// this as it starts, and every replace again, in case a caller put the
// signal back.
void IgnoreFileSizeSignal();

// The temporary file of a replace in progress, beside the file:
// "savegame/.tmp-PID-3.sav", PID the writing process's.
std::string TemporaryNameFor(const std::string& path);
// Whether a name in a folder is such a temporary file, and whose.
bool IsTemporaryName(const std::string& name, long& pid);
// Removes the temporary files of the folder whose writer is gone (a
// program that crashed or was killed while replacing a file): those of a
// process that no longer exists, and those bearing the caller's own
// number, left by an earlier process that had it. A temporary file of a
// live process is left alone: it may be writing it. Returns how many went.
int RemoveStaleTemporaryFiles(const std::string& folder);

// Writes all the bytes to an open file, going on after short writes; the
// system's reason on failure. ReplaceHostFile writes with it.
bool WriteAllBytes(int fd, const uint8_t* bytes, size_t size, std::string& why);

// Makes one folder; a folder already there is no failure.
bool MakeHostFolder(const std::string& path, std::string& why);
// Deletes one file; a missing file is no failure, so nothing is reported.
void DeleteHostFile(const std::string& path);
// Renames, replacing the target.
bool RenameHostFile(const std::string& from, const std::string& to, std::string& why);

}  // namespace tudo::platform
